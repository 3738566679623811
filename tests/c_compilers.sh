#!/bin/sh
# SPDX-License-Identifier: MIT
# Compiles tables written with --syntax c (and avr-c) by real C and C++
# compilers, each standard they are promised for, and checks that:
# - the compiler says nothing, warnings made errors and the strictest on;
# - the table's element type is the narrowest of int8_t, uint8_t, int16_t,
#   uint16_t, int32_t, uint32_t of at least the bits asked for (--bits N,
#   --words is 16, else 8) that holds the values; with --hex, the narrowest
#   unsigned one whose residues tell the values apart;
# - the object file holds the values of the default table, in order, in the
#   target's byte order, and nothing else in the table's section;
# - the header of the same call declares that table: a program that includes
#   it and uses the table and its length compiles quietly too, and links with
#   the table's object (on the host it runs and prints the values and the
#   length; elsewhere the length is checked as the program compiles); the
#   first line of avr-c names the pgm_read_* that reads an entry back, which
#   that program uses.
# usage: c_compilers.sh SINETAB TARGET   (SINETAB_EMULATOR may prefix SINETAB)
# TARGET: host (gcc, clang, g++, clang++), sdcc (mcs51, z80, stm8, hc08), avr
# (avr-gcc and avr-g++ for the ATmega328P, c and avr-c) or arm
# (arm-none-eabi-gcc and -g++ for the Cortex-M3, little- and big-endian).
# Exits 77, counted as skipped, when a compiler is missing, unless CI is set.
set -eu
set -f # the cases' numbers hold '*'
sinetab=$1 target=$2
strict="-Wall -Wextra -pedantic -Werror -Wconversion -Wsign-conversion"

# Each build: a name, the compiler, its flags, the table's section in the
# object, the syntax, and the byte order (elf: as the object's header says).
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
    *) order=big ;; # the STM8 and the 6808 store words high byte first
    esac
    for std in c89 c99 c11; do
      builds="$builds;sdcc-$port-$std|sdcc|-m$port --std-$std --Werror|code|c|$order"
    done
  done
  ;;
avr)
  needs="avr-gcc avr-g++ avr-objcopy avr-nm"
  builds=""
  # avr-gcc 5 knows no later standard.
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

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The values of a default table, one a line, "-0" as 0.
values() {
  sed -e 's/^[^[:space:]]*//' -e 's/^[[:space:]]*[^[:space:]]*[[:space:]]*//' "$1" | tr ',' '\n' |
    sed -n 's/^[^-0-9]*\(-\{0,1\}[0-9][0-9]*\).*/\1/p' | sed 's/^-0$/0/'
}

# The narrowest type of at least BITS holding the values on standard input;
# of the narrowest width of at least BITS alone where the width was asked
# for (ASKED yes), as an assembler's directive is.
narrowest() { # BITS ASKED
  awk -v bits="$1" -v asked="$2" 'NR == 1 { low = $1; high = $1 }
    { if ($1 < low) low = $1; if ($1 > high) high = $1 }
    END { for (w = 8; w <= 32; w *= 2) {
        if (w < bits) continue
        if (asked == "yes" && w / 2 >= bits) break
        if (low >= -(2 ^ (w - 1)) && high <= 2 ^ (w - 1) - 1) { print "int" w "_t"; exit }
        if (low >= 0 && high <= 2 ^ w - 1) { print "uint" w "_t"; exit }
      }
      print "none" }'
}

# The unsigned type of at least BITS whose residues hold the values on
# standard input (values at most 2^w-1 apart, none above 2^w-1); of the
# narrowest width of at least BITS alone with ASKED yes.
hex_type() { # BITS ASKED
  awk -v bits="$1" -v asked="$2" 'NR == 1 { low = $1; high = $1 }
    { if ($1 < low) low = $1; if ($1 > high) high = $1 }
    END { for (w = 8; w <= 32; w *= 2) {
        if (w < bits) continue
        if (asked == "yes" && w / 2 >= bits) break
        if (high - low <= 2 ^ w - 1 && high <= 2 ^ w - 1) { print "uint" w "_t"; exit }
      }
      print "none" }'
}

# The bytes of the values on standard input, one a line, in ORDER.
as_bytes() { # WIDTH ORDER
  awk -v width="$1" -v order="$2" '
    { m = 256 ^ width; v = $1 % m; if (v < 0) v += m
      for (k = 0; k < width; k++) { b[k] = v % 256; v = (v - b[k]) / 256 }
      for (k = 0; k < width; k++) print order == "big" ? b[width - 1 - k] : b[k] }'
}

bytes_of() { # FILE
  od -An -v -tu1 "$1" | tr -s ' ' '\n' | sed '/^$/d'
}

# The byte order an ELF object says it has (EI_DATA: 1 little, 2 big).
elf_order() { # OBJECT
  case $(od -An -j5 -N1 -tu1 "$1" | tr -d ' ') in
  1) echo little ;;
  2) echo big ;;
  *) echo unknown ;;
  esac
}

# The table's bytes from an SDCC object: linked alone, its code-space areas
# (where SDCC puts a const table) are the image.
sdcc_bytes() { # DIR PORT LOG
  case $2 in
  mcs51) linker=sdld ;;
  hc08) linker=sdld6808 ;;
  *) linker=sdld$2 ;;
  esac
  (cd "$1" && "$linker" -n -i alone.ihx table.rel && objcopy -I ihex -O binary alone.ihx out.bin) \
    >>"$3" 2>&1
}

# The area SDCC gives the table, from its assembler listing.
sdcc_area() { # ASM LABEL
  awk -v label="_$2:" '$1 == ".area" { area = $2 } $1 == label { print area; exit }' "$1"
}

# A program using the table through its header: on the host it prints the
# number of elements, the length and every value; elsewhere it checks the
# length as it compiles and reads every entry (through pgm_read_* from flash).
write_user() { # FILE LABEL LENGTH TYPE SYNTAX HOSTED
  {
    [ "$6" = yes ] && echo '#include <stdio.h>'
    echo '#include "table.h"'
    echo "typedef char length_checked[sizeof $2 / sizeof $2[0] == $3 ? 1 : -1];"
    if [ "$6" = yes ]; then
      cat <<EOF
int main(void) {
  unsigned long i;
  printf("%lu %lu\\n", (unsigned long)(sizeof $2 / sizeof $2[0]), (unsigned long)$3);
  for (i = 0; i < $3; ++i)
    printf("%ld\\n", (long)$2[i]);
  return 0;
}
EOF
    else
      entry="$2[i]"
      if [ "$5" = avr-c ]; then
        case $4 in
        *8_t) entry="pgm_read_byte(&$2[i])" ;;
        *16_t) entry="pgm_read_word(&$2[i])" ;;
        *) entry="pgm_read_dword(&$2[i])" ;;
        esac
      fi
      # A uint32_t added to a long of 32 bits would change its sign.
      sum=long
      [ "$4" != uint32_t ] || sum="unsigned long"
      cat <<EOF
volatile $sum sum;
int main(void) {
  unsigned int i;
  for (i = 0; i < $3; ++i)
    sum += ($4)$entry;
  return 0;
}
EOF
    fi
  } >"$1"
}

check() { # BUILD, then the options and the numbers separated by "|"
  old_ifs=$IFS
  IFS='|'
  # shellcheck disable=SC2086
  set -- $1 "$2"
  IFS=$old_ifs
  name=$1 cc=$2 flags=$3 section=$4 syntax=$5 order=$6 case=$7
  options=${case%%|*} numbers=${case#*|}
  tag="[$name: $options | $numbers]"
  # The table, its header and the default table's values, made once for
  # every build of the syntax (sinetab may run under a slow emulator).
  made=$work/made/$syntax-$case_number
  if ! options=$(named_options "$options"); then
    echo "skipped $tag: no file here takes that name"
    return
  fi
  if [ ! -d "$made" ]; then
    mkdir -p "$made"
    named=$(named_file "$options")
    # shellcheck disable=SC2086
    if ! tool --syntax "$syntax" $options -- $numbers >"$made/table.c" 2>"$work/err"; then
      fail "$tag: sinetab failed: $(cat "$work/err")"
      rm -rf "$made" # so that no build takes the table as made
      return
    fi
    [ -z "$named" ] || cp "$named" "$made/table.c"
    # The header of the same call; a table that includes it (--include) is
    # one of the calls that make a header without it.
    header_options=$(printf '%s\n' "$options" | sed 's/--include [^ ]*//')
    # shellcheck disable=SC2086
    if ! tool --syntax "$syntax" --header $header_options -- $numbers >"$made/table.h" 2>"$work/err"; then
      fail "$tag: sinetab failed: $(cat "$work/err")"
      rm -rf "$made" # so that no build takes the table as made
      return
    fi
    [ -z "$named" ] || cp "$named" "$made/table.h"
    # The same entries from the default syntax.
    default_table "$options" "$numbers" >"$work/default.asm"
    values "$work/default.asm" >"$made/values"
  fi
  rm -rf "$work/c"
  mkdir "$work/c"
  cp "$made/table.c" "$made/table.h" "$work/c/"
  cp "$made/values" "$work/values"
  bits=$(bits_of "$options") asked=no
  case " $options " in *" --bits "* | *" --words "*) asked=yes ;; esac
  type=$(narrowest "$bits" "$asked" <"$work/values")
  case $options in
  *--hex*)
    # In hex, the unsigned type of the residues; the program then reads
    # residues.
    type=$(hex_type "$bits" "$asked" <"$work/values")
    case $type in
    uint*)
      modulus=${type#uint}
      modulus=$((1 << ${modulus%_t}))
      awk -v m=$modulus '{ v = $1 % m; if (v < 0) v += m; if (v == 0) v = 0; printf "%.0f\n", v }' \
        "$made/values" >"$work/values" ;;
    esac ;;
  esac
  label=$(printf '%s\n' "$options" | sed -n 's/.*--label \([^ ]*\).*/\1/p')
  label=${label:-sine}
  # shellcheck disable=SC2018,SC2019 # a label is ASCII
  length=$(printf '%s' "$label" | tr 'a-z' 'A-Z')_LENGTH
  if ! grep -q "^const $type $label\[$length\]" "$work/c/table.c"; then
    fail "$tag: not declared as $type: $(grep '^const' "$work/c/table.c")"
    return
  fi
  case $type in *8_t) width=1 ;; *16_t) width=2 ;; *) width=4 ;; esac
  if [ "$syntax" = avr-c ]; then
    case $width in 1) read=byte ;; 2) read=word ;; *) read=dword ;; esac
    advice="/* In flash: read entry i as ($type)pgm_read_$read(&${label}[i]). */"
    # A table that includes its header leaves the advice to the header.
    said=$work/c/table.c
    case $options in *--include*) said=$work/c/table.h ;; esac
    if ! tr -d '\r' <"$said" | grep -qxF "$advice"; then
      fail "$tag: the table does not say $advice"
      return
    fi
  fi

  hosted=no
  [ "$target" = host ] && hosted=yes
  write_user "$work/c/user.c" "$label" "$length" "$type" "$syntax" "$hosted"
  : >"$work/log"
  # shellcheck disable=SC2086
  case $target in
  sdcc)
    (cd "$work/c" && $cc $flags -c table.c && $cc $flags -c user.c && $cc $flags user.rel table.rel) \
      >>"$work/log" 2>&1 || echo "the build failed" >>"$work/log"
    port=${flags#-m}
    port=${port%% *}
    [ ! -f "$work/c/table.rel" ] || sdcc_bytes "$work/c" "$port" "$work/log" ||
      echo "the table alone did not link" >>"$work/log"
    # SDCC keeps a const table in code space (ROM) on every one of these ports.
    area=$(sdcc_area "$work/c/table.asm" "$label")
    case $area in
    CONST | _CODE) ;;
    *) echo "the table is in area '$area', not in code space" >>"$work/log" ;;
    esac
    ;;
  *)
    (cd "$work/c" && $cc $flags -c table.c -o table.o && $cc $flags -c user.c -o user.o) \
      >>"$work/log" 2>&1 || echo "the build failed" >>"$work/log"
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
    link="${cc% -x c++}"
    case $target in
    host) linking="user.o table.o -o user" ;;
    avr) linking="-mmcu=atmega328p user.o table.o -o user.elf" ;;
    arm) linking="${flags%% -std=*} -nostdlib -Wl,-e,main user.o table.o -o user.elf" ;;
    esac
    (cd "$work/c" && $link $linking) >>"$work/log" 2>&1 || echo "the link failed" >>"$work/log"
    ;;
  esac
  if [ -s "$work/log" ]; then
    fail "$tag: the compiler said:"
    sed 8q "$work/log"
    return
  fi
  as_bytes "$width" "$order" <"$work/values" >"$work/expected"
  bytes_of "$work/c/out.bin" >"$work/actual"
  if [ ! -s "$work/expected" ] || ! cmp -s "$work/expected" "$work/actual"; then
    fail "$tag: the bytes are not the values ($order-endian)"
    diff "$work/expected" "$work/actual" | sed 6q
    return
  fi
  if [ "$hosted" = yes ]; then
    count=$(wc -l <"$work/values" | tr -d ' ')
    { echo "$count $count"; cat "$work/values"; } >"$work/printed"
    if ! "$work/c/user" >"$work/ran" 2>&1 || ! cmp -s "$work/printed" "$work/ran"; then
      fail "$tag: the program through the header printed other values or lengths"
      diff "$work/printed" "$work/ran" | sed 6q
      return
    fi
  fi
  if [ "$target" = avr ]; then
    # Where the linked table lies: flash below 0x800000, RAM from there.
    address=$(avr-nm "$work/c/user.elf" | awk -v l="$label" '$3 == l { print $1 }')
    case $syntax:$address in
    avr-c:0080*) fail "$tag: the table is in RAM ($address)"; return ;;
    c:0080*) ;;
    c:*) fail "$tag: a plain const table is not in RAM ($address), as it was found to be"; return ;;
    esac
  fi
  echo "ok $tag: $(wc -l <"$work/actual" | tr -d ' ') bytes, $type, $order-endian"
}

refused() { # SYNTAX, then options and numbers that no type holds
  s=$1
  shift
  status=0
  # shellcheck disable=SC2086
  tool --syntax "$s" "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
    ! grep -q "the values run from" "$work/err"; then
    fail "[$s $*]: status $status, not refused as it should be: $(cat "$work/err")"
  else
    printf 'ok [%s %s]: refused: %s\n' "$s" "$*" "$(cat "$work/err")"
  fi
}

# Each type at its edges and one past (the values from the model: 127 8 0
# runs -127..127, 100 8 -28 -128..72, 100 8 -29 -129..71, 127 8 127 0..254,
# 127 8 128 1..255, 32767 8 -1 -32768..32766, 32767 8 32767 0..65534), the
# words, spans, lines of one value and of 64, a label of 64 characters, and
# comments with what a C compiler might read as more than a comment (a
# comment's end, a trigraph, a backslash at its end, a line splice, quotes);
# in hex, -127..127 (0x81 for -127), 1..255, -10..200, -200..200 (which
# widens to uint16_t), and words -32768..32766 and -50000..9999.
# 32 bits at their edges (--two-pi makes a count of 4 exact: offset, offset
# + maxsine, offset, offset - maxsine): int32_t -2147483647..2147483647 and
# -2147483648..2147483646, uint32_t 0..4294967294, 1..4294967295 and
# 2147483646..2147483648, and one past each 16-bit type, -32769..-32767 and
# 65534..65536; tables a C table of 16 bits could not hold (-32968..-32568,
# -65535..-1), int32_t now without a width asked for. --bits N: a type of
# the narrowest width of at least N bits, 7 (int8_t), 9 and 12 (int16_t
# though a byte would hold 1..255), 16, 17, 24 and 32 (int32_t for -56..56). In hex, uint32_t at -2147483648..2147483646, 1..4294967295, -1
# and 4294967294 (which no decimal type holds), -56..56 at 32 bits and
# -16777215..-1 at 24; uint16_t at 12 bits.
# shellcheck disable=SC2016,SC1003 # the text is meant as it stands
cases='|
|127 256 128
|-56
|127 8 0
|100 8 -28
|100 8 -29
|127 8 127
|127 8 128
|1000 64
|32767 8 -1
|32767 8 32767
--words|56 16
--words --per-line 3|127 8 128
--label my_sine_2 --per-line 1|127 16 128
--label s234567890123456789012345678901234567890123456789012345678901234|56 8
--per-line 64|-56 200
--start 64 --entries 65 --label cosine|127 256 128
--entries 300 --words|20000 256 -12345
--comment --output @0*/x\|56 8 0
--comment --words --output @0"'"'"';??/#define{x}$(y)\|1000 16 0
--hex|127 8 0
--hex|127 8 128
--hex|105 8 95
--hex|200 8 0
--hex --words|32767 8 -1
--hex --words --per-line 64|-30000 256 -20000
--two-pi|2147483647 4 0
--two-pi|2147483647 4 -1
--two-pi|2147483647 4 2147483647
--two-pi|2147483647 4 2147483648
--two-pi|1 4 2147483647
--two-pi|1 4 -32768
--two-pi|1 4 65535
|200 8 -32768
|32767 8 -32768
--bits 7|63 8 0
--bits 9|127 8 128
--bits 12|2047 64 0
--bits 16|56 16
--bits 17 --per-line 5|65535 64 0
--bits 24 --two-pi|8388607 4 -1
--bits 32|56 8
--bits 32 --label wave32 --start 3 --entries 70 --per-line 64|2147483647 256 2147483648
--hex --two-pi|2147483647 4 -1
--hex --two-pi|2147483647 4 2147483648
--hex --bits 12|2047 8 0
--hex --bits 32|56 8
--hex --bits 32 --two-pi --entries 2|4294967295 4 -1
--hex --bits 24 --per-line 64|8388607 256 -8388608
--include table.h|127 256 128
--include table.h --words --label wave --hex --comment|-30000 256 -20000'

# A table that includes its header (--include) is checked against it by the
# compiler: with the header of its own call it compiles quietly (above and
# here), and with the header of a call of another length, type or label, or
# a header for plain C included by a table in flash, it does not compile.
included() { # BUILD
  old_ifs=$IFS
  IFS='|'
  # shellcheck disable=SC2086
  set -- $1
  IFS=$old_ifs
  name=$1 cc=$2 flags=$3 syntax=$5
  headers="$syntax own -- 127 128 128
$syntax fail -- 127 256 128
$syntax fail --words -- 127 128 128
$syntax fail --label wave -- 127 128 128"
  [ "$syntax" = avr-c ] && headers="$headers
c fail -- 127 128 128"
  rm -rf "$work/i"
  mkdir "$work/i"
  tool --syntax "$syntax" --include table.h -- 127 128 128 >"$work/i/table.c"
  while read -r header_syntax expected call; do
    tag="[$name: a table of 127 128 128 including the header of --syntax $header_syntax $call]"
    # shellcheck disable=SC2086
    tool --syntax "$header_syntax" --header $call >"$work/i/table.h"
    rm -f "$work/i/table.o" "$work/i/table.rel"
    status=0
    case $target in
    sdcc) (cd "$work/i" && $cc $flags -c table.c) >"$work/log" 2>&1 || status=$? ;;
    *) (cd "$work/i" && $cc $flags -c table.c -o table.o) >"$work/log" 2>&1 || status=$? ;;
    esac
    if [ "$expected" = own ] && { [ "$status" -ne 0 ] || [ -s "$work/log" ]; }; then
      fail "$tag: the compiler said:"
      sed 8q "$work/log"
    elif [ "$expected" = fail ] && [ "$status" -eq 0 ]; then
      fail "$tag: compiled, where the two do not match"
    elif [ "$expected" = own ]; then
      echo "ok $tag: compiled quietly"
    else
      echo "ok $tag: refused: $(grep -m 1 -i error "$work/log")"
    fi
  done <<EOF
$headers
EOF
}

old_ifs=$IFS
IFS=';'
for build in ${builds#;}; do
  IFS='
'
  case_number=0
  for case in $cases; do
    IFS=$old_ifs
    case_number=$((case_number + 1))
    check "$build" "$case"
  done
  IFS=$old_ifs
  included "$build"
  IFS=';'
done
IFS=$old_ifs

if [ "$target" = host ]; then
  # A table compiled as C and a program as C++, and the other way round: the
  # header's C linkage in C++ meets the table's.
  for pair in "gcc -std=c99|g++ -x c++ -std=c++11" "clang++ -x c++ -std=c++17|clang -std=c11"; do
    table_cc=${pair%%|*} user_cc=${pair#*|}
    rm -rf "$work/c" && mkdir "$work/c"
    tool --syntax c -- 1000 64 >"$work/c/table.c"
    tool --syntax c --header -- 1000 64 >"$work/c/table.h"
    write_user "$work/c/user.c" sine SINE_LENGTH int16_t c yes
    tool -- 1000 64 >"$work/default.asm"
    values "$work/default.asm" >"$work/values"
    { echo "64 64"; cat "$work/values"; } >"$work/printed"
    # shellcheck disable=SC2086
    if ! (cd "$work/c" && $table_cc $strict -c table.c -o table.o && $user_cc $strict -c user.c -o user.o &&
      ${user_cc%% *} user.o table.o -o user && ./user >ran && cmp -s ran "$work/printed") >"$work/log" 2>&1 ||
      [ -s "$work/log" ]; then
      fail "[table by $table_cc, program by $user_cc]: $(sed 3q "$work/log")"
    else
      echo "ok [table by $table_cc, program by $user_cc]: linked, the values read back"
    fi
  done
  # What no type holds: -2147483646..2147483648, -2147483649..2147483645,
  # 2..4294967296; -1 and 4294967294, which fit 32 bits but no type (hex
  # takes them); in hex, -2147483648..2147483648 (2^32 apart) and 1..2^32;
  # -2048..2048 at 12 bits (int16_t would hold it, 12 bits do not), and
  # -127..127 at 7.
  for s in c avr-c; do
    # 16 bits asked for; without a width these widen to int32_t.
    refused "$s" --words 200 8 -32768   # -32968..-32568: 400 apart below -32768
    refused "$s" --words 32767 8 -32768 # -65535..-1
    refused "$s" 4294967295 8 0         # wider apart than 32 bits tell
    refused "$s" --words 127 8 -32768 # -32895..-32641
    refused "$s" --two-pi -- 2147483647 4 1
    refused "$s" --two-pi -- 2147483647 4 -2
    refused "$s" --two-pi -- 2147483647 4 2147483649
    refused "$s" --bits 32 --two-pi --entries 2 -- 4294967295 4 -1
    refused "$s" --hex --two-pi -- 2147483648 4 0
    refused "$s" --hex --two-pi --entries 2 -- 4294967295 4 1
    refused "$s" --bits 12 --two-pi -- 2048 4 0
    refused "$s" --bits 7 -- 127 8 0
  done
fi

if [ "$target" = avr ]; then
  # avr-gcc builds no object over 32767 bytes (its sizes are 16 bits). At
  # that edge in each type the avr-c table, and the same as plain c, build
  # quietly; one entry more is refused by sinetab, naming the count that
  # fits, and the plain c table of it (c has no such limit) by avr-gcc.
  mkdir -p "$work/edge"
  for edge in "100 32767 128|uint8_t" "1000 16383 0|int16_t" "100000 8191 0|int32_t"; do
    numbers=${edge%|*} type=${edge#*|}
    # shellcheck disable=SC2086
    set -- $numbers
    more="$1 $(($2 + 1)) $3"
    tag="[avr-c $numbers, $type]"
    for s in avr-c c; do
      # shellcheck disable=SC2086
      tool --syntax "$s" -- $numbers >"$work/edge/$s.c"
      # shellcheck disable=SC2086 # the flags are words
      if ! grep -q "^const $type sine\[SINE_LENGTH\]" "$work/edge/$s.c"; then
        fail "$tag: $s: not $type: $(grep '^const' "$work/edge/$s.c")"
      elif ! (cd "$work/edge" && avr-gcc -mmcu=atmega328p -std=c11 $strict -c "$s.c" -o "$s.o" &&
        avr-g++ -x c++ -mmcu=atmega328p -std=c++11 $strict -c "$s.c" -o "$s.o") >"$work/log" 2>&1 ||
        [ -s "$work/log" ]; then
        fail "$tag: $s: $(sed 3q "$work/log")"
      fi
    done
    status=0
    # shellcheck disable=SC2086
    tool --syntax avr-c -- $more >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -ne 1 ] || [ -s "$work/out" ] ||
      ! tr -d '\r' <"$work/err" | grep -q "at most 32767 bytes; a count of $2 fits\$"; then
      fail "$tag: $more not refused as too large: $(cat "$work/err")"
    fi
    # shellcheck disable=SC2086
    tool --syntax c -- $more >"$work/edge/more.c"
    if (cd "$work/edge" && avr-gcc -mmcu=atmega328p -c more.c -o more.o) >"$work/log" 2>&1 ||
      ! grep -q "too large" "$work/log"; then
      fail "$tag: avr-gcc takes the c table of $more: $(sed 3q "$work/log")"
    fi
    echo "ok $tag: $2 entries build; $more is refused by sinetab and by avr-gcc"
  done
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
