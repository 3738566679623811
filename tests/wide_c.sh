#!/bin/sh
# SPDX-License-Identifier: MIT
# How a table of int32_t or uint32_t must be spelt for every C and C++
# compiler and standard tests/c_compilers.sh promises, proved on tables
# written by hand in the layout --syntax c writes: each case compiles with
# no word, the strictest warnings made errors, and the object holds the
# values, four bytes each in the target's order; or, for the builds a case
# names, the compiler must say something. The spellings proved:
# - the lowest int32_t as (-2147483647 - 1): a bare -2147483648 negates an
#   unsigned long where long is 32 bits and the standard is C89 or C++98;
# - uint32_t values above 2147483647 with a 'u' suffix (U, UL do as well),
#   which those builds otherwise diagnose as "unsigned only in ISO C90";
# - hex only in the unsigned types, as for 8 and 16 bits.
# For avr-c the table is in flash, and a program reads it back through
# pgm_read_dword, quietly too.
# usage: wide_c.sh TARGET   (host, sdcc, avr or arm, as for c_compilers.sh)
# Exits 77, counted as skipped, when a compiler is missing, unless CI is set.
set -eu
set -f
target=$1
strict="-Wall -Wextra -pedantic -Werror -Wconversion -Wsign-conversion"

# Each build: a name, the compiler, its flags, the table's section, the
# syntax and the byte order (elf: as the object says), as c_compilers.sh has
# them.
case $target in
host)
  needs="gcc clang g++ clang++ objcopy"
  builds=""
  for cc in gcc clang; do
    for std in c89 c99 c11 c17 c2x; do
      builds="$builds;$cc-$std|$cc|-std=$std $strict|.rodata|c|elf"
    done
  done
  for cc in g++ clang++; do
    for std in c++98 c++11 c++17 c++20; do
      builds="$builds;$cc-$std|$cc -x c++|-std=$std $strict|.rodata|c|elf"
    done
  done
  ;;
sdcc)
  needs="sdcc sdld sdldz80 sdldstm8 sdld6808 objcopy"
  builds=""
  for port in mcs51 z80 stm8 hc08; do
    case $port in
    mcs51 | z80) order=little ;;
    *) order=big ;;
    esac
    for std in c89 c99 c11; do
      builds="$builds;sdcc-$port-$std|sdcc|-m$port --std-$std --Werror|code|c|$order"
    done
  done
  ;;
avr)
  needs="avr-gcc avr-g++ avr-objcopy"
  builds=""
  for std in c89 c99 c11; do
    builds="$builds;avr-gcc-$std|avr-gcc|-mmcu=atmega328p -std=$std $strict|.rodata|c|little"
    builds="$builds;avr-gcc-$std-flash|avr-gcc|-mmcu=atmega328p -std=$std $strict|.progmem.data|avr-c|little"
  done
  for std in c++98 c++11 c++14; do
    builds="$builds;avr-g++-$std-flash|avr-g++ -x c++|-mmcu=atmega328p -std=$std $strict|.progmem.data|avr-c|little"
  done
  ;;
arm)
  needs="arm-none-eabi-gcc arm-none-eabi-g++ arm-none-eabi-objcopy"
  builds=""
  for endian in little big; do
    for std in c89 c99 c11 c17 c2x; do
      builds="$builds;arm-$endian-$std|arm-none-eabi-gcc|-mcpu=cortex-m3 -mthumb -m$endian-endian -std=$std $strict|.rodata|c|elf"
    done
    for std in c++98 c++17; do
      builds="$builds;arm-g++-$endian-$std|arm-none-eabi-g++ -x c++|-mcpu=cortex-m3 -mthumb -m$endian-endian -std=$std $strict|.rodata|c|elf"
    done
  done
  ;;
*)
  echo "unknown target $target"
  exit 2
  ;;
esac

# shellcheck disable=SC1091
. "$(dirname "$0")/driver.sh"

# The cases: a name, the type, the values as the table spells them
# (separated by ';'), the values they are, and the builds (patterns) that
# must say something; every other build must take the table quietly.
# "Where long is 32 bits, C89 and C++98": sdcc, avr and arm at those
# standards; sdcc takes a bare 4294967295 quietly all the same.
old32="sdcc-*-c89 avr-gcc-c89* avr-g++-c++98* arm-*-c89 arm-g++-*-c++98"
cases="
int32|int32_t|(-2147483647 - 1);-8388609;-40000;-32769;-32768;-1;0;40000;16777216;2147483647|-2147483648 -8388609 -40000 -32769 -32768 -1 0 40000 16777216 2147483647|
int32 unbracketed|int32_t|-2147483647-1;-2147483647|-2147483648 -2147483647|
uint32|uint32_t|0;65535;65536;16777215;2147483647;2147483648u;4294967295u|0 65535 65536 16777215 2147483647 2147483648 4294967295|
uint32 U and UL|uint32_t|4294967295U;4294967295UL;2147483648UL|4294967295 4294967295 2147483648|
uint32 hex|uint32_t|0x00000000;0x00FFFFFF;0x7FFFFFFF;0x80000000;0xFFFFFFFF|0 16777215 2147483647 2147483648 4294967295|
int32 bare lowest|int32_t|-2147483648|-2147483648|$old32
uint32 no suffix|uint32_t|2147483648;4294967295|2147483648 4294967295|${old32#sdcc-\*-c89 }
int32 hex|int32_t|0x80000000;0xFFFFFFFF|-2147483648 -1|*"

# The bytes of the values on standard input, four each, in ORDER.
as_bytes() { # ORDER
  awk -v order="$1" '{ m = 4294967296; r = $1 - m * int($1 / m); if (r < 0) r += m
      for (k = 0; k < 4; k++) { b[k] = r % 256; r = (r - b[k]) / 256 }
      for (k = 0; k < 4; k++) printf "%d\n", order == "big" ? b[3 - k] : b[k] }'
}

bytes_of() { # FILE
  od -An -v -tu1 "$1" | tr -s ' ' '\n' | sed '/^$/d'
}

elf_order() { # OBJECT
  case $(od -An -j5 -N1 -tu1 "$1" | tr -d ' ') in
  1) echo little ;;
  2) echo big ;;
  *) echo unknown ;;
  esac
}

# The table as --syntax c (or avr-c) lays it out, four values a line.
write_table() { # FILE TYPE SYNTAX SPELLINGS COUNT
  placement="" include=""
  if [ "$3" = avr-c ]; then
    placement=" PROGMEM" include="#include <avr/pgmspace.h>"
  fi
  {
    echo '#include <stdint.h>'
    [ -z "$include" ] || echo "$include"
    echo
    echo "#define SINE_LENGTH $5"
    echo
    printf '#ifdef __cplusplus\nextern "C" {\n#endif\n'
    echo "extern const $2 sine[SINE_LENGTH]$placement;"
    printf '#ifdef __cplusplus\n}\n#endif\n\n'
    echo "const $2 sine[SINE_LENGTH]$placement = {"
    printf '%s\n' "$4" | tr ';' '\n' | awk '{ line = line (n % 4 ? " " : "\t") $0 ","; n++
        if (n % 4 == 0) { print line; line = "" } } END { if (line != "") print line }'
    echo '};'
  } >"$1"
}

# A program that reads every entry back from flash, as avr-c's comment says.
write_reader() { # FILE TYPE COUNT
  cat >"$1" <<EOF
#include <stdint.h>
#include <avr/pgmspace.h>
#ifdef __cplusplus
extern "C" {
#endif
extern const $2 sine[$3] PROGMEM;
#ifdef __cplusplus
}
#endif
volatile $2 last;
int main(void) {
  unsigned int i;
  for (i = 0; i < $3; ++i)
    last = ($2)pgm_read_dword(&sine[i]);
  return 0;
}
EOF
}

# Whether NAME is one of the patterns.
named() { # NAME PATTERNS
  for pattern in $2; do
    # shellcheck disable=SC2254 # the patterns are meant as patterns
    case $1 in $pattern) return 0 ;; esac
  done
  return 1
}

check() { # BUILD CASE
  old_ifs=$IFS
  IFS='|'
  # shellcheck disable=SC2086
  set -- $1 $2
  IFS=$old_ifs
  name=$1 cc=$2 flags=$3 section=$4 syntax=$5 order=$6 what=$7 type=$8 spellings=$9
  shift 9
  values=$1 complainers=${2:-}
  tag="[$name: $what: $(printf '%s' "$spellings" | tr ';' ' ')]"
  count=$(printf '%s\n' "$values" | wc -w | tr -d ' ')
  rm -rf "$work/c"
  mkdir "$work/c"
  write_table "$work/c/table.c" "$type" "$syntax" "$spellings" "$count"
  : >"$work/log"
  # shellcheck disable=SC2086
  case $target in
  sdcc)
    port=${flags#-m}
    port=${port%% *}
    case $port in
    mcs51) linker=sdld ;;
    hc08) linker=sdld6808 ;;
    *) linker=sdld$port ;;
    esac
    (cd "$work/c" && $cc $flags -c table.c) >>"$work/log" 2>&1 || echo "the build failed" >>"$work/log"
    if [ -f "$work/c/table.rel" ]; then
      (cd "$work/c" && "$linker" -n -i alone.ihx table.rel && objcopy -I ihex -O binary alone.ihx out.bin) \
        >>"$work/log" 2>&1
    fi
    ;;
  *)
    (cd "$work/c" && $cc $flags -c table.c -o table.o) >>"$work/log" 2>&1 ||
      echo "the build failed" >>"$work/log"
    objcopy_tool=objcopy
    case $target in
    avr) objcopy_tool=avr-objcopy ;;
    arm) objcopy_tool=arm-none-eabi-objcopy ;;
    esac
    if [ -f "$work/c/table.o" ]; then
      [ "$order" = elf ] && order=$(elf_order "$work/c/table.o")
      $objcopy_tool -O binary -j "$section" "$work/c/table.o" "$work/c/out.bin" >>"$work/log" 2>&1 ||
        echo "no section $section" >>"$work/log"
    fi
    if [ "$syntax" = avr-c ] && [ ! -s "$work/log" ]; then
      write_reader "$work/c/reader.c" "$type" "$count"
      (cd "$work/c" && $cc $flags -c reader.c -o reader.o &&
        ${cc% -x c++} -mmcu=atmega328p reader.o table.o -o reader.elf) >>"$work/log" 2>&1 ||
        echo "the reader did not build" >>"$work/log"
    fi
    ;;
  esac
  if named "$name" "$complainers"; then
    if [ -s "$work/log" ]; then
      echo "ok $tag: diagnosed: $(grep -m 1 -i -e error -e warning "$work/log" | cut -c1-160)"
    else
      echo "FAIL $tag: taken quietly, where it should be diagnosed"
      failures=$((failures + 1))
    fi
    return
  fi
  if [ -s "$work/log" ]; then
    echo "FAIL $tag: the compiler said:"
    sed 6q "$work/log"
    failures=$((failures + 1))
    return
  fi
  printf '%s\n' "$values" | tr ' ' '\n' | as_bytes "$order" >"$work/expected"
  bytes_of "$work/c/out.bin" >"$work/actual"
  if ! cmp -s "$work/expected" "$work/actual"; then
    echo "FAIL $tag: the bytes are not the values ($order-endian)"
    diff "$work/expected" "$work/actual" | sed 6q
    failures=$((failures + 1))
    return
  fi
  echo "ok $tag: $(wc -l <"$work/actual" | tr -d ' ') bytes, $order-endian"
}

old_ifs=$IFS
IFS=';'
for build in ${builds#;}; do
  IFS='
'
  for case in $cases; do
    IFS=$old_ifs
    [ -n "$case" ] && check "$build" "$case"
  done
done
IFS=$old_ifs

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
