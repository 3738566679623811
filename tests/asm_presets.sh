#!/bin/sh
# SPDX-License-Identifier: MIT
# Assembles tables written with --syntax NAME by that syntax's own assembler,
# and checks that the assembler said nothing and that the bytes are the
# table's values, as the default syntax prints them, modulo 256 (or modulo
# 65536 in the assembler's byte order), in order. tests/asm/NAME.sh says how
# to run the assembler: it defines `needs` (the programs), `word_order`, and
# `assemble DIR LOG`, which assembles DIR/table.asm in that fresh folder,
# leaves the table's raw bytes in DIR/out.bin, writes what the assembler said
# to LOG and fails where it failed; it may define `fits TABLE` for an
# assembler with a rule of its own for line lengths. The --comment cases hold
# text an assembler might read as more than a comment (a backslash at the
# line end, "/*", "*/", quotes, a NASM directive), and a call that is cut.
# usage: asm_presets.sh SINETAB NAME   (SINETAB_EMULATOR may prefix SINETAB)
# Exits 77, counted as skipped, when the assembler is missing, unless CI is set.
set -eu
set -f # the cases' numbers hold '*'
sinetab=$1 syntax=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC1090
. "$here/asm/$syntax.sh"
for program in $needs; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "$program not found"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

tool() {
  # shellcheck disable=SC2086
  ${SINETAB_EMULATOR:-} "$sinetab" "$@"
}

# The values of a table, one a line, as whole numbers.
values() {
  sed -e 's/^[^[:space:]]*//' -e 's/^[[:space:]]*[^[:space:]]*[[:space:]]*//' "$1" | tr ',' '\n' |
    sed -n 's/^[^-0-9]*\(-\{0,1\}[0-9][0-9]*\).*/\1/p'
}

check() { # options, then the numbers, separated by "|"
  options=${1%%|*} numbers=${1#*|}
  label="[$options | $numbers]"
  # shellcheck disable=SC2086
  status=0
  tool --syntax "$syntax" $options -- $numbers >"$work/table.asm" 2>"$work/err" || status=$?
  if [ "$status" -ne 0 ]; then
    printf 'FAIL %s: sinetab ended with status %s: %s\n' "$label" "$status" "$(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  if command -v fits >/dev/null 2>&1 && ! fits "$work/table.asm"; then
    echo "skip $label: the assembler's own rule for line lengths"
    return
  fi
  rm -rf "$work/asm"
  mkdir "$work/asm"
  cp "$work/table.asm" "$work/asm/table.asm"
  if ! (assemble "$work/asm" "$work/log") || [ -s "$work/log" ] || [ ! -f "$work/asm/out.bin" ]; then
    echo "FAIL $label: the assembler said:"
    cat "$work/log"
    sed 3q "$work/table.asm"
    failures=$((failures + 1))
    return
  fi
  # The same entries from the default syntax: the span's options, if any.
  span=$(printf '%s\n' "$options" | sed -n 's/.*\(--start [0-9]*\).*/\1/p')
  span="$span $(printf '%s\n' "$options" | sed -n 's/.*\(--entries [0-9]*\).*/\1/p')"
  [ "$span" = " " ] || span="$span --"
  # shellcheck disable=SC2086
  if ! tool $span $numbers >"$work/default.asm" 2>"$work/err"; then
    printf 'FAIL %s: the default table failed: %s\n' "$label" "$(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  case $options in
  *--words*) width=2 ;;
  *) width=1 ;;
  esac
  values "$work/default.asm" | awk -v width=$width -v order="$word_order" '
    { m = width == 1 ? 256 : 65536; v = $1 % m; if (v < 0) v += m
      if (width == 1) print v
      else if (order == "big") { print int(v / 256); print v % 256 }
      else { print v % 256; print int(v / 256) } }' >"$work/expected"
  od -An -v -tu1 "$work/asm/out.bin" | tr -s ' ' '\n' | sed '/^$/d' >"$work/actual"
  if [ ! -s "$work/expected" ] || ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $label: the bytes are not the values"
    diff "$work/expected" "$work/actual" | sed 6q
    failures=$((failures + 1))
    return
  fi
  echo "ok $label: $(wc -l <"$work/actual") bytes"
}

refused() { # options and numbers that no form of the syntax holds
  # shellcheck disable=SC2086
  if tool --syntax "$syntax" "$@" >"$work/out" 2>"$work/err" || [ -s "$work/out" ] ||
    ! grep -q "the values run from" "$work/err"; then
    echo "FAIL [$*]: not refused as it should be"
    cat "$work/err"
    failures=$((failures + 1))
  else
    printf 'ok [%s]: refused: %s\n' "$*" "$(cat "$work/err")"
  fi
}

while IFS= read -r case; do
  [ -n "$case" ] && check "$case"
done <<'CASES'
|
|127 256 128
|-56
|1 12
|100 8 -100
|5 1 -3
|56 8
|56 9
|56 10
|1 256
--label my_sine_2|127 64 128
--per-line 1|56 16
--per-line 2|56 10
--per-line 16|-56 64
--words|32767 64 0
--words|32767 64 32767
--words --per-line 4|-20000 256 -10000
--words --per-line 64|-30000 256 -20000
--entries 65|127 256 128
--start 64 --entries 65|127 256 128
--entries 257|-56 256
--entries 320 --per-line 16|-56 256
--start 7 --entries 5|1 8
--start 300 --entries 200 --words|32767 256 0
--entries 3|200 8 50
--comment|127 256 128
--comment --start 64 --entries 64 --label cosine --output -|127 256 128
--comment|56 8 0*/x\
--comment --per-line 2|1 8/*x 0\
--comment --words|1000 16 0"';%define;{x}$(y)`z`#@!
--comment --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4|56 8
CASES

if [ "$syntax" != default ]; then
  refused 200 256 0        # -200..200: neither signed nor unsigned bytes
  refused --words -32768 4 -32768 # down to -65536
  # Each form's range at its edge and one past it (the ranges the model gives:
  # 127 8 128 runs 1..255, 127 8 129 runs 2..256). An edge is written and
  # assembled; one past is written with the next form, or refused.
  check "|127 8 128"
  refused 127 8 129
  refused 128 8 0          # -128..128: 256 apart
  refused --words -32768 8 32767 # -1..65535: 65536 apart
  # More than a block of entries: 127 1200 129 reaches 256 only from entry
  # 284 on, and 127 1200 126 goes below zero only from entry 884 on.
  refused 127 1200 129
  check "--per-line 16|127 1200 126"
fi

# The edges of each syntax's own forms, as its assembler takes them.
case $syntax in
ca65 | sdas) edges="|127 8 127;|127 8 126;--words|32767 8 32767;--words|32767 8 32766" ;;
64tass) edges="|127 8 0;|127 8 1;|127 8 -1;|127 8 -2;--words|32767 8 0;--words|32767 8 1;--words|32767 8 -1;--words|32767 8 -2" ;;
dasm) edges="|100 8 -28;|100 8 -29;--words|32767 8 -32768" ;;
acme | z80 | nasm | avra | gas) edges="|100 8 -28;|100 8 -29;--words|32767 8 -1;--words|32767 8 -2" ;;
*) edges="" ;;
esac
# Bytes: 100 8 -28 runs -128..72 and -29 -129..71; 127 8 127 runs 0..254,
# 126 -1..253; 127 8 0 -127..127, 1 -126..128, -1 -128..126, -2 -129..125.
# Words: 32767 8 32767 runs 0..65534, 32766 -1..65533; 32767 8 -1 runs
# -32768..32766, -2 -32769..32765; 0 and 1 -32767..32767 and -32766..32768;
# 32767 8 -32768 -65535..-1.
old_ifs=$IFS
IFS=';'
for case in $edges; do
  IFS=$old_ifs
  check "$case"
done
IFS=$old_ifs

# --hex, in every syntax, the default one too: the same bytes from the
# syntax's own hexadecimal, at the edges of the digits. Bytes: 127 8 127 runs
# 0..254, 128 1..255 ($FF), 126 -1..253 (-1 is $FF), 127 8 0 -127..127,
# 100 8 -28 -128..72 ($80), and 105 8 95 -10..200, which only the residues
# modulo 256 hold. Words: 32767 8 32767 runs 0..65534, 32766 -1..65533
# ($FFFF), -1 -32768..32766 ($8000), 0 -32767..32767 ($7FFF), and -32768
# -65535..-1 ($0001 to $FFFF).
while IFS= read -r case; do
  [ -n "$case" ] && check "$case"
done <<'CASES'
--hex|
--hex|127 8 127
--hex|127 8 128
--hex|127 8 126
--hex|127 8 0
--hex|100 8 -28
--hex|127 8 -1
--hex|105 8 95
--hex --per-line 64|127 256 128
--hex --start 64 --entries 66 --per-line 16|-56 256
--hex --comment|127 256 128
--hex --words|32767 8 32767
--hex --words|32767 8 32766
--hex --words|32767 8 -1
--hex --words|32767 8 0
--hex --words|32767 8 -32768
--hex --words --per-line 64|-30000 256 -20000
CASES
# What no residues hold: -100..200 and -128..128 (more than 255 apart),
# 2..256 (256 would come back as 0), -65536..0 and -1..65535 (more than 65535
# apart).
refused --hex 150 8 50
refused --hex 128 8 0
refused --hex 127 8 129
refused --hex --words -32768 4 -32768
refused --hex --words -32768 8 32767

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
