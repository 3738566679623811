#!/bin/sh
# Proves a syntax's label rule with its own assembler, both ways: every name
# that sinetab refuses as reserved (as tests/reserved_list lists them) makes
# a table the assembler rejects, warns about or reads as other bytes; and a
# few hundred names it takes, many of them one step from a reserved one
# (lda1, _ld, ax_, Ld where case matters), assemble in one source, each table
# with its bytes. tests/asm/NAME.sh says how to run the assembler (see
# tests/asm_presets.sh).
# usage: asm_labels.sh SINETAB LISTER NAME   (SINETAB_EMULATOR may prefix both)
# Exits 77, counted as skipped, when the assembler is missing, unless CI is set.
set -eu
sinetab=$1 lister=$2 syntax=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC1090
. "$here/asm/$syntax.sh"
for program in $needs; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "$program not found"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

tool() {
  # shellcheck disable=SC2086
  ${SINETAB_EMULATOR:-} "$sinetab" --syntax "$syntax" "$@" 100 4 100
}

# One table of four values (100, 200, 100, 0: every form's plain directive
# holds them) under the label sine, and its bytes.
tool >"$work/sine.asm"
one_table="100 200 100 0"

# The table under another label: the first "sine" at a line's start.
table_named() { # NAME
  sed "1,/^sine/s/^sine/$1/" "$work/sine.asm"
}

# Assembles DIR/table.asm; prints nothing and succeeds when the assembler took
# it quietly with the bytes given, else prints why.
assembled_as() { # DIR BYTES...
  dir=$1
  shift
  if ! (assemble "$dir" "$dir/log"); then
    echo "failed: $(sed 2q "$dir/log" | tr '\n' ' ')"
  elif [ -s "$dir/log" ]; then
    echo "warned: $(sed 2q "$dir/log" | tr '\n' ' ')"
  elif [ "$(od -An -v -tu1 "$dir/out.bin" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')" != "$*" ]; then
    echo "other bytes"
  fi
}

# The same on each processor the adapter lists in label_cpus (as ASM_CPU),
# or once where it lists none: a name is reserved when some processor's
# instructions take it, and a name taken assembles on all of them.
assembled_on_each() { # TABLE BYTES...
  table=$1
  shift
  for cpu in ${label_cpus:-any}; do
    [ "$cpu" = any ] || export ASM_CPU="$cpu"
    rm -rf "$work/asm"
    mkdir "$work/asm"
    cp "$table" "$work/asm/table.asm"
    why=$(assembled_as "$work/asm" "$@")
    [ -z "$why" ] || echo "${label_cpus:+$cpu: }$why"
  done
}

# The names refused, each in the cases the check covers: as listed for an
# exact name, in lower, upper and mixed case for a name of any case, and
# followed by a few characters for a prefix.
${SINETAB_EMULATOR:-} "$lister" "$syntax" | tr -d '\r' >"$work/list"
awk '
  function mixed(s,   i, m) { m = ""; for (i = 1; i <= length(s); i++)
    m = m (i % 2 == 0 ? toupper(substr(s, i, 1)) : substr(s, i, 1)); return m }
  $1 == "exact" { print $2 }
  $1 == "any" { print $2; print toupper($2); print mixed($2) }
  $1 ~ /prefix/ { print $2 "x"; print $2 "sine_2" }
  $1 == "any-prefix" { print toupper($2) "X" }' "$work/list" | sort -u >"$work/refused"
refused=0
while IFS= read -r name; do
  status=0
  tool --label "$name" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! grep -q "is reserved for $syntax: " "$work/err"; then
    echo "FAIL '$name': not refused as reserved: $(head -1 "$work/err")"
    failures=$((failures + 1))
    continue
  fi
  table_named "$name" >"$work/named.asm"
  if [ "$(assembled_on_each "$work/named.asm" "$one_table" | wc -l)" -eq 0 ]; then
    echo "FAIL '$name': refused, yet the assembler takes it"
    failures=$((failures + 1))
  fi
  refused=$((refused + 1))
done <"$work/refused"
echo "ok: $refused refused names fail in the assembler"

# Names taken: common ones, near misses of every reserved name, and the
# upper-case forms of names reserved only as written. Names that differ only
# in case are kept once, as some assemblers fold the case of labels.
{
  cat <<'NAMES'
sine
cosine
table
sin_tab
my_sine_2
_sine
sine_
s
t
q
lda1
Ld
_ld
ax_
LDA
nop
mov
data
text
bss
byte
word
_
__
x1
sine.2
s.t
NAMES
  awk '$1 !~ /prefix/ { print $2 "1"; print "_" $2; print $2 "_"; print $2 "q" }
    $1 == "exact" { print toupper($2); print toupper(substr($2, 1, 1)) substr($2, 2) }' "$work/list"
} | awk '!seen[tolower($0)]++' >"$work/candidates"
: >"$work/batch.asm"
taken=0 bytes=""
while IFS= read -r name; do
  tool --label "$name" >"$work/out" 2>/dev/null || continue
  cat "$work/out" >>"$work/batch.asm"
  taken=$((taken + 1))
  bytes="$bytes $one_table"
done <"$work/candidates"
# shellcheck disable=SC2086
why=$(assembled_on_each "$work/batch.asm" $bytes)
if [ -n "$why" ]; then
  echo "FAIL: the $taken names taken do not assemble: $why"
  failures=$((failures + 1))
else
  echo "ok: $taken names taken assemble in one source, each table with its bytes"
fi
if [ "$taken" -lt 20 ]; then
  echo "FAIL: only $taken names taken"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
