#!/usr/bin/env bash
# make_gpkg.sh OUT_DIR -- the regional example as GeoPackages, made from its CSV files with GDAL's
# ogr2ogr (Debian: gdal-bin):
#   OUT_DIR/regional.gpkg         layers points (point geometries, WGS 84), links and demands
#   OUT_DIR/regional-points.gpkg  layers points and demands only, for `netplan design --candidates`
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: make_gpkg.sh OUT_DIR}
mkdir -p "$out"
csv=(-oo AUTODETECT_TYPE=YES -oo EMPTY_STRING_AS_NULL=YES)
for name in regional regional-points; do
  gpkg="$out/$name.gpkg"
  rm -f "$gpkg"
  ogr2ogr -f GPKG "$gpkg" "$here/points.csv" -nln points "${csv[@]}" \
    -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -oo KEEP_GEOM_COLUMNS=NO -a_srs EPSG:4326
  [ "$name" = regional-points ] || ogr2ogr -update "$gpkg" "$here/links.csv" -nln links "${csv[@]}"
  ogr2ogr -update "$gpkg" "$here/demands.csv" -nln demands "${csv[@]}"
done
