#!/usr/bin/env bash
# install-deps.sh [--bench] -- installs, on Debian 12, what the build and the tests need and is
# missing: the C/C++ toolchain, CMake, GoogleTest, and for the Windows DLLs MinGW-w64 (32-bit) and
# wine with its 32-bit part, and for the Python binding's tests Debian's Python 3 with numpy,
# NetworkX, pytest, and pip and setuptools for its offline install. --bench adds Google Benchmark
# and Boost Graph (benchmarks only).
set -euo pipefail

pkgs=(cmake make g++ gcc binutils libgtest-dev g++-mingw-w64-i686 wine wine32:i386
      python3-numpy python3-networkx python3-pytest python3-pip python3-setuptools)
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
