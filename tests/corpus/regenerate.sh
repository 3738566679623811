#!/bin/sh
# Writes the expected table of every case in cases.txt from the independent
# model (../model/sinetab_model.py: exact rationals, Python's decimal and the
# C library's sine), never from the program. Cases were found by
# ../model/find_boundaries.cpp or come from the definition's edge cases.
set -eu
cd "$(dirname "$0")"
rm -f -- *_*_*.txt
grep -v '^#' cases.txt | while read -r maxsine count offset rest; do
  [ -n "$maxsine" ] || continue
  python3 ../model/sinetab_model.py "$maxsine" "$count" "$offset" >"${maxsine}_${count}_${offset}.txt"
done
