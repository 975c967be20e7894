#!/usr/bin/env bash
# check_svg.sh NETPLAN FIXTURE_DIR EXAMPLE_DIR -- design.svg is well-formed XML (xmllint) and renders
# to a PNG of the SVG's size (rsvg-convert): on the fixture, on the fixture without coordinates
# (points placed by the stress layout), and on the bundled regional example.
set -euo pipefail
netplan=$1 fixture=$2 example=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/flat"
cut -d, -f1-3 "$fixture/points.csv" >"$work/flat/points.csv"
cp "$fixture/links.csv" "$fixture/demands.csv" "$work/flat/"

for input in "$fixture" "$work/flat" "$example"; do
  out="$work/out-$(basename "$input")"
  "$netplan" design "$input" --out "$out" --stop-points 80 >/dev/null 2>&1
  xmllint --noout "$out/design.svg"
  rsvg-convert -o "$out/design.png" "$out/design.svg"
  # The PNG's width and height (bytes 17-24 of its header) are the SVG's.
  size=$(od -An -tu1 -j16 -N8 "$out/design.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  want=$(sed -n 's/^<svg [^>]*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' "$out/design.svg")
  [ "$size" = "$want" ] || { echo "$input: PNG is $size, SVG says $want"; exit 1; }
  echo "$input: design.svg renders at $size"
done
