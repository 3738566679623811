#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists every old-turn entry of the corpus and golden tables whose
correctly rounded sine (the model's) differs from the C library's math.sin,
and whether the printed text differs too. The expected tables were first
written with math.sin; this shows what changing to the correct sine moved.

usage: compare_libm_sine.py (from anywhere; reads tests/corpus/cases.txt
  and the names of tests/golden/*.txt)
"""
import math
import pathlib
from fractions import Fraction

import sinetab_model as model

TESTS = pathlib.Path(__file__).resolve().parent.parent


def calls():
    """(name, argument list) of each table: the corpus cases, the golden files."""
    for line in (TESTS / "corpus" / "cases.txt").read_text().splitlines():
        words = line.split("#")[0].split()
        if words:
            yield "cases.txt: " + " ".join(words[:-2]), words[:-2]
    for path in sorted((TESTS / "golden").glob("*_*_*.txt")):
        yield "golden " + path.name, path.stem.split("_")


def main():
    entries = differ = texts = 0
    for name, args in calls():
        m, c, o, options = model.parse(args)
        if options["two_pi"] or c <= 0:
            continue
        count = options["entries"] if options["entries"] is not None else c
        for i in range(options["start"], options["start"] + count):
            twice = 2 * i + 1 if options["half_step"] else 2 * i
            a = model.angle(Fraction(twice, 2 * c))
            entries += 1
            ours, libm = model.correct_sin(a), math.sin(a)
            if ours == libm:
                continue
            differ += 1
            mine = model.render(model.value(m, ours, o))
            theirs = model.render(model.value(m, libm, o))
            texts += mine != theirs
            moved = "" if mine == theirs else f", with math.sin {theirs}"
            print(f"{name}: entry {i}: angle {a.hex()} sine {ours.hex()}, math.sin "
                  f"{libm.hex()}; text {mine}{moved}")
    print(f"{entries} entries, {differ} sines differ, {texts} texts differ")


if __name__ == "__main__":
    main()
