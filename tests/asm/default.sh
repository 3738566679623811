# Adapter for tests/asm_presets.sh: the default syntax, with the 68HC11 GNU as in MRI mode.
needs="m68hc11-as m68hc11-objcopy"
# POSIX sh fragment: the Motorola form (LABEL<TAB>fcb<TAB>...) with m68hc11-as in
# MRI compatibility mode (-M). The table needs no wrapper: no section, org or end.
word_order=big

# assemble SRC OUT_BIN LOG
# LOG gets everything as printed (nothing on a clean run, so an empty LOG means
# no warning). Returns non-zero if as or objcopy failed; warnings alone leave 0.
assemble() {
  _src=$1 _out=$2 _log=$3
  _dir=$(mktemp -d "$(dirname "$_out")/mri.XXXXXX") || return 1
  cp "$_src" "$_dir/table.s" || { rm -rf "$_dir"; return 1; }
  (cd "$_dir" && m68hc11-as -M -o table.o table.s) > "$_log" 2>&1
  _rc=$?
  # The m68hc11 ELF .text is byte-aligned and unpadded: its size is the table's.
  if [ $_rc -eq 0 ]; then
    m68hc11-objcopy -O binary -j .text "$_dir/table.o" "$_out" >> "$_log" 2>&1 || _rc=1
  fi
  rm -rf "$_dir"
  return $_rc
}
