# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the sdas syntax, with SDCC's assembler
# for the processor SDAS_CPU names (z80, gb, 6808, stm8 or 8051; default z80).
# The same table assembles in all five; words are little-endian on z80 and gb,
# big-endian on the others. .db and .dw keep the low bits of any value without
# a word (sdas8051 alone warns about .dw outside 0..65535), so only the bytes
# show a wrong value.
: "${SDAS_CPU:=z80}"
case $SDAS_CPU in
z80 | gb) word_order=little ;;
*) word_order=big ;;
esac
case $SDAS_CPU in
8051) linker=sdld ;;
*) linker=sdld$SDAS_CPU ;;
esac
needs="sdas$SDAS_CPU $linker objcopy"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2"

assemble() { # DIR LOG
  # The table is assembled alone, in the default area _CODE at 0: through an
  # include, sdas would name the object file in its messages. -n keeps the
  # linker from echoing its commands.
  (cd "$1" && "sdas$SDAS_CPU" -o table.rel table.asm && "$linker" -n -i table.ihx table.rel) \
    >"$2" 2>&1 || return
  if [ -f "$1/table.ihx" ]; then
    objcopy -I ihex -O binary "$1/table.ihx" "$1/out.bin" >>"$2" 2>&1
  else
    : >"$1/out.bin" # a table of no bytes: the linker writes no .ihx
  fi
}
