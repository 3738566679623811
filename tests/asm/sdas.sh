# Adapter for tests/asm_presets.sh: the sdas syntax, with SDCC's assembler
# for the processor SDAS_CPU names (z80, gb, 6808, stm8 or 8051; default z80).
# The same table source assembles in all five; words are little-endian on z80
# and gb, big-endian on the others.
: "${SDAS_CPU:=z80}"
case $SDAS_CPU in
z80 | gb) word_order=little ;;
*) word_order=big ;;
esac
case $SDAS_CPU in
8051) needs="sdas8051 sdld objcopy" ;;
*) needs="sdas$SDAS_CPU sdld$SDAS_CPU objcopy" ;;
esac
# NOTE: .db and .dw never fail on out-of-range values: they keep the low
# 8/16 bits silently (sdas8051 alone warns on .dw outside 0..65535, exit 0).

assemble_sdas_cpu() {
    _cpu=$1 _src=$2 _out=$3 _log=$4
    case $_cpu in
        z80|gb|6808|stm8) _ld=sdld$_cpu ;;
        8051) _ld=sdld ;;
        *) echo "assemble_sdas_cpu: unknown cpu '$_cpu'" > "$_log"; return 2 ;;
    esac
    _dir=$(mktemp -d "$(dirname -- "$_out")/sdas.XXXXXX") || return 1
    cp -- "$_src" "$_dir/table.s" || { rm -rf -- "$_dir"; return 1; }
    # No including source is needed: the default area _CODE takes the
    # table (no .module, .area, .org, cpu line or .end; ".end" is even
    # rejected). The table is assembled on its own because through
    # .include sdas names the object file ("wrap.rel:LINE") in messages
    # instead of the included file.
    : > "$_log"
    _rc=0
    ( cd "$_dir" && "sdas$_cpu" -o table.rel table.s ) >> "$_log" 2>&1 || _rc=$?
    if [ "$_rc" -eq 0 ]; then
        # -n: do not echo the link commands; -i: write table.ihx
        ( cd "$_dir" && "$_ld" -n -i table.ihx table.rel ) >> "$_log" 2>&1 || _rc=$?
    fi
    if [ "$_rc" -eq 0 ]; then
        if [ -f "$_dir/table.ihx" ]; then
            objcopy -I ihex -O binary "$_dir/table.ihx" "$_out" >> "$_log" 2>&1 || _rc=$?
        else
            # a table with no bytes: the linker exits 0 and writes no .ihx
            : > "$_out" || _rc=1
        fi
    fi
    rm -rf -- "$_dir"
    return "$_rc"
}

assemble() { assemble_sdas_cpu "$SDAS_CPU" "$@"; }
