# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the 64tass syntax, with 64tass.
# The including source sets an origin. -q drops the banner and statistics,
# -Wall -Werror turns every warning into an error, -b drops the load address.
needs="64tass"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2 3 4"
word_order=little
# ASM_CPU, when set, is the processor for .cpu; tests/asm_labels.sh tries
# each of label_cpus, as a 65816 has more instruction names than a 6502.
label_cpus="6502 65816"

assemble() { # DIR LOG
  {
    [ -z "${ASM_CPU:-}" ] || printf '\t.cpu "%s"\n' "$ASM_CPU"
    printf '\t* = $1000\n\t.include "table.asm"\n'
  } >"$1/wrap.s"
  (cd "$1" && 64tass -a -q -Wall -Werror -b -o out.bin wrap.s) >"$2" 2>&1
}
