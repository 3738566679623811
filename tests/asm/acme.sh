# Adapter for tests/asm_presets.sh: the acme syntax, with ACME.
# The including source sets the program counter. ACME prints nothing on a
# clean run and has no switch that makes warnings fail: the driver takes any
# message as a failure.
needs="acme"
word_order=little

assemble() { # DIR LOG
  printf '\t* = $1000\n\t!source "table.asm"\n' >"$1/wrap.a"
  (cd "$1" && acme -f plain -o out.bin wrap.a) >"$2" 2>&1
}
