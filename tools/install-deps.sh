#!/usr/bin/env bash
# install-deps.sh [--bench] [--fuzz] -- installs, on Debian 12, what the build and the tests need
# and is missing: the C/C++ toolchain, CMake, GoogleTest, and for the Windows DLLs MinGW-w64
# (32-bit) and wine with its 32-bit part. --bench adds Google Benchmark and Boost Graph (benchmarks
# only); --fuzz adds clang and its sanitizer and libFuzzer runtimes (tools/fuzz.sh).
set -euo pipefail

pkgs=(cmake make g++ gcc binutils libgtest-dev g++-mingw-w64-i686 wine wine32:i386)
for opt in "$@"; do
  case "$opt" in
    --bench) pkgs+=(libbenchmark-dev libboost-graph-dev) ;;
    --fuzz) pkgs+=(clang libclang-rt-14-dev) ;;
    *) echo "install-deps.sh: unknown option $opt" >&2; exit 2 ;;
  esac
done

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
