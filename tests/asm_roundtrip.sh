#!/bin/sh
# SPDX-License-Identifier: MIT
# Assembles tables written by sinetab with a 68HC11 assembler and checks that
# it says nothing and that the object's bytes are the printed values taken
# modulo 256, in order.
# usage: asm_roundtrip.sh SINETAB AS OBJCOPY   (SINETAB_EMULATOR may prefix SINETAB)
set -eu
sinetab=$1 as=$2 objcopy=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() { # arguments for sinetab
  # shellcheck disable=SC2086
  ${SINETAB_EMULATOR:-} "$sinetab" "$@" >"$work/sine.asm"
  if ! "$as" -M "$work/sine.asm" -o "$work/sine.o" >"$work/as.out" 2>&1 || [ -s "$work/as.out" ]; then
    echo "FAIL [$*]: the assembler said:"
    cat "$work/as.out"
    failures=$((failures + 1))
    return
  fi
  "$objcopy" -O binary "$work/sine.o" "$work/sine.bin"
  # The printed values, one a line, each taken modulo 256.
  sed -e 's/^sine//' -e 's/^[[:space:]]*fcb[[:space:]]*//' "$work/sine.asm" | tr ',' '\n' |
    awk 'NF { v = $1 % 256; if (v < 0) v += 256; print v }' >"$work/expected"
  od -An -v -tu1 "$work/sine.bin" | tr -s ' ' '\n' | sed '/^$/d' >"$work/actual"
  if ! cmp -s "$work/expected" "$work/actual" || [ ! -s "$work/expected" ]; then
    echo "FAIL [$*]: bytes differ from the printed values"
    diff "$work/expected" "$work/actual" | head -5
    failures=$((failures + 1))
    return
  fi
  echo "ok [$*]: $(wc -l <"$work/expected") bytes"
}

check
check 127 256 128
check -56
check 1 12
check 100 8 -100
check 5 1 -3
check 56 8
check 56 9
check 56 10
check 1 256 # many "-0" entries

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
