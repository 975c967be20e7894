#!/usr/bin/env bash
# run-example.sh [network.txt] -- builds the libraries and runs the demonstration host, which chains
# PreKruskal, Kruskal, Bouclage and Dijkstra on a network (the bundled one by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build=${NETSTAGE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNETSTAGE_LIBS="netstage1;netstage2;netstage3" >/dev/null
cmake --build "$build" -j"$(nproc)" --target netstage_demo >/dev/null
"$build/examples/netstage_demo" "${1:-$root/examples/network.txt}"
