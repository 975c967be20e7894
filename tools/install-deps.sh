#!/usr/bin/env bash
# install-deps.sh [--example] [--bench] [--fuzz] -- installs, on Debian 12, what the build and the
# tests need and is missing: the C/C++ toolchain, CMake, GoogleTest, for the Windows DLLs MinGW-w64
# (32-bit) and wine with its 32-bit part, for the netplan tool CLI11, libcsv, nlohmann-json,
# OpenSSL's libcrypto (SHA-256), COIN-OR CBC (its optimal looping, found with pkg-config), GDAL,
# GeographicLib, CGAL and nanoflann (its GIS inputs and outputs, lengths and candidate links) and
# Leaflet (libjs-leaflet, inlined into its HTML page), for its map tests rsvg-convert and xmllint,
# GDAL's tools and Python binding (GeoPackage fixtures and rendering), QGIS's Python API with its
# providers (design.gpkg opened as a planner does) and QGIS's command-line runner qgis_process
# (the QGIS plugin's tests), and for its page tests headless Chromium with
# Selenium, and for the Python package Debian's Python 3 with its headers and pybind11 (the compiled
# extension), numpy, pandas, GeoPandas, NetworkX, pytest, nbclient and ipykernel (the notebook
# run headlessly), and pip and setuptools for its offline install. --example installs only
# what building and running netplan needs; --bench adds Google Benchmark and Boost Graph
# (benchmarks only); --fuzz adds clang and its sanitizer and libFuzzer runtimes (tools/fuzz.sh);
# --streets adds osmium-tool and python-osmnx-doc (the street map of README.md's streets example).
set -euo pipefail

pkgs=(cmake make g++ gcc binutils pkg-config libcli11-dev libcsv-dev nlohmann-json3-dev libssl-dev
      coinor-libcbc-dev libgdal-dev libsqlite3-dev gdal-bin libgeographiclib-dev libcgal-dev libnanoflann-dev
      libjs-leaflet)
tests=(libgtest-dev g++-mingw-w64-i686 wine wine32:i386 librsvg2-bin libxml2-utils
       python3-numpy python3-networkx python3-pytest python3-pip python3-setuptools python3-gdal
       python3-qgis qgis-providers qgis chromium chromium-driver python3-selenium
       python3-pandas python3-geopandas python3-fiona python3-nbclient python3-nbformat
       python3-ipykernel)
example=0
for opt in "$@"; do
  case "$opt" in
    --example) example=1 ;;
    --bench) pkgs+=(libbenchmark-dev libboost-graph-dev) ;;
    --fuzz) pkgs+=(clang libclang-rt-14-dev) ;;
    --streets) pkgs+=(osmium-tool python-osmnx-doc) ;;
    *) echo "install-deps.sh: unknown option $opt" >&2; exit 2 ;;
  esac
done
pkgs+=(libboost-dev)  # netplan: Boost.Multiprecision (headers only) for its exact sums of costs
pkgs+=(python3-dev pybind11-dev python3-pybind11 python3-numpy)  # the Python package's extension
[ "$example" -eq 1 ] || pkgs+=("${tests[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
