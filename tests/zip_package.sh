#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the zip of the Windows build and checks it: sinetab.exe, and the
# manual and the licence as CR LF text, and nothing else; unpacked, the
# program runs alone under Wine, with no MinGW library beside it.
# usage: zip_package.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G ZIP -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
zip=$(ls "$work"/out/*.zip)
top=$(basename "$zip" .zip)
echo "made $top.zip"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
contents=$(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | sort)
expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/sinetab.exe" "$top/sinetab.txt")
[ "$contents" = "$expected" ] || { echo "FAIL: the zip holds"; echo "$contents"; exit 1; }

failures=0
text=$work/unpacked/$top/sinetab.txt
grep -q 'SINETAB(1)' "$text" || { echo "FAIL: sinetab.txt is not the manual"; failures=$((failures + 1)); }
crlf() { # every line of the file ends in CR LF
  [ "$(tr -cd '\n' <"$1" | wc -c)" -eq "$(grep -c "$(printf '\r')\$" "$1")" ]
}
# No overstrike is left.
if ! crlf "$text" || grep -q "$(printf '\b')" "$text"; then
  echo "FAIL: sinetab.txt is not plain CR LF text"
  failures=$((failures + 1))
fi
licence=$work/unpacked/$top/LICENSE.txt
if ! crlf "$licence" || ! tr -d '\r' <"$licence" | cmp -s - "$source_dir/LICENSE"; then
  echo "FAIL: LICENSE.txt is not the licence as CR LF text"
  failures=$((failures + 1))
fi

printf 'sine\tfcb\t0,1,1,1,0,-1,-1,-1\r\n' >"$work/expected"
sh "$source_dir/cmake/wine-run.sh" "$build/wineprefix" "$work/unpacked/$top/sinetab.exe" 1 8 \
  >"$work/table"
cmp "$work/expected" "$work/table" || { echo "FAIL: the unpacked program prints another table"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "ok: sinetab.exe, sinetab.txt and LICENSE.txt; unpacked, the program runs alone"
