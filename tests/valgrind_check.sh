#!/bin/sh
# SPDX-License-Identifier: MIT
# Memcheck on the program's paths: the default table, the largest table, the
# usage message, the largest memory images, raw and as records, and a C
# table and header. Any error or leak fails (the C++ runtime's
# own pool, still reachable at exit, is not a leak).
# usage: valgrind_check.sh VALGRIND SINETAB
set -u
valgrind=$1 sinetab=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failures=0
run() { # expected status, then arguments
  expected=$1
  shift
  "$valgrind" --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible "$sinetab" "$@" >/dev/null 2>"$log"
  status=$?
  if [ "$status" -ne "$expected" ] || ! grep -q "ERROR SUMMARY: 0 errors" "$log"; then
    echo "FAIL [$*]: status $status"
    cat "$log"
    failures=$((failures + 1))
  else
    echo "ok [$*]"
  fi
}
run 0
run 0 127 32767 128
run 1 0
run 0 --syntax binary --words --entries 65534 32767 32767
run 0 --syntax ihex --words --origin 0xFFFE0000 --entries 65534 32767 32767
run 1 --syntax mif 200 256 100
run 0 --syntax c --comment --words 32767 32767 -1
run 0 --syntax avr-c --header --label wave 127 256 128
[ "$failures" -eq 0 ]
