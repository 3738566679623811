# Adapter for tests/asm_presets.sh: the z80 syntax, with both z80asm and Pasmo.
needs="z80asm pasmo"
# POSIX sh fragment: source it, then call
#   assemble SRC OUT_BIN LOG
# The one "z80" preset must assemble unchanged with both z80asm and pasmo.
# assemble_z80 runs both, writes z80asm's bytes to OUT_BIN, and fails if either
# assembler fails or if the two outputs differ. Each line in LOG is prefixed with
# the assembler's name. Neither assembler prints anything on a clean run, so a
# clean run leaves LOG empty. z80asm warns ("warning: byte value 300 (0x12c)
# truncated") but still exits 0: check that LOG is empty. pasmo truncates with
# no message at all.
# assemble_z80asm / assemble_pasmo run just one of them, with the same arguments.
word_order=little

# $1 = tool, $2 = temp dir holding table.asm; writes $2/$1.bin and $2/$1.msgs
_z80_wrap() {
    # Both accept the quoted include; org puts the table where a program would.
    printf "\torg\t8000h\n\tinclude\t'table.asm'\n" >"$2/wrap.asm"
}

_z80_run() {
    _t=$1 _d=$2
    case $_t in
    z80asm) (cd "$_d" && z80asm -o z80asm.bin wrap.asm) >"$_d/z80asm.msgs" 2>&1 ;;
    pasmo) (cd "$_d" && pasmo --bin wrap.asm pasmo.bin) >"$_d/pasmo.msgs" 2>&1 ;;
    esac
}

_z80_one() {
    _tool=$1 _src=$2 _out=$3 _log=$4
    _dir=$(mktemp -d "$(dirname -- "$_out")/z80.XXXXXX") || return 1
    cp -- "$_src" "$_dir/table.asm" || { rm -rf -- "$_dir"; return 1; }
    _z80_wrap "$_tool" "$_dir"
    _z80_run "$_tool" "$_dir"
    _rc=$?
    sed "s/^/$_tool: /" "$_dir/$_tool.msgs" >"$_log"
    if [ "$_rc" -eq 0 ] && [ -f "$_dir/$_tool.bin" ]; then
        cp -- "$_dir/$_tool.bin" "$_out" || _rc=1
    else
        [ "$_rc" -eq 0 ] && _rc=1
    fi
    rm -rf -- "$_dir"
    return "$_rc"
}

assemble_z80asm() { _z80_one z80asm "$@"; }
assemble_pasmo() { _z80_one pasmo "$@"; }

assemble() {
    _src=$1 _out=$2 _log=$3
    _dir=$(mktemp -d "$(dirname -- "$_out")/z80.XXXXXX") || return 1
    cp -- "$_src" "$_dir/table.asm" || { rm -rf -- "$_dir"; return 1; }
    _z80_wrap z80asm "$_dir"
    _z80_run z80asm "$_dir"
    _rc1=$?
    _z80_run pasmo "$_dir"
    _rc2=$?
    { sed 's/^/z80asm: /' "$_dir/z80asm.msgs"; sed 's/^/pasmo: /' "$_dir/pasmo.msgs"; } >"$_log"
    _rc=0
    if [ "$_rc1" -ne 0 ] || [ ! -f "$_dir/z80asm.bin" ]; then
        _rc=1
    elif [ "$_rc2" -ne 0 ] || [ ! -f "$_dir/pasmo.bin" ]; then
        _rc=2
    elif ! cmp -s "$_dir/z80asm.bin" "$_dir/pasmo.bin"; then
        echo "z80: z80asm and pasmo produced different bytes" >>"$_log"
        _rc=3
    else
        cp -- "$_dir/z80asm.bin" "$_out" || _rc=1
    fi
    rm -rf -- "$_dir"
    return "$_rc"
}
