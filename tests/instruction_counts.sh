#!/bin/sh
# SPDX-License-Identifier: MIT
# Holds the instructions of the whole process (callgrind) for each table of
# bench/tables.txt to the figure docs/speed.md gives for it, for GCC's
# Release build: a count above 1.3 times its figure fails. A count, never a
# time: the same on a busy machine as on an idle one.
# usage: instruction_counts.sh SINETAB TABLES DOC
set -u
sinetab=$1 tables=$2 doc=$3
if ! command -v valgrind >/dev/null; then
  [ -z "${CI:-}" ] || { echo "FAIL: no valgrind (Debian: valgrind)"; exit 1; }
  echo "no valgrind: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$tables" >"$work/tables"
failures=0
while read -r name entries args; do
  # The row "| name | entries | instructions | ..." of the doc's counts.
  figure=$(awk -F'|' -v name="$name" '{ gsub(/[ ,]/, "", $2); gsub(/[ ,]/, "", $4) }
    $2 == name && $4 ~ /^[0-9]+$/ { print $4; exit }' "$doc")
  if [ -z "$figure" ]; then
    echo "FAIL $name: $doc gives no count"
    failures=$((failures + 1))
    continue
  fi
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$sinetab" $args \
    >/dev/null 2>"$work/log" </dev/null
  count=$(sed -n 's/.*Collected : *//p' "$work/log")
  if [ -z "$count" ]; then
    echo "FAIL $name: callgrind counted nothing"
    cat "$work/log"
    failures=$((failures + 1))
  elif [ $((count * 10)) -gt $((figure * 13)) ]; then
    echo "FAIL $name ($args): $count instructions, above 1.3 times the $figure in $doc"
    failures=$((failures + 1))
  else
    echo "ok $name: $count instructions ($((count / entries)) an entry), $figure in $doc"
  fi
done <"$work/tables"
[ "$failures" -eq 0 ] || exit 1
