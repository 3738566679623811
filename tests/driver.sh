# SPDX-License-Identifier: MIT
# Sourced by the test drivers once they have set `needs` (the programs they
# run) and `sinetab`: a missing program skips the test (status 77, counted as
# skipped) except in CI, where it fails; then a scratch folder that goes at
# exit, the count of failures, and `tool`, which runs the program tested
# (through SINETAB_EMULATOR, where one is set).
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
  ${SINETAB_EMULATOR:-} "$sinetab" "$@"
}

# The program refuses NAME as a label its syntax's reader keeps for itself:
# status 1, nothing written, the line that says so. (tool gives the syntax.)
expect_reserved() { # NAME
  status=0
  tool --label "$1" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! grep -q "is reserved for $syntax: " "$work/err"; then
    echo "FAIL '$1': not refused as reserved: $(head -1 "$work/err")"
    failures=$((failures + 1))
  fi
}

# "--output @NAME" in a case's options: NAME, in a folder of the case's own,
# is the one text of a call of its own that can carry what a comment must
# not hold (its numbers are read as written). named_options prints the
# options with that folder in place of '@', and fails where the system
# tested takes no such name (Windows); named_file, the file so written, or
# nothing for a case without one.
named_options() { # options
  case $1 in
  *"--output @"*) ;;
  *)
    printf '%s\n' "$1"
    return
    ;;
  esac
  case ${SINETAB_EMULATOR:-} in *wine*) return 1 ;; esac
  named=${1#*--output @}
  named=${named%% *}
  case $named in
  */*) mkdir -p "$work/named/${named%/*}" ;;
  *) mkdir -p "$work/named" ;;
  esac
  printf '%s\n' "$1" | sed "s|--output @|--output $work/named/|"
}

named_file() { # options, as named_options printed them
  case $1 in
  *"--output $work/named/"*)
    named=${1#*--output }
    printf '%s\n' "${named%% *}"
    ;;
  esac
}

# The width a call asks for: --bits N, 16 with --words, else 8.
bits_of() { # options
  printf '%s\n' "$1" | awk '{ n = 8
    for (k = 1; k <= NF; k++) { if ($k == "--words") n = 16; if ($k == "--bits") n = $(k + 1) }
    print n }'
}

# The default syntax's table of the entries a call picks (its numbers, its
# turn, its span), every value in decimal: what a test holds a table to.
# The numbers follow '--', so that wide ones are read whole.
default_table() { # options numbers
  picked=$(printf '%s\n' "$1" | awk '{ for (k = 1; k <= NF; k++)
      if ($k == "--start" || $k == "--entries") { printf " %s %s", $k, $(k + 1); k++ }
      else if ($k == "--two-pi" || $k == "--half-step") printf " %s", $k }')
  # shellcheck disable=SC2086
  tool $picked -- $2
}
