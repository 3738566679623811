# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the dasm syntax, with DASM.
# The including source needs an origin; "processor 6502" stores words
# little-endian (6803, 68HC11 or no processor line: big-endian).
# -f3 raw bytes, -S strict (the word range check), -E2 file:line messages,
# -R no output after an error.
needs="dasm"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2 4"
word_order=little

assemble() { # DIR LOG
  printf '\tprocessor 6502\n\torg $1000\n\tinclude "table.asm"\n' >"$1/wrap.asm"
  status=0
  # Messages go to standard output, the unresolved symbols to standard error.
  (cd "$1" && dasm wrap.asm -f3 -oout.bin -S -E2 -R) >"$1/msgs" 2>&1 || status=$?
  # A clean run still prints a blank line and "Complete. (0)".
  grep -v -e '^[[:space:]]*$' -e '^Complete\. (0)$' "$1/msgs" >"$2"
  if [ "$status" -gt 128 ]; then
    echo "dasm: killed by signal $((status - 128)) (seen with source lines over 512 characters)" >>"$2"
  fi
  return "$status"
}
