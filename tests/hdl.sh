#!/bin/sh
# SPDX-License-Identifier: MIT
# Proves the hardware descriptions with their own tools, every value held to
# what the independent model (tests/model/sinetab_model.py) says:
#   vhdl     ghdl analyses the package under --std=93c and --std=08 without
#            a word, and a test bench that uses it prints every element
#   verilog  Icarus Verilog (-g2005 and -g2012) builds the module and a test
#            bench that reads every address after a clock edge, quietly;
#            Verilator lints it (-Wall) without a word; yosys reads the ROM
#            as one memory
# Then the labels both ways: every name the program refuses as reserved (as
# tests/reserved_list lists them) makes a table the tools refuse or warn
# about, and every other name of the candidates
# (tests/LANG_label_candidates.txt) makes one they take quietly.
# usage: hdl.sh SINETAB LISTER LANG   (SINETAB_EMULATOR may prefix SINETAB,
# SINETAB_LISTER_EMULATOR the lister)
# Exits 77, counted as skipped, when a tool is missing, unless CI is set.
set -eu
set -f # the candidates are read as words
sinetab=$1 lister=$2 syntax=$3
here=$(cd "$(dirname "$0")" && pwd)
case $syntax in
vhdl) needs="ghdl python3" ;;
verilog) needs="iverilog vvp verilator yosys python3" ;;
*)
  echo "no hardware description $syntax" >&2
  exit 2
  ;;
esac
# shellcheck disable=SC1091
. "$here/driver.sh"
LC_ALL=C
export LC_ALL

tool() {
  # shellcheck disable=SC2086
  ${SINETAB_EMULATOR:-} "$sinetab" --syntax "$syntax" "$@"
}
# VHDL reads names in any case, Verilog as written.
case $syntax in
vhdl) suffix=vhd case_flag=i ;;
*) suffix=v case_flag="" ;;
esac

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The model's values for a call's options and numbers, one a line, "-0" as 0.
expected() { # options numbers
  picked=$(printf '%s\n' "$1" | awk '{ for (k = 1; k <= NF; k++)
      if ($k == "--start" || $k == "--entries") { printf " %s %s", $k, $(k + 1); k++ }
      else if ($k == "--two-pi" || $k == "--half-step") printf " %s", $k }')
  # shellcheck disable=SC2086
  python3 "$here/model/sinetab_model.py" $picked $2 |
    sed 's/^[^[:space:]]*[[:space:]]*fcb[[:space:]]*//' | tr ',' '\n' | sed -e '/^$/d' -e 's/^-0$/0/'
}

# Runs a command in DIR; true when it succeeds and prints nothing at all.
quiet() { # DIR command...
  dir=$1
  shift
  (cd "$dir" && "$@") >"$dir/log" 2>&1 && [ ! -s "$dir/log" ]
}

# The VHDL test bench of the package LABEL_pkg: each element on a line.
vhdl_bench() { # LABEL
  cat <<EOF
use std.textio.all;
use work.$1_pkg.all;
entity bench is end entity bench;
architecture run of bench is
begin
  process
    variable l : line;
  begin
    for i in 0 to $1_length - 1 loop
      write(l, $1(i));
      writeline(output, l);
    end loop;
    wait;
  end process;
end architecture run;
EOF
}

# Analyses FILE (the package of LABEL) and the bench under STD in DIR, and
# runs it into DIR/values; false on any word from ghdl.
vhdl_read() { # DIR FILE LABEL STD
  rm -f "$1"/*.cf
  vhdl_bench "$3" >"$1/bench.vhd"
  quiet "$1" ghdl -a --std="$4" -Werror "$2" && quiet "$1" ghdl -a --std="$4" bench.vhd &&
    quiet "$1" ghdl -e --std="$4" bench &&
    (cd "$1" && ghdl -r --std="$4" bench) >"$1/values" 2>"$1/log" && [ ! -s "$1/log" ]
}

# The Verilog test bench of module LABEL of ENTRIES entries and BITS bits:
# every address set, then a rising edge, then data printed, signed where
# the module's data is.
verilog_bench() { # LABEL ENTRIES ADDRESS_BITS BITS SIGNED
  cat <<EOF
module bench;
  reg clk = 0;
  reg [$(($3 - 1)):0] addr = 0;
  wire $5 [$(($4 - 1)):0] data;
  integer i;
  $1 table_read (.clk(clk), .addr(addr), .data(data));
  initial begin
    for (i = 0; i < $2; i = i + 1) begin
      addr = i;
      #1 clk = 1;
      #1 \$display("%0d", data);
      clk = 0;
    end
  end
endmodule
EOF
}

# Builds module LABEL (FILE, in DIR) with the bench under -gGEN and runs it
# into DIR/values; false on any word from Icarus.
verilog_read() { # DIR FILE LABEL GEN
  entries=$(grep -o 'rom\[[0-9]*\] = ' "$1/$2" | wc -l)
  address_bits=$(sed -n 's/.*input wire \[\([0-9]*\):0\] addr.*/\1/p' "$1/$2")
  bits=$(sed -n 's/.*reg.* \[\([0-9]*\):0\] rom.*/\1/p' "$1/$2")
  signed=$(grep -q 'reg signed' "$1/$2" && echo signed || :)
  verilog_bench "$3" "$entries" $((address_bits + 1)) $((bits + 1)) "$signed" >"$1/bench.v"
  quiet "$1" iverilog -g"$4" -o bench.vvp "$2" bench.v &&
    (cd "$1" && vvp -n bench.vvp) >"$1/values" 2>"$1/log" && [ ! -s "$1/log" ]
}

# The table of a case, read back by every reader, against the model.
check_case() { # options numbers
  dir=$work/case
  rm -rf "$dir"
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  if ! tool $1 -- $2 >"$dir/table" 2>"$dir/err"; then
    fail "'$1 $2': $(head -1 "$dir/err")"
    return
  fi
  expected "$1" "$2" >"$dir/expected"
  case $syntax in
  vhdl)
    cp "$dir/table" "$dir/sine.vhd"
    for std in 93c 08; do
      if ! vhdl_read "$dir" sine.vhd sine "$std"; then
        fail "'$1 $2' --std=$std: $(head -3 "$dir/log")"
      elif ! cmp -s "$dir/values" "$dir/expected"; then
        fail "'$1 $2' --std=$std: the elements are not the model's values"
      fi
    done
    ;;
  verilog)
    cp "$dir/table" "$dir/sine.v"
    for gen in 2005 2012; do
      if ! verilog_read "$dir" sine.v sine "$gen"; then
        fail "'$1 $2' -g$gen: $(head -3 "$dir/log")"
      elif ! cmp -s "$dir/values" "$dir/expected"; then
        fail "'$1 $2' -g$gen: the words read are not the model's values"
      fi
    done
    quiet "$dir" verilator --lint-only -Wall sine.v || fail "'$1 $2' verilator: $(head -3 "$dir/log")"
    ;;
  esac
}

# Options and numbers; the model gives the values. Widths 2 to 32, signed
# and unsigned at their edges, one entry, lengths of no power of two, spans
# into the second turn, both turns, hex.
while IFS='|' read -r options numbers; do
  check_case "$options" "$numbers"
done <<EOF
|100 5 0
|127 64 0
|127 64 128
--bits 2|1 4 1
--bits 2|1 7 0
--hex --bits 2|1 7 0
|5 1 3
|5 1 -3
--per-line 1|56 3 0
--per-line 64 --hex|56 200 0
--bits 12 --hex|2047 100 0
--bits 12|2047 100 2048
--bits 16 --hex|32767 255 -1
--bits 24|8388607 100 0
--bits 24 --hex|8388607 100 -1
--bits 32|2147483647 64 0
--bits 32 --hex|2147483646 64 -1
--start 250 --entries 20|100 256 0
--two-pi --half-step --hex|127 9 0
--comment --two-pi|100 10 0
EOF
# Unsigned 32-bit values above VHDL's integers, and the lowest 32-bit one,
# which VHDL's integers are not sure to hold.
case $syntax in
verilog)
  check_case "--bits 32" "2147483647 10 2147483648"
  check_case "--bits 32 --hex" "2147483647 10 2147483648"
  check_case "--bits 32" "2147483647 4 -1"
  ;;
esac

# A comment that carries a file name holding what could end it early: the
# table is still read, and its comment is one line.
hostile=$(printf 'x\n-- y\r*\\ \047z')
mkdir -p "$work/hostile"
case ${SINETAB_EMULATOR:-} in
*wine*) echo "skipped: a hostile file name, which Windows cannot hold" ;;
*)
  if tool --comment --output "$work/hostile/$hostile" 100 8 0 2>"$work/err"; then
    check_dir=$work/hostile
    case $syntax in
    vhdl) cp "$check_dir/$hostile" "$check_dir/sine.vhd" && vhdl_read "$check_dir" sine.vhd sine 08 ;;
    verilog) cp "$check_dir/$hostile" "$check_dir/sine.v" && verilog_read "$check_dir" sine.v sine 2012 ;;
    esac || fail "the table with a hostile comment: $(head -3 "$check_dir/log")"
    expected "" "100 8 0" | cmp -s - "$check_dir/values" || fail "the hostile comment's table values"
  else
    fail "--output with a hostile name: $(head -1 "$work/err")"
  fi
  ;;
esac

# What each refuses: status 1, nothing written, a line naming the program.
refused() { # options numbers
  status=0
  # shellcheck disable=SC2086
  tool $1 -- $2 >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! head -1 "$work/err" | grep -Eq "sinetab(\.exe)?: "; then
    fail "'$1 $2' not refused"
  fi
}
while IFS='|' read -r options numbers; do
  refused "$options" "$numbers"
done <<EOF
--bits 4|6 5 -3
--bits 8|100 5 50
--bits 33|1 4 0
|1 -4 0
--label 1x|1 4 0
--label x.y|1 4 0
EOF
case $syntax in
vhdl)
  refused "--bits 32" "2147483647 10 2147483648"
  refused "--bits 32" "2147483647 4 -1"
  for label in _x x_ x__y; do refused "--label $label" "1 4 0"; done
  ;;
esac

# A 65,536-entry table, the most entries of 16-bit addresses (the model
# gives them slowly; the tools read them quickly).
check_case "--bits 16" "32767 65536 0"

# yosys reads the ROM as one memory cell ($mem_v2 from yosys 0.10 on, $mem
# before), of the table's words.
if [ "$syntax" = verilog ]; then
  tool --bits 12 2047 100 0 >"$work/rom.v"
  yosys -p "read_verilog $work/rom.v; proc; opt; memory -nomap; stat" >"$work/stat" 2>&1 ||
    fail "yosys: $(head -3 "$work/stat")"
  cells=$(awk '$1 == "$mem_v2" || $1 == "$mem" { n += $2 } END { print n + 0 }' "$work/stat")
  [ "$cells" = 1 ] || fail "yosys infers $cells memory cells, not 1"
  grep -q 'Number of memories: *0' "$work/stat" || fail "yosys leaves a memory unmapped to a cell"
fi

# The labels: a table under NAME, read by every reader of the language.
takes_label() { # NAME
  dir=$work/label
  rm -rf "$dir"
  mkdir -p "$dir"
  case $syntax in
  vhdl)
    sed "s/sine/$1/g" "$work/named.$suffix" >"$dir/t.vhd"
    vhdl_read "$dir" t.vhd "$1" 93c && vhdl_read "$dir" t.vhd "$1" 08
    ;;
  verilog)
    sed "s/module sine/module $1/" "$work/named.$suffix" >"$dir/$1.v"
    verilog_read "$dir" "$1.v" "$1" 2005 && verilog_read "$dir" "$1.v" "$1" 2012 &&
      quiet "$dir" verilator --lint-only -Wall "$1.v"
    ;;
  esac
}
tool 5 3 0 >"$work/named.$suffix"
# Windows' lister ends its lines in CR LF.
${SINETAB_LISTER_EMULATOR:-} "$lister" "$syntax" | tr -d '\r' | awk '{ print $2 }' >"$work/reserved"
while read -r name; do
  expect_reserved "$name"
  if takes_label "$name"; then fail "'$name' is refused, but the tools take it"; fi
done <"$work/reserved"
for name in $(cat "$here/${syntax}_label_candidates.txt"); do
  grep -q$case_flag "^$name\$" "$work/reserved" && continue
  takes_label "$name" || fail "'$name' is taken, but the tools refuse it: $(head -2 "$dir/log")"
  tool --label "$name" 1 2 >/dev/null || fail "'$name' is not taken as a label"
done

[ "$failures" -eq 0 ] || exit 1
echo "all $syntax tables read back right"
