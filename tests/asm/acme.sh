# Adapter for tests/asm_presets.sh: the acme syntax, with ACME.
needs="acme"
# assemble SRC OUT_BIN LOG
# Wraps the table in a tiny source that sets the program counter and
# includes it, then writes the plain (headerless) binary to OUT_BIN.
# ACME prints nothing on a clean run and has no warnings-as-errors switch,
# so any text on stdout/stderr is treated as a failure too.
word_order=little

assemble() {
	_src=$1 _out=$2 _log=$3
	_dir=$(mktemp -d "${_out}.acme.XXXXXX") || return 1
	cp "$_src" "$_dir/table.a" || { rm -rf "$_dir"; return 1; }
	printf '\t* = $1000\n\t!source "table.a"\n' > "$_dir/wrap.a"
	rm -f "$_out"
	( cd "$_dir" && acme -f plain -o out.bin wrap.a ) > "$_log" 2>&1
	_rc=$?
	if [ "$_rc" -eq 0 ] && [ -s "$_log" ]; then _rc=1; fi
	if [ "$_rc" -eq 0 ]; then cp "$_dir/out.bin" "$_out" || _rc=1; fi
	rm -rf "$_dir"
	return "$_rc"
}
