#!/bin/sh
# Writes the expected tables of the command-line tests from the independent
# model (tests/model/sinetab_model.py), never from the program itself.
set -eu
here=$(dirname "$0")
for params in "56 256 0" "-56 256 0" "1 256 0" "56 9 0" "56 10 0" "1 300 0"; do
  # shellcheck disable=SC2086
  python3 "$here/../model/sinetab_model.py" $params >"$here/$(echo "$params" | tr ' ' '_').txt"
done
