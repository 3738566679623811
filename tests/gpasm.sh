#!/bin/sh
# SPDX-License-Identifier: MIT
# The gpasm syntax against the independent model: each table is assembled
# by gpasm for two PIC16 parts (tests/asm/gpasm.sh: a small program at org
# 0, under radix hex and radix dec, the HEX file read back with srec_cat,
# every word retlw k), and the k are the model's values modulo 256, in order.
# Then the edges of program memory: 8192 entries fill a PIC16F877A's 8K
# words and 8193 pass its end, which gpasm warns about; and a table beside a
# processor header, whose names it must not meet.
# usage: gpasm.sh SINETAB MODEL   (SINETAB_EMULATOR may prefix SINETAB)
# Exits 77, counted as skipped, when gpasm is missing, unless CI is set.
set -eu
sinetab=$1 model=$2
here=$(cd "$(dirname "$0")" && pwd)
syntax=gpasm
# shellcheck disable=SC1091
. "$here/asm/gpasm.sh"
needs="$needs python3"
# shellcheck disable=SC1091
. "$here/driver.sh"

# The model's values of a call (its span and turn options, its numbers),
# each modulo 256, one a line.
expected() { # options numbers
  picked=$(printf '%s\n' "$1" | awk '{ for (k = 1; k <= NF; k++)
      if ($k == "--start" || $k == "--entries") { printf " %s %s", $k, $(k + 1); k++ }
      else if ($k == "--two-pi" || $k == "--half-step") printf " %s", $k }')
  # shellcheck disable=SC2086
  python3 "$model" $picked $2 | sed 's/^[^[:space:]]*[[:space:]]*fcb[[:space:]]*//' | tr -d '\r' |
    tr ',' '\n' | awk 'NF { v = $1 % 256; if (v < 0) v += 256; print v }'
}

check() { # PART options numbers
  label="[$1: $2 | $3]"
  rm -rf "$work/asm"
  mkdir "$work/asm"
  # shellcheck disable=SC2086
  if ! tool --syntax gpasm $2 -- $3 >"$work/asm/table.asm" 2>"$work/err"; then
    echo "FAIL $label: sinetab said: $(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  if ! (ASM_CPU=$1 assemble "$work/asm" "$work/log") || [ -s "$work/log" ]; then
    echo "FAIL $label: gpasm said: $(sed 3q "$work/log")"
    failures=$((failures + 1))
    return
  fi
  expected "$2" "$3" >"$work/expected"
  od -An -v -tu1 "$work/asm/out.bin" | tr -s ' ' '\n' | sed '/^$/d' >"$work/actual"
  if [ ! -s "$work/expected" ] || ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $label: the retlw values are not the model's"
    diff "$work/expected" "$work/actual" | sed 6q
    failures=$((failures + 1))
  else
    echo "ok $label: $(wc -l <"$work/actual" | tr -d ' ') retlw, as the model says"
  fi
}

# One entry; negative values, which retlw holds as their two's complement
# (-128 as 0x80), and below -128 through low(); offsets to the byte's ends
# (127 8 128 runs 1..255, 100 8 -28 -128..72, 100 8 -100 -200..0, 127 8
# -128 -255..-1); spans across the turn's end; both turns and the
# half-step; --hex; the widest values, 64 a line, and the lowest of all
# (-8589934590); 8 bits and fewer.
while IFS='|' read -r options numbers; do
  [ -n "$numbers" ] || continue
  for part in 16f84a 16f1847; do
    check "$part" "$options" "$numbers"
  done
done <<'CASES'
|1 1 0
|127 1 -128
|56 16 0
|-56 16 0
|127 8 128
|100 8 -28
|100 8 -100
|127 8 -128
--per-line 3|127 256 0
--start 250 --entries 12|127 256 128
--start 7 --entries 1|-100 8 -100
--two-pi|127 360 0
--half-step --per-line 16|127 100 -128
--two-pi --half-step|100 7 -28
--hex|127 256 -1
--hex --start 60 --entries 200 --per-line 64|127 256 128
--per-line 64|127 64 -4294967295
--two-pi --start 3 --entries 1|4294967295 4 -4294967295
--bits 2|1 8 1
--bits 5 --per-line 7|15 40 -16
--comment --label tab.le_2|127 16 0
CASES

# Program memory: 8192 entries fill the 16f877a, the last at 0x1FFF; one
# more passes its end, and gpasm says so.
check 16f877a "--per-line 64" "127 8192 128"
rm -rf "$work/asm"
mkdir "$work/asm"
tool --syntax gpasm --per-line 64 127 8193 128 >"$work/asm/table.asm"
if (ASM_CPU=16f877a assemble "$work/asm" "$work/log") && [ ! -s "$work/log" ]; then
  echo "FAIL [16f877a: 127 8193 128]: gpasm takes a table past program memory quietly"
  failures=$((failures + 1))
else
  echo "ok [16f877a: 127 8193 128]: gpasm: $(sed 1q "$work/log")"
fi

# Beside the part's own header, whose names (STATUS, W, Z...) all hold a
# capital: a lower-case label assembles quietly with it.
tool --syntax gpasm --label status 56 16 0 >"$work/table.asm"
printf '#include <p16f84a.inc>\n\torg\t0\n\tgoto\tstatus\n#include "table.asm"\n\tend\n' \
  >"$work/with.asm"
if (cd "$work" && gpasm -p 16f84a -o with.hex with.asm) >"$work/log" 2>&1 && [ ! -s "$work/log" ]; then
  echo "ok: the table beside p16f84a.inc"
else
  echo "FAIL: the table beside p16f84a.inc: $(sed 2q "$work/log")"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
