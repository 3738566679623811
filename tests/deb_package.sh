#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Debian package of a build configured with -DSINETAB_DEB=ON, has
# lintian check it (no error, and no hardening tag even at the info level;
# no override heeded), unpacks it into a scratch root with dpkg -x and checks
# what is installed there: the program runs, built as Debian hardens it and
# without a .comment section; the manual, the bash completion and the
# copyright file, in Debian's machine-readable format, with the licence; the
# version, changelog and description those of NEWS.md and description.txt.
# usage: deb_package.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)
echo "made $(basename "$deb")"

status=0
lintian --no-override --fail-on error --display-info "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian" || true
[ "$status" -eq 0 ] || { echo "FAIL: lintian reports an error"; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Fortify, stack protector, relro, bind-now and PIE: lintian names what it misses.
! grep -q ' hardening-' "$work/lintian" || fail "lintian finds the program not hardened"

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() { # name, extended regular expression
  field "$1" | grep -Eq "$2" || fail "$1 is '$(field "$1")'"
}
expect_field Package '^sinetab$'
expect_field Section '^devel$'
expect_field Maintainer '^[^<]+ <[^@>]+@[^>]+>$'
expect_field Depends 'libc6 \(>= '
expect_field Description '^sine look-up tables'

root=$work/root
dpkg -x "$deb" "$root"
printf 'sine\tfcb\t0,1,1,1,0,-1,-1,-1\n' >"$work/expected"
program=$root/usr/bin/sinetab
"$program" 1 8 >"$work/table"
cmp "$work/expected" "$work/table" || fail "the installed program prints another table"
gzip -dc "$root/usr/share/man/man1/sinetab.1.gz" | cmp - "$source_dir/man/sinetab.1" ||
  fail "the installed manual differs"
readelf -SW "$program" | grep -q '\.comment' && fail "the program keeps its .comment section"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -dW "$program" | grep -Eq 'BIND_NOW|FLAGS.* NOW' || fail "the program is not bound now"
cmp -s "$root/usr/share/bash-completion/completions/sinetab" "$source_dir/completion/sinetab.bash" ||
  fail "the bash completion is not installed"

# The copyright file in the format Debian reads; its licence text is LICENSE's.
copyright=$root/usr/share/doc/sinetab/copyright
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
sed -n '/^ Permission/,$p' "$copyright" | sed -e 's/^ //' -e 's/^\.$//' >"$work/licence"
sed -n '/^Permission/,$p' "$source_dir/LICENSE" | cmp -s - "$work/licence" ||
  fail "the copyright file does not hold the licence of LICENSE"
holder=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
grep -qx "Copyright: $holder" "$copyright" || fail "the copyright file does not name $holder"
# The package's version, changelog and description tell what NEWS.md, CMakeLists.txt
# and cmake/description.txt do.
sh "$source_dir/tests/release_facts.sh" "$program" "$deb" || fail "the package's facts disagree"
[ "$failures" -eq 0 ] || exit 1
echo "ok: lintian finds no error and the program hardened; installed into a scratch root, the program runs"
