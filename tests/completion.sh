#!/bin/sh
# SPDX-License-Identifier: MIT
# Sources the bash completion in bash, once beside bash-completion's own
# helpers (as a login shell loads it) and once alone, and completes command
# lines with the words bash hands a completion (a '=' is a word of its own):
# every syntax after --syntax, the long options after "--", nothing where an
# option can no longer come.
# usage: completion.sh PROGRAM COMPLETION_FILE SYNTAX...
set -eu
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
program=$(absolute "$1") completion=$(absolute "$2")
shift 2
helpers=/usr/share/bash-completion/bash_completion
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/table.s"

if [ ! -f "$helpers" ]; then
  [ -z "${CI:-}" ] || { echo "FAIL: no $helpers (Debian: bash-completion)"; exit 1; }
  echo "no bash-completion: its helpers are left out"
  helpers=''
fi

complete_in_bash() { # bash-completion's helpers or '', then the syntaxes
  with=$1
  shift
  (cd "$work" && PROGRAM=$program HELPERS=$with COMPLETION=$completion bash --norc --noprofile -s "$@") <<'EOF'
set -u
[ -z "$HELPERS" ] || . "$HELPERS"
. "$COMPLETION"
function=$(complete -p sinetab | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "FAIL: nothing completes sinetab"; exit 1; }
failures=0

# The words after the program's, the last being completed, then "=>" and
# the expected replies, in any order.
expect() {
  local -a words=() expected=()
  while [ "$1" != "=>" ]; do words+=("$1"); shift; done
  shift
  expected=("$@")
  COMP_WORDS=("$PROGRAM" "${words[@]}")
  COMP_CWORD=${#words[@]}
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$PROGRAM" "${words[-1]}" "${COMP_WORDS[-2]}"
  local got want
  got=$(printf '%s ' "${COMPREPLY[@]}" | tr ' ' '\n' | sort | tr '\n' ' ')
  want=$(printf '%s ' "${expected[@]}" | tr ' ' '\n' | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "FAIL: sinetab ${words[*]}| gives [${got% }], not [${want% }]"
    failures=$((failures + 1))
  fi
}

syntaxes=("$@")
starting_a=()
for s in "${syntaxes[@]}"; do [[ $s == a* ]] && starting_a+=("$s"); done
options=(--syntax --label --words --hex --per-line --start --entries --comment --output --header
  --plot --help --version --origin --big-endian --bits --two-pi --half-step --include --size
  --fill)

expect --syntax '' '=>' "${syntaxes[@]}"
expect --syntax = '=>' "${syntaxes[@]}"
expect --syntax = a '=>' "${starting_a[@]}"
expect --words --syntax a '=>' "${starting_a[@]}"
expect -- '=>' "${options[@]}"
expect --w '=>' --words
expect --label x --per-line 4 --ou '=>' --output
expect --label = x --per-line = 4 --ou '=>' --output
expect --output '' '=>' table.s
expect --output = t '=>' table.s
# A value, a number or "--" is no place for an option.
expect --per-line '' '=>'
expect --entries '' '=>'
expect --origin '' '=>'
expect --label -- '=>'
expect 127 -- '=>'
expect -- --w '=>'
expect --syntax z80 1 --syntax '' '=>'
exit $((failures > 0))
EOF
}

failures=0
if [ -n "$helpers" ]; then
  echo "beside bash-completion's helpers:"
  complete_in_bash "$helpers" "$@" || failures=$((failures + 1))
fi
echo "alone:"
complete_in_bash '' "$@" || failures=$((failures + 1))
[ "$failures" -eq 0 ] || exit 1
echo "ok: the options and the syntaxes $*"
