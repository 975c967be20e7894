#!/usr/bin/env bash
# run-example.sh [NETPLAN OPTIONS] -- installs what is missing, builds the libraries and the netplan
# tool, and designs the bundled regional example (the cities of Hesse, examples/regional) into
# out/regional: tree, loops, routes, demand_report.csv, network.geojson, design.svg and
# summary.json. The looping options default to --stop-points 80 (stop once 80% of the points are on
# a loop); any options given replace them, e.g. `tools/run-example.sh --stop-taille 90 --score points`.
# out/regional is this script's own folder: each run replaces it (--overwrite).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --example
build=${NETSTAGE_BUILD_DIR:-$root/build-example}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNETSTAGE_BUILD_TESTS=OFF \
  -DNETSTAGE_WINDOWS=OFF -DNETSTAGE_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target netplan netstage_demo >/dev/null

out=$root/out/regional
mkdir -p "$root/out"
[ $# -gt 0 ] || set -- --stop-points 80
"$build/tools/netplan/netplan" design "$root/examples/regional" --out "$out" --overwrite "$@"
echo
echo "The map: $out/design.svg (open it in a browser; network.geojson opens in GIS tools)"
