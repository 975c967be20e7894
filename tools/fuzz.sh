#!/usr/bin/env bash
# fuzz.sh [SECONDS] -- builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, LeakSanitizer included) and runs each one for SECONDS (default 50,
# or NETSTAGE_FUZZ_SECONDS), the four at once, on the seed corpus of fuzz/corpus/<target>. New
# inputs go to the build directory's corpus, never into the repository. Fails when any target
# finds a difference from its model, a crash, a leak or undefined behaviour; the input that shows
# it is saved as <build>/findings/<target>-crash-*, and can be replayed with
# <build>/fuzz/fuzz_<target> <file>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --fuzz
seconds=${1:-${NETSTAGE_FUZZ_SECONDS:-50}}
build=${NETSTAGE_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNETSTAGE_FUZZ=ON -DNETSTAGE_BUILD_TESTS=OFF -DNETSTAGE_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target netstage_fuzz

targets=(kruskal prekruskal bouclage dijkstra)
mkdir -p "$build/findings" "$build/logs"
declare -A pid
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  # -max_len leaves room for the largest decoded inputs; -timeout and -rss_limit_mb turn a hang or
  # a runaway allocation into a finding.
  "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$root/fuzz/corpus/$t" \
    -max_total_time="$seconds" -max_len=1024 -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" >"$build/logs/$t.log" 2>&1 &
  pid[$t]=$!
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pid[$t]}"; then status=ok; else status=FAILED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
  echo "fuzz_$t: $status, ${runs:-?} executions (log: $build/logs/$t.log)"
  if [ "$status" = FAILED ]; then
    grep -m 20 -E "netstage fuzz:|ERROR:|SUMMARY:|Test unit written" "$build/logs/$t.log" || tail -n 20 "$build/logs/$t.log"
  fi
done
exit "$failed"
