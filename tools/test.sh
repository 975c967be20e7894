#!/usr/bin/env bash
# test.sh [--sanitize] -- builds the Linux libraries and the 32-bit Windows DLLs and runs every test:
# the GoogleTest suites, the exported-symbol checks, the installed-package check, and the Windows ABI
# host under wine. --sanitize instead builds the Linux side with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs its tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
jobs=$(nproc)
libs="netstage1;netstage2;netstage3"

if [ "${1:-}" = "--sanitize" ]; then
  build=${NETSTAGE_BUILD_DIR:-$root/build-sanitize}
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETSTAGE_SANITIZE=ON -DNETSTAGE_LIBS="$libs"
else
  # The folder tools/run-example.sh builds in too, which may have made it without the tests.
  build=${NETSTAGE_BUILD_DIR:-$root/build}
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNETSTAGE_WINDOWS=ON -DNETSTAGE_LIBS="$libs" \
    -DNETSTAGE_BUILD_TOOLS=ON -DNETSTAGE_BUILD_TESTS=ON
fi
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
