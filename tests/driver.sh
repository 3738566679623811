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
