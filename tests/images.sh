#!/bin/sh
# SPDX-License-Identifier: MIT
# Reads the memory images of --syntax FORM back with a real reader and checks
# that they hold the table's values, as the default syntax prints them,
# modulo 2^N for the N bits asked for (--bits N; --words is 16, else 8), in
# ceil(N/8) bytes each in the byte order asked for, in order:
#   binary, ihex, srec, mif  srec_cat reads the image into raw bytes (those of
#                            --size: the table's, then the fill)
#   mem                      a Verilog test bench ($readmemh, Icarus Verilog)
#                            prints every word of the memory it read
#   coe                      the values, read by the format's grammar, are
#                            those srec_cat -coe writes for the same bytes
#   incbin-ASM               the binary image included by nasm, ca65, acme or
#                            GNU as (tests/asm/ASM.sh) gives the same bytes
# Every reader must say nothing. mem, mif and coe write ceil(N/4) hex digits
# a value: mem exactly those (Icarus reads fewer quietly, warns at one more,
# which is tried too, and cuts a top digit's bits above N without a word, so
# its digits are held to the values as well). Text forms may end their lines
# in CR LF (on Windows), which every reader takes.
# usage: images.sh SINETAB FORM   (SINETAB_EMULATOR may prefix SINETAB)
# Exits 77, counted as skipped, when a reader is missing, unless CI is set.
set -eu
set -f # the cases' numbers hold '*'
sinetab=$1 form=$2
here=$(cd "$(dirname "$0")" && pwd)
syntax=$form
case $form in
binary | ihex | srec | mif) needs="srec_cat" ;;
coe) needs="srec_cat" ;;
mem) needs="iverilog vvp" ;;
incbin-*)
  syntax=binary
  # shellcheck disable=SC1090
  . "$here/asm/${form#incbin-}.sh"
  ;;
*)
  echo "unknown form: $form" >&2
  exit 2
  ;;
esac
# shellcheck disable=SC1091
. "$(dirname "$0")/driver.sh"
LC_ALL=C
export LC_ALL

# The values of a default table, one a line, as whole numbers.
values() {
  sed -e 's/^[^[:space:]]*//' -e 's/^[[:space:]]*[^[:space:]]*[[:space:]]*//' "$1" | tr ',' '\n' |
    sed -n 's/^[^-0-9]*\(-\{0,1\}[0-9][0-9]*\).*/\1/p'
}

# Decimal bytes, one a line, from a file.
bytes_of() {
  od -An -v -tu1 "$1" | tr -s ' ' '\n' | sed '/^$/d'
}

# Decimal numbers, one a line, into the bytes they are.
to_binary() {
  awk '{ printf "%c", $1 + 0 }'
}

# Each value on standard input modulo 2^BITS, in decimal.
residues() { # BITS
  awk -v bits="$1" '{ m = 2 ^ bits; v = $1 % m; if (v < 0) v += m; if (v == 0) v = 0; printf "%.0f\n", v }'
}

# Each value on standard input as WIDTH bytes, in decimal, in ORDER.
as_bytes() { # WIDTH ORDER
  awk -v width="$1" -v order="$2" '
    { v = $1; for (k = 0; k < width; k++) { b[k] = v % 256; v = (v - b[k]) / 256 }
      for (k = 0; k < width; k++) print order == "big" ? b[width - 1 - k] : b[k] }'
}

# The values of a COE file by its grammar: ';' comments, then
# "keyword = value;" pairs, memory_initialization_radix first, and
# memory_initialization_vector a list of values separated by commas or blanks,
# ended by ';'. Prints the radix, then each value in decimal; fails on
# anything else, and on a value of other than DIGITS digits, if given.
coe_values() { # FILE [DIGITS]
  tr -d '\r' <"$1" | awk -v digits="${2:-}" '
    function fail(why) { print "coe: " why ": " $0 > "/dev/stderr"; bad = 1; exit 1 }
    function digit(c) { return index("0123456789ABCDEF", toupper(c)) - 1 }
    function value(text,   v, k, d) {
      v = 0
      for (k = 1; k <= length(text); k++) {
        d = digit(substr(text, k, 1))
        if (d < 0 || d >= radix) fail("not a digit of radix " radix)
        v = v * radix + d
      }
      return v
    }
    /^[ \t]*;/ || /^[ \t]*$/ { next }
    state == "" {
      if ($0 !~ /^[ \t]*memory_initialization_radix[ \t]*=[ \t]*(2|10|16)[ \t]*;[ \t]*$/)
        fail("no radix first")
      sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t]*;.*/, ""); radix = $0 + 0; print radix
      state = "radix"; next
    }
    state == "radix" {
      if ($0 !~ /^[ \t]*memory_initialization_vector[ \t]*=/) fail("no vector")
      sub(/^[^=]*=/, ""); state = "vector"
    }
    state == "vector" {
      line = $0
      ended = sub(/;[ \t]*$/, "", line)
      gsub(/,/, " ", line)
      n = split(line, field, /[ \t]+/)
      for (k = 1; k <= n; k++) if (field[k] != "") {
        if (digits && length(field[k]) != digits) fail("not " digits " digits")
        printf "%.0f\n", value(field[k])
      }
      if (ended) state = "done"
      next
    }
    state == "done" { fail("text after the vector") }
    END { if (!bad && state != "done") { print "coe: the vector is not ended" > "/dev/stderr"; exit 1 } }'
}

# The fields Quartus requires of a MIF, in its order: WIDTH and DEPTH, both
# radixes, then "address : value;" lines between CONTENT BEGIN and END;, one
# for every address, in order, each value of ceil(WIDTH/4) digits. Fails on
# anything else.
mif_fields() { # FILE WIDTH DEPTH
  tr -d '\r' <"$1" | awk -v width="$2" -v depth="$3" '
    function fail(why) { print "mif: " why ": " $0 > "/dev/stderr"; bad = 1; exit 1 }
    /^[ \t]*--/ || /^[ \t]*$/ { next }
    state == "" { if ($0 != "WIDTH=" width ";") fail("WIDTH"); state = "width"; next }
    state == "width" { if ($0 != "DEPTH=" depth ";") fail("DEPTH"); state = "depth"; next }
    state == "depth" { if ($0 != "ADDRESS_RADIX=HEX;") fail("ADDRESS_RADIX"); state = "a"; next }
    state == "a" { if ($0 != "DATA_RADIX=HEX;") fail("DATA_RADIX"); state = "d"; next }
    state == "d" { if ($0 != "CONTENT BEGIN") fail("CONTENT BEGIN"); state = "content"; next }
    state == "content" && $0 == "END;" { state = "end"; next }
    state == "content" {
      if ($0 !~ /^\t[0-9A-F]+ : [0-9A-F]+;$/) fail("not an address : value line")
      split($0, part, / : /)
      address = 0
      a = part[1]; gsub(/\t/, "", a)
      for (k = 1; k <= length(a); k++) address = address * 16 + index("0123456789ABCDEF", substr(a, k, 1)) - 1
      if (address != next_address++) fail("address out of order")
      if (length(part[2]) != int((width + 3) / 4) + 1) fail("not a value of the width")
      next
    }
    state == "end" { fail("text after END;") }
    END { if (!bad && (state != "end" || next_address != depth)) { print "mif: not every address, or no END;" > "/dev/stderr"; exit 1 } }'
}

# The Verilog test bench: reads the image into a memory of N words of W bits
# and prints each word in decimal.
cat >"$work/bench.v" <<'VERILOG'
module bench;
  parameter W = 8, N = 1;
  reg [W-1:0] memory [0:N-1];
  integer i;
  initial begin
    $readmemh("image.mem", memory);
    for (i = 0; i < N; i = i + 1) $display("%0d", memory[i]);
  end
endmodule
VERILOG

# The image's contents, read by the form's reader, into $work/actual: bytes
# for binary, ihex, srec, mif and incbin, values for mem and coe. The
# reader's messages go to $work/log.
read_image() { # FILE BITS ORIGIN ENTRIES [LENGTH] (the image's bytes; the table's by default)
  file=$1 bits=$2 origin=$3 entries=$4
  width=$(((bits + 7) / 8))
  length=${5:-$((width * entries))}
  : >"$work/log"
  case $form in
  binary)
    srec_cat "$file" -binary -o "$work/read.bin" -binary 2>"$work/log" &&
      bytes_of "$work/read.bin" >"$work/actual" ;;
  ihex | srec)
    format=-intel
    [ "$form" = srec ] && format=-motorola
    # Read at its addresses, then moved down to 0 so that the bytes can be
    # compared from the first; cut a byte past the end, so that a byte put
    # far off is no file of gigabytes, and one put just past still shows.
    srec_cat "$file" $format -offset "-$origin" -crop 0 $((length + 1)) \
      -o "$work/read.bin" -binary 2>"$work/log" &&
      bytes_of "$work/read.bin" >"$work/actual" ;;
  mif)
    mif_fields "$file" "$bits" "$entries" 2>"$work/log" &&
      srec_cat "$file" -mif -o "$work/read.bin" -binary 2>>"$work/log" &&
      bytes_of "$work/read.bin" >"$work/actual" ;;
  mem)
    cp "$file" "$work/image.mem"
    (cd "$work" && iverilog -g2005 -P bench.W="$bits" -P "bench.N=$entries" -o bench.vvp bench.v &&
      vvp -n bench.vvp) >"$work/read.txt" 2>"$work/log" &&
      grep -v '^[0-9][0-9]*$' "$work/read.txt" >>"$work/log"
    grep '^[0-9][0-9]*$' "$work/read.txt" >"$work/actual" ;;
  coe)
    coe_values "$file" $(((bits + 3) / 4)) >"$work/read.txt" 2>"$work/log" &&
      sed 1d "$work/read.txt" >"$work/actual" &&
      [ "$(sed -n 1p "$work/read.txt")" = 16 ] ;;
  incbin-*)
    rm -rf "$work/asm"
    mkdir "$work/asm"
    cp "$file" "$work/asm/table.bin"
    case $form in
    incbin-nasm) printf '\tincbin "table.bin"\n' ;;
    incbin-ca65 | incbin-gas) printf '\t.incbin "table.bin"\n' ;;
    incbin-acme) printf '\t!binary "table.bin"\n' ;;
    esac >"$work/asm/table.asm"
    (assemble "$work/asm" "$work/log") && bytes_of "$work/asm/out.bin" >"$work/actual" ;;
  esac
}

check() { # options, then the numbers, separated by "|"
  options=${1%%|*} numbers=${1#*|}
  label="[$options | $numbers]"
  if ! options=$(named_options "$options"); then
    echo "skipped $label: no file here takes that name"
    return
  fi
  status=0
  # shellcheck disable=SC2086
  tool --syntax "$syntax" $options -- $numbers >"$work/image" 2>"$work/err" || status=$?
  named=$(named_file "$options")
  [ -z "$named" ] || cp "$named" "$work/image"
  if [ "$status" -ne 0 ] || [ -s "$work/err" ]; then
    printf 'FAIL %s: sinetab ended with status %s: %s\n' "$label" "$status" "$(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  # A file written with --output holds the same bytes as standard output,
  # but for the comment, which shows the call.
  rm -f "$work/image.out"
  first=1
  case $options in *--comment*) first=2 ;; esac
  # shellcheck disable=SC2086
  if ! tool --syntax "$syntax" $options --output "$work/image.out" -- $numbers 2>"$work/err" ||
    [ "$(tail -n +$first "$work/image" | cksum)" != "$(tail -n +$first "$work/image.out" | cksum)" ]; then
    printf 'FAIL %s: --output wrote other bytes: %s\n' "$label" "$(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  # The same entries from the default syntax.
  if ! default_table "$options" "$numbers" >"$work/default.asm" 2>"$work/err"; then
    printf 'FAIL %s: the default table failed: %s\n' "$label" "$(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  bits=$(bits_of "$options") order=little origin=0 size='' fill=255
  width=$(((bits + 7) / 8))
  case $options in *--big-endian*) order=big ;; esac
  case $options in *--origin*) origin=$(printf '%s\n' "$options" | sed 's/.*--origin \([^ ]*\).*/\1/') ;; esac
  case $options in *--size*) size=$(printf '%s\n' "$options" | sed 's/.*--size \([^ ]*\).*/\1/') ;; esac
  case $options in *--fill*) fill=$(printf '%s\n' "$options" | sed 's/.*--fill \([^ ]*\).*/\1/') ;; esac
  # mif, mem and coe hold values, in no byte order. srec_cat reads a MIF's
  # value into ceil(N/8) bytes low one first (though its own MIF writer puts
  # the high one first), so a value still reads back as itself.
  values "$work/default.asm" >"$work/values"
  entries=$(wc -l <"$work/values")
  residues "$bits" <"$work/values" >"$work/residues"
  as_bytes "$width" "$order" <"$work/residues" >"$work/expected"
  # An image of --size: the table's bytes, then the fill up to that length.
  length=$((width * entries))
  if [ -n "$size" ]; then
    awk -v n=$((size - length)) -v fill=$((fill)) 'END { for (k = 0; k < n; k++) print fill }' \
      </dev/null >>"$work/expected"
    length=$((size))
  fi
  case $form in
  mem) cp "$work/residues" "$work/expected" ;;
  coe)
    case $bits in
    8 | 16 | 32)
      # What srec_cat writes for the same bytes, high byte first, in the
      # widths it writes.
      as_bytes "$width" big <"$work/residues" | to_binary >"$work/expected.bin"
      # srec_cat 1.64 writes a COE right only within one output block (past
      # it, it sees a hole at the start), so the bytes go through it 248 at a
      # time, each piece moved down to 0.
      : >"$work/expected"
      total=$(wc -c <"$work/expected.bin") piece=248 at=0
      while [ "$at" -lt "$total" ]; do
        srec_cat "$work/expected.bin" -binary -crop "$at" $((at + piece)) -offset "-$at" \
          -o "$work/expected.coe" -coe "$bits" -obs 248 2>"$work/log" &&
          coe_values "$work/expected.coe" | sed 1d >>"$work/expected" || break
        at=$((at + piece))
      done ;;
    *) cp "$work/residues" "$work/expected" ;;
    esac ;;
  esac
  if ! read_image "$work/image" "$bits" "$origin" "$entries" "$length" || [ -s "$work/log" ]; then
    echo "FAIL $label: the reader said:"
    cat "$work/log"
    head -c 300 "$work/image" | sed 4q
    failures=$((failures + 1))
    return
  fi
  if [ ! -s "$work/expected" ] || ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $label: the image does not hold the values"
    diff "$work/expected" "$work/actual" | sed 6q
    failures=$((failures + 1))
    return
  fi
  if [ -n "$size" ]; then
    shaped() { shape "$work/image" "$origin" 1 "$length" 8; }
  else
    shaped() { shape "$work/image" "$origin" "$width" "$entries" "$bits"; }
  fi
  if command -v shape >/dev/null 2>&1 && ! shaped; then
    echo "FAIL $label: the records are not as they should be"
    failures=$((failures + 1))
    return
  fi
  echo "ok $label: $(wc -l <"$work/actual") $([ "$form" = mem ] || [ "$form" = coe ] && echo values || echo bytes)"
}

# The records of Intel HEX and S-records, as the forms say: data records of
# 16 bytes (the last may be shorter); in Intel HEX none runs past a 64 KiB
# block and an extended linear address record gives each block above the
# first; S-records have a header, S1, S2 or S3 records by the highest
# address, the count of the data records (S5, S6 where it passes 65535) and
# the end record (S9, S8, S7).
case $form in
mem)
  # Exactly ceil(N/4) digits a value, and they are the value: Icarus reads
  # fewer quietly and cuts bits above N. One digit more, even a leading 0,
  # is one too many: Icarus warns.
  shape() { # FILE ORIGIN WIDTH ENTRIES BITS
    tr -d '\r' <"$1" | awk -v digits=$((($5 + 3) / 4)) '
      /^\/\// { next }
      { if (length($0) != digits || $0 !~ /^[0-9A-Fa-f]+$/) { print "mem: not " digits " digits: " $0 >"/dev/stderr"; exit 1 }
        v = 0; for (k = 1; k <= digits; k++) v = v * 16 + index("0123456789ABCDEF", toupper(substr($0, k, 1))) - 1
        printf "%.0f\n", v }' >"$work/digits" || return 1
    if ! cmp -s "$work/digits" "$work/residues"; then
      echo "mem: the digits are not the values"
      diff "$work/residues" "$work/digits" | sed 6q
      return 1
    fi
    sed '/^\/\//!s/^/0/' "$1" >"$work/longer.mem"
    read_image "$work/longer.mem" "$5" "$2" "$4" || :
    if ! grep -q 'Excess hex digits' "$work/log"; then
      echo "mem: Icarus took a digit more quietly, so the digits are not the most it reads"
      return 1
    fi
  } ;;
ihex)
  shape() { # FILE ORIGIN WIDTH ENTRIES
    tr -d '\r' <"$1" | awk -v origin="$(($2))" -v size="$(($3 * $4))" '
      function hex(text,   v, k) { v = 0; for (k = 1; k <= length(text); k++) v = v * 16 + index("0123456789ABCDEF", substr(text, k, 1)) - 1; return v }
      function fail(why) { print "ihex: " why ": " $0; bad = 1; exit 1 }
      { n = hex(substr($0, 2, 2)); type = substr($0, 8, 2) }
      type == "04" { upper = hex(substr($0, 10, 4)); next }
      type == "00" {
        address = upper * 65536 + hex(substr($0, 4, 4))
        if (address != origin + done) fail("not the next address")
        if (n > 16 || (n < 16 && done + n != size && hex(substr($0, 4, 4)) + n != 65536)) fail("a short record")
        if (hex(substr($0, 4, 4)) + n > 65536) fail("a record past a 64 KiB block")
        done += n; next
      }
      type == "01" { ended = 1; next }
      { fail("an unexpected record") }
      END { if (!bad && (!ended || done != size)) { print "ihex: no end, or not every byte"; exit 1 } }'
  } ;;
srec)
  shape() { # FILE ORIGIN WIDTH ENTRIES
    highest=$(($2 + $3 * $4 - 1))
    if [ "$highest" -le 65535 ]; then data=S1 end=S9
    elif [ "$highest" -le 16777215 ]; then data=S2 end=S8
    else data=S3 end=S7; fi
    tr -d '\r' <"$1" | awk -v data=$data -v end=$end '
      function hex(text,   v, k) { v = 0; for (k = 1; k <= length(text); k++) v = v * 16 + index("0123456789ABCDEF", substr(text, k, 1)) - 1; return v }
      function fail(why) { print "srec: " why ": " $0; bad = 1; exit 1 }
      { type = substr($0, 1, 2) }
      NR == 1 { if (type != "S0") fail("no header first"); next }
      type == data { records++; next }
      # The count: S5 in 16 bits, S6 where it takes 24.
      type == "S5" || type == "S6" {
        count = hex(substr($0, 5, length($0) - 6))
        if (count != records) fail("not the count of the data records")
        if ((type == "S6") != (records > 65535)) fail("the count in the other record")
        counted = 1; next
      }
      type == end { ended = NR; next }
      { fail("a record other than " data) }
      END { if (!bad && (!counted || ended != NR || records == 0)) { print "srec: no count or no end last"; exit 1 } }'
  } ;;
esac

while IFS= read -r case; do
  [ -n "$case" ] && check "$case"
done <<'CASES'
|
|127 256 128
|-56
|1 12
|5 1 -3
|127 8 -1
|100 8 -29
--words|32767 64 0
--words|32767 64 32767
--words|-20000 256 -10000
--entries 65|127 256 128
--start 64 --entries 65|127 256 128
--entries 257|-56 256
--start 300 --entries 200 --words|32767 256 0
|127 32767 128
CASES
# The largest image there is; ld65 and ACME fill no more than 64 KiB.
case $form in
incbin-ca65 | incbin-acme) ;;
*) check "--words --entries 65534|32767 32767 0" ;;
esac
# SINETAB_SHORT_SWEEP=smoke (tests/asm_presets.sh says when): the cases
# above and two widths.
if [ "${SINETAB_SHORT_SWEEP:-}" = smoke ]; then
  check "--bits 12 --start 100 --entries 300|2047 256 -1"
  check "--bits 32|2147483647 256 2147483648"
  [ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
  exit 0
fi

# Byte order, where words are stored as bytes.
case $form in
binary | ihex | srec | incbin-*)
  check "--words --big-endian|32767 64 0"
  check "--words --big-endian --start 7 --entries 300|-20000 256 -10000"
  ;;
esac
# Comments, where the form has them, with text a reader might take for more.
case $form in
mem | mif | coe)
  check "--comment|127 256 128"
  check "--comment --words --output @0\"';%define%*/x/*{x}\$(y)\`z\`#@!\\|1000 16 0"
  ;;
esac
# Images of an EPROM's size, the bytes after the table the fill (0xFF by
# default): a 2764's 8 KiB, a 27C512's 64 KiB, one ending at the last
# address there is, and one of 65536 records, whose count takes S6.
case $form in
binary)
  check "--size 8192|127 256 128"
  check "--size 0x10000 --words --big-endian|32767 1024 0"
  check "--size 300 --fill 0|127 256 128"
  ;;
ihex | srec)
  check "--origin 0xE000 --size 0x2000|127 256 128"
  check "--size 65536 --fill 0x00|127 256 128"
  check "--origin 0xFFFF0000 --size 0x10000 --words --fill 0x5A|32767 256 0"
  check "--size 0x100000|127 256 128"
  ;;
esac
# The count of the data records at the edge of S6's 24 bits: 0xFFFFFF records
# of 16 bytes are counted (S6, its checksum the ones' complement of 04 + FF +
# FF + FF), one more is not: the end record follows the last data record, a
# byte of fill at 0xFFFFFF0 (06 + 0F + FF + FF + F0 + FF).
if [ "$form" = srec ]; then
  for edge in "0xFFFFFF0|S604FFFFFFFE" "0xFFFFFF1|S3060FFFFFF0FFFD"; do
    size=${edge%|*} expected="${edge#*|}
S70500000000FA"
    if [ "$(tool --syntax srec --size "$size" 1 8 | tr -d '\r' | tail -n 2)" = "$expected" ]; then
      echo "ok [--size $size]: ends $(echo "$expected" | tr '\n' ' ')"
    else
      echo "FAIL [--size $size]: does not end $(echo "$expected" | tr '\n' ' ')"
      failures=$((failures + 1))
    fi
  done
fi
# Addresses: each side of the 64 KiB block, of S1, S2 and S3, and the last
# address there is.
case $form in
ihex | srec)
  for origin in 1 0x100 0xFFF8 0xFF00 0xFF01 0x10000 0x12345 0xFFFF00 0xFFFF01 0xFFFFFF00 4294967040; do
    check "--origin $origin|127 256 128"
  done
  check "--origin 0xFFFF0000 --words --entries 32768|32767 16384 0"
  check "--origin 0xFFF1 --words --big-endian|32767 64 0"
  ;;
esac

# --bits N, every N from 2 to 32, at the edges of N bits: 0 to 2^N-1, -(2^N-1)
# to 0 (1 to 0 as residues) and -2^(N-1) to 2^(N-1)-2; one past, 2^N above
# or 2^N apart, refused. --two-pi makes a count of 4 exact: offset, offset +
# maxsine, offset, offset - maxsine.
refused_call() { # PATTERN, then options and numbers separated by "|"
  status=0
  # shellcheck disable=SC2086
  tool --syntax "$syntax" ${2%%|*} -- ${2#*|} >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! sed 1q "$work/err" | grep -q -e "$1" ||
    { [ "$1" = "the values run from" ] && [ "$(wc -l <"$work/err")" -ne 1 ]; }; then
    printf 'FAIL [%s]: status %s, not refused as it should be: %s\n' "$2" "$status" "$(cat "$work/err")"
    failures=$((failures + 1))
  else
    printf 'ok [%s]: refused: %s\n' "$2" "$(sed 1q "$work/err")"
  fi
}
# Every width, or (SINETAB_SHORT_SWEEP, as tests/asm_presets.sh takes it) a
# few: the narrowest, one of three digits, one past a word, 24 and 32 bits.
widths=$(seq 2 32)
[ -z "${SINETAB_SHORT_SWEEP:-}" ] || widths="2 12 17 24 32"
for n in $widths; do
  a=$(((1 << n) - 1)) h=$((1 << (n - 1)))
  check "--bits $n --two-pi --entries 2|$a 4 0"
  check "--bits $n --two-pi --start 2 --entries 2|$a 4 0"
  check "--bits $n --two-pi|$((h - 1)) 4 -1"
  refused_call "the values run from" "--bits $n --two-pi --entries 2|$a 4 1"
  refused_call "the values run from" "--bits $n --two-pi|$h 4 0"
done
# Whole waves at some widths, spans, and the lowest values there are
# (-8589934590 alone, and 2^24-1 above -4294967295-(2^24-1)).
while IFS= read -r case; do
  [ -n "$case" ] && check "$case"
done <<'CASES'
--bits 2|1 12 1
--bits 7|63 256 0
--bits 12 --start 100 --entries 300|2047 256 -1
--bits 14|8191 1024 8192
--bits 16|32767 64 0
--bits 18 --start 7 --entries 300|131071 256 0
--bits 24|8388607 256 -8388608
--bits 32|2147483647 256 2147483648
--bits 32 --start 3 --entries 61|2147483647 64 -2147483648
--bits 24 --two-pi --start 2 --entries 2|16777215 4 -4294967295
--bits 32 --two-pi --start 3 --entries 1|4294967295 4 -4294967295
--bits 20|1000 5000 0
--bits 32|100 5000 0
CASES
case $form in
incbin-ca65 | incbin-acme) ;;
*)
  check "--bits 24 --entries 65536|8388607 65536 0"
  # Runs of equal values longer than an output buffer, and (in a MIF) past
  # 64 Ki addresses, whose lines then take six digits.
  check "|1 70000 1"
  ;;
esac
# Runs of equal values of every length from 1 to about 20, and to about 35,
# as the sine's slope falls from about 0.4, and 0.16, an entry (2 pi maxsine
# / count) to 0: values of 1 to 4 bytes, stored 16 bytes a copy (15 for 3
# bytes), and lines of every count of digits, a few lines a copy, around
# where a run takes one copy more; the images of 1000 longer than an output
# buffer, which ends within some run. Where values are stored as bytes, both
# byte orders.
case $form in
incbin-*) ;;
*)
  while IFS= read -r case; do
    [ -n "$case" ] && check "$case"
  done <<'CASES'
--bits 4|7 105 0
--bits 4|7 400 0
--bits 8|100 1500 0
--bits 8|100 4000 0
--bits 12|1000 15000 0
--bits 16|1000 15000 0
--bits 20|1000 15000 0
--bits 24|1000 15000 0
--bits 28|1000 15000 0
--bits 32|1000 15000 0
--bits 12|1000 40000 0
--bits 20|1000 40000 0
--bits 24|1000 40000 0
--bits 28|1000 40000 0
CASES
  case $form in
  binary | ihex | srec)
    check "--bits 12 --big-endian|1000 15000 0"
    check "--bits 24 --big-endian|1000 40000 0"
    check "--bits 32 --big-endian|1000 15000 0"
    ;;
  esac
  ;;
esac
# A memory file of more than 65,536 runs of equal values, over some 430
# blocks of entries and many output buffers.
case $form in
mem | mif | coe) check "--bits 17|17000 110000 0" ;;
esac
# Byte order at N bits, where values are stored as bytes; none in a byte.
case $form in
binary | ihex | srec | incbin-*)
  while IFS= read -r case; do
    [ -n "$case" ] && check "$case"
  done <<'CASES'
--bits 9 --big-endian|255 64 256
--bits 12 --big-endian|2047 64 0
--bits 14 --big-endian --start 5 --entries 100|8191 64 -8191
--bits 18 --big-endian|131071 64 131072
--bits 24 --big-endian --start 7 --entries 300|8388607 256 -1
--bits 32 --big-endian|2147483647 64 -1
CASES
  refused_call "big-endian" "--bits 8 --big-endian|127 8 128"
  ;;
*) refused_call "big-endian" "--bits 24 --big-endian|8388607 64 0" ;;
esac
case $form in
mem | mif | coe) check "--bits 24 --comment|8388607 64 0" ;;
esac
# Addresses at N bits: a value across a 64 KiB block, from S1 to S2 and S2
# to S3, the image that ends on the last address there is, and one past.
case $form in
ihex | srec)
  check "--origin 0xFFF1 --bits 24 --big-endian|8388607 64 0"
  check "--origin 0xFFFF --bits 32|2147483647 64 0"
  check "--origin 0xFFFFFE --bits 18|131071 64 0"
  check "--origin 0xFFFFFF00 --bits 32|2147483647 64 0"
  check "--origin 0xFFFFFFA0 --bits 24 --big-endian|8388607 32 0"
  refused_call "0xFFFFFFFF" "--origin 0xFFFFFF01 --bits 32|2147483647 64 0"
  ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
