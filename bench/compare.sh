#!/bin/sh
# SPDX-License-Identifier: MIT
# Whole-process cost of the tables in bench/tables.txt (the default, 4096
# entries, the largest of every syntax, the wide ones), each measured in one
# hyperfine run beside: cat copying the same bytes from a cached file, the
# naive printf port (for the calls of numbers alone), and a floor program
# (static, the precomputed bytes in a single write) that no table writer can
# beat. Every time is given as a ratio to cat and to the floor, since
# absolute times move with the machine; then, for each table, the
# instructions of the whole process (callgrind) and per entry.
# usage: bench/compare.sh [BUILD_DIR] [NAME...] (a build configured with
#   -DSINETAB_BENCH=ON; the names of bench/tables.txt, default all)
#   ROUNDS=N (default 10) rounds of RUNS=N (default 100) runs of each command;
#   BENCH_CPU=K pins them to processor K (default the last);
#   BASELINE=DIR times DIR/sinetab beside them, in the same rounds, so that a
#   change is measured against the build before it in one interleaved run.
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
rounds=${ROUNDS:-10}
runs=${RUNS:-100}
cc=${CC:-cc}
tables=$(dirname "$0")/tables.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

machine=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "machine: ${machine:-unknown}, $(nproc) cores, $(uname -sr); $rounds rounds of $runs runs"
linking=$(file -L "$build/sinetab" | grep -o -e 'statically linked' -e 'dynamically linked' || true)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[^=]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
echo "sinetab: ${linking:-linking unknown}, built by $("${compiler:-c++}" --version | head -n 1)"

# Each program is timed as a fresh copy in the work directory: a file as the
# linker leaves it starts markedly slower here than a copy of it (0.78 ms
# against 0.56 ms for the same floor program), which would tilt a ratio
# towards whichever side was linked, not copied.
fresh() {
  cp "$1" "$work/$2"
  echo "$work/$2"
}
tool=$(fresh "$build/sinetab" sinetab)
printf_port=$(fresh "$build/printf_port" printf_port)
[ -n "${BASELINE:-}" ] && before=$(fresh "$BASELINE/sinetab" baseline)

# floor NAME: a static program writing NAME.out's bytes with one write.
floor() {
  python3 - "$work/$1.out" "$work/$1.c" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
with open(sys.argv[2], "w") as c:
    c.write("#include <unistd.h>\nstatic const char table[] = {\n")
    for k in range(0, len(data), 16):
        c.write(",".join(str(b) for b in data[k:k + 16]) + ",\n")
    c.write("};\nint main(void) {\n")
    c.write("  return write(1, table, sizeof table) == (ssize_t)sizeof table ? 0 : 1;\n}\n")
PY
  "$cc" -O2 -static -o "$work/$1.linked" "$work/$1.c"
  fresh "$work/$1.linked" "$1.floor" >/dev/null
}

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" >/dev/null 2>"$work/cg.log"
  sed -n 's/.*Collected : *//p' "$work/cg.log"
}

# Pinned to one processor, when taskset is there: the runs then see the same
# core and cache. Rounds alternate the commands, so that a slow spell of the
# machine falls on all of them alike; each figure is the median over rounds.
pin=""
command -v taskset >/dev/null && pin="taskset -c ${BENCH_CPU:-$(($(nproc) - 1))}"
: >"$work/summary"
grep -v '^#' "$tables" | while read -r name entries args; do
  if [ $# -gt 0 ]; then
    case " $* " in *" $name "*) ;; *) continue ;; esac
  fi
  port="$printf_port $args"
  case $args in --*) port="" ;; esac
  baseline=""
  [ -n "${BASELINE:-}" ] && baseline="$before $args"
  # shellcheck disable=SC2086
  "$tool" $args >"$work/$name.out"
  floor "$name"
  round=1
  while [ "$round" -le "$rounds" ]; do
    # shellcheck disable=SC2086
    $pin hyperfine -N --warmup 20 --runs "$runs" --export-json "$work/$name.$round.json" \
      "$tool $args" "cat $work/$name.out" ${port:+"$port"} \
      ${baseline:+"$baseline"} "$work/$name.floor" >/dev/null 2>"$work/hyperfine.log" || {
      cat "$work/hyperfine.log" >&2
      exit 1
    }
    round=$((round + 1))
  done
  # shellcheck disable=SC2086
  count=$(instructions "$tool" $args)
  python3 - "$name" "$args" "$(wc -c <"$work/$name.out")" "$entries" "$count" \
    "$work/summary" "${port:+port}" "${baseline:+baseline}" "$work/$name".*.json <<'PY'
import json, statistics, sys
name, args, size, entries, tool, summary, port, baseline = sys.argv[1:9]
# per round: the median time of each command, in ms
rounds = [[r["median"] * 1e3 for r in json.load(open(f))["results"]] for f in sys.argv[9:]]
labels = ["sinetab", "cat"] + (["printf port"] if port else []) + (["baseline"] if baseline else [])
labels.append("floor")
floor_at = len(labels) - 1
print(f"\n{name} table ({args or 'no arguments'}), {size} bytes")
print(f"  {'':12} {'ms':>7} {'/ cat':>7} {'/ floor':>8}")
for k, label in enumerate(labels):
    ms = statistics.median(r[k] for r in rounds)
    to_cat = statistics.median(r[k] / r[1] for r in rounds)
    to_floor = statistics.median(r[k] / r[floor_at] for r in rounds)
    print(f"  {label:12} {ms:7.3f} {to_cat:7.2f} {to_floor:8.2f}")
to_floor = statistics.median(r[0] / r[floor_at] for r in rounds)
per_entry = int(tool.replace(",", "")) / int(entries)
before = ""
if baseline:
    before = f" {statistics.median(r[labels.index('baseline')] / r[floor_at] for r in rounds):.2f} |"
with open(summary, "a") as out:
    out.write(f"| {name} | `{args}` | {entries} |{before} {to_floor:.2f} | {tool} | {per_entry:.1f} |\n")
PY
done
echo
if [ -n "${BASELINE:-}" ]; then
  echo "| table | arguments | entries | baseline / floor | sinetab / floor | instructions | per entry |"
  echo "|-------|-----------|--------:|-----------------:|----------------:|-------------:|----------:|"
else
  echo "| table | arguments | entries | sinetab / floor | instructions | per entry |"
  echo "|-------|-----------|--------:|----------------:|-------------:|----------:|"
fi
cat "$work/summary"
