#!/bin/sh
# SPDX-License-Identifier: MIT
# Reads the memory images of --syntax FORM back with a real reader and checks
# that they hold the table's values, as the default syntax prints them,
# modulo 256 (or 65536 in the byte order asked for), in order:
#   binary, ihex, srec, mif  srec_cat reads the image into raw bytes (those of
#                            --size: the table's, then the fill)
#   mem                      a Verilog test bench ($readmemh, Icarus Verilog)
#                            prints every word of the memory it read
#   coe                      the values, read by the format's grammar, are
#                            those srec_cat -coe writes for the same bytes
#   incbin-ASM               the binary image included by nasm, ca65, acme or
#                            GNU as (tests/asm/ASM.sh) gives the same bytes
# Every reader must say nothing. Text forms may end their lines in CR LF (on
# Windows), which every reader takes.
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

# The values of a COE file by its grammar: ';' comments, then
# "keyword = value;" pairs, memory_initialization_radix first, and
# memory_initialization_vector a list of values separated by commas or blanks,
# ended by ';'. Prints the radix, then each value in decimal; fails on
# anything else.
coe_values() {
  tr -d '\r' <"$1" | awk '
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
      for (k = 1; k <= n; k++) if (field[k] != "") print value(field[k])
      if (ended) state = "done"
      next
    }
    state == "done" { fail("text after the vector") }
    END { if (!bad && state != "done") { print "coe: the vector is not ended" > "/dev/stderr"; exit 1 } }'
}

# The fields Quartus requires of a MIF, in its order: WIDTH and DEPTH, both
# radixes, then "address : value;" lines between CONTENT BEGIN and END;, one
# for every address, in order. Fails on anything else.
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
      if (length(part[2]) != width / 4 + 1) fail("not a value of the width")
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
read_image() { # FILE WIDTH ORIGIN ENTRIES LENGTH (the image's bytes)
  file=$1 width=$2 origin=$3 entries=$4 length=$5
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
    mif_fields "$file" $((8 * width)) "$entries" 2>"$work/log" &&
      srec_cat "$file" -mif -o "$work/read.bin" -binary 2>>"$work/log" &&
      bytes_of "$work/read.bin" >"$work/actual" ;;
  mem)
    cp "$file" "$work/image.mem"
    (cd "$work" && iverilog -g2005 -P bench.W=$((8 * width)) -P "bench.N=$entries" -o bench.vvp bench.v &&
      vvp -n bench.vvp) >"$work/read.txt" 2>"$work/log" &&
      grep -v '^[0-9][0-9]*$' "$work/read.txt" >>"$work/log"
    grep '^[0-9][0-9]*$' "$work/read.txt" >"$work/actual" ;;
  coe)
    coe_values "$file" >"$work/read.txt" 2>"$work/log" && sed 1d "$work/read.txt" >"$work/actual" &&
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
  # The same entries from the default syntax: the span's options, if any.
  span=$(printf '%s\n' "$options" | sed -n 's/.*\(--start [0-9]*\).*/\1/p')
  span="$span $(printf '%s\n' "$options" | sed -n 's/.*\(--entries [0-9]*\).*/\1/p')"
  [ "$span" = " " ] || span="$span --"
  # shellcheck disable=SC2086
  if ! tool $span $numbers >"$work/default.asm" 2>"$work/err"; then
    printf 'FAIL %s: the default table failed: %s\n' "$label" "$(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  width=1 order=little origin=0 size='' fill=255
  case $options in *--words*) width=2 ;; esac
  case $options in *--big-endian*) order=big ;; esac
  case $options in *--origin*) origin=$(printf '%s\n' "$options" | sed 's/.*--origin \([^ ]*\).*/\1/') ;; esac
  case $options in *--size*) size=$(printf '%s\n' "$options" | sed 's/.*--size \([^ ]*\).*/\1/') ;; esac
  case $options in *--fill*) fill=$(printf '%s\n' "$options" | sed 's/.*--fill \([^ ]*\).*/\1/') ;; esac
  # mif, mem and coe hold values, in no byte order. srec_cat reads a MIF's
  # word into two bytes low one first (though its own MIF writer puts the
  # high one first), so a value still reads back as itself.
  values "$work/default.asm" >"$work/values"
  entries=$(wc -l <"$work/values")
  awk -v width=$width -v order=$order -v as=bytes '
    { m = width == 1 ? 256 : 65536; v = $1 % m; if (v < 0) v += m
      if (width == 1) print v
      else if (order == "big") { print int(v / 256); print v % 256 }
      else { print v % 256; print int(v / 256) } }' "$work/values" >"$work/expected"
  # An image of --size: the table's bytes, then the fill up to that length.
  length=$((width * entries))
  if [ -n "$size" ]; then
    awk -v n=$((size - length)) -v fill=$((fill)) 'END { for (k = 0; k < n; k++) print fill }' \
      </dev/null >>"$work/expected"
    length=$((size))
  fi
  case $form in
  mem)
    awk -v width=$width '{ m = width == 1 ? 256 : 65536; v = $1 % m; if (v < 0) v += m; print v }' \
      "$work/values" >"$work/expected" ;;
  coe)
    # What srec_cat writes for the same bytes, high byte first for words.
    awk -v width=$width '{ m = width == 1 ? 256 : 65536; v = $1 % m; if (v < 0) v += m
      if (width == 1) print v; else { print int(v / 256); print v % 256 } }' "$work/values" |
      to_binary >"$work/expected.bin"
    # srec_cat 1.64 writes a COE right only within one output block (past
    # it, it sees a hole at the start), so the bytes go through it 248 at a
    # time, each piece moved down to 0.
    : >"$work/expected"
    size=$(wc -c <"$work/expected.bin") piece=248 at=0
    while [ "$at" -lt "$size" ]; do
      srec_cat "$work/expected.bin" -binary -crop "$at" $((at + piece)) -offset "-$at" \
        -o "$work/expected.coe" -coe $((8 * width)) -obs 248 2>"$work/log" &&
        coe_values "$work/expected.coe" | sed 1d >>"$work/expected" || break
      at=$((at + piece))
    done ;;
  esac
  if ! read_image "$work/image" $width "$origin" "$entries" "$length" || [ -s "$work/log" ]; then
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
  if command -v shape >/dev/null 2>&1 && ! shape "$work/image" "$origin" 1 "$length"; then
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

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
