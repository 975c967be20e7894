#!/usr/bin/env bash
# install-deps.sh [--bench | --example] -- installs, on Debian 12, what the build and the tests need
# and is missing: the C/C++ toolchain, CMake, GoogleTest, for the Windows DLLs MinGW-w64 (32-bit)
# and wine with its 32-bit part, for the netplan tool CLI11, libcsv and nlohmann-json, and for its
# map tests rsvg-convert and xmllint. --bench adds Google Benchmark and Boost Graph (benchmarks
# only); --example installs only what building and running netplan needs.
set -euo pipefail

pkgs=(cmake make g++ gcc binutils libcli11-dev libcsv-dev nlohmann-json3-dev)
if [ "${1:-}" != "--example" ]; then
  pkgs+=(libgtest-dev g++-mingw-w64-i686 wine wine32:i386 librsvg2-bin libxml2-utils)
fi
if [ "${1:-}" = "--bench" ]; then pkgs+=(libbenchmark-dev libboost-graph-dev); fi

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
