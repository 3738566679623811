# SPDX-License-Identifier: MIT
# Adapter for tests/asm_presets.sh: the avra syntax, with avra.
# .device silences the "No .DEVICE definition" warning; the ATmega2560 has
# 128K words of flash, room for the largest word table. Its definitions file
# is not included: it prints PRAGMA notices and claims many names. The line
# after the include checks that the table leaves the including file intact.
needs="avra objcopy"
# The sizes, in bytes, of its data directives (docs/widths-findings.md).
sizes="1 2"
word_order=little

assemble() { # DIR LOG
  printf '.device ATmega2560\n.cseg\n.org 0\n.include "table.asm"\n; after the table\n' \
    >"$1/wrap.asm"
  # -e and -d keep the EEPROM and object files in DIR too.
  status=0
  (cd "$1" && avra -o table.hex -e table.eep.hex -d table.obj wrap.asm) >"$1/avra.out" 2>&1 ||
    status=$?
  # avra prints a banner, its passes and statistics on every run.
  grep -v -E \
    -e '^AVRA: advanced AVR macro assembler \(version [0-9.]+\)$' \
    -e '^Pass [12]\.\.\.$' -e '^done$' -e '^$' \
    -e '^Assembly complete with no errors\.$' -e '^Segment usage:$' \
    -e '^   Code      : +[0-9]+ words \([0-9]+ bytes\)$' \
    -e '^   (Data|EEPROM) +: +[0-9]+ bytes$' \
    "$1/avra.out" >"$2"
  # avra may leave a hex file behind even after an error: trust the status.
  [ "$status" -eq 0 ] || return "$status"
  if grep -q '^:[0-9A-Fa-f]\{6\}00' "$1/table.hex"; then
    objcopy -I ihex -O binary "$1/table.hex" "$1/out.bin" >>"$2" 2>&1
  else
    : >"$1/out.bin" # no data record (an empty table), which objcopy refuses
  fi
  # avra pads a .db line of an odd number of values with a zero byte, and
  # says so. After the table's last value that moves nothing (what follows
  # starts on a whole word anyway): that line's notice, the count of one
  # warning and its zero byte are set aside; a pad anywhere else stays, and
  # fails.
  last=$(wc -l <"$1/table.asm")
  if tail -n 1 "$1/table.asm" | awk '{ exit !($0 ~ /\.db\t/ && split($0, v, ",") % 2) }'; then
    notice="table.asm($last) : Warning : A .DB segment with an odd number of bytes is detected. A zero byte is added."
    grep -Fxv -e "$notice" -e 'Assembly complete with no errors (1 warnings).' "$2" >"$2.rest" || :
    if [ "$(wc -l <"$2.rest")" -eq "$(($(wc -l <"$2") - 2))" ] &&
      [ "$(tail -c 1 "$1/out.bin" | od -An -tu1 | tr -d ' ')" = 0 ]; then
      mv "$2.rest" "$2"
      size=$(wc -c <"$1/out.bin")
      head -c "$((size - 1))" "$1/out.bin" >"$1/unpadded.bin"
      mv "$1/unpadded.bin" "$1/out.bin"
    fi
  fi
}
