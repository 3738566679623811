# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the nasm syntax, with NASM.
# -f bin writes the raw bytes; -w+all shows every warning. The line after the
# include checks that the table leaves the including file intact.
needs="nasm"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2 4"
word_order=little

assemble() { # DIR LOG
  printf '%%include "table.asm"\n; after the table\n' >"$1/wrap.asm"
  (cd "$1" && nasm -f bin -w+all -o out.bin wrap.asm) >"$2" 2>&1
}
