#!/bin/sh
# SPDX-License-Identifier: MIT
# What the project says of itself agrees wherever it is said: the version
# of NEWS.md's newest entry is CMakeLists.txt's VERSION and the one
# sinetab --version prints, and the README's first sentence is the first
# sentence of the package's description (cmake/description.txt). Given a
# Debian package too, its version is that one, its changelog holds NEWS.md's
# entries (version, date and items, newest first, as dpkg-parsechangelog
# reads them) and its summary and description are description.txt's.
# usage: release_facts.sh SINETAB [DEB]   (SINETAB_EMULATOR may prefix SINETAB)
set -eu
sinetab=$1 deb=${2:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
needs=""
[ -z "$deb" ] || needs="dpkg-deb dpkg-parsechangelog"
# shellcheck source=tests/driver.sh
. "$source_dir/tests/driver.sh"
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
news=$source_dir/NEWS.md
description=$source_dir/cmake/description.txt

# The versions, newest first, as "VERSION DATE".
sed -n 's/^## \([0-9][0-9.]*\) (\([0-9-]*\))$/\1 \2/p' "$news" >"$work/news_versions"
version=$(head -1 "$work/news_versions" | cut -d' ' -f1)
[ -n "$version" ] || fail "NEWS.md has no entry '## VERSION (YYYY-MM-DD)'"
cmake_version=$(sed -n 's/^project(sinetab VERSION \([^ )]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$cmake_version" = "$version" ] ||
  fail "CMakeLists.txt's VERSION is '$cmake_version', NEWS.md's newest entry '$version'"
printed=$(tool --version | head -1 | tr -d '\r')
[ "$printed" = "sinetab $version" ] || fail "sinetab --version prints '$printed', NEWS.md's newest entry is $version"
# Each version once, each newer than the next.
cut -d' ' -f1 "$work/news_versions" | sort -t. -k1,1nr -k2,2nr -k3,3nr -u >"$work/sorted"
cut -d' ' -f1 "$work/news_versions" | cmp -s - "$work/sorted" ||
  fail "NEWS.md's versions are not each newer than the next: $(cut -d' ' -f1 "$work/news_versions" | tr '\n' ' ')"

# A paragraph's first sentence, on one line, without Markdown's backquotes.
first_sentence() {
  tr '\n' ' ' | sed -e 's/`//g' -e 's/  */ /g' -e 's/^ //' -e 's/\. .*/./'
}
readme_sentence=$(awk 'BEGIN { RS = "" } NR > 1 && !/^[#!]/ { print; exit }' "$source_dir/README.md" |
  first_sentence)
package_sentence=$(awk 'BEGIN { RS = "" } NR == 2 { print; exit }' "$description" | first_sentence)
if [ -z "$readme_sentence" ] || [ "$readme_sentence" != "$package_sentence" ]; then
  fail "the README's first sentence is not the description's:
  README:      $readme_sentence
  description: $package_sentence"
fi

if [ -n "$deb" ]; then
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Version)" = "$version" ] || fail "the package's version is '$(field Version)', not $version"

  # The summary and description, as Debian's control file folds them.
  { field Description | head -1; echo; field Description | sed -e 1d -e 's/^ //' -e 's/^\.$//'; } \
    >"$work/description"
  cmp -s "$description" "$work/description" ||
    fail "the package's description is not cmake/description.txt's: $(diff "$description" "$work/description")"

  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/sinetab/changelog.gz | gzip -dc >"$work/changelog"
  dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 >"$work/parsed"
  # Each entry's version and day, against NEWS.md's, in Debian's form: the
  # newest version of a day at noon, each older one of that day an hour
  # before the one after it.
  day_before="" hour=12
  while read -r news_version day; do
    if [ "$day" = "$day_before" ]; then hour=$((hour - 1)); else hour=12; fi
    day_before=$day
    echo "$news_version $(date -u -R -d "$day $hour:00")"
  done <"$work/news_versions" >"$work/news_dates"
  awk '/^Version: / { v = $2 } /^Date: / { sub(/^Date: /, ""); print v " " $0 }' "$work/parsed" \
    >"$work/changelog_dates"
  cmp -s "$work/news_dates" "$work/changelog_dates" ||
    fail "the changelog's entries are not NEWS.md's: $(diff "$work/news_dates" "$work/changelog_dates")"
  # Each entry's items, word for word.
  awk '/^## [0-9]/ { printf "\n%s:", $2; next }
       /^## / { exit }
       /^- / { sub(/^- /, "* "); printf " %s", $0; next }
       /^  [^ ]/ { printf " %s", $0 }' "$news" | sed -e 's/`//g' -e 's/  */ /g' -e '/^$/d' >"$work/news_items"
  awk '/^Version: / { printf "\n%s:", $2 }
       /^Changes:/ { changes = 1; next }
       changes && /^ sinetab \(/ { next }
       changes && /^ \.$/ { next }
       changes && /^ / { printf " %s", $0; next }
       { changes = 0 }' "$work/parsed" | sed -e 's/  */ /g' -e '/^$/d' >"$work/changelog_items"
  cmp -s "$work/news_items" "$work/changelog_items" ||
    fail "the changelog's items are not NEWS.md's: $(diff "$work/news_items" "$work/changelog_items")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok: version $version in NEWS.md, CMakeLists.txt and sinetab --version${deb:+, the package and its changelog}; the README's first sentence is the description's"
