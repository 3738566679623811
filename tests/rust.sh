#!/bin/sh
# SPDX-License-Identifier: MIT
# Proves --syntax rust with rustc itself (Debian's /usr/bin/rustc, and the
# rustc on PATH as well where that is another one):
# - each table compiles as a library, editions 2018 and 2021 (and 2015 for
#   the labels), with warnings made errors (a pub static of a library is no
#   dead code);
# - a program that takes the table as a module prints every entry and the
#   length, which are the independent model's values (tests/model), or
#   their residues in the type's bits with --hex; the largest table (2^20
#   entries) is held to the default syntax's table instead, which the corpus
#   holds to the model, as the model would take minutes for it;
# - the element type is the narrowest of i8, u8, i16, u16, i32, u32 of the
#   bits asked for (without them, the narrowest of any) that holds the values,
#   an unsigned one with --hex; the items are named in upper case;
# - the table compiles under #![no_std] for the host, and for each bare
#   target whose core library is installed;
# - labels both ways: every name refused as reserved fails in rustc, and every
#   candidate taken compiles, all in one file;
# - what rust cannot write is refused with one line, writing nothing.
# usage: rust.sh SINETAB LISTER   (SINETAB_EMULATOR may prefix both,
# SINETAB_LISTER_EMULATOR the lister alone)
# Exits 77, counted as skipped, when rustc is missing, unless CI is set.
set -eu
set -f # the cases' numbers hold '*'
sinetab=$1 lister=$2
model=$(dirname "$0")/model/sinetab_model.py
needs="python3"
# Debian's rustc first: the one CI installs.
rustcs=""
[ -x /usr/bin/rustc ] && rustcs=/usr/bin/rustc
other=$(command -v rustc || true)
[ -z "$other" ] || [ "$other" = /usr/bin/rustc ] || rustcs="$rustcs $other"
[ -n "$rustcs" ] || needs="$needs rustc"
# shellcheck disable=SC1091
. "$(dirname "$0")/driver.sh"
debian=${rustcs%% *}
every_edition="2018 2021"
lib_rustcs=$rustcs lib_editions=$every_edition

# Whether each rustc of lib_rustcs takes FILE as a library in each edition
# of lib_editions, quietly.
library() { # FILE [more flags]
  file=$1
  shift
  # A name of its own: a caller's loop over the rustcs goes on after it.
  for lib_rustc in $lib_rustcs; do
    for edition in $lib_editions; do
      # shellcheck disable=SC2068
      if ! (cd "$work" && "$lib_rustc" --crate-type=lib -D warnings --edition "$edition" $@ \
        --crate-name table "$file" -o lib.rlib) >"$work/log" 2>&1 || [ -s "$work/log" ]; then
        echo "$lib_rustc --edition $edition: $(sed 5q "$work/log")"
        return 1
      fi
    done
  done
}

# The program: the table as module table, every entry on a line of its own,
# then the length as the constant tells it.
write_program() { # NAME
  cat >"$work/main.rs" <<EOF
mod table;
fn main() {
    for v in table::$1.iter() {
        println!("{}", v);
    }
    println!("length {}", table::${1}_LENGTH);
}
EOF
}

# The entries a case must print: the model's, or the default syntax's for
# the largest table; residues in the type's bits with --hex.
expected_values() { # options numbers source
  picked=$(printf '%s\n' "$1" | awk '{ for (k = 1; k <= NF; k++)
      if ($k == "--start" || $k == "--entries") { printf " %s %s", $k, $(k + 1); k++ }
      else if ($k == "--two-pi" || $k == "--half-step") printf " %s", $k }')
  # shellcheck disable=SC2086
  if [ "$3" = default ]; then default_table "$1" "$2"; else python3 "$model" $picked $2; fi |
    tr -d '\r' | awk '{ n = split($NF, v, ","); if (NF > 1) for (k = 1; k <= n; k++) print v[k] }'
}

# The type the definition asks for: the narrowest that holds the values, of
# the bits asked for where some were, unsigned in hex.
expected_type() { # values-file bits-given hex
  awk -v given="$2" -v hex="$3" 'NR == 1 { lo = $1; hi = $1 } { if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 }
    END { if (NR == 0) { lo = 0; hi = 0 }
      if (given != "") { w = given <= 8 ? 8 : given <= 16 ? 16 : 32; first = w; last = w }
      else { first = 8; last = 32 }
      for (w = first; w <= last; w *= 2) {
        top = 2 ^ w; half = top / 2
        if (!hex && lo >= -half && hi < half) { print "i" w; exit }
        if (lo >= 0 && hi < top) { print "u" w; exit }
        if (hex && lo >= -half && hi < top && hi - lo < top) { print "u" w; exit }
      }
      print "none" }' "$1"
}

check() { # options, then the numbers, separated by "|"
  options=${1%%|*} numbers=${1#*|}
  label="[$options | $numbers]"
  # "--big": a table too large for the model, compiled by Debian's rustc alone,
  # in one edition.
  source=model lib_rustcs=$rustcs lib_editions=$every_edition
  case $options in
  --big*)
    options=${options#--big}
    source=default lib_rustcs=$debian lib_editions=2021
    ;;
  esac
  if ! options=$(named_options "$options"); then
    echo "skipped $label: no file here takes that name"
    return
  fi
  status=0
  # shellcheck disable=SC2086
  tool --syntax rust $options -- $numbers >"$work/table.rs" 2>"$work/err" || status=$?
  named=$(named_file "$options")
  [ -z "$named" ] || cp "$named" "$work/table.rs"
  if [ "$status" -ne 0 ] || [ -s "$work/err" ]; then
    echo "FAIL $label: status $status: $(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  # A file written with --output holds the bytes of standard output, but for
  # the comment, which shows the call.
  first=1
  case $options in *--comment*) first=2 ;; esac
  # shellcheck disable=SC2086
  if ! tool --syntax rust $options --output "$work/out.rs" -- $numbers 2>"$work/err" ||
    [ "$(tail -n +$first "$work/table.rs" | cksum)" != "$(tail -n +$first "$work/out.rs" | cksum)" ]; then
    echo "FAIL $label: --output wrote other bytes: $(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  tr -d '\r' <"$work/table.rs" >"$work/lines"
  name=$(sed -n 's/^pub static \([A-Z0-9_]*\): \[\([a-z0-9]*\); \1_LENGTH\] = \[$/\1/p' "$work/lines")
  type=$(sed -n 's/^pub static [A-Z0-9_]*: \[\([a-z0-9]*\); .*/\1/p' "$work/lines")
  given=$(printf '%s\n' "$options" | awk '{ for (k = 1; k <= NF; k++) {
      if ($k == "--bits") print $(k + 1); if ($k == "--words") print 16 } }')
  hex=""
  case $options in *--hex*) hex=1 ;; esac
  expected_values "$options" "$numbers" "$source" >"$work/values"
  want=$(expected_type "$work/values" "$given" "$hex")
  label_given=$(printf '%s\n' "$options" | awk '{ for (k = 1; k <= NF; k++) if ($k == "--label") print $(k + 1) }')
  want_name=$(printf '%s\n' "${label_given:-sine}" | tr a-z A-Z)
  if [ "$name" != "$want_name" ] || [ "$type" != "$want" ]; then
    echo "FAIL $label: the table is $name of $type, not $want_name of $want"
    failures=$((failures + 1))
    return
  fi
  if ! why=$(library table.rs); then
    echo "FAIL $label: not quiet as a library: $why"
    failures=$((failures + 1))
    return
  fi
  bits=${type#?}
  awk -v hex="$hex" -v bits="$bits" '{ v = $1 + 0; if (hex && v < 0) v += 2 ^ bits; if (v == 0) v = 0; printf "%.0f\n", v }
    END { print "length " NR }' "$work/values" >"$work/want"
  write_program "$name"
  for rustc in $lib_rustcs; do
    if ! (cd "$work" && "$rustc" -D warnings --edition 2021 main.rs -o main) >"$work/log" 2>&1 ||
      ! "$work/main" >"$work/got" || ! cmp -s "$work/want" "$work/got"; then
      echo "FAIL $label: $rustc's program: $(sed 3q "$work/log") $(diff "$work/want" "$work/got" | sed 4q)"
      failures=$((failures + 1))
      return
    fi
  done
  echo "ok $label: $name of $type, $(($(wc -l <"$work/want") - 1)) entries"
}

# Each type at its edges, from the model: 127 sin + 0 is -127..127 (i8),
# 127 sin + 128 is 1..255 (u8), 128 sin + 0 takes i16, 32767 sin + 32768 is
# 1..65535 (u16), 32767 sin - 1 reaches -32768, 32768 sin takes i32 (as the
# C syntax widens), and 2147483647 sin - 1 reaches -2147483648.
while IFS= read -r case; do
  check "$case"
done <<'CASES'
|100 8 0
|127 1 0
--start 5 --entries 1|127 256 0
|127 256 0
|127 256 128
|128 256 0
|-100 64 -20
|32767 256 32768
--words|32767 256 0
|32768 64 0
--bits 2|1 16 0
--bits 8|127 64 0
--bits 12|2047 64 0
--bits 16|-32767 64 -1
--bits 24|8388607 64 0
--bits 32|2147483647 4 -1
--bits 32|2147483647 64 2147483648
--start 300 --entries 200 --words|32767 256 0
--two-pi|127 100 0
--half-step|127 64 0
--two-pi --half-step --bits 16|30000 360 0
--hex|127 64 0
--hex|100 8 -28
--hex --words|-32767 64 -1
--hex --bits 12|2047 64 0
--hex --bits 32|2147483647 16 0
--per-line 1 --label Sine_Table|127 16 0
--per-line 64 --label self|127 200 0
--label crate|127 8 0
|100 -1 0
--comment|127 256 128
--comment --words --output @0"';*/x/*{x}$(y)`z`#@!\|1000 16 0
--big --words|32767 1048576 0
CASES
lib_rustcs=$rustcs lib_editions=$every_edition

# A comment whose call holds a line end and the marks of C comments: shown
# as '?' on the one line "//" ends. Windows' file names hold neither.
odd="$work/a
b*/ /*c.rs"
mkdir -p "${odd%/*}"
case ${SINETAB_EMULATOR:-} in
*wine*) echo "skipped: a comment of an odd file name, which Windows cannot hold" ;;
*)
  if ! tool --syntax rust --comment --output "$odd" 100 8 2>"$work/err" ||
    [ "$(grep -c '' "$odd")" -ne 6 ] || ! library "$odd" >"$work/why"; then
    echo "FAIL: a comment of an odd file name: $(cat "$work/err" "$work/why" 2>/dev/null)"
    failures=$((failures + 1))
  fi
  ;;
esac

# #![no_std]: the table needs nothing but core, on the host and on each bare
# target whose core library the rustc has.
tool --syntax rust --words -- 32767 256 0 >"$work/table.rs"
printf '#![no_std]\ninclude!("table.rs");\n' >"$work/bare.rs"
bare=0
for rustc in $rustcs; do
  # Each rustc with its own core library alone.
  lib_rustcs=$rustc
  library bare.rs >"$work/why" || {
    echo "FAIL: no_std on the host with $rustc: $(cat "$work/why")"
    failures=$((failures + 1))
  }
  sysroot=$("$rustc" --print sysroot)
  for target in thumbv7em-none-eabihf thumbv6m-none-eabi wasm32-unknown-unknown; do
    if [ -z "$(find "$sysroot/lib/rustlib/$target/lib" -name 'libcore-*.rlib' 2>/dev/null)" ]; then
      echo "skip $target with $rustc: its core library is not installed"
      continue
    fi
    bare=$((bare + 1))
    if library bare.rs --target "$target" >"$work/why"; then
      echo "ok: no_std for $target with $rustc"
    else
      echo "FAIL: no_std for $target with $rustc: $(cat "$work/why")"
      failures=$((failures + 1))
    fi
  done
done
# CI installs wasm32's core (libstd-rust-dev-wasm32).
if [ "$bare" -eq 0 ] && [ -n "${CI:-}" ]; then
  echo "FAIL: no bare target's core library installed"
  failures=$((failures + 1))
fi

# --plot pictures the table the same call writes, its type named.
if ! tool --syntax rust --plot -- 200 64 0 >"$work/plot.svg" ||
  ! grep -q '^<svg' "$work/plot.svg" || ! grep -q 'written with i16<' "$work/plot.svg"; then
  echo "FAIL: --plot does not picture the i16 table"
  failures=$((failures + 1))
fi

# What rust cannot write: one line that names the argument, status 1, nothing.
while IFS='|' read -r options says; do
  status=0
  # shellcheck disable=SC2086
  tool --syntax rust $options --output "$work/refused.rs" 100 8 >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ -e "$work/refused.rs" ] ||
    ! head -1 "$work/err" | grep -q -- "$says"; then
    echo "FAIL [$options]: not refused as '$says': $(head -1 "$work/err")"
    failures=$((failures + 1))
  fi
done <<'REFUSED'
--header|--header: rust writes no header
--include sine.h|--include: rust includes no header
--label _|'_' is reserved for rust: 
--label 2pi|'2pi' is not a label for rust
--label a.b|'a.b' is not a label for rust
--origin 0x100|--origin: rust has no addresses
--big-endian --words|--big-endian: rust has no byte order
--size 256|--size: rust has no length
REFUSED

# Labels both ways. Every name refused fails in rustc: as the label of the
# table, in upper case where the program writes it.
${SINETAB_LISTER_EMULATOR-${SINETAB_EMULATOR:-}} "$lister" rust | tr -d '\r' >"$work/list"
tool --syntax rust -- 100 4 100 >"$work/sine.rs"
refused=0
while read -r rule name; do
  refused=$((refused + 1))
  status=0
  tool --syntax rust --label "$name" 100 4 100 >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! grep -q "is reserved for rust: " "$work/err"; then
    echo "FAIL '$name': not refused as reserved: $(head -1 "$work/err")"
    failures=$((failures + 1))
  fi
  upper=$(printf '%s\n' "$name" | tr a-z A-Z)
  sed "s/SINE/$upper/g" "$work/sine.rs" >"$work/named.rs"
  if library named.rs >/dev/null; then
    echo "FAIL '$name' ($rule): refused, yet rustc takes it"
    failures=$((failures + 1))
  fi
done <"$work/list"
[ "$refused" -gt 0 ] || { echo "FAIL: no name refused"; failures=$((failures + 1)); }
# Every candidate taken compiles: the keywords of every edition (strict,
# reserved and weak), the primitive types, the prelude's names and macros,
# the crates, names near '_' and the items' own names, each as written, in
# upper case and capitalised. Two tables in one file must not name the same
# items, as labels differing only in case do, or SINE and SINE_LENGTH (whose
# length is SINE_LENGTH_LENGTH) would: one of each.
tr -s ' ' '\n' >"$work/words" <<'NAMES'
as break const continue crate else enum extern false fn for if impl in let loop match mod move mut
pub ref return self Self static struct super trait true type unsafe use where while async await dyn
abstract become box do final macro override priv typeof unsized virtual yield try gen union
macro_rules raw safe auto default
i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f32 f64 bool char str
Option Some None Result Ok Err Vec String Box ToString ToOwned Clone Copy Send Sync Sized Unpin
Drop Fn FnMut FnOnce drop Iterator IntoIterator Extend DoubleEndedIterator ExactSizeIterator
Default Eq PartialEq Ord PartialOrd AsRef AsMut Into From TryFrom TryInto FromIterator
println print format vec assert panic include concat env line file column module_path cfg
stringify core std alloc main test bench
__ ___ _0 _x _sine sine_ sine_length length sine SINE_LENGTH
NAMES
{
  grep . "$work/words"
  awk '{ print toupper($2); print $2 "1"; print "x_" $2 }' "$work/list"
} | awk 'NF { print; print toupper($0); print toupper(substr($0, 1, 1)) substr($0, 2) }' >"$work/candidates"
: >"$work/batch.rs"
taken=0
while IFS= read -r name; do
  upper=$(printf '%s\n' "$name" | tr a-z A-Z)
  grep -qx -e "$upper" -e "${upper}_LENGTH" "$work/seen" 2>/dev/null && continue
  tool --syntax rust --label "$name" -- 100 4 100 >>"$work/batch.rs" 2>/dev/null || continue
  printf '%s\n%s_LENGTH\n' "$upper" "$upper" >>"$work/seen"
  taken=$((taken + 1))
done <"$work/candidates"
if [ "$taken" -lt 100 ]; then
  echo "FAIL: only $taken names taken"
  failures=$((failures + 1))
elif why=$(lib_editions="2015 $every_edition" library batch.rs); then
  echo "ok: $refused names refused fail in rustc; the $taken taken compile in one file"
else
  echo "FAIL: the $taken names taken do not all compile: $why"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
