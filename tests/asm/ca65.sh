# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the ca65 syntax, with ca65 and ld65.
# The including source needs only the include (CODE is the default segment);
# ld65's configuration puts CODE at 0 in a file with no header and no fill,
# so the output holds the table's bytes alone. Keep the default warning level:
# -W2 would note an unused label in every table.
needs="ca65 ld65"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2 3 4"
word_order=little # .word; .dbyt would be big-endian
# ASM_CPU, when set, is the processor for .setcpu; tests/asm_labels.sh tries
# each of label_cpus, as a 65816 has more instruction names than a 6502.
label_cpus="6502 65816"

assemble() { # DIR LOG
  {
    [ -z "${ASM_CPU:-}" ] || printf '\t.setcpu\t"%s"\n' "$ASM_CPU"
    printf '\t.include\t"table.asm"\n'
  } >"$1/wrap.s"
  cat >"$1/raw.cfg" <<'CONFIG'
MEMORY { M: start = $0000, size = $10000, file = %O, fill = no; }
SEGMENTS { CODE: load = M, type = rw; }
CONFIG
  (cd "$1" && ca65 -o wrap.o wrap.s && ld65 -C raw.cfg -o out.bin wrap.o) >"$2" 2>&1
}
