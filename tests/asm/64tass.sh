# Adapter for tests/asm_presets.sh: the 64tass syntax, with 64tass.
needs="64tass"
# assemble SRC OUT_BIN LOG
# Wraps the table in a tiny source that sets an origin and includes it,
# then writes the raw bytes (-b drops the 2-byte load address) to OUT_BIN.
# -q drops the banner and statistics; -Wall -Werror turns every warning
# into an error with a non-zero exit status.
word_order=little

assemble() {
	_src=$1 _out=$2 _log=$3
	_dir=$(mktemp -d "${_out}.64tass.XXXXXX") || return 1
	cp "$_src" "$_dir/table.s" || { rm -rf "$_dir"; return 1; }
	printf '\t* = $1000\n\t.include "table.s"\n' > "$_dir/wrap.s"
	rm -f "$_out"
	( cd "$_dir" && 64tass -a -q -Wall -Werror -b -o out.bin wrap.s ) > "$_log" 2>&1
	_rc=$?
	if [ "$_rc" -eq 0 ]; then cp "$_dir/out.bin" "$_out" || _rc=1; fi
	rm -rf "$_dir"
	return "$_rc"
}
