#!/bin/sh
# SPDX-License-Identifier: MIT
# Proves the label rule of a C syntax with the compilers, both ways: every
# name sinetab refuses as reserved (as tests/reserved_list lists them) makes a
# table that some compiler, in some standard or dialect, refuses or warns
# about (or, for the names beginning '_' that C and C++ keep, a sample of
# the names the compilers hold there); and every candidate it takes compiles
# in one file quietly under every build, C and C++. The candidates come from
# the compilers themselves (the macros each build predefines, the built-in
# functions of gcc's compilers, the names each build's C library headers
# declare), from tests/c_label_candidates.txt (the keywords, and every name
# a list has held), and from near misses of the reserved names (sin1, _sin,
# INT, Int8_t): a name dropped from a list is then taken, and some build
# refuses it. Every name refused must be among the first two.
# usage: c_labels.sh SINETAB LISTER SYNTAX   (SINETAB_EMULATOR may prefix both,
# SINETAB_LISTER_EMULATOR the lister alone)
# Exits 77, counted as skipped, when a compiler is missing, unless CI is set.
set -eu
sinetab=$1 lister=$2 syntax=$3
quiet="-Wall -Wextra -pedantic -Werror -Wconversion -Wsign-conversion"
corpus=$(dirname "$0")/c_label_candidates.txt
# The builds a name is tried in: the host's compilers in strict standards
# and in their default GNU dialect, natively and for the i686 (-m32), the
# cross compilers, sdcc for the 8051.
case $syntax in
c)
  needs="gcc clang g++ clang++ avr-gcc arm-none-eabi-gcc sdcc strings"
  builds="gcc|gcc -std=c89;gcc|gcc;gcc|gcc -std=c2x;gcc|gcc -m32
clang|clang -std=c89;clang|clang;clang|clang -std=c2x;clang|clang -m32
g++|g++ -x c++ -std=c++98;g++|g++ -x c++;g++|g++ -x c++ -std=c++20;g++|g++ -m32 -x c++
clang++|clang++ -x c++ -std=c++20;clang++|clang++ -x c++;clang++|clang++ -m32 -x c++
avr-gcc|avr-gcc -mmcu=atmega328p;arm-none-eabi-gcc|arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb
sdcc|sdcc -mmcs51 --Werror;sdcc|sdcc -mmcs51 --std-c89 --Werror"
  ;;
avr-c)
  needs="avr-gcc avr-g++ strings"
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

# The names the compilers give: what each build predefines, the names its C
# library's headers declare or define (each header where the build has it,
# with the GNU extensions on), and gcc's built-in functions, each the name
# after "__builtin_" in the compiler's own program (less the x86's own, some
# 3000 of which none has a plain name). sdcc tells its macros alone.
headers="assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h
math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h
stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h alloca.h
strings.h unistd.h malloc.h libintl.h monetary.h pthread.h fcntl.h dirent.h search.h sched.h
poll.h err.h error.h fnmatch.h glob.h grp.h pwd.h iconv.h langinfo.h nl_types.h regex.h
wordexp.h termios.h utime.h syslog.h dlfcn.h execinfo.h ftw.h netdb.h obstack.h printf.h spawn.h
ucontext.h aio.h byteswap.h endian.h getopt.h libgen.h mqueue.h semaphore.h sys/types.h
sys/stat.h sys/mman.h sys/time.h sys/socket.h sys/select.h sys/wait.h sys/resource.h sys/uio.h
sys/utsname.h avr/pgmspace.h avr/io.h avr/eeprom.h avr/interrupt.h"
{
  echo '#define _GNU_SOURCE 1'
  for h in $headers; do
    printf '#if __has_include(<%s>)\n#include <%s>\n#endif\n' "$h" "$h"
  done
} >"$work/headers.c"
: >"$work/empty.c"
macros() { awk '$1 == "#define" { sub(/\(.*/, "", $2); print $2 }'; }
identifiers() { grep -v '^#' | tr -c 'A-Za-z0-9_' '\n'; }
builtins() { # DRIVER
  for program in cc1 cc1plus; do
    path=$("$1" -print-prog-name=$program)
    [ ! -f "$path" ] || strings "$path" | sed -n 's/^__builtin_\([A-Za-z0-9_]*\)$/\1/p' | grep -v '^ia32_'
  done
}
drivers=" "
old_ifs=$IFS
IFS='
'
for build in $builds; do
  IFS=$old_ifs
  command=${build#*|}
  # shellcheck disable=SC2086
  (cd "$work" && $command -E -dM empty.c 2>/dev/null | macros)
  case $command in sdcc*) continue ;; esac
  # shellcheck disable=SC2086
  (cd "$work" && { $command -E -dM headers.c | macros; $command -E -P headers.c | identifiers; }) 2>/dev/null || true
  driver=${command%% *}
  case $drivers in *" $driver "*) continue ;; esac
  drivers="$drivers$driver "
  builtins "$driver"
done >"$work/given"
IFS=$old_ifs
# From the tools and the corpus: names, of a label's length, that the rule of
# '_' does not take already (it is proven apart, above).
{ cat "$work/given"; grep -v '^#' "$corpus"; } |
  awk '/^[A-Za-z][A-Za-z0-9_]*$/ && length($0) <= 64 && !seen[$0]++' >"$work/sources"
awk 'FILENAME == ARGV[1] { known[$0]; next } $1 == "exact" && !($2 in known) { print $2 }' \
  "$work/sources" "$work/list" >"$work/unknown"
if [ -s "$work/unknown" ]; then
  echo "FAIL: refused, but named by no compiler nor $corpus (add them there): $(tr '\n' ' ' <"$work/unknown")"
  failures=$((failures + 1))
fi
echo "ok: $(wc -l <"$work/sources") names from the compilers and the corpus"
# Near misses: common names, a step from every reserved name, the other
# cases of each.
{
  cat "$work/sources"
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
  # are the program's to avoid, and left out here. What <avr/pgmspace.h>
  # brings on every chip tried (SREG, PROGMEM) stays.
  printf '#include <avr/pgmspace.h>\n' >"$work/chip.c"
  chips="atmega328p atmega2560 attiny13 attiny10 at90s8515 atxmega128a1"
  for chip in $chips; do
    { avr-gcc -mmcu="$chip" -E -dM "$work/chip.c" | macros; avr-gcc -mmcu="$chip" -E -P "$work/chip.c" | identifiers; } |
      sort -u >"$work/chip.$chip"
  done
  cp "$work/chip.atmega328p" "$work/every"
  for chip in $chips; do
    comm -12 "$work/every" "$work/chip.$chip" >"$work/both"
    mv "$work/both" "$work/every"
  done
  comm -23 "$work/chip.atmega328p" "$work/every" >"$work/own"
  awk 'FILENAME == ARGV[1] { own[$0]; next } !($0 in own)' "$work/own" "$work/candidates" >"$work/kept"
  echo "ok: $(($(wc -l <"$work/candidates") - $(wc -l <"$work/kept"))) names of the ATmega328P's own left out"
  mv "$work/kept" "$work/candidates"
fi
: >"$work/batch.c"
: >"$work/taken"
tried=0 taken=0
while IFS= read -r name; do
  tried=$((tried + 1))
  [ $((tried % every)) -eq 0 ] || continue
  # A refused call writes nothing on standard output.
  tool --label "$name" >>"$work/batch.c" 2>/dev/null || continue
  echo "$name" >>"$work/taken"
  taken=$((taken + 1))
done <"$work/candidates"
# Every table has the same number of lines: an error's line names its table.
lines=$(tool --label x | wc -l)
tables_at() { # LOG
  grep -o 'batch\.c:[0-9]*' "$1" | cut -d: -f2 | sort -un |
    awk -v lines="$lines" 'NR == FNR { name[NR] = $0; next } { print name[int(($1 - 1) / lines) + 1] }' \
      "$work/taken" - | uniq | sed 10q | tr '\n' ' '
}
old_ifs=$IFS
IFS='
'
for build in $builds; do
  IFS=$old_ifs
  if compiles_quietly "$build" batch.c; then
    echo "ok: the $taken names taken compile quietly in one file with ${build#*|}"
  else
    echo "FAIL: the $taken names taken do not all compile with ${build#*|}: $(tables_at "$work/log")"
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
