# Adapter for tests/asm_presets.sh: the dasm syntax, with DASM.
needs="dasm"
# POSIX sh fragment: source it, then call
#   assemble SRC OUT_BIN LOG
# SRC is the table source as the tool writes it. OUT_BIN receives the table's
# raw bytes. LOG receives every message dasm printed except the fixed
# "Complete. (0)" line and blank lines, so a clean run leaves LOG empty.
# Returns non-zero when dasm reports an error or crashes.
#
# The wrapper says "processor 6502": dasm needs an origin to resolve labels,
# and the processor decides the word order (6502: little; 6803/68HC11/F8: big;
# no processor line: big).
word_order=little

assemble() {
    _src=$1 _out=$2 _log=$3
    _dir=$(mktemp -d "$(dirname -- "$_out")/dasm.XXXXXX") || return 1
    cp -- "$_src" "$_dir/table.asm" || { rm -rf -- "$_dir"; return 1; }
    printf '\tprocessor 6502\n\torg $1000\n\tinclude "table.asm"\n' >"$_dir/wrap.asm"
    # -f3 raw bytes, -S strict (turns on the word range check), -E2 file:line:
    # messages, -R no output file after an error. dasm prints its messages on
    # stdout and the unresolved-symbol list on stderr: keep both.
    (cd "$_dir" && dasm wrap.asm -f3 -otable.bin -S -E2 -R) >"$_dir/msgs" 2>&1
    _rc=$?
    grep -v -e '^[[:space:]]*$' -e '^Complete\. (0)$' "$_dir/msgs" >"$_log"
    if [ "$_rc" -gt 128 ]; then
        # Seen with any source line over 512 characters: SIGSEGV, no message.
        echo "dasm: killed by signal $((_rc - 128)) (dasm crashes on source lines longer than 512 characters)" >>"$_log"
    fi
    if [ "$_rc" -eq 0 ] && [ -f "$_dir/table.bin" ]; then
        cp -- "$_dir/table.bin" "$_out" || _rc=1
    else
        [ "$_rc" -eq 0 ] && _rc=1
    fi
    rm -rf -- "$_dir"
    return "$_rc"
}
