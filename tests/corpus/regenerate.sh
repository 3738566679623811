#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the expected table of every case in cases.txt from the independent
# model (../model/sinetab_model.py: exact rationals, Python's decimal and a
# many-digit sine of its own), never from the program. Cases were found by
# ../model/find_boundaries.cpp and ../model/find_wide_halves.py or come from
# the definition's edge cases. A case's options (--start I, --entries K,
# --two-pi, --half-step) go to the model as they are and into the file's name
# after the numbers, without their dashes: M_C_O_startI_entriesK_twopi.txt.
# With a word, only the cases whose line holds it (say "two-pi"), leaving the
# other files as they are.
set -eu
cd "$(dirname "$0")"
only=${1-}
[ -n "$only" ] || rm -f -- *_*_*.txt
sed -e 's/#.*//' cases.txt | while read -r line; do
  [ -z "$only" ] || case " $line " in *"$only"*) ;; *) continue ;; esac
  # shellcheck disable=SC2086
  set -- $line
  options='' suffix=''
  while [ $# -gt 0 ] && [ "${1#--}" != "$1" ]; do
    case $1 in
    --two-pi | --half-step)
      options="$options $1" suffix="${suffix}_$(echo "${1#--}" | tr -d -)"
      shift
      ;;
    *)
      options="$options $1 $2" suffix="${suffix}_${1#--}$2"
      shift 2
      ;;
    esac
  done
  [ $# -ge 3 ] || continue
  # shellcheck disable=SC2086
  python3 ../model/sinetab_model.py $options "$1" "$2" "$3" >"${1}_${2}_${3}${suffix}.txt"
done
