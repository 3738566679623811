# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the gpasm syntax, with gpasm for the
# PIC16 part GPASM_PART names (default 16f877a: 8K words of program memory,
# room for every table tested). The table goes into a small program, at org
# 0, and is assembled twice, under radix hex (gpasm's default) and radix dec:
# its values must read the same in both. The HEX file is read back with
# srec_cat: every program word must be retlw k (0x3400 | k, little-endian,
# at byte address 2 * word address), and out.bin holds the k.
# For tests/asm_labels.sh, ASM_CPU is PART or PART@ORIGIN: a label equal to a
# symbol gpasm defines as 0 (__CODE_START) passes at 0 alone.
needs="gpasm srec_cat"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1"
word_order=little
: "${GPASM_PART:=16f877a}"
label_cpus="16f877a@0x10 16f1847"

assemble() { # DIR LOG
  target=${ASM_CPU:-$GPASM_PART}
  part=${target%@*} origin=0
  case $target in *@*) origin=${target#*@} ;; esac
  for radix in hex dec; do
    printf '\tradix\t%s\n\torg\t%s\n\tinclude\t"table.asm"\n\tend\n' "$radix" "$origin" \
      >"$1/$radix.asm"
    (cd "$1" && gpasm -p "$part" -o "$radix.hex" "$radix.asm") >>"$2" 2>&1 || return
  done
  cmp -s "$1/hex.hex" "$1/dec.hex" || { echo "radix hex and radix dec differ" >>"$2"; return 1; }
  if ! grep -q '^:[0-9A-Fa-f]\{6\}00' "$1/hex.hex"; then
    : >"$1/out.bin" # no program word: an empty table
    return
  fi
  # The low byte of each word, and the high one, which retlw makes 0x34.
  start=$((2 * origin))
  srec_cat "$1/hex.hex" -intel -offset "-$start" -split 2 0 1 -o "$1/out.bin" -binary >>"$2" 2>&1 &&
    srec_cat "$1/hex.hex" -intel -offset "-$start" -split 2 1 1 -o "$1/high.bin" -binary \
      >>"$2" 2>&1 || return
  if [ "$(tr -d 4 <"$1/high.bin" | wc -c)" -ne 0 ] ||
    [ "$(wc -c <"$1/high.bin")" -ne "$(wc -c <"$1/out.bin")" ]; then
    echo "a program word that is not retlw" >>"$2"
    return 1
  fi
}
