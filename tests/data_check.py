#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Reads the data files of --syntax csv and json back with the real readers
# and holds every value to the independent model (tests/model):
#   csv   Python's csv module: the header index,value, then a row an entry,
#         its index the formula's (--start shows) and its value the model's
#   json  Python's json module and jq: label, count, start and bits as asked,
#         the values an array of whole numbers, the model's, nothing else
# at the edges: one entry, the largest count (its values held to the model
# at a sample and to the default syntax's table, which the corpus proves,
# in full), negative values, offsets, widths from 2 to 32 bits, spans of the
# second turn, --two-pi and --half-step. Then --per-line, --output, the
# command --comment puts in JSON with hostile text, labels, and each option
# a data file refuses: status 1, one line, nothing written.
# usage: data_check.py SINETAB   (SINETAB_EMULATOR may prefix SINETAB)
# Exits 77, counted as skipped, where jq is missing, unless CI is set.
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "model"))
import sinetab_model as model  # noqa: E402

sinetab = sys.argv[1]
emulator = os.environ.get("SINETAB_EMULATOR", "").split()
failures = []
DECIMAL = re.compile(r"-?(0|[1-9][0-9]*)")  # plain decimal, no "-0" below


def run(args, **kw):
    p = subprocess.run(emulator + [sinetab] + args, capture_output=True, **kw)
    return p.returncode, p.stdout, p.stderr


def fail(call, what):
    failures.append(f"{' '.join(call)}: {what}")


def picked(options):
    """The span and turn of a call's options, as the model takes them."""
    words = options.split()
    value = {w: words[k + 1] for k, w in enumerate(words[:-1])}
    return {"start": int(value.get("--start", 0)),
            "entries": int(value["--entries"]) if "--entries" in value else None,
            "two_pi": "--two-pi" in words, "half_step": "--half-step" in words}


def bits_of(options):
    words = options.split()
    return 16 if "--words" in words else int(words[words.index("--bits") + 1]) \
        if "--bits" in words else 8


def numbers_of(numbers):
    """maxsine, count and offset, the ones not given the defaults."""
    given = [int(n) for n in numbers.split()]
    return given + [56, 256, 0][len(given):]


def expected(numbers, options, sample=None):
    """The model's values of the entries a call picks, by index (a sample of them)."""
    m, c, o = numbers_of(numbers)
    span = picked(options)
    entries = span["entries"] if span["entries"] is not None else c
    indices = range(span["start"], span["start"] + entries)
    if sample:
        indices = sorted(set(indices[::sample]) | set(indices[-3:]))
    return {i: int(model.entry(m, c, o, i, span["two_pi"], span["half_step"])) for i in indices}


def default_values(numbers, options):
    """The default syntax's table of the same entries, as whole numbers."""
    words = options.split()
    plain = [w for k, w in enumerate(words)
             if w in ("--start", "--entries", "--two-pi", "--half-step")
             or (k > 0 and words[k - 1] in ("--start", "--entries"))]
    status, out, _ = run(plain + ["--"] + numbers.split())
    values = []
    for line in out.decode().splitlines():
        parts = line.split("\t")
        if len(parts) == 3:
            values += [int(v) for v in parts[2].split(",")]
    return values


def line_ends(call, text):
    """Every line ends alike, in the platform's line end (CR LF under Wine)."""
    lines = text.split(b"\n")
    if lines[-1] != b"":
        fail(call, "the last line has no line end")
    crlf = any("wine" in e for e in emulator)
    if any(line.endswith(b"\r") != crlf for line in lines[:-1]):
        fail(call, "lines that do not all end in " + ("CR LF" if crlf else "LF"))


def read_csv(call, text, start):
    rows = list(csv.reader(io.StringIO(text.decode("ascii"), newline="")))
    if not rows or rows[0] != ["index", "value"]:
        fail(call, f"no header index,value: {rows[:1]}")
        return {}
    values = {}
    for k, row in enumerate(rows[1:]):
        if len(row) != 2 or not all(DECIMAL.fullmatch(f) and f != "-0" for f in row):
            fail(call, f"row {k + 1} is not two decimal numbers: {row}")
            return {}
        if int(row[0]) != start + k:
            fail(call, f"row {k + 1} has index {row[0]}, not {start + k}")
            return {}
        values[int(row[0])] = int(row[1])
    return values


def jq(text, program):
    p = subprocess.run(["jq", "-r", program], input=text, capture_output=True)
    if p.returncode != 0 or p.stderr:
        return None
    return p.stdout.decode().splitlines()


def read_json(call, text, start, count, bits, label, command=False):
    try:
        table = json.loads(text)
    except ValueError as e:
        fail(call, f"not JSON: {e}")
        return {}
    keys = (["command"] if command else []) + ["label", "count", "start", "bits", "values"]
    if not isinstance(table, dict) or list(table) != keys:
        fail(call, f"members {list(table) if isinstance(table, dict) else table!r}, not {keys}")
        return {}
    if (table["label"], table["count"], table["start"], table["bits"]) != (label, count, start,
                                                                           bits):
        fail(call, f"label, count, start, bits read {table['label']!r}, {table['count']}, "
             f"{table['start']}, {table['bits']}")
    values = table["values"]
    if not all(type(v) is int for v in values):
        fail(call, "values that are not whole numbers")
        return {}
    # jq's reading: the same members, and the values (as doubles, exact
    # below 2^53) one a line.
    read = jq(text, '.label, .count, .start, .bits, (.values | length), .values[]')
    if read is None or read != [label, str(count), str(start), str(bits), str(len(values))] + \
            [str(v) for v in values]:
        fail(call, f"jq reads otherwise: {read[:6] if read else read}")
    return {start + k: v for k, v in enumerate(values)}


def check(syntax, options, numbers, sample=None):
    call = ["--syntax", syntax] + options.split() + ["--"] + numbers.split()
    status, out, err = run(call)
    if status != 0 or err:
        fail(call, f"status {status}: {err.decode()!r}")
        return
    line_ends(call, out)
    c = numbers_of(numbers)[1]
    start = picked(options)["start"]
    if syntax == "csv":
        values = read_csv(call, out, start)
    else:
        values = read_json(call, out, start, c, bits_of(options), "sine")
    want = expected(numbers, options, sample)
    if sample:
        # The sample against the model, every value against the proven table.
        if any(values.get(i) != v for i, v in want.items()):
            fail(call, "the values are not the model's at the sample")
        if list(values.values()) != default_values(numbers, options):
            fail(call, "the values are not the default syntax's table")
        print(f"ok {' '.join(call)}: {len(values)} values, {len(want)} against the model")
        return
    if values != want:
        bad = [i for i in want if values.get(i) != want[i]][:3]
        fail(call, f"entries {bad} read {[values.get(i) for i in bad]}, "
             f"the model says {[want[i] for i in bad]}")
        return
    print(f"ok {' '.join(call)}: {len(values)} values")


if shutil.which("jq") is None:
    print("jq not found")
    sys.exit(1 if os.environ.get("CI") else 77)

# Options and numbers: each table is written by both syntaxes.
CASES = [
    ("", ""),
    ("", "127 256 128"),
    ("", "-56"),
    ("", "1 1"),
    ("", "5 1 -3"),
    ("--start 7 --entries 1", "100 8"),
    ("", "127 8 -1"),
    ("--bits 2", "1 12 1"),
    ("--bits 2", "-1 12 0"),
    ("--bits 12", "2047 64 2048"),
    ("--bits 12", "-2047 64 0"),
    ("--words", "32767 64 0"),
    ("--words", "-20000 256 -10000"),
    ("--bits 24 --two-pi", "8388607 64 0"),
    ("--bits 24", "-8388607 32 8388608"),
    ("--bits 32", "2147483647 16 0"),
    ("--bits 32 --two-pi", "2147483647 8 2147483648"),
    ("--bits 32 --half-step", "-2147483647 12 2147483648"),
    ("--entries 65", "127 256 128"),
    ("--start 64 --entries 65", "127 256 128"),
    ("--start 300 --entries 200 --words", "32767 256 0"),
    ("--entries 257", "-56 256"),
    ("--two-pi --half-step", "127 64"),
    ("--half-step --start 5 --entries 20", "-100 17 20"),
]
for syntax in ("csv", "json"):
    for options, numbers in CASES:
        check(syntax, options, numbers)
    check(syntax, "", "127 1048576 0", sample=4093)
    check(syntax, "--words --start 1048570 --entries 1048576", "-32767 1048576 0", sample=4093)

# JSON's array wraps at --per-line values a line (8 by default), each line
# of a sensible length.
for per_line in (None, "1", "5", "64"):
    options = ["--per-line", per_line] if per_line else []
    call = ["--syntax", "json"] + options + ["--bits", "32", "-2147483647", "300", "2147483647"]
    status, out, _ = run(call)
    lines = out.decode().splitlines()
    body = lines[lines.index('  "values": [') + 1:lines.index("  ]")]
    counts = [len(line.split(",")) - (1 if line.endswith(",") else 0) for line in body]
    n = int(per_line or 8)
    if counts[:-1] != [n] * (len(counts) - 1) or not 1 <= counts[-1] <= n or sum(counts) != 300:
        fail(call, f"lines of {counts[:3]}... values, not {n}")
    if max(len(line) for line in body) > 4 + 13 * n or max(len(line) for line in lines if line not in body) > 80:
        fail(call, "a line longer than its values")

# --output writes what standard output does; a refused call makes no file.
with tempfile.TemporaryDirectory() as folder:
    for syntax in ("csv", "json"):
        path = os.path.join(folder, "table." + syntax)
        call = ["--syntax", syntax, "--start", "3", "--entries", "30", "-100", "20", "7"]
        if run(call[:-3] + ["--output", path] + call[-3:])[0] != 0 or \
                open(path, "rb").read() != run(call)[1]:
            fail(call, "--output wrote other bytes")

# --comment: JSON's "command" member, the call as a shell reads it back,
# every character a string could not hold as it stands shown as '?'; cut
# short with "..." where it is long. CSV has no place for it. The hostile
# text is a file name (in a folder of its own), the one argument of a call
# that can hold anything.
version = run(["--version"])[1].decode().split()[1]
hostile = "a\"b\\c'd\te*/f\u00e9$`!;x.json"
wine = any("wine" in e for e in emulator)
with tempfile.TemporaryDirectory() as folder:
    for name, cut in ((hostile, False), ("n" * 200 + ".json", True)):
        if wine and name == hostile:
            continue  # Windows takes no such file name
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        call = ["--syntax", "json", "--comment", "--label", "wave", "--output", path, "100", "9"]
        status, _, err = run(call)
        text = open(path, "rb").read() if os.path.exists(path) else b""
        values = read_json(call, text, 0, 9, 8, "wave", command=True) if status == 0 else None
        if values != expected("100 9", ""):
            fail(call, f"status {status}, {err!r}: not the table")
            continue
        command = json.loads(text)["command"]
        shown = "".join(chr(b) if 0x20 <= b < 0x7f and chr(b) not in "\\'\"" else "?"
                        for b in os.fsencode(path)).replace("*/", "?/")
        quoted = f"'{shown}'"
        head = f"sinetab {version} --syntax json --label wave --output {quoted}"
        if not all(0x20 <= ord(ch) < 0x7f for ch in command):
            fail(call, f"a command of other characters: {command!r}")
        elif cut and not (command.endswith(" ...") and
                          f"{head.replace(quoted, path)} 100 9".startswith(command[:-4])):
            fail(call, f"a long command not cut short with ' ...': {command!r}")
        elif not cut and command != head + " 100 9":
            fail(call, f"the command reads {command!r}, not {head + ' 100 9'!r}")

# Labels: JSON keeps no name for itself, so that any label is a string;
# those that are not labels are refused, as for every syntax.
for label in ("null", "true", "__proto__", "constructor", "_", "a.b", ".x", "L" * 64):
    call = ["--syntax", "json", "--label", label, "50", "4"]
    status, out, _ = run(call)
    if status != 0 or read_json(call, out, 0, 4, 8, label) != expected("50 4", ""):
        fail(call, "the label is not read back")
for label in ("L" * 65, "1a", "a-b", ""):
    call = ["--syntax", "json", "--label", label, "50", "4"]
    status, out, err = run(call)
    if status != 1 or out or "is not a label for json" not in err.decode():
        fail(call, f"not refused as a label: {err!r}")

# What a data file cannot hold: one line saying why, status 1, no file.
REFUSED = [
    ("csv", ["--label", "x"], "--label: csv has no label"),
    ("csv", ["--per-line", "4"], "--per-line: csv writes one entry a line"),
    ("csv", ["--comment"], "--comment: csv has no comments"),
    ("csv", ["--hex"], "--hex: csv has no hexadecimal numbers"),
    ("json", ["--hex"], "--hex: json has no hexadecimal numbers"),
    ("json", ["--origin", "16"], "--origin: json has no addresses"),
    ("csv", ["--words", "--big-endian"], "--big-endian: csv has no byte order"),
    ("json", ["--size", "64"], "--size: json has no length"),
    ("csv", ["--header"], "--header: csv writes no header"),
    ("json", ["--include", "t.h"], "--include: json includes no header"),
    ("json", [], "needs a count above 0, not -8", "56 -8"),
    ("csv", [], "needs a count above 0, not -8", "56 -8"),
    ("json", [], "no byte value of json holds", "300 8"),
    ("csv", ["--bits", "12"], "12 bits hold none above 4095", "2047 8 3000"),
    ("json", ["--bits", "32"], "32 bits keep values at most 4294967295 apart", "-4294967295 4"),
]
with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "refused")
    for syntax, options, why, *numbers in REFUSED:
        call = ["--syntax", syntax] + options + ["--output", path] + \
            (numbers[0] if numbers else "100 8").split()
        status, out, err = run(call)
        first = err.decode().splitlines()[:1]
        if status != 1 or out or os.path.exists(path) or not first or why not in first[0]:
            fail(call, f"status {status}, {first}: not refused with {why!r}")

# --plot draws the same table for a data syntax too (tests/plot_check.py
# holds the picture to the values).
for syntax in ("csv", "json"):
    status, out, err = run(["--plot", "--syntax", syntax, "127", "64"])
    if status != 0 or err or not out.startswith(b"<?xml"):
        fail([syntax, "--plot"], f"status {status}: {err!r}")

for f in failures:
    print("FAIL " + f)
sys.exit(1 if failures else 0)
