#!/bin/sh
# SPDX-License-Identifier: MIT
# What the image readers make of values of N bits (2 to 32), proved on images
# written by hand as --bits will write them, each value as value modulo 2^N:
#   mem   Icarus Verilog's $readmemh into reg [N-1:0]: ceil(N/4) hex digits
#         a line read quietly as the values; one digit more draws "Excess hex
#         digits"; a top digit with bits above N is cut to N bits without a
#         word (so only the values read back show such a fault)
#   mif   srec_cat reads a MIF of WIDTH=N, any N, as ceil(N/8) bytes a
#         value, low byte first, the top byte's high bits as the digits give
#         them
#   ihex, srec  srec_cat reads records of 3- and 4-byte values, in either
#         byte order, whole in a record or split across two, as their bytes
# Every reader must say nothing.
# usage: wide_images.sh FORM   (mem, mif, ihex or srec)
# Exits 77, counted as skipped, when a reader is missing, unless CI is set.
set -eu
form=$1
case $form in
mem) needs="iverilog vvp" ;;
mif | ihex | srec) needs="srec_cat" ;;
*)
  echo "unknown form: $form" >&2
  exit 2
  ;;
esac
# shellcheck disable=SC1091
. "$(dirname "$0")/driver.sh"
LC_ALL=C
export LC_ALL

# The values tried at N bits, one a line: both ends of the unsigned and the
# signed range, the lowest a table of N bits holds (-(2^N-1)), and a pattern
# of every digit.
values() { # N
  awk -v n="$1" 'BEGIN { t = 2 ^ n; h = 2 ^ (n - 1)
    split("0 1 -1", a, " "); for (k = 1; k <= 3; k++) printf "%d\n", a[k]
    printf "%.0f\n%.0f\n%.0f\n%.0f\n%.0f\n", t - 1, h, -h, h - 1, -(t - 1)
    p = 305419896; printf "%.0f\n", p - t * int(p / t) }'
}

# Each value of standard input modulo 2^N, as DIGITS hex digits, or (with
# BYTES set) as ceil(N/8) bytes in decimal, low byte first (ORDER little) or
# high first.
residues() { # N DIGITS [BYTES ORDER]
  awk -v n="$1" -v digits="$2" -v as_bytes="${3:-}" -v order="${4:-little}" '
    { t = 2 ^ n; r = $1 - t * int($1 / t); if (r < 0) r += t
      if (as_bytes) {
        size = int((n + 7) / 8)
        for (k = 0; k < size; k++) { b[k] = r % 256; r = (r - b[k]) / 256 }
        for (k = 0; k < size; k++) printf "%d\n", order == "big" ? b[size - 1 - k] : b[k]
        next
      }
      text = ""
      for (k = 0; k < digits; k++) { d = r % 16; r = (r - d) / 16; text = substr("0123456789ABCDEF", d + 1, 1) text }
      print text }'
}

decimal() { # N: each value of standard input modulo 2^N, in decimal
  awk -v n="$1" '{ t = 2 ^ n; r = $1 - t * int($1 / t); if (r < 0) r += t; printf "%.0f\n", r }'
}

bytes_of() {
  od -An -v -tu1 "$1" | tr -s ' ' '\n' | sed '/^$/d'
}

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# Icarus Verilog's reading of $work/image.mem into COUNT words of N bits:
# the words in decimal in $work/actual, anything else it said in $work/log.
read_mem() { # N COUNT
  (cd "$work" && iverilog -g2005 -P bench.W="$1" -P bench.N="$2" -o bench.vvp bench.v &&
    vvp -n bench.vvp) >"$work/read.txt" 2>&1 || echo "the bench failed" >>"$work/read.txt"
  grep -v '^[0-9][0-9]*$' "$work/read.txt" >"$work/log" || :
  grep '^[0-9][0-9]*$' "$work/read.txt" >"$work/actual" || :
}

# A MIF as the program writes one, from the digits on standard input.
write_mif() { # N COUNT
  printf 'WIDTH=%s;\nDEPTH=%s;\n\nADDRESS_RADIX=HEX;\nDATA_RADIX=HEX;\n\nCONTENT BEGIN\n' "$1" "$2"
  awk '{ a = NR - 1; text = ""
    for (k = 0; k < 4; k++) { d = a % 16; a = (a - d) / 16; text = substr("0123456789ABCDEF", d + 1, 1) text }
    printf "\t%s : %s;\n", text, $0 }'
  echo 'END;'
}

# Records of SIZE bytes (the last may be shorter) from the decimal bytes on
# standard input, from address 0: Intel HEX, or S-records (S0 header, S1,
# S5 count, S9 end).
write_records() { # FORM SIZE
  awk -v form="$1" -v size="$2" '
    function hex(v, digits,   text, k, d) { text = ""
      for (k = 0; k < digits; k++) { d = v % 16; v = (v - d) / 16; text = substr("0123456789ABCDEF", d + 1, 1) text }
      return text }
    function record(   k, sum, line) {
      if (form == "ihex") {
        sum = n + int(address / 256) + address % 256
        line = ":" hex(n, 2) hex(address, 4) "00"
        for (k = 0; k < n; k++) { line = line hex(data[k], 2); sum += data[k] }
        print line hex((256 - sum % 256) % 256, 2)
      } else {
        sum = n + 3 + int(address / 256) + address % 256
        line = "S1" hex(n + 3, 2) hex(address, 4)
        for (k = 0; k < n; k++) { line = line hex(data[k], 2); sum += data[k] }
        print line hex(255 - sum % 256, 2)
        records++
      }
      address += n; n = 0 }
    BEGIN { if (form == "srec") print "S00600004844521B" }
    { data[n++] = $1; if (n == size) record() }
    END { if (n) record()
      if (form == "ihex") print ":00000001FF"
      else { s = 3 + int(records / 256) + records % 256; print "S503" hex(records, 4) hex(255 - s % 256, 2)
        print "S9030000FC" } }'
}

case $form in
mem)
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
  n=2
  while [ "$n" -le 32 ]; do
    digits=$(((n + 3) / 4))
    values "$n" >"$work/values"
    count=$(wc -l <"$work/values" | tr -d ' ')
    decimal "$n" <"$work/values" >"$work/expected"
    # As the program writes them: exactly ceil(N/4) digits.
    residues "$n" "$digits" <"$work/values" >"$work/image.mem"
    read_mem "$n" "$count"
    if [ -s "$work/log" ] || ! cmp -s "$work/expected" "$work/actual"; then
      fail "[mem $n bits, $digits digits]: $(tr '\n' ' ' <"$work/log" | cut -c1-200)"
      diff "$work/expected" "$work/actual" | sed 6q
    else
      echo "ok [mem $n bits, $digits digits]: $count values read quietly"
    fi
    # One digit more is too many, even a leading zero.
    residues "$n" $((digits + 1)) <"$work/values" >"$work/image.mem"
    read_mem "$n" "$count"
    if grep -q 'Excess hex digits' "$work/log"; then
      echo "ok [mem $n bits, $((digits + 1)) digits]: $(sed 1q "$work/log" | cut -c1-120)"
    else
      fail "[mem $n bits, $((digits + 1)) digits]: no excess digits reported"
    fi
    # A top digit with bits above N: cut without a word.
    if [ $((n % 4)) -ne 0 ]; then
      awk -v d="$digits" 'BEGIN { for (k = 0; k < d; k++) printf "F"; print "" }' >"$work/image.mem"
      read_mem "$n" 1
      decimal "$n" <<EOF >"$work/expected"
-1
EOF
      if [ -s "$work/log" ] || ! cmp -s "$work/expected" "$work/actual"; then
        fail "[mem $n bits, all digits F]: $(tr '\n' ' ' <"$work/log") $(cat "$work/actual")"
      else
        echo "ok [mem $n bits, all digits F]: read quietly as $(cat "$work/actual"), the bits above $n dropped"
      fi
    fi
    n=$((n + 1))
  done
  ;;
mif)
  n=2
  while [ "$n" -le 32 ]; do
    digits=$(((n + 3) / 4))
    values "$n" >"$work/values"
    count=$(wc -l <"$work/values" | tr -d ' ')
    residues "$n" "$digits" <"$work/values" | write_mif "$n" "$count" >"$work/image.mif"
    residues "$n" "$digits" bytes little <"$work/values" >"$work/expected"
    rm -f "$work/read.bin"
    if ! srec_cat "$work/image.mif" -mif -o "$work/read.bin" -binary >"$work/log" 2>&1 || [ -s "$work/log" ]; then
      fail "[mif WIDTH=$n]: $(tr '\n' ' ' <"$work/log" | cut -c1-200)"
    elif ! bytes_of "$work/read.bin" | cmp -s "$work/expected" -; then
      fail "[mif WIDTH=$n]: not ceil($n/8) bytes a value, low byte first"
      bytes_of "$work/read.bin" | diff "$work/expected" - | sed 6q
    else
      echo "ok [mif WIDTH=$n]: $count values, $(((n + 7) / 8)) bytes each, low byte first"
    fi
    n=$((n + 1))
  done
  ;;
ihex | srec)
  format=-intel
  [ "$form" = srec ] && format=-motorola
  for n in 24 32; do
    values "$n" >"$work/values"
    # Records of 16 bytes split values across them; of 12, hold them whole.
    for order in little big; do
      for size in 16 12; do
        residues "$n" 0 bytes "$order" <"$work/values" >"$work/expected"
        write_records "$form" "$size" <"$work/expected" >"$work/image"
        rm -f "$work/read.bin"
        tag="[$form $n-bit values, $order-endian, records of $size bytes]"
        if ! srec_cat "$work/image" $format -o "$work/read.bin" -binary >"$work/log" 2>&1 || [ -s "$work/log" ]; then
          fail "$tag: $(tr '\n' ' ' <"$work/log" | cut -c1-200)"
        elif ! bytes_of "$work/read.bin" | cmp -s "$work/expected" -; then
          fail "$tag: other bytes"
          bytes_of "$work/read.bin" | diff "$work/expected" - | sed 6q
        else
          echo "ok $tag: $(wc -l <"$work/expected" | tr -d ' ') bytes"
        fi
      done
    done
  done
  ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
