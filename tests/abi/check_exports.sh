#!/usr/bin/env bash
# check_exports.sh LIB NAME... -- the dynamic symbols that LIB defines are exactly NAME..., as
# extern "C" functions.
set -euo pipefail
lib=$1; shift
actual=$(nm -D --defined-only "$lib" | awk '{print $2 " " $3}' | sort)
expected=$(for n in "$@"; do echo "T $n"; done | sort)
if [ "$actual" != "$expected" ]; then
  echo "defined dynamic symbols of $lib:"; echo "$actual"
  echo "expected:"; echo "$expected"
  exit 1
fi
echo "$lib exports exactly: $*"
