#!/bin/sh
# Writes the expected table of every case in cases.txt from the independent
# model (../model/sinetab_model.py: exact rationals, Python's decimal and the
# C library's sine), never from the program. Cases were found by
# ../model/find_boundaries.cpp or come from the definition's edge cases.
# A case's options (--start I, --entries K) go to the model as they are and
# into the file's name after the numbers: M_C_O_startI_entriesK.txt.
set -eu
cd "$(dirname "$0")"
rm -f -- *_*_*.txt
sed -e 's/#.*//' cases.txt | while read -r line; do
  # shellcheck disable=SC2086
  set -- $line
  options='' suffix=''
  while [ $# -gt 0 ] && [ "${1#--}" != "$1" ]; do
    options="$options $1 $2" suffix="${suffix}_${1#--}$2"
    shift 2
  done
  [ $# -ge 3 ] || continue
  # shellcheck disable=SC2086
  python3 ../model/sinetab_model.py $options "$1" "$2" "$3" >"${1}_${2}_${3}${suffix}.txt"
done
