#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Independent model of the table definition, used to write the expected
tables under tests/golden and tests/corpus.

It trusts only: Python's exact rational arithmetic (fractions), exact
decimal arithmetic (decimal), and the C library's double sine behind
math.sin. Each rounding step of the definition is done literally on exact
rationals: the quotient and the product at a 64-bit significand, then the
product narrowed to double; the product and the sum at a 64-bit
significand, then the sum narrowed to double; all to nearest, ties to even.
The value is then written from its exact decimal expansion: rounded to 16
significant digits, then to a whole number with halves away from zero.
It shares no code with the program. Entry i is the formula's for any i,
the second turn (count <= i < 2 * count) included.

usage: sinetab_model.py [--start I] [--entries K] maxsine count offset
  (writes the table of entries I .. I + K - 1 to stdout; by default the
  whole turn, 0 .. count - 1)
"""
import decimal
import math
import sys
from fractions import Fraction

FULL_TURN = Fraction(6.28318)  # the double nearest 6.28318, exactly


def round_bits(x, bits, min_lsb=None):
    """x rounded to `bits` significant bits, to nearest, ties to even."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    lsb = e - bits + 1
    if min_lsb is not None:
        lsb = max(lsb, min_lsb)
    scaled = a / Fraction(2) ** lsb
    n = scaled.numerator // scaled.denominator
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * n * Fraction(2) ** lsb


def ext(x):
    return round_bits(x, 64)


def dbl(x):
    return float(round_bits(x, 53, -1074))


def angle(i, count):
    return dbl(ext(ext(Fraction(i, count)) * FULL_TURN))


def value(maxsine, s, offset):
    return dbl(ext(ext(maxsine * Fraction(s)) + offset))


def render(v):
    if v == 0:
        return "0"
    digits16 = decimal.Context(prec=16, rounding=decimal.ROUND_HALF_EVEN).plus(
        abs(decimal.Decimal(v)))
    whole = digits16.quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP)
    return ("-" if v < 0 else "") + str(int(whole))


def entry(maxsine, count, offset, i):
    return render(value(maxsine, math.sin(angle(i, count)), offset))


def table(maxsine, count, offset, start=0, entries=None):
    if entries is None:
        entries = max(count, 0)
    indices = list(range(start, start + entries))
    out = ["sine"]
    for at in range(0, entries, 8):
        line = [entry(maxsine, count, offset, i) for i in indices[at:at + 8]]
        out.append("\tfcb\t" + ",".join(line) + "\n")
    return "".join(out)


def main(args):
    span = {"--start": 0, "--entries": None}
    while args and args[0] in span:
        span[args[0]] = int(args[1])
        args = args[2:]
    m, c, o = (int(a) for a in args)
    sys.stdout.write(table(m, c, o, span["--start"], span["--entries"]))


if __name__ == "__main__":
    main(sys.argv[1:])
