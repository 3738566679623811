# Adapter for tests/asm_presets.sh: the avra syntax, with avra.
needs="avra objcopy"
# POSIX sh fragment: source it, then call
#   assemble SRC OUT_BIN LOG
# SRC is a table file as the tool writes it. Its raw bytes (flash image from
# address 0) go to OUT_BIN; everything avra printed except its fixed banner,
# pass and statistics lines goes to LOG, so an empty LOG means a clean run.
# Returns non-zero if avra failed; warnings (out-of-range values, odd .db
# lines padded with a zero byte) leave the status at 0 and show in LOG.
word_order=little

assemble() {
	aa_src=$1 aa_out=$2 aa_log=$3
	aa_dir=$(mktemp -d "$(dirname "$aa_out")/avra.XXXXXX") || return 1
	cp "$aa_src" "$aa_dir/table.inc" || { rm -rf "$aa_dir"; return 1; }
	# .device silences the "No .DEVICE definition" warning; the ATmega2560 has
	# 128K words of flash, room for the largest word table. Its def file is
	# not included because it prints PRAGMA notices and claims many names.
	printf '.device ATmega2560\n.cseg\n.org 0\n.include "table.inc"\n; after the table\n' \
		>"$aa_dir/wrap.asm"
	# -e and -d keep the EEPROM and object files inside the temp dir too.
	(cd "$aa_dir" && avra -o table.hex -e table.eep.hex -d table.obj wrap.asm) \
		>"$aa_dir/avra.out" 2>&1
	aa_rc=$?
	grep -v -E \
		-e '^AVRA: advanced AVR macro assembler \(version [0-9.]+\)$' \
		-e '^Pass [12]\.\.\.$' -e '^done$' -e '^$' \
		-e '^Assembly complete with no errors\.$' -e '^Segment usage:$' \
		-e '^   Code      : +[0-9]+ words \([0-9]+ bytes\)$' \
		-e '^   (Data|EEPROM) +: +[0-9]+ bytes$' \
		"$aa_dir/avra.out" >"$aa_log"
	# avra may leave a hex file behind even after an error: trust the status.
	if [ "$aa_rc" -ne 0 ]; then
		rm -f "$aa_out"
	elif grep -q '^:[0-9A-Fa-f]\{6\}00' "$aa_dir/table.hex"; then
		objcopy -I ihex -O binary "$aa_dir/table.hex" "$aa_out" >>"$aa_log" 2>&1 || aa_rc=1
	else
		# No data record (empty table): objcopy refuses such a file.
		: >"$aa_out"
	fi
	rm -rf "$aa_dir"
	return "$aa_rc"
}

# avra pads a .db line of an odd number of values with a zero byte, and says
# so: a table fits its rule when every byte line holds an even number.
fits() {
	awk '$0 ~ /\.db\t/ { n = split($0, v, ","); if (n % 2) bad = 1 } END { exit bad }' "$1"
}
