#!/bin/sh
# SPDX-License-Identifier: MIT
# Proves a syntax's label rule with its own assembler, both ways: every name
# that sinetab refuses as reserved (as tests/reserved_list lists them) makes
# a table the assembler rejects, warns about or reads as other bytes; and a
# few hundred names it takes, many of them one step from a reserved one
# (lda1, _ld, ax_, Ld where case matters), assemble in one source, each table
# with its bytes. tests/asm/NAME.sh says how to run the assembler (see
# tests/asm_presets.sh).
# usage: asm_labels.sh SINETAB LISTER NAME   (SINETAB_EMULATOR may prefix both,
# SINETAB_LISTER_EMULATOR the lister alone)
# Exits 77, counted as skipped, when the assembler is missing, unless CI is set.
set -eu
sinetab=$1 lister=$2 syntax=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC1090
. "$here/asm/$syntax.sh"
# shellcheck disable=SC1091
. "$(dirname "$0")/driver.sh"

tool() {
  # shellcheck disable=SC2086
  ${SINETAB_EMULATOR:-} "$sinetab" --syntax "$syntax" "$@" 100 4 100
}

# One table of four values (100, 200, 100, 0: every form's plain directive
# holds them) under the label sine, and its bytes.
tool >"$work/sine.asm"
one_table="100 200 100 0"

# The table under another label: the first "sine" at a line's start.
table_named() { # NAME
  sed "1,/^sine/s/^sine/$1/" "$work/sine.asm"
}

# Assembles DIR/table.asm; prints nothing and succeeds when the assembler took
# it quietly with the bytes given, else prints why.
assembled_as() { # DIR BYTES...
  dir=$1
  shift
  if ! (assemble "$dir" "$dir/log"); then
    echo "failed: $(sed 2q "$dir/log" | tr '\n' ' ')"
  elif [ -s "$dir/log" ]; then
    echo "warned: $(sed 2q "$dir/log" | tr '\n' ' ')"
  elif [ "$(od -An -v -tu1 "$dir/out.bin" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')" != "$*" ]; then
    echo "other bytes"
  fi
}

# Whether the table fails, warns or gives other bytes on some processor the
# adapter lists in label_cpus (as ASM_CPU), or once where it lists none: a
# name is reserved when the instructions of some processor take it.
rejected() { # TABLE
  for cpu in ${label_cpus:-any}; do
    [ "$cpu" = any ] || export ASM_CPU="$cpu"
    fresh
    cp "$1" "$work/asm/table.asm"
    [ -z "$(assembled_as "$work/asm" "$one_table")" ] || return 0
  done
  return 1
}

# Why the table does not assemble quietly to the bytes given on every
# processor listed; nothing when it does.
why_not_everywhere() { # TABLE BYTES...
  table=$1
  shift
  for cpu in ${label_cpus:-any}; do
    [ "$cpu" = any ] || export ASM_CPU="$cpu"
    fresh
    cp "$table" "$work/asm/table.asm"
    why=$(assembled_as "$work/asm" "$@")
    [ -z "$why" ] || echo "${label_cpus:+$cpu: }$why"
  done
}

fresh() {
  rm -rf "$work/asm"
  mkdir "$work/asm"
}

# Under an emulator each start of sinetab is slow: there it is asked about
# every eighth name only; the assemblers still see every name.
every=1
[ -z "${SINETAB_EMULATOR:-}" ] || every=8

# The names refused, each in the cases the check covers: as listed for an
# exact name; in lower case, then in upper or mixed case by turns, for a name
# of any case; and a prefix followed by a few characters.
# The lister has an emulator of its own where the program tested was built
# for another system than the build's (the WASI module, tested from the host).
${SINETAB_LISTER_EMULATOR-${SINETAB_EMULATOR:-}} "$lister" "$syntax" | tr -d '\r' >"$work/list"
awk '
  function mixed(s,   i, m) { m = ""; for (i = 1; i <= length(s); i++)
    m = m (i % 2 == 0 ? toupper(substr(s, i, 1)) : substr(s, i, 1)); return m }
  $1 == "exact" { print $2 }
  $1 == "any" { print $2; n++; print (n % 2 || mixed($2) == $2) ? toupper($2) : mixed($2) }
  $1 ~ /prefix$/ { print $2 "x"; print $2 "sine_2" }
  $1 == "any-prefix" { print toupper($2) "X" }' "$work/list" | sort -u >"$work/refused"
refused=0 asked=0
while IFS= read -r name; do
  refused=$((refused + 1))
  if [ $((refused % every)) -eq 0 ]; then
    asked=$((asked + 1))
    expect_reserved "$name"
  fi
  table_named "$name" >"$work/named.asm"
  if ! rejected "$work/named.asm"; then
    echo "FAIL '$name': refused, yet the assembler takes it"
    failures=$((failures + 1))
  fi
done <"$work/refused"
echo "ok: $refused reserved names fail in the assembler ($asked of them asked of sinetab)"

# Names to try: common ones, words that are reserved somewhere (mnemonics,
# registers, directives of the other syntaxes' processors), near misses of
# every name reserved here, and the other cases of names reserved only as
# written. Names that differ only in case are tried once, as some assemblers
# fold the case of labels. Those that sinetab takes must assemble.
{
  tr -s ' ' '\n' <<'NAMES'
sine cosine table sin_tab my_sine_2 _sine sine_ s t q _ __ x1 sine.2 s.t lda1 Ld _ld ax_ LDA Nop
mov movsb lea int call ret jmp push pop cmp test xor inc dec loop cld std hlt iret out in
ld ldir djnz jr jp ex exx halt di ei im rst rlca bit res set org equ defb defw defs db dw ds
lda sta ldx ldy stx sty adc sbc and ora eor asl lsr rol ror bcc bcs beq bne bmi bpl jsr rts
brk nop pha pla php plp tax txa tay tya inx iny dex dey clc sec cli sei clv cmp cpx cpy bit
ldaa ldab staa stab ldd std ldx ldy abx aby fcb fdb fcc rmb bsz zmb page end
ldi lds sts rjmp rcall brne breq lpm spm movw adiw sbiw sbr cbr r0 r1 r16 r31 xl xh zl zh
acall ajmp lcall ljmp sjmp movx movc dptr acc psw ab r7
eax ebx ax bx al ah cs ds es fs gs sp bp si di rax xmm0 st0 cr0 byte word dword qword ptr far
near short rel abs seg wrt times section segment bits global extern align data text bss
byte2 low high lwrd hwrd exp2 log2 def undef device cseg dseg eseg macro endm endmacro
include incbin if else endif ifdef ifndef rept irp local public proc endp mod not shl shr
processor seg.u rorg echo subroutine repeat repend mac list dc hex eqm ifconst ifnconst
area module globl blkb blkw ascii asciz byte4 even odd title sbttl
f z a x y ix iy hl de bc af pc
NAMES
  awk '$1 !~ /prefix$/ { print $2 "1"; print "_" $2; print $2 "_"; print $2 "q" }
    $1 == "exact" { print toupper($2); print toupper(substr($2, 1, 1)) substr($2, 2) }' "$work/list"
} | awk 'NF && !seen[tolower($0)]++' >"$work/candidates"
: >"$work/batch.asm"
tried=0 taken=0 bytes=""
while IFS= read -r name; do
  tried=$((tried + 1))
  [ $((tried % every)) -eq 0 ] || continue
  tool --label "$name" >"$work/out" 2>/dev/null || continue
  cat "$work/out" >>"$work/batch.asm"
  taken=$((taken + 1))
  bytes="$bytes $one_table"
done <"$work/candidates"
# shellcheck disable=SC2086
why=$(why_not_everywhere "$work/batch.asm" $bytes)
if [ -n "$why" ]; then
  echo "FAIL: the $taken names taken do not all assemble: $why"
  failures=$((failures + 1))
else
  echo "ok: $taken names taken assemble in one source, each table with its bytes"
fi
if [ "$taken" -lt $((100 / every)) ]; then
  echo "FAIL: only $taken names taken"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
