# Adapter for tests/asm_presets.sh: the nasm syntax, with NASM.
needs="nasm"
# POSIX sh fragment: source it, then call
#   assemble SRC OUT_BIN LOG
# SRC is a table file as the tool writes it. Its raw bytes go to OUT_BIN,
# every message nasm printed goes to LOG (nasm prints nothing on a clean
# run, so an empty LOG means no warning). Returns nasm's status: non-zero
# on an error; warnings (e.g. out-of-range data) leave it at 0 and show in LOG.
word_order=little

assemble() {
	an_src=$1 an_out=$2 an_log=$3
	an_dir=$(mktemp -d "$(dirname "$an_out")/nasm.XXXXXX") || return 1
	# A copy under a fixed name keeps odd characters of SRC's path out of %include.
	cp "$an_src" "$an_dir/table.inc" || { rm -rf "$an_dir"; return 1; }
	# The line after the include checks that a table without a final line end
	# still leaves the including file intact.
	printf '%%include "table.inc"\n; after the table\n' >"$an_dir/wrap.asm"
	(cd "$an_dir" && nasm -f bin -w+all -o table.bin wrap.asm) >"$an_log" 2>&1
	an_rc=$?
	if [ "$an_rc" -eq 0 ]; then
		cp "$an_dir/table.bin" "$an_out" || an_rc=1
	else
		rm -f "$an_out"
	fi
	rm -rf "$an_dir"
	return "$an_rc"
}
