# Adapter for tests/asm_presets.sh: the gas syntax, with GNU as of the target
# that GAS_PREFIX names.
# POSIX sh fragment: GNU as, any target ("gas" preset).
# GAS_PREFIX picks the target's binutils: empty = the native as/nm/objcopy,
# or e.g. "s390x-linux-gnu-", "aarch64-linux-gnu-", "x86_64-w64-mingw32-", "m68hc11-".
: "${GAS_PREFIX=}"
needs="${GAS_PREFIX}as ${GAS_PREFIX}nm ${GAS_PREFIX}objcopy"

# .2byte stores in the target's own byte order.
case $GAS_PREFIX in
  s390*|m68hc1*) word_order=big ;;
  *) word_order=little ;;   # native x86-64, aarch64 (default -EL), x86_64 mingw
esac

# assemble SRC OUT_BIN LOG
# Wraps SRC as:   .data / .include "table.s" / __tab_end_:
# The end label gives the table's exact length: some targets pad .data in the
# object (s390x to 4 bytes, PE/COFF to 16), so the section size is not the length.
# LOG gets everything as printed (it prints nothing on a clean run, so an empty
# LOG means no warning). Returns non-zero if as (or the extraction) failed;
# warnings alone leave the status 0.
assemble() {
  _src=$1 _out=$2 _log=$3
  _dir=$(mktemp -d "$(dirname "$_out")/gas.XXXXXX") || return 1
  cp "$_src" "$_dir/table.s" || { rm -rf "$_dir"; return 1; }
  printf '\t.data\n\t.include "table.s"\n__tab_end_:\n' > "$_dir/wrap.s"
  (cd "$_dir" && "${GAS_PREFIX}as" -o wrap.o wrap.s) > "$_log" 2>&1
  _rc=$?
  if [ $_rc -eq 0 ]; then
    _end=$("${GAS_PREFIX}nm" "$_dir/wrap.o" | awk '$3 == "__tab_end_" { print $1 }')
    if [ -n "$_end" ] &&
       "${GAS_PREFIX}objcopy" -O binary -j .data "$_dir/wrap.o" "$_dir/data.bin" >> "$_log" 2>&1 &&
       [ -f "$_dir/data.bin" ]; then
      head -c "$((0x$_end))" "$_dir/data.bin" > "$_out" || _rc=1
    else
      echo "assemble_gas: could not extract .data" >> "$_log"
      _rc=1
    fi
  fi
  rm -rf "$_dir"
  return $_rc
}
