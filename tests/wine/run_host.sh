#!/usr/bin/env bash
# run_host.sh ROWGEN HOST_EXE WORKDIR CASES -- rows from the Linux libraries, then the Windows host
# under wine, which checks its own known cases and compares its batch with those rows.
set -euo pipefail
rowgen=$1 host=$2 work=$3 cases=$4
mkdir -p "$work"
"$rowgen" "$cases" > "$work/linux_rows.txt"
# wine needs a home directory even with its own prefix.
export HOME="${HOME:-$work}"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# The first start creates the prefix, which takes some seconds.
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true
cd "$(dirname "$host")"
cp "$work/linux_rows.txt" linux_rows.txt
wine "$(basename "$host")" linux_rows.txt "$cases"
