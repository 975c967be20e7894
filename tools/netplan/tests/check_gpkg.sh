#!/usr/bin/env bash
# check_gpkg.sh NETPLAN FIXTURE_DIR EXAMPLE_DIR -- design.gpkg renders with GDAL from the styles it
# carries (render_gpkg.py --check: every layer that has features shows its colour) and in QGIS as a
# planner opens it (render_qgis.py --check: each layer takes its style from the file, every feature
# matches a symbol, the hubs, tree, loops and built links show their colours), on the fixture and on
# the regional example designed from its points alone (its GeoPackage made by make_gpkg.sh,
# candidates made by netplan). NETPLAN_RENDER_DIR, when set, keeps the PNGs there.
set -euo pipefail
netplan=$1 fixture=$2 example=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$example/make_gpkg.sh" "$work/gpkg" >/dev/null
"$netplan" design "$fixture" --out "$work/fixture" --quiet
"$netplan" design "$work/gpkg/regional-points.gpkg" --candidates --stop-points 80 --out "$work/regional" --quiet
for run in fixture regional; do
  /usr/bin/python3 "$here/render_gpkg.py" "$work/$run/design.gpkg" "$work/$run.png" --check
  /usr/bin/python3 "$here/render_qgis.py" "$work/$run/design.gpkg" "$work/$run-qgis.png" --check
  [ -z "${NETPLAN_RENDER_DIR:-}" ] || cp "$work/$run.png" "$work/$run-qgis.png" "$NETPLAN_RENDER_DIR/"
done
