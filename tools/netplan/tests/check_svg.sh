#!/usr/bin/env bash
# check_svg.sh NETPLAN FIXTURE_DIR EXAMPLE_DIR "PYTHON make_network.py" RENDERS -- design.svg is
# well-formed XML (xmllint), renders to a PNG of the SVG's size (rsvg-convert), and prints no number
# with an exponent and no inf or nan: on the fixture, on the fixture without coordinates (stress
# layout), on the bundled regional example, on a generated network of 10,000 points with and
# without coordinates, and on one of 100,000 points, too crowded for a marker each, which the
# legend must say are drawn by cells; and on a made-up street grid designed along its roads, whose
# trenches the map draws under the links, the legend giving their count. The PNGs are kept in RENDERS.
set -euo pipefail
netplan=$1 fixture=$2 example=$3 generator=$4 renders=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$renders"

mkdir "$work/fixture-flat"
cut -d, -f1-3 "$fixture/points.csv" >"$work/fixture-flat/points.csv"
cp "$fixture/links.csv" "$fixture/demands.csv" "$work/fixture-flat/"
$generator "$work/generated-10000" 10000
$generator "$work/generated-10000-flat" 10000 --no-coordinates
$generator "$work/generated-100000" 100000 --demands 200
python=${generator%% *}
$python "$(dirname "$0")/make_city.py" "$work/city"

for input in "$fixture" "$work/fixture-flat" "$example" "$work/generated-10000" "$work/generated-10000-flat" \
             "$work/generated-100000" "$work/city/sites"; do
  name=$(basename "$input")
  out="$work/out-$name"
  roads=()
  [ "$name" = sites ] && roads=(--candidates --roads "$work/city/streets.geojson")
  "$netplan" design "$input" --out "$out" --stop-points 80 "${roads[@]}" >/dev/null 2>&1
  xmllint --noout "$out/design.svg"
  rsvg-convert -o "$renders/$name.png" "$out/design.svg"
  # The PNG's width and height (bytes 17-24 of its header) are the SVG's.
  size=$(od -An -tu1 -j16 -N8 "$renders/$name.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  want=$(sed -n 's/^<svg [^>]*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$out/design.svg")
  [ "$size" = "$want" ] || { echo "$input: PNG is $size, SVG says $want"; exit 1; }
  if grep -oE '>[^<]*</text>' "$out/design.svg" | grep -E '[0-9]e[+-]?[0-9]|\binf\b|\bnan\b'; then
    echo "$input: a number printed with an exponent, inf or nan"; exit 1
  fi
  crowded=$(grep -c '>Points, by cells of [0-9]* px</text>' "$out/design.svg" || true)
  case $name in
    generated-100000) [ "$crowded" = 1 ] || { echo "$input: points not drawn by cells"; exit 1; } ;;
    *) [ "$crowded" = 0 ] || { echo "$input: points drawn by cells on a map with room for each"; exit 1; } ;;
  esac
  if [ "$name" = sites ]; then
    dug=$(($(wc -l <"$out/trenches.csv") - 1))
    grep -q ">trenches dug ($dug), 1 link along</text>" "$out/design.svg" ||
      { echo "$input: the legend does not give the $dug trenches dug"; exit 1; }
    drawn=$(grep -c '^<line x1=[^>]*/>$' "$out/design.svg" || true)
    [ "$drawn" -ge "$dug" ] || { echo "$input: $drawn lines drawn, fewer than the $dug trenches"; exit 1; }
  fi
  echo "$input: design.svg renders at $size ($renders/$name.png)"
done
