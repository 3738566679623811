# Adapter for tests/asm_presets.sh: the ca65 syntax, with ca65 and ld65.
needs="ca65 ld65 objcopy"
# Defines: assemble SRC OUT_BIN LOG
# Assembles the table source SRC with ca65 (6502, default segment CODE),
# links it with ld65 through a tiny config that puts CODE at $0000 in the
# output file with no header and no fill, so OUT_BIN holds the table's bytes
# and nothing else. Everything ca65/ld65 print goes to LOG (they print
# nothing at all on a clean run: no banner, no statistics).
# Returns 0 on success, non-zero if the assembler or linker failed.
# Warnings ("FILE(LINE): Warning: ...") do not change the exit status:
# a caller that wants them to count must test that LOG is empty.

word_order=little   # .word / .addr; (.dbyt would be big-endian)

assemble() {
    _src=$1 _out=$2 _log=$3
    _dir=$(mktemp -d "$(dirname -- "$_out")/ca65.XXXXXX") || return 1
    cp -- "$_src" "$_dir/table.s" || { rm -rf -- "$_dir"; return 1; }
    # the including source: only the include is needed (no .setcpu,
    # .org, .segment or .end); CODE is the default segment.
    printf '\t.include\t"table.s"\n' > "$_dir/wrap.s"
    cat > "$_dir/raw.cfg" <<'EOF'
MEMORY { M: start = $0000, size = $10000, file = %O, fill = no; }
SEGMENTS { CODE: load = M, type = rw; }
EOF
    : > "$_log"
    _rc=0
    ( cd "$_dir" && ca65 -o wrap.o wrap.s ) >> "$_log" 2>&1 || _rc=$?
    if [ "$_rc" -eq 0 ]; then
        ( cd "$_dir" && ld65 -C raw.cfg -o out.bin wrap.o ) >> "$_log" 2>&1 || _rc=$?
    fi
    if [ "$_rc" -eq 0 ]; then
        cp -- "$_dir/out.bin" "$_out" || _rc=1
    fi
    rm -rf -- "$_dir"
    return "$_rc"
}
