#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Checks --plot against the table the same call writes: for every syntax,
# bytes and words, whole turns and spans, the picture is valid SVG (xmllint,
# against tests/svg11-subset.rng, the SVG 1.1 elements and attributes it
# may use), its steps stand where its own value axis puts the table's
# values, exactly the entries outside the directive's range are marked, and
# its caption is the call less --plot. A call refused without --plot is
# refused the same with it, and the options that shape only text are refused.
# usage: plot_check.py SINETAB SCHEMA   (SINETAB_EMULATOR may prefix SINETAB;
#   SINETAB_SHORT_SWEEP=1 checks fewer calls a syntax)
# Exits 77, counted as skipped, where xmllint is missing, unless CI is set.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
sinetab, schema = sys.argv[1], sys.argv[2]
emulator = os.environ.get("SINETAB_EMULATOR", "").split()
failures = []

# What the directives hold as they stand, from the manual's syntax table.
DOCUMENTED = {
    ("ca65", ".byte"): (0, 255),
    ("ca65", ".word"): (0, 65535),
    ("64tass", ".byte"): (0, 255),
    ("64tass", ".char"): (-128, 127),
    ("64tass", ".sint"): (-32768, 32767),
    ("sdas", ".dw"): (0, 65535),
}


def run(args):
    p = subprocess.run(emulator + [sinetab] + args, capture_output=True)
    return p.returncode, p.stdout, p.stderr


def fail(call, what):
    failures.append(f"{' '.join(call)}: {what}")


def table_values(text):
    values = []
    for line in text.decode().splitlines():
        parts = line.split("\t", 2)  # the label (or nothing), the directive, the values
        if len(parts) == 3:
            for item in parts[2].split(","):
                values.append(int(re.search(r"-?\d+", item).group()))
    return values


def path_commands(d):
    return [(c, [int(n) for n in a.split()]) for c, a in re.findall(r"([MHV])([-\d ]+)", d)]


def levels_at(d, xs):
    """The path's level at each x: the last horizontal run covering it."""
    runs = []
    x = y = None
    for c, a in path_commands(d):
        if c == "M":
            x, y = a
        elif c == "H":
            runs.append((min(x, a[0]), max(x, a[0]), y))
            x = a[0]
        else:
            y = a[0]
    found = []
    for want in xs:
        hits = [r[2] for r in runs if r[0] <= want <= r[1]]
        found.append(hits[-1] if hits else None)
    return found


def axis_step(span, most):
    """The smallest of 1, 2, 5, 10, 20, 50... that makes at most `most` steps across span."""
    scale = 1
    while True:
        for m in (1, 2, 5):
            if span <= m * scale * most:
                return m * scale
        scale *= 10


def option_value(args, name, default):
    for k, a in enumerate(args):
        if a == name and k + 1 < len(args):
            return args[k + 1]
        if a.startswith(name + "="):
            return a[len(name) + 1:]
    return default


def axis_labels(root):
    """The value axis's labels (right-aligned at x 64) and the index axis's (at y 346)."""
    texts = list(root.iter(SVG + "text"))
    values = [int(t.text) for t in texts
              if t.get("x") == "64" and re.fullmatch(r"-?\d+", t.text or "")]
    indices = [int(t.text) for t in texts if t.get("y") == "346"]
    return values, indices


def check(args, syntax, words):
    call = args
    status, table, err = run(args)
    pstatus, picture, perr = run(["--plot"] + args)
    if status != 0:
        if (pstatus, picture, perr) != (status, b"", err):
            fail(call, "--plot is not refused as the table is")
        return
    if pstatus != 0 or perr:
        fail(call, f"--plot failed: {perr!r}")
        return
    with tempfile.NamedTemporaryFile(suffix=".svg") as f:
        f.write(picture)
        f.flush()
        lint = subprocess.run(["xmllint", "--noout", "--relaxng", schema, f.name],
                              capture_output=True)
        if lint.returncode != 0:
            fail(call, "not valid: " + lint.stderr.decode())
            return
    root = ET.fromstring(picture)
    if (root.get("width"), root.get("height")) != ("640", "400"):
        fail(call, "not 640 by 400")
    texts = [t.text or "" for t in root.iter(SVG + "text")]
    if ("sinetab " + " ".join(args)) not in texts:
        fail(call, f"no caption of the call in {texts[:3]}")
    # The entries' values, as the default syntax prints them (a C table or
    # an image spells them otherwise): the same numbers and span.
    plain = []
    rest = iter(args)
    for a in rest:
        if a == "--syntax":
            next(rest)
        elif a != "--words":
            plain.append(a)
    values = table_values(run(plain)[1])
    # The value axis: each mark's label sits 4 pixels below its line.
    marks = [(int(t.text), int(t.get("y")) - 4) for t in root.iter(SVG + "text")
             if t.get("x") == "64" and re.fullmatch(r"-?\d+", t.text or "")]
    (v0, y0), (v1, y1) = marks[0], marks[-1]
    frame = [r for r in root.iter(SVG + "rect") if r.get("fill") == "none"][-1]
    left, width = int(frame.get("x")), int(frame.get("width"))
    key = [t for t in texts if "holds as it stands" in t][0]
    directive, low, high = re.fullmatch(r"what (\S+) holds as it stands: (-?\d+) to (-?\d+)",
                                        key).groups()
    low, high = int(low), int(high)
    if DOCUMENTED.get((syntax, directive), (low, high)) != (low, high):
        fail(call, f"the key says {key}")
    # The heading: the label, the entries written (0 for a negative count),
    # the width and the directive of the key.
    label = option_value(args, "--label", "sine")
    # A C or Rust type names its bits (uint16_t, i16), where widened ones show.
    typed = re.fullmatch(r"u?int(\d+)_t|[iu](\d+)", directive)
    bits = int(typed.group(1) or typed.group(2)) if typed else 16 if words else 8
    n = len(values)
    heading = (f"{label}: {n} {'entry' if n == 1 else 'entries'}, {bits}-bit, "
               f"written with {directive}")
    if heading not in texts:
        fail(call, f"no heading {heading!r} in {texts[:2]}")
    # The index axis: the first entry written, --start, at the left edge,
    # then a mark every step.
    if values:
        start = int(option_value(args, "--start", "0"))
        step = axis_step(n, 8)
        expected_marks = [start + k for k in range(0, n + 1, step)]
        if axis_labels(root)[1] != expected_marks:
            fail(call, f"the index axis reads {axis_labels(root)[1]}, not {expected_marks}")
    paths = list(root.iter(SVG + "path"))
    if not values:
        if paths:
            fail(call, "steps drawn for no entry")
        return
    n = len(values)
    if n > width:
        return  # columns of several entries: the wide tables are checked for validity alone
    centres = [left + (2 * k + 1) * width // (2 * n) for k in range(n)]
    levels = levels_at(paths[0].get("d"), centres)
    for k, (v, y) in enumerate(zip(values, levels)):
        expected = y0 + (v - v0) * (y1 - y0) / (v1 - v0)
        if y is None or abs(y - expected) > 1:
            fail(call, f"entry {k} ({v}) drawn at {y}, not {expected:.1f}")
            return
    outside = {k for k, v in enumerate(values) if v < low or v > high}
    marked = set()
    if len(paths) > 1:
        for c, a in path_commands(paths[1].get("d")):
            if c == "M":
                marked.add(next((k for k in range(n) if left + k * width // n == a[0]), None))
    if marked != outside:
        fail(call, f"marked {sorted(marked)[:5]}, outside the range {sorted(outside)[:5]}")


if shutil.which("xmllint") is None:
    print("xmllint not found (Debian: libxml2-utils)")
    sys.exit(1 if os.environ.get("CI") else 77)

help_text = run(["--help"])[1].decode().replace("\r", "")
syntaxes = re.findall(r"^  (\S+)  ", help_text.split("Syntaxes:\n")[1], re.M)
numbers = [["127", "64", "128"], ["100", "32"], ["-56", "40", "-3"], ["300", "50", "-10"],
           ["20000", "200"], ["127", "32767", "128"], ["5", "-4"], ["1", "1"]]
# A build whose tables the corpus and golden tests show to be the native
# ones, byte for byte, draws the same pictures: a few calls a syntax serve.
if os.environ.get("SINETAB_SHORT_SWEEP"):
    numbers = [["127", "64", "128"], ["-56", "40", "-3"], ["5", "-4"]]
for syntax in syntaxes:
    for words in (False, True):
        for nums in numbers:
            opts = ["--syntax", syntax] + (["--words"] if words else [])
            check(opts + nums, syntax, words)
        check(["--syntax", syntax, "--start", "10", "--entries", "90", "--label", "wave", "64",
               "64"], syntax, False)

# A caption of 84 characters stands whole; one of 85 is cut to 84 and "...".
for length in (47, 48):
    args = ["--syntax", "ca65", "--label", "q" * length, "100", "64"]
    caption = "sinetab " + " ".join(args)
    shown = caption if len(caption) <= 84 else caption[:84] + "..."
    texts = [t.text for t in ET.fromstring(run(["--plot"] + args)[1]).iter(SVG + "text")]
    if shown not in texts:
        fail(args, f"the caption of {len(caption)} characters is not {shown!r}: {texts[1]!r}")
check(["--syntax", "ca65", "--label", "q" * 47, "100", "64"], "ca65", False)

# The marks of both axes, worked out by hand: the default syntax's range is
# never near enough to widen the value axis. Values 0..5, 0..10, 0..25 and
# 0..50 are filled exactly by 5 steps of 1, 2, 5 and 10; -10..10 starts and
# ends on multiples of its step, 5, and -7..7 lies within them; -5 8 -5 runs
# -10..0, from a negative multiple of 2. 8, 16, 40 and 80 entries are filled
# exactly by 8 steps of 1, 2, 5 and 10, numbered from --start.
for call, value_marks, index_marks in (
        (["--entries", "2", "5", "4", "0"], list(range(0, 6)), [0, 1, 2]),
        (["--entries", "2", "10", "4", "0"], list(range(0, 11, 2)), [0, 1, 2]),
        (["--entries", "2", "25", "4", "0"], list(range(0, 26, 5)), [0, 1, 2]),
        (["--entries", "2", "50", "4", "0"], list(range(0, 51, 10)), [0, 1, 2]),
        (["10", "4", "0"], [-10, -5, 0, 5, 10], [0, 1, 2, 3, 4]),
        (["7", "4", "0"], [-10, -5, 0, 5, 10], [0, 1, 2, 3, 4]),
        (["--", "-5", "8", "-5"], [-10, -8, -6, -4, -2, 0], list(range(0, 9))),
        (["--entries", "16", "100", "16"], [-100, -50, 0, 50, 100], list(range(0, 17, 2))),
        (["--start", "10", "--entries", "40", "100", "40"], [-100, -50, 0, 50, 100],
         list(range(10, 51, 5))),
        (["100", "80"], [-100, -50, 0, 50, 100], list(range(0, 81, 10)))):
    status, picture, err = run(["--plot"] + call)
    got = axis_labels(ET.fromstring(picture)) if status == 0 else (None, None)
    if got != (value_marks, index_marks):
        fail(call, f"the axes read {got}, not {(value_marks, index_marks)}")

# Markup cannot reach the caption: a call with options reads its numbers as
# written, and --output, the one free text, is left out of it.
status, picture, _ = run(["--plot", "5", "8<&\"'\x7f"])
if status != 1 or picture:
    fail(["--plot", "5", "8<&..."], f"markup taken for a number: status {status}")

# The picture goes where --output says, and says the same.
# Wherever --plot and --output stand among the options, after an option's
# value too, the caption leaves them out.
with tempfile.TemporaryDirectory() as d:
    name = os.path.join(d, "sine.svg")
    ca65 = ["--syntax", "ca65"]
    for call, plain in (
            (["--plot", "--output", name] + ca65 + ["100", "64"], ca65 + ["100", "64"]),
            (ca65 + ["--output", name, "--plot", "100", "64"], ca65 + ["100", "64"]),
            (ca65 + [f"--output={name}", "--label", "wave", "--plot", "100", "64"],
             ca65 + ["--label", "wave", "100", "64"])):
        status, out, _ = run(call)
        with open(name, "rb") as f:
            if status != 0 or out != b"" or f.read() != run(["--plot"] + plain)[1]:
                fail(call, "the file is not the picture of the call")

for extra, why in ((["--per-line", "4"], "--per-line has no meaning with --plot"),
                   (["--comment"], "--comment has no meaning with --plot"),
                   (["--syntax", "c", "--header"], "--header has no meaning with --plot"),
                   (["--header", "--syntax", "avr-c"], "--header has no meaning with --plot")):
    status, out, err = run(["--plot"] + extra + ["100", "64"])
    first = err.decode().splitlines()[0] if err else ""
    if status != 1 or out or why not in first:
        fail(extra, f"not refused: {status} {first!r}")

for f in failures:
    print(f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
