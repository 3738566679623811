#!/bin/sh
# SPDX-License-Identifier: MIT
# What each syntax's assembler takes in its directives of 24 and 32 bits,
# proved with the assembler itself on tables written by hand (what --bits
# will write): a value it should take is assembled quietly and stored as the
# value modulo 2^24 (or 2^32) in the adapter's byte order; a value it should
# refuse makes it fail or say something. Each case is assembled alone, then
# every value a directive takes goes into one table of several lines, as a
# table would hold them. A directive an assembler lacks is tried too, so that
# the widths it is refused for stay refused for a reason.
# usage: wide_asm.sh NAME   (NAME as in tests/asm/; GAS_PREFIX and SDAS_CPU
# as there)
# Exits 77, counted as skipped, when the assembler is missing, unless CI is set.
set -eu
set -f # the cases hold '*' and '$'
syntax=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC1090
. "$here/asm/$syntax.sh"
# shellcheck disable=SC1091
. "$here/driver.sh"

# How a line opens: the label and what follows it, then a line of its own
# for DASM, which reads a label only in the first column.
case $syntax in
default | acme | 64tass) label=sine ;;
dasm) label="" ;;
*) label=sine: ;;
esac

# The cases, one a line: directive|bytes|ok or no|value|text. The text is
# what the line holds for the value, V standing for the value's digits
# (none: the digits alone). "ok": taken quietly, and its bytes are the value
# modulo 256^bytes; "no": the assembler fails or says something.
# Edges: -8388609 -8388608 16777215 16777216 (24 bits), -2147483649
# -2147483648 2147483647 4294967295 4294967296 (32 bits), and the lowest
# value a table of each width holds, -(2^24-1) and -(2^32-1).
# shellcheck disable=SC2016 # the '$' is the assemblers' hex
case $syntax in
default) cases='
fqb|4|ok|-4294967295|
fqb|4|ok|-2147483649|
fqb|4|ok|-2147483648|
fqb|4|ok|-1|
fqb|4|ok|0|
fqb|4|ok|16777216|
fqb|4|ok|2147483647|
fqb|4|ok|4294967295|
fqb|4|no|4294967296|
fqb|4|ok|16777215|$FFFFFF
fqb|4|ok|4294967295|$FFFFFFFF
fqb|4|ok|1|$00000001
dc.l|4|ok|-2147483648|
dc.l|4|ok|4294967295|
dc.l|4|no|4294967296|
.3byte|3|no|1|' ;;
ca65) cases='
.faraddr|3|ok|0|
.faraddr|3|ok|16777215|
.faraddr|3|no|-1|
.faraddr|3|no|16777216|
.faraddr|3|ok|16777215|$FFFFFF
.faraddr|3|ok|11259375|$ABCDEF
.faraddr|3|ok|1|$000001
.faraddr|3|ok|-1|(V)&$FFFFFF
.faraddr|3|ok|-8388608|(V)&$FFFFFF
.faraddr|3|ok|-8388609|(V)&$FFFFFF
.faraddr|3|ok|-16777215|(V)&$FFFFFF
.dword|4|ok|0|
.dword|4|ok|16777216|
.dword|4|ok|2147483647|
.dword|4|ok|4294967295|
.dword|4|no|-1|
.dword|4|no|4294967296|
.dword|4|ok|4294967295|$FFFFFFFF
.dword|4|ok|305419896|$12345678
.dword|4|no|4294967296|$100000000
.dword|4|ok|-1|(V)&$FFFFFFFF
.dword|4|ok|-2147483648|(V)&$FFFFFFFF
.dword|4|ok|-2147483649|(V)&$FFFFFFFF
.dword|4|ok|-4294967295|(V)&$FFFFFFFF' ;;
acme) cases='
!24|3|ok|-8388608|
!24|3|ok|-1|
!24|3|ok|16777215|
!24|3|no|-8388609|
!24|3|no|16777216|
!24|3|ok|16777215|$FFFFFF
!24|3|ok|11259375|$ABCDEF
!24|3|no|16777216|$1000000
!24|3|ok|-8388609|(V)&$FFFFFF
!24|3|ok|-16777215|(V)&$FFFFFF
!32|4|ok|-4294967295|
!32|4|ok|-2147483649|
!32|4|ok|-2147483648|
!32|4|ok|-1|
!32|4|ok|2147483647|
!32|4|ok|4294967295|
!32|4|ok|4294967296|
!32|4|ok|4294967295|$FFFFFFFF
!32|4|ok|305419896|$12345678
!32|4|ok|-4294967295|(V)&$FFFFFFFF' ;;
64tass) cases='
.long|3|ok|0|
.long|3|ok|16777215|
.long|3|no|-1|
.long|3|no|16777216|
.long|3|ok|16777215|$FFFFFF
.long|3|ok|1|$000001
.long|3|ok|-1|(V)&$FFFFFF
.long|3|ok|-8388609|(V)&$FFFFFF
.long|3|ok|-16777215|(V)&$FFFFFF
.lint|3|ok|-8388608|
.lint|3|ok|-1|
.lint|3|ok|8388607|
.lint|3|no|-8388609|
.lint|3|no|8388608|
.dword|4|ok|0|
.dword|4|ok|4294967295|
.dword|4|no|-1|
.dword|4|no|4294967296|
.dword|4|ok|4294967295|$FFFFFFFF
.dword|4|ok|305419896|$12345678
.dword|4|ok|-1|(V)&$FFFFFFFF
.dword|4|ok|-2147483649|(V)&$FFFFFFFF
.dword|4|ok|-4294967295|(V)&$FFFFFFFF
.dint|4|ok|-2147483648|
.dint|4|ok|-1|
.dint|4|ok|2147483647|
.dint|4|no|-2147483649|
.dint|4|no|2147483648|' ;;
# DASM checks no range in dc.l, even with -S: it keeps the low 32 bits of
# anything, 4294967296 too.
dasm) cases='
dc.l|4|ok|-4294967295|
dc.l|4|ok|-2147483649|
dc.l|4|ok|-2147483648|
dc.l|4|ok|-8388609|
dc.l|4|ok|-1|
dc.l|4|ok|0|
dc.l|4|ok|16777215|
dc.l|4|ok|4294967295|
dc.l|4|ok|4294967296|
dc.l|4|ok|16777215|$FFFFFF
dc.l|4|ok|4294967295|$FFFFFFFF
dc.l|4|ok|305419896|$12345678' ;;
# Neither z80asm nor Pasmo has a directive wider than dw.
z80) cases='
dd|4|no|1|
defd|4|no|1|
dl|4|no|1|
defl|4|no|1|
dw|2|ok|65535|0FFFFh' ;;
# NASM takes -2^32..2^32-1 in dd quietly.
nasm) cases='
dd|4|ok|-4294967295|
dd|4|ok|-2147483649|
dd|4|ok|-2147483648|
dd|4|ok|-1|
dd|4|ok|16777215|
dd|4|ok|4294967295|
dd|4|no|4294967296|
dd|4|ok|-4294967296|
dd|4|no|-4294967297|
dd|4|ok|16777215|0xFFFFFF
dd|4|ok|4294967295|0xFFFFFFFF
dd|4|ok|4294967295|0FFFFFFFFh
dd|4|ok|305419896|0x12345678
dd|4|no|4294967296|0x100000000
dd|4|ok|-4294967295|(V)&0xFFFFFFFF' ;;
# avra has no directive wider than .dw; a value's two words, low one first,
# through lwrd and hwrd hold any value quietly.
avra) cases='
.dd|4|no|1|
.dq|8|no|1|
.dw|4|ok|-4294967295|lwrd(V),hwrd(V)
.dw|4|ok|-2147483648|lwrd(V),hwrd(V)
.dw|4|ok|-1|lwrd(V),hwrd(V)
.dw|4|ok|16777215|lwrd(V),hwrd(V)
.dw|4|ok|4294967295|lwrd(V),hwrd(V)
.dw|4|ok|4294967295|lwrd(0xFFFFFFFF),hwrd(0xFFFFFFFF)' ;;
# GNU as 2.40 takes -4294967295..4294967295 in .4byte; avr-as 2.26 warns
# below -2147483648, where the mask keeps it quiet.
gas)
  below=ok
  case $GAS_PREFIX in avr-*) below=no ;; esac
  cases="
.4byte|4|$below|-4294967295|
.4byte|4|$below|-2147483649|
.4byte|4|ok|-2147483648|
.4byte|4|ok|-1|
.4byte|4|ok|16777215|
.4byte|4|ok|4294967295|
.4byte|4|no|4294967296|
.4byte|4|ok|16777215|0xFFFFFF
.4byte|4|ok|4294967295|0xFFFFFFFF
.4byte|4|ok|305419896|0x12345678
.4byte|4|ok|-2147483649|(V)&0xFFFFFFFF
.4byte|4|ok|-4294967295|(V)&0xFFFFFFFF
.3byte|3|no|1|" ;;
# .3byte and .triple are in sdasz80 and sdasstm8, and refused there as in the
# others. The arithmetic is 32 bits wide, so a value's words could be written
# through shifts and masks; .dw stores a word in the processor's order.
sdas) cases='
.3byte|3|no|1|
.triple|3|no|1|
.4byte|4|no|1|
.quad|4|no|1|
.dd|4|no|1|
.dw|2|ok|65535|0xFFFF
.dw|2|ok|4660|((0x12345678)>>16)&65535' ;;
*)
  echo "no cases for $syntax"
  exit 2
  ;;
esac

# The bytes of VALUE modulo 256^BYTES, one a line, in ORDER.
value_bytes() { # VALUE BYTES ORDER
  awk -v v="$1" -v n="$2" -v order="$3" 'BEGIN {
    m = 1; for (k = 0; k < n; k++) m *= 256
    r = v - m * int(v / m); if (r < 0) r += m
    for (k = 0; k < n; k++) { b[k] = r % 256; r = (r - b[k]) / 256 }
    for (k = 0; k < n; k++) printf "%d\n", order == "big" ? b[n - 1 - k] : b[k] }'
}

# The text for VALUE in a line: TEXT with V replaced, or the value itself.
value_text() { # VALUE TEXT
  if [ -z "$2" ]; then
    printf '%s' "$1"
  else
    printf '%s' "$2" | sed "s/V/$1/g"
  fi
}

# Assembles $work/table.asm in a fresh folder: true when the assembler said
# nothing and succeeded, with its bytes in $work/actual and its words in
# $work/log.
assembled() {
  rm -rf "$work/asm"
  mkdir "$work/asm"
  cp "$work/table.asm" "$work/asm/table.asm"
  (assemble "$work/asm" "$work/log") >/dev/null 2>&1 && [ ! -s "$work/log" ] &&
    [ -f "$work/asm/out.bin" ] || return 1
  od -An -v -tu1 "$work/asm/out.bin" | tr -s ' ' '\n' | sed '/^$/d' >"$work/actual"
}

# A table's first line, or a further one.
first_line() { # DIRECTIVE TEXT
  if [ -z "$label" ]; then
    printf 'sine\n\t%s\t%s\n' "$1" "$2"
  else
    printf '%s\t%s\t%s\n' "$label" "$1" "$2"
  fi
}

directives=""
printf '%s\n' "$cases" | sed '/^$/d' >"$work/cases"
while IFS='|' read -r directive bytes expect value text; do
  tag="[$syntax${GAS_PREFIX:+ $GAS_PREFIX}${SDAS_CPU:+ $SDAS_CPU}: $directive $(value_text "$value" "$text")]"
  first_line "$directive" "$(value_text "$value" "$text")" >"$work/table.asm"
  value_bytes "$value" "$bytes" "$word_order" >"$work/expected"
  if assembled; then
    if [ "$expect" = no ]; then
      echo "FAIL $tag: taken quietly, as $(tr '\n' ' ' <"$work/actual")"
      failures=$((failures + 1))
    elif ! cmp -s "$work/expected" "$work/actual"; then
      echo "FAIL $tag: the bytes are $(tr '\n' ' ' <"$work/actual"), not $(tr '\n' ' ' <"$work/expected")"
      failures=$((failures + 1))
    else
      echo "ok $tag: $(tr '\n' ' ' <"$work/actual")"
      case " $directives " in *" $directive "*) ;; *) directives="$directives $directive" ;; esac
    fi
  elif [ "$expect" = ok ]; then
    echo "FAIL $tag: $(tr '\n' ' ' <"$work/log" | cut -c1-300)"
    failures=$((failures + 1))
  else
    echo "ok $tag: refused: $(sed 1q "$work/log" | cut -c1-200)"
  fi
done <"$work/cases"

# Every value a directive takes, in one table, three values a line.
for directive in $directives; do
  : >"$work/table.asm"
  : >"$work/expected"
  count=0 line=""
  while IFS='|' read -r d bytes expect value text; do
    if [ "$d" != "$directive" ] || [ "$expect" != ok ]; then continue; fi
    value_bytes "$value" "$bytes" "$word_order" >>"$work/expected"
    line="${line:+$line,}$(value_text "$value" "$text")"
    count=$((count + 1))
    if [ $((count % 3)) -eq 0 ]; then
      if [ "$count" -eq 3 ]; then first_line "$directive" "$line"; else printf '\t%s\t%s\n' "$directive" "$line"; fi >>"$work/table.asm"
      line=""
    fi
  done <"$work/cases"
  if [ -n "$line" ]; then
    if [ "$count" -le 3 ]; then first_line "$directive" "$line"; else printf '\t%s\t%s\n' "$directive" "$line"; fi >>"$work/table.asm"
  fi
  tag="[$syntax${GAS_PREFIX:+ $GAS_PREFIX}${SDAS_CPU:+ $SDAS_CPU}: $directive, $count values in one table]"
  if ! assembled; then
    echo "FAIL $tag: $(tr '\n' ' ' <"$work/log" | cut -c1-300)"
    failures=$((failures + 1))
  elif ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $tag: the bytes are not the values"
    diff "$work/expected" "$work/actual" | sed 6q
    failures=$((failures + 1))
  else
    echo "ok $tag: $(wc -l <"$work/actual" | tr -d ' ') bytes"
  fi
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
