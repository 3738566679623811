# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the acme syntax, with ACME.
# The including source sets the program counter. ACME prints nothing on a
# clean run and has no switch that makes warnings fail: the driver takes any
# message as a failure.
needs="acme"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2 3 4"
word_order=little
# ASM_CPU, when set, is the processor for !cpu; tests/asm_labels.sh tries
# each of label_cpus, as a 65816 has more instruction names than a 6502.
label_cpus="6502 65816"

assemble() { # DIR LOG
  {
    [ -z "${ASM_CPU:-}" ] || printf '\t!cpu %s\n' "$ASM_CPU"
    printf '\t* = $1000\n\t!source "table.asm"\n'
  } >"$1/wrap.a"
  (cd "$1" && acme -f plain -o out.bin wrap.a) >"$2" 2>&1
}
