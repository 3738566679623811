#!/bin/sh
# Makes the Debian package of a build configured with -DSINETAB_DEB=ON, has
# lintian check it (no error, no override heeded), unpacks it into a scratch
# root with dpkg -x and runs the program installed there.
# usage: deb_package.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
echo "made $(basename "$deb")"

lintian --no-override --fail-on error --display-info "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --no-override --fail-on error "$deb" >/dev/null 2>&1 || { echo "FAIL: lintian reports an error"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
failures=0
expect_field() { # name, extended regular expression
  if ! field "$1" | grep -Eq "$2"; then
    echo "FAIL: $1 is '$(field "$1")'"
    failures=$((failures + 1))
  fi
}
expect_field Package '^sinetab$'
expect_field Section '^devel$'
expect_field Maintainer '^[^<]+ <[^@>]+@[^>]+>$'
expect_field Depends 'libc6 \(>= '
expect_field Description '^sine look-up tables'

root=$work/root
dpkg -x "$deb" "$root"
printf 'sine\tfcb\t0,1,1,1,0,-1,-1,-1\n' >"$work/expected"
"$root/usr/bin/sinetab" 1 8 >"$work/table"
cmp "$work/expected" "$work/table" || { echo "FAIL: the installed program prints another table"; failures=$((failures + 1)); }
gzip -dc "$root/usr/share/man/man1/sinetab.1.gz" | cmp - "$source_dir/man/sinetab.1" ||
  { echo "FAIL: the installed manual differs"; failures=$((failures + 1)); }
test -s "$root/usr/share/doc/sinetab/copyright" || { echo "FAIL: no copyright file"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "ok: lintian finds no error; installed into a scratch root, the program runs"
