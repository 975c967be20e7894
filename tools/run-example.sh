#!/usr/bin/env bash
# run-example.sh [NETPLAN OPTIONS] -- installs what is missing, builds the libraries and the netplan
# tool, and designs the bundled regional example (the cities of Hesse, examples/regional) into
# out/regional: tree, loops, routes, demand_report.csv, network.geojson, design.svg, design.html,
# design.gpkg and summary.json, then the same region from its points alone (a GeoPackage made with
# ogr2ogr, candidate links made by netplan) into out/regional-candidates. The looping options
# default to --stop-points 80 (stop once 80% of the points are on a loop); any options given replace
# them, e.g. `tools/run-example.sh --stop-taille 90 --score points`. out/regional and
# out/regional-candidates are this script's own folders: each run replaces them (--overwrite);
# out/gpkg holds the GeoPackages it makes. It builds in tools/test.sh's folder, build/ (or
# NETSTAGE_BUILD_DIR), where the Python package finds the libraries and its extension too: only the
# targets it needs, keeping the options of a folder already configured (tests, Windows DLLs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --example
build=${NETSTAGE_BUILD_DIR:-$root/build}
options=(-DCMAKE_BUILD_TYPE=Release -DNETSTAGE_LIBS="netstage1;netstage2;netstage3"
         -DNETSTAGE_BUILD_TOOLS=ON)
# A new folder leaves the tests out: --example installs no test packages; test.sh turns them on.
[ -f "$build/CMakeCache.txt" ] || options+=(-DNETSTAGE_BUILD_TESTS=OFF)
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target netplan netstage_demo python_package >/dev/null

out=$root/out/regional
mkdir -p "$root/out"
[ $# -gt 0 ] || set -- --stop-points 80
"$build/tools/netplan/netplan" design "$root/examples/regional" --out "$out" --overwrite "$@"
echo
echo "The interactive map: $out/design.html (open it in a browser, it works offline)"
echo "The printable map:   $out/design.svg (design.gpkg opens styled in QGIS)"

# The second example: the same region from its points alone, candidates made from the coordinates.
"$root/examples/regional/make_gpkg.sh" "$root/out/gpkg"
echo
"$build/tools/netplan/netplan" design "$root/out/gpkg/regional-points.gpkg" --candidates \
  --out "$root/out/regional-candidates" --overwrite "$@"
