#!/bin/sh
# SPDX-License-Identifier: MIT
# Assembles tables written with --syntax NAME by that syntax's own assembler,
# and checks that the assembler said nothing and that the bytes are the
# table's values, as the default syntax prints them, modulo 2^(8 * B) in the
# assembler's byte order, in order, B being the bytes of the syntax's
# narrowest directive of at least the bits asked for (--bits N; --words is
# 16, else 8); a syntax with no such directive must refuse the call. With
# --hex every value has two digits a byte of B. tests/asm/NAME.sh says how
# to run the assembler: it defines `needs` (the programs), `sizes` (its
# directives' bytes), `word_order` (that of every directive wider than a
# byte), and `assemble DIR LOG`, which assembles DIR/table.asm in that fresh folder,
# leaves the table's raw bytes in DIR/out.bin, writes what the assembler said
# to LOG and fails where it failed. The --comment cases hold text an
# assembler might read as more than a comment (a backslash at the line end,
# "/*", "*/", quotes, a NASM directive), and a call that is cut.
# usage: asm_presets.sh SINETAB NAME   (SINETAB_EMULATOR may prefix SINETAB)
# SINETAB_SHORT_SWEEP=1 (or smoke, below), for a build whose tables the corpus and golden tests
# show to be the native ones byte for byte: every kind of case still runs,
# but the sweeps of --per-line take 1, 8 and 64 alone and the edges of
# --bits two widths, where the native build and Windows' take them all.
# Exits 77, counted as skipped, when the assembler is missing, unless CI is set.
set -eu
set -f # the cases' numbers hold '*'
sinetab=$1 syntax=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC1090
. "$here/asm/$syntax.sh"
# shellcheck disable=SC1091
. "$(dirname "$0")/driver.sh"

# The values of a table, one a line, as whole numbers.
values() {
  sed -e 's/^[^[:space:]]*//' -e 's/^[[:space:]]*[^[:space:]]*[[:space:]]*//' "$1" | tr ',' '\n' |
    sed -n 's/^[^-0-9]*\(-\{0,1\}[0-9][0-9]*\).*/\1/p'
}

# Assembles $work/table.asm, and checks that the assembler said nothing and
# that the bytes are the values of the default table of the numbers; leaves
# why not in $work/why.
assembled_right() { # options numbers
  rm -rf "$work/asm"
  mkdir "$work/asm"
  cp "$work/table.asm" "$work/asm/table.asm"
  if ! (assemble "$work/asm" "$work/log") || [ -s "$work/log" ] || [ ! -f "$work/asm/out.bin" ]; then
    { echo "the assembler said:"; cat "$work/log"; sed 3q "$work/table.asm"; } >"$work/why"
    return 1
  fi
  # The same entries from the default syntax.
  if ! default_table "$1" "$2" >"$work/default.asm" 2>"$work/err"; then
    echo "the default table failed: $(cat "$work/err")" >"$work/why"
    return 1
  fi
  width=$(directive_bytes "$(bits_of "$1")")
  values "$work/default.asm" | awk -v width="$width" -v order="$word_order" '
    { m = 256 ^ width; v = $1 % m; if (v < 0) v += m
      for (k = 0; k < width; k++) { b[k] = v % 256; v = (v - b[k]) / 256 }
      for (k = 0; k < width; k++) print order == "big" ? b[width - 1 - k] : b[k] }' >"$work/expected"
  od -An -v -tu1 "$work/asm/out.bin" | tr -s ' ' '\n' | sed '/^$/d' >"$work/actual"
  if [ ! -s "$work/expected" ] || ! cmp -s "$work/expected" "$work/actual"; then
    { echo "the bytes are not the values"; diff "$work/expected" "$work/actual" | sed 6q; } \
      >"$work/why"
    return 1
  fi
  case $1 in
  *--hex*)
    if ! hex_digits "$work/table.asm" $((2 * width)) >"$work/odd" 2>&1; then
      echo "a value not of $((2 * width)) hex digits: $(cat "$work/odd")" >"$work/why"
      return 1
    fi ;;
  esac
}

# The bytes of the directive a table of BITS is written with: the fewest of
# the syntax's sizes that hold them, or none.
directive_bytes() { # BITS
  for size in $sizes; do
    if [ $((8 * size)) -ge "$1" ]; then
      echo "$size"
      return
    fi
  done
  echo none
}

# Every value of a --hex table has DIGITS hex digits, in any of the
# notations ($FF, 0xFF, 0FFh with the 0 a first letter needs); prints the
# first that has not.
hex_digits() { # FILE DIGITS
  awk -v want="$2" 'BEGIN { FS = "\t" }
    NF >= 3 { n = split($3, v, ",")
      for (k = 1; k <= n; k++) {
        t = v[k]; sub(/\r$/, "", t); gsub(/ /, "", t); d = t
        if (!sub(/^\$/, "", d) && !sub(/^0[xX]/, "", d) && sub(/[hH]$/, "", d) && length(d) == want + 1 && d ~ /^0[A-Fa-f]/)
          d = substr(d, 2)
        if (d !~ /^[0-9A-Fa-f]+$/ || length(d) != want) { print t; exit 1 }
      } }' "$1"
}

# The default syntax checks no decimal table: it writes any, as it always
# has, whether its assembler holds the values or not.
unchecked() { # options, then the numbers, separated by "|"
  status=0
  # shellcheck disable=SC2086
  tool ${1%%|*} -- ${1#*|} >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 0 ] || [ ! -s "$work/out" ] || [ -s "$work/err" ]; then
    printf 'FAIL [%s]: status %s, not written as the default syntax writes any table: %s\n' \
      "$1" "$status" "$(cat "$work/err")"
    failures=$((failures + 1))
  else
    printf 'ok [%s]: written unchecked: %s\n' "$1" "$(sed 1q "$work/out")"
  fi
}

# A syntax with no directive of the bits asked for refuses the call as it
# refuses an option it has no use for: status 1, nothing on standard output,
# a first line that names a syntax that has one, then the usage and the
# pointer to --help; that syntax writes the call, when its values fit (FITS
# yes).
wide_refused() { # options numbers FITS
  label="[$1 | $2]"
  status=0
  # shellcheck disable=SC2086
  tool --syntax "$syntax" $1 -- $2 >"$work/out" 2>"$work/err" || status=$?
  named=""
  for other in acme 64tass nasm gas dasm ca65 default; do
    if tr -d '\r' <"$work/err" | sed 1q | grep -Eq "(^|[^[:alnum:]_-])$other([^[:alnum:]_-]|$)"; then
      named=$other
      break
    fi
  done
  # shellcheck disable=SC2086
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 3 ] ||
    ! sed -n 2p "$work/err" | grep -q '^usage: ' || [ -z "$named" ]; then
    printf 'FAIL %s: status %s, not refused as a width %s has no directive for: %s\n' \
      "$label" "$status" "$syntax" "$(cat "$work/err")"
    failures=$((failures + 1))
  elif [ "$3" = yes ] && ! tool --syntax "$named" $1 -- $2 >/dev/null 2>"$work/err"; then
    printf 'FAIL %s: refused, naming %s, which refuses it too: %s\n' "$label" "$named" "$(cat "$work/err")"
    failures=$((failures + 1))
  else
    printf 'ok %s: refused: %s\n' "$label" "$(cat "$work/err")"
  fi
}

check() { # options, then the numbers, separated by "|"
  options=${1%%|*} numbers=${1#*|}
  label="[$options | $numbers]"
  if ! options=$(named_options "$options"); then
    echo "skipped $label: no file here takes that name"
    return
  fi
  if [ "$(directive_bytes "$(bits_of "$options")")" = none ]; then
    wide_refused "$options" "$numbers" yes
    return
  fi
  status=0
  # shellcheck disable=SC2086
  tool --syntax "$syntax" $options -- $numbers >"$work/table.asm" 2>"$work/err" || status=$?
  named=$(named_file "$options")
  [ -z "$named" ] || cp "$named" "$work/table.asm"
  if [ "$status" -ne 0 ]; then
    printf 'FAIL %s: sinetab ended with status %s: %s\n' "$label" "$status" "$(cat "$work/err")"
    failures=$((failures + 1))
  elif assembled_right "$options" "$numbers"; then
    echo "ok $label: $(wc -l <"$work/actual") bytes"
  else
    printf 'FAIL %s: ' "$label"
    cat "$work/why"
    failures=$((failures + 1))
  fi
}

# The lines the program would write at per-line P, made without it: the
# label, directive and values of FILE, a table it wrote at another per-line,
# laid out again P a line (without the blank that a shunned length gets),
# with the line ends of FILE (CR LF from Windows).
relay() { # FILE P
  awk -v p="$2" 'BEGIN { FS = "\t" }
    { if (sub(/\r$/, "")) cr = "\r" }
    NR == 1 && NF == 1 { print $0 cr; next }
    { if (NR == 1) label = $1
      directive = $2; sub(/ +$/, "", directive)
      n = split($3, v, ","); for (k = 1; k <= n; k++) item[++count] = v[k] }
    END { for (k = 1; k <= count; k++) {
        if ((k - 1) % p == 0) line = (k == 1 ? label : "") "\t" directive "\t" item[k]
        else line = line "," item[k]
        if (k % p == 0 || k == count) print line cr } }' "$1"
}

longest() { # FILE: the length of its longest line, without its line end
  awk '{ sub(/\r$/, ""); if (length($0) > m) m = length($0) } END { print m + 0 }' "$1"
}

# $work/table.asm holds a layout the program refuses or writes otherwise:
# the assembler must misread it, or the refusal keeps a table from no one.
misread() { # label options numbers
  if assembled_right "$2" "$3"; then
    echo "FAIL $1: the assembler reads that layout right"
    failures=$((failures + 1))
  else
    echo "ok $1: the assembler misreads that layout: $(sed -n 2p "$work/why")"
  fi
}

# The program refused options --per-line P numbers: status 1, nothing on
# standard output, one line that says why and names the nearest per-line
# below P (or else above it) that fits. That one is written and assembled,
# every per-line between them is refused too, and the layout refused, made
# from the one that fits, is one the assembler misreads.
layout_refused() { # options numbers P status
  refused_as="[$1 --per-line $3 | $2]"
  why=$(tr -d '\r' <"$work/err")
  long="makes a line of [0-9]+ characters, and $syntax reads at most [0-9]+"
  odd="puts an odd number of values on a [^ ]+ line, which $syntax pads with a zero byte, moving every value after it"
  if [ "$4" -ne 1 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
    ! printf '%s\n' "$why" | grep -Eqx ".*: --per-line $3 ($long|$odd); --per-line [0-9]+ fits"; then
    printf 'FAIL %s: status %s, not refused as it should be: %s\n' "$refused_as" "$4" "$why"
    failures=$((failures + 1))
    return
  fi
  fits=${why##*; --per-line }
  fits=${fits% fits}
  # Below P when any fits there, so all from 1 up are refused when it is above.
  between=$fits
  [ "$fits" -lt "$3" ] || between=0
  while :; do
    between=$((between + 1))
    [ "$between" -ne "$3" ] || break
    # shellcheck disable=SC2086
    if tool --syntax "$syntax" $1 --per-line "$between" -- $2 >/dev/null 2>&1; then
      echo "FAIL $refused_as: --per-line $between is nearer, and fits, but $fits is named"
      failures=$((failures + 1))
    fi
  done
  check "$1 --per-line $fits|$2"
  relay "$work/table.asm" "$3" >"$work/relaid.asm"
  case $why in
  *"$syntax reads at most "*)
    said=${why#*makes a line of }
    most=${why#*reads at most }
    if [ "${said%% *}" -ne "$(longest "$work/relaid.asm")" ] || [ "${most%%;*}" -ge "${said%% *}" ]; then
      echo "FAIL $refused_as: the line refused is $(longest "$work/relaid.asm") characters long: $why"
      failures=$((failures + 1))
    fi ;;
  esac
  cp "$work/relaid.asm" "$work/table.asm"
  misread "$refused_as, as laid out" "$1" "$2"
}

# A table written assembles right, as check says; one refused for its
# lines is refused as layout_refused says; a line written with a blank after
# its directive (a length the assembler misreads) is misread without it.
try() { # options, then the numbers, separated by "|"
  numbers=${1#*|}
  if ! options=$(named_options "${1%%|*}"); then
    echo "skipped [$1]: no file here takes that name"
    return
  fi
  set -- "$options|$numbers"
  per_line=$(printf '%s\n' "$options" | sed -n 's/.*--per-line \([0-9]*\).*/\1/p')
  others=$(printf '%s\n' "$options" | sed 's/ *--per-line [0-9]*//')
  status=0
  # shellcheck disable=SC2086
  tool --syntax "$syntax" $options -- $numbers >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 0 ] && grep -q ": --per-line " "$work/err"; then
    layout_refused "$others" "$numbers" "${per_line:-8}" "$status"
    return
  fi
  check "$1"
  tab=$(printf '\t')
  if grep -q "^[^${tab}]*${tab}[^${tab}]* ${tab}" "$work/table.asm"; then
    relay "$work/table.asm" "${per_line:-8}" >"$work/relaid.asm"
    cp "$work/relaid.asm" "$work/table.asm"
    misread "[$options | $numbers], without the blank" "$options" "$numbers"
  fi
}

sweep() { # options, numbers: every --per-line from 1 to 64
  if [ -n "${SINETAB_SHORT_SWEEP:-}" ]; then
    for sweep_at in 1 8 64; do
      try "${1:+$1 }--per-line $sweep_at|$2"
    done
    return
  fi
  sweep_at=1
  while [ "$sweep_at" -le 64 ]; do
    try "${1:+$1 }--per-line $sweep_at|$2"
    sweep_at=$((sweep_at + 1))
  done
}

refused() { # options and numbers that no form of the syntax holds
  status=0
  # shellcheck disable=SC2086
  tool --syntax "$syntax" "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
    ! grep -q "the values run from" "$work/err"; then
    echo "FAIL [$*]: not refused as it should be (status $status)"
    cat "$work/err"
    failures=$((failures + 1))
  else
    printf 'ok [%s]: refused: %s\n' "$*" "$(cat "$work/err")"
  fi
}

# Options and numbers whose values do not fit the bits asked for: refused
# as refused says, or as wide_refused says where the syntax has no directive
# of those bits; the default syntax checks no decimal table, and writes it.
beyond() { # options, then the numbers, separated by "|"
  if [ "$(directive_bytes "$(bits_of "${1%%|*}")")" = none ]; then
    wide_refused "${1%%|*}" "${1#*|}" no
  elif [ "$syntax" = default ] && ! printf '%s\n' "$1" | grep -q -e --hex; then
    unchecked "$1"
  else
    # shellcheck disable=SC2086
    refused ${1%%|*} -- ${1#*|}
  fi
}

while IFS= read -r case; do
  [ -n "$case" ] && try "$case"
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
--comment --output @0*/x\|56 8 0
--comment --per-line 2 --output @8/*x\|1 8 0
--comment --words --output @0"';%define;{x}$(y)`z`#@!|1000 16 0
--comment --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4 --per-line 4|56 8
CASES

# SINETAB_SHORT_SWEEP=smoke, for a build whose tables the corpus and golden
# tests show to be the native ones and whose every run of the program is
# slow (an emulator, a sanitizer): the cases above, and one of --hex and of
# two widths, where the native build and Windows' take every case below.
if [ "${SINETAB_SHORT_SWEEP:-}" = smoke ]; then
  for case in "--hex|127 8 -1" "--hex --words|32767 8 -32768" "--bits 12|2047 64 0" \
    "--bits 32 --per-line 16|2147483647 64 -2147483648"; do
    check "$case"
  done
  [ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
  exit 0
fi

if [ "$syntax" != default ]; then
  refused 200 256 0        # -200..200: neither signed nor unsigned bytes
  beyond "--words|-32768 4 -32768" # down to -65536
  # Each form's range at its edge and one past it (the ranges the model gives:
  # 127 8 128 runs 1..255, 127 8 129 runs 2..256). An edge is written and
  # assembled; one past is written with the next form, or refused.
  check "|127 8 128"
  refused 127 8 129
  refused 128 8 0          # -128..128: 256 apart
  beyond "--words|-32768 8 32767" # -1..65535: 65536 apart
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
acme | z80 | nasm | avra | gas | gpasm) edges="|100 8 -28;|100 8 -29;--words|32767 8 -1;--words|32767 8 -2" ;;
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

# The lines each assembler reads: every --per-line with the widest values,
# bytes and words (6 characters, and the longest operator), and the calls
# once found to write a line the assembler misread. DASM dies on a line over
# 512 characters; z80asm joins a line of 300 bytes to the next; avra pads a .db
# line of an odd number of values, harmless only on the last (odd counts).
case $syntax in
dasm) sweeps="|127 64 -32768;--words|32767 64 -32768"
  calls="--per-line 64|1 64 -20000;--per-line 64|127 4096 -32641" ;;
z80) sweeps="|127 64 -32768;--words|1 64 -32768;|67 256 -63;--words|20094 1307 0;--hex|127 64 -32768"
  calls="--per-line 27|-112 256 -42;--per-line 28|67 256 -63;--words --per-line 43|20094 1307 0" ;;
avra) sweeps="|127 64 -32768;|56 9;--words|1 64 -32768"
  calls="--per-line 2|56 9;--per-line 9|56 9;--per-line 3|56 3;--per-line 3|56 4" ;;
gpasm) sweeps="|127 64 -32768;--hex|127 64 -32768"
  calls="--per-line 64|127 64 -32768;--words --per-line 64|1 64 -32768" ;;
# The default syntax checks no range: the widest values its assembler holds.
default) sweeps="" calls="--per-line 64|127 64 0;--words --per-line 64|32767 64 0" ;;
*) sweeps="" calls="--per-line 64|127 64 -32768;--words --per-line 64|1 64 -32768" ;;
esac
IFS=';'
for case in $sweeps; do
  IFS=$old_ifs
  sweep "${case%%|*}" "${case#*|}"
done
IFS=';'
for case in $calls; do
  IFS=$old_ifs
  try "$case"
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
beyond "--hex --words|-32768 4 -32768"
beyond "--hex --words|-32768 8 32767"

# --bits N at the edges of N bits, which hold values at most 2^N-1 apart
# and none above 2^N-1: 0 to 2^N-1, -(2^N-1) to 0, -1 to 2^N-2, the signed
# range -2^(N-1) to 2^(N-1)-1, one past either end of it, 1 to 2^N-1, and
# the lowest values there are (-8589934590 alone, and 2^N-1 above it), in
# decimal and in --hex; values 2^N apart, or one above 2^N-1, refused.
# --two-pi makes a count of 4 exact: offset, offset + maxsine, offset,
# offset - maxsine.
widths="2 7 9 12 17 24 25 32"
[ -z "${SINETAB_SHORT_SWEEP:-}" ] || widths="12 32"
for n in $widths; do
  a=$(((1 << n) - 1)) h=$((1 << (n - 1)))
  while IFS= read -r case; do
    [ -n "$case" ] || continue
    # The lowest values lie below what fcb, fdb and fqb hold; ca65 reads
    # no number below -4294967296, and DASM's dc.w none below -65535: in
    # decimal those tables are refused, naming an offset that fits.
    case $syntax:$case in
    default:*4294967295) unchecked "--bits $n --two-pi $case" ;;
    ca65:*4294967295) refused --bits "$n" --two-pi ${case%%|*} -- ${case#*|} ;;
    dasm:*4294967295)
      if [ "$n" -gt 8 ] && [ "$n" -le 16 ]; then
        refused --bits "$n" --two-pi ${case%%|*} -- ${case#*|}
      else
        try "--bits $n --two-pi $case"
      fi
      ;;
    *) try "--bits $n --two-pi $case" ;;
    esac
    check "--hex --bits $n --two-pi $case"
  done <<EDGES
--entries 2|$a 4 0
--start 2 --entries 2|$a 4 0
--entries 2|$a 4 -1
|$((h - 1)) 4 0
|$((h - 1)) 4 -1
|$((h - 1)) 4 -2
|$((h - 1)) 4 1
|$((h - 1)) 4 $h
--start 3 --entries 1|4294967295 4 -4294967295
--start 2 --entries 2|$a 4 -4294967295
EDGES
  for case in "--entries 2|$a 4 1" "|$h 4 0" "|$((h - 1)) 4 $((h + 1))"; do
    beyond "--bits $n --two-pi ${case%%|*}|${case#*|}"
    beyond "--hex --bits $n --two-pi ${case%%|*}|${case#*|}"
  done
done
# Whole waves of N bits, spans, a label, and the longest lines: 64 of the
# widest values (-4294967295 at 32 bits, with their masks where a directive
# takes no negative values).
while IFS= read -r case; do
  [ -n "$case" ] && try "$case"
done <<'CASES'
--bits 2 --per-line 5|1 12 1
--bits 7 --per-line 3|63 64 0
--bits 9|255 64 256
--bits 12 --label wave12 --start 100 --entries 300|2047 256 -1
--bits 16 --per-line 4|-20000 256 -10000
--bits 17 --per-line 16|65535 256 0
--bits 24 --per-line 64|8388607 64 -8388608
--bits 24 --start 7 --entries 70 --per-line 9|8388607 64 8388608
--bits 25 --per-line 1|16777215 16 0
--bits 32 --per-line 64|2147483647 64 -2147483648
--bits 32 --start 200 --entries 150 --per-line 13|2147483647 256 2147483648
CASES
while IFS= read -r case; do
  [ -n "$case" ] && try "$case"
done <<'CASES'
--hex --bits 16|32767 8 -32768
--hex --bits 24 --per-line 64|8388607 64 -8388608
--hex --bits 32 --per-line 64|2147483647 64 -2147483648
--hex --bits 32 --comment --start 3 --entries 61|2147483647 64 2147483648
CASES
# DASM's 512 characters a line, with the widest values of 32 bits.
[ "$syntax" != dasm ] || sweep "--bits 32" "2147483647 64 -2147483648"

# --bits 8 is the default and --bits 16 is --words: the same table, to the
# byte, or the same refusal.
same_table() { # options, other options, numbers
  status=0 other=0
  # shellcheck disable=SC2086
  tool --syntax "$syntax" $1 -- $3 >"$work/one" 2>/dev/null || status=$?
  # shellcheck disable=SC2086
  tool --syntax "$syntax" $2 -- $3 >"$work/two" 2>/dev/null || other=$?
  if [ "$status" -ne "$other" ] || ! cmp -s "$work/one" "$work/two"; then
    echo "FAIL [$2 | $3]: not what [$1 | $3] writes (status $other, not $status)"
    failures=$((failures + 1))
  else
    echo "ok [$2 | $3]: the same as [$1 | $3], status $status"
  fi
}
same_table "" "--bits 8" "127 256 128"
same_table "--hex --per-line 16" "--bits 8 --hex --per-line 16" "100 8 -28"
same_table "" "--bits 8" "200 256 0"
same_table "--words" "--bits 16" "32767 64 0"
same_table "--words" "--words --bits 16" "32767 64 0"
same_table "--words --hex" "--hex --bits 16" "32767 8 -32768"
same_table "--words --start 300 --entries 200" "--bits 16 --start 300 --entries 200" "32767 256 0"
same_table "--words" "--bits 16" "-32768 4 -32768"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
