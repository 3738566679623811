#!/bin/sh
# SPDX-License-Identifier: MIT
# Proves the label rule of a C syntax with the compilers, both ways: every
# name sinetab refuses as reserved (as tests/reserved_list lists them) makes a
# table that some compiler, in some standard or dialect, refuses or warns
# about (or, for the names beginning '_' that C and C++ keep, a sample of
# the names the compilers hold there); and a few thousand names it takes,
# many of them one step from a reserved one (sin1, _sin, INT, Int8_t), compile
# in one file quietly under every build, C and C++.
# usage: c_labels.sh SINETAB LISTER SYNTAX   (SINETAB_EMULATOR may prefix both,
# SINETAB_LISTER_EMULATOR the lister alone)
# Exits 77, counted as skipped, when a compiler is missing, unless CI is set.
set -eu
sinetab=$1 lister=$2 syntax=$3
quiet="-Wall -Wextra -pedantic -Werror -Wconversion -Wsign-conversion"
# The builds a name is tried in: the host's compilers in strict standards
# and in their default GNU dialect, the cross compilers, sdcc for the 8051.
case $syntax in
c)
  needs="gcc clang g++ clang++ avr-gcc arm-none-eabi-gcc sdcc"
  builds="gcc|gcc -std=c89;gcc|gcc;gcc|gcc -std=c2x;clang|clang -std=c89;clang|clang;clang|clang -std=c2x
g++|g++ -x c++ -std=c++98;g++|g++ -x c++;g++|g++ -x c++ -std=c++20;clang++|clang++ -x c++ -std=c++20
avr-gcc|avr-gcc -mmcu=atmega328p;arm-none-eabi-gcc|arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb
sdcc|sdcc -mmcs51 --Werror;sdcc|sdcc -mmcs51 --std-c89 --Werror"
  ;;
avr-c)
  needs="avr-gcc avr-g++"
  builds="avr-gcc|avr-gcc -mmcu=atmega328p -std=c89;avr-gcc|avr-gcc -mmcu=atmega328p
avr-g++|avr-g++ -x c++ -mmcu=atmega328p -std=c++98;avr-g++|avr-g++ -x c++ -mmcu=atmega328p -std=c++11
avr-g++|avr-g++ -x c++ -mmcu=atmega328p"
  ;;
*)
  echo "no C syntax $syntax"
  exit 2
  ;;
esac
# shellcheck disable=SC1091
. "$(dirname "$0")/driver.sh"
builds=$(printf '%s\n' "$builds" | tr ';' '\n')

tool() {
  # shellcheck disable=SC2086
  ${SINETAB_EMULATOR:-} "$sinetab" --syntax "$syntax" "$@" 100 4 100
}

# Compiles FILE with the build's command; sdcc takes no gcc flags.
compiles_quietly() { # BUILD FILE
  command=${1#*|}
  case $command in
  sdcc*) flags="" ;;
  *) flags=$quiet ;;
  esac
  # shellcheck disable=SC2086
  (cd "$work" && $command $flags -c "$2" -o out.o) >"$work/log" 2>&1 && [ ! -s "$work/log" ]
}

# The table under the label sine, and under another name: the label where
# it is declared and defined.
tool >"$work/sine.c"
table_named() { # NAME
  sed "s/ sine\[/ $1[/" "$work/sine.c"
}

# Whether some build refuses or warns about the table.
rejected() { # FILE
  old_ifs=$IFS
  IFS='
'
  for build in $builds; do
    IFS=$old_ifs
    compiles_quietly "$build" "$1" || return 0
  done
  IFS=$old_ifs
  return 1
}

# Keywords of C23 that the compilers here predate.
newer="typeof_unqual"

every=1
[ -z "${SINETAB_EMULATOR:-}" ] || every=8

${SINETAB_LISTER_EMULATOR-${SINETAB_EMULATOR:-}} "$lister" "$syntax" | tr -d '\r' >"$work/list"
# A prefix is shown by the names the compilers themselves hold under it.
held_under_prefix="_Alignas _Atomic _Bool _Complex _Generic _Noreturn _Pragma _Static_assert
_Thread_local __asm__ __attribute__ __extension__ __inline __int128 __restrict __typeof__ __FILE__
__LINE__ __STDC__ __STDC_VERSION__ __DATE__ __INT8_MAX__ __SIZE_TYPE__ __GNUC__ __x86_64__"
# The names avr-c shares with c are proven by c's builds, which take every
# standard; here, the ones of its own.
: >"$work/shared"
[ "$syntax" = c ] || ${SINETAB_LISTER_EMULATOR-${SINETAB_EMULATOR:-}} "$lister" c | tr -d '\r' >"$work/shared"
awk 'FILENAME == ARGV[1] { shared[$0]; next } $1 == "exact" && !($0 in shared) { print $2 }' \
  "$work/shared" "$work/list" >"$work/refused"
if grep -q '^exact-prefix _$' "$work/list" && [ "$syntax" = c ]; then
  # shellcheck disable=SC2086 # one name a word
  printf '%s\n' $held_under_prefix >>"$work/refused"
  # Any name with the prefix is refused, whether a compiler holds it or not.
  for name in _x _sine_2 _X __ __sine _1; do
    if tool --label "$name" >/dev/null 2>&1; then
      echo "FAIL '$name': taken, though it begins with '_'"
      failures=$((failures + 1))
    fi
  done
fi
refused=0 asked=0
while IFS= read -r name; do
  refused=$((refused + 1))
  if [ $((refused % every)) -eq 0 ]; then
    asked=$((asked + 1))
    expect_reserved "$name"
  fi
  table_named "$name" >"$work/named.c"
  if printf ' %s ' "$newer" | grep -q " $name "; then
    echo "skip '$name': a keyword of a standard newer than these compilers"
  elif ! rejected named.c; then
    echo "FAIL '$name': refused, yet every compiler takes it"
    failures=$((failures + 1))
  fi
done <"$work/refused"
if [ "$refused" -lt 100 ]; then
  echo "FAIL: only $refused reserved names tried"
  failures=$((failures + 1))
fi
echo "ok: $refused reserved names fail in some compiler ($asked of them asked of sinetab)"

# Names to try: common ones, near misses of every reserved name, and the
# other cases of each.
{
  tr -s ' ' '\n' <<'NAMES'
sine cosine table lut sin_tab sine_table my_sine_2 s t q x1 Sine SINE sine_ sine2 wave
int8 uint8 Int8_t int8_t_ int8_tx uint16 word byte bits data code xdata idata bit sbit sfr at
interrupt using reentrant critical naked far near flash eeprom pdata banked program PROGMEM_
asm endasm fortran typeof_ restrict_ module import final override concept_ requires_ self
NULL EOF errno stdin stdout assert offsetof main printf_ sin_ cos_ math
NAMES
  awk '$1 != "exact-prefix" { print $2 "1"; print "x_" $2; print $2 "_" }
    $1 == "exact" { print toupper($2); print toupper(substr($2, 1, 1)) substr($2, 2) }' "$work/list"
} | awk 'NF && !seen[$0]++' >"$work/candidates"
if [ "$syntax" = avr-c ]; then
  # Each chip's own register and bit names (PORTB1 on the ATmega328P) are
  # macros for that chip alone, which no list can hold for every chip: they
  # are the program's to avoid, and left out here.
  printf '#include <avr/pgmspace.h>\n' >"$work/chip.c"
  avr-gcc -mmcu=atmega328p -dM -E "$work/chip.c" | awk '{ print $2 }' >"$work/chip"
  awk 'FILENAME == ARGV[1] { chip[$0]; next } !($0 in chip)' "$work/chip" "$work/candidates" >"$work/kept"
  echo "ok: $(($(wc -l <"$work/candidates") - $(wc -l <"$work/kept"))) names the ATmega328P's headers define left out"
  mv "$work/kept" "$work/candidates"
fi
: >"$work/batch.c"
tried=0 taken=0
while IFS= read -r name; do
  tried=$((tried + 1))
  [ $((tried % every)) -eq 0 ] || continue
  tool --label "$name" >"$work/out" 2>/dev/null || continue
  cat "$work/out" >>"$work/batch.c"
  taken=$((taken + 1))
done <"$work/candidates"
old_ifs=$IFS
IFS='
'
for build in $builds; do
  IFS=$old_ifs
  if compiles_quietly "$build" batch.c; then
    echo "ok: the $taken names taken compile quietly in one file with ${build#*|}"
  else
    echo "FAIL: the $taken names taken do not all compile with ${build#*|}:"
    grep -E 'error|warning' "$work/log" | sed 5q
    failures=$((failures + 1))
  fi
done
IFS=$old_ifs
if [ "$taken" -lt $((100 / every)) ]; then
  echo "FAIL: only $taken names taken"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
