# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the z80 syntax, which z80asm and Pasmo
# must both take unchanged: both assemble it, and their bytes must agree.
# Neither prints anything on a clean run; z80asm warns (and still ends with
# 0) where Pasmo says nothing at all.
needs="z80asm pasmo"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2"
word_order=little

assemble() { # DIR LOG
  printf "\torg\t8000h\n\tinclude\t'table.asm'\n" >"$1/wrap.asm"
  status=0
  (cd "$1" && z80asm -o out.bin wrap.asm) >"$1/z80asm.msgs" 2>&1 || status=$?
  (cd "$1" && pasmo --bin wrap.asm pasmo.bin) >"$1/pasmo.msgs" 2>&1 || status=$?
  { sed 's/^/z80asm: /' "$1/z80asm.msgs"; sed 's/^/pasmo: /' "$1/pasmo.msgs"; } >"$2"
  [ "$status" -eq 0 ] || return "$status"
  cmp -s "$1/out.bin" "$1/pasmo.bin" || { echo "z80asm and Pasmo wrote other bytes" >>"$2"; return 1; }
}
