# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the default syntax, with the 68HC11 GNU as
# in MRI mode (-M). The table needs no including source; the 68HC11 object's
# .text is unpadded, so its size is the table's.
needs="m68hc11-as m68hc11-objcopy"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2 4"
word_order=big

assemble() { # DIR LOG
  (cd "$1" && m68hc11-as -M -o table.o table.asm &&
    m68hc11-objcopy -O binary -j .text table.o out.bin) >"$2" 2>&1
}
