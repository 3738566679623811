#!/bin/sh
# Whole-process cost of the largest table: wall time against cat of a file
# holding the same output (hyperfine), and instructions against a port that
# prints each value with printf("%1.0f") (callgrind).
# usage: bench/compare.sh [BUILD_DIR]   (a build configured with -DSINETAB_BENCH=ON)
set -eu
build=${1:-build}
args="127 32767 128"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086
"$build/sinetab" $args >"$work/table.asm"

hyperfine -N --warmup 50 --runs 500 --export-json "$work/times.json" \
  "$build/sinetab $args" "cat $work/table.asm" >/dev/null 2>"$work/hyperfine.log"
python3 - "$work/times.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
tool, cat = (r["mean"] * 1e3 for r in runs)
print(f"wall time: sinetab {tool:.3f} ms, cat {cat:.3f} ms, ratio {tool / cat:.2f}")
PY

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>"$work/cg.log"
  sed -n 's/.*Collected : *//p' "$work/cg.log"
}
# shellcheck disable=SC2086
tool=$(instructions "$build/sinetab" $args)
# shellcheck disable=SC2086
port=$(instructions "$build/printf_port" $args)
echo "instructions: sinetab $tool, printf port $port, ratio $(echo "scale=2; $port / $tool" | bc)"
