#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Independent model of the table definition, used to write the expected
tables under tests/golden and tests/corpus.

It trusts only Python's integers and exact rationals (fractions) and exact
decimal arithmetic (decimal); the sine is its own, never the C library's.
It shares no code with the program.

The old turn (the default): each rounding step of the definition is done
literally on exact rationals: the quotient and the product at a 64-bit
significand, then the product narrowed to double; the sine rounded
correctly to double; the product and the sum at a 64-bit significand, then
the sum narrowed to double; all to nearest, ties to even. The value is then
written from its exact decimal expansion: rounded to 16 significant digits,
then to a whole number with halves away from zero.

--two-pi: the full turn is 2 pi itself and the entry is the true value
maxsine * sin(2 pi p / D) + offset rounded to the nearest whole number,
halves away from zero. Where the sine is rational (0, +-1/2, +-1) the value
is exact; elsewhere it is irrational, so never a half, and it is computed
with more bits until the bound on its error leaves one whole number.

--half-step: entry i is taken at i + 1/2 (p / D = (2i + 1) / (2 count)).

Entry i is the formula's for any i, the second turn (count <= i < 2 count)
included.

usage: sinetab_model.py [--start I] [--entries K] [--two-pi] [--half-step]
                        maxsine count offset
  (writes the table of entries I .. I + K - 1 to stdout; by default the
  whole turn, 0 .. count - 1)
"""
import decimal
import functools
import sys
from fractions import Fraction

FULL_TURN = Fraction(6.28318)  # the double nearest 6.28318, exactly
WIDE = 4294967295  # the largest |maxsine| and |offset| of a call with options
MAX_COUNT = 1048576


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


# Fixed-point arithmetic: a real x is held as an integer near x * 2^w. Every
# bound below is in units of 2^-w.

PI_GUARD = 32


@functools.cache
def pi_fixed(w):
    """pi * 2^w, less than 2 units off.

    Machin's formula at w + 32 bits: the powers of 1/x are exact floors
    there and each of the n < w / 4 + 9 terms of an arc tangent is off by
    less than 2 units, so the sum by less than 16 * 2 * n + 4 * 2 * n, far
    below 2^32 for any w used; the final shift adds less than one unit."""
    bits = w + PI_GUARD

    def atan_inverse(x):
        total, power, k = 0, (1 << bits) // x, 0
        while power:
            total += (-1) ** k * (power // (2 * k + 1))
            power //= x * x
            k += 1
        return total

    return (16 * atan_inverse(5) - 4 * atan_inverse(239)) >> PI_GUARD


def series(r, w, cosine):
    """(S, E): S within E units of sin (or cos) of r / 2^w, |r| <= 0.8 * 2^w.

    Each term is the last times r^2 / 2^w, floored, over the next two
    factors d of the factorial, floored. With r^2 <= 0.64 and d >= 2 (then
    d >= 6 for the sine, d >= 12 for the cosine) a term's error
    e' <= (0.64 e + 2) / d + 1 stays at most 2 units; the true tail after
    the first term that floors to 0 is below 0.2 units. The bound taken,
    2 units a term and 4 more, is above both."""
    assert abs(r) <= (4 << w) // 5
    r2 = (r * r) >> w
    term, n = (1 << w, 1) if cosine else (r, 2)
    total, terms = term, 1
    while term:
        term = -((term * r2) >> w) // (n * (n + 1))
        total += term
        terms += 1
        n += 2
    return total, 2 * terms + 4


def sin_fixed(x, w):
    """(S, E): S within E units of sin(x) for a rational x, |x| < 16.

    x is reduced by the multiple k of pi/2 nearest it: x * 2^w floored is
    off by less than a unit, pi/2 (pi at w - 1 bits) by less than 2, so the
    rest r by less than 1 + 2 |k|, which the sine carries at most as far."""
    assert abs(x) < 16
    half_pi = pi_fixed(w - 1)
    big_x = x.numerator * (1 << w) // x.denominator
    k = (2 * big_x + half_pi) // (2 * half_pi)
    s, e = series(big_x - k * half_pi, w, k % 2 == 1)
    return (-s if k % 4 >= 2 else s), e + 1 + 2 * abs(k)


@functools.cache
def correct_sin(a):
    """The double nearest the true sine of the double a.

    The sine of a nonzero rational is transcendental, so never a midpoint
    between two doubles: more bits always end in one double for the whole
    interval the bound leaves."""
    if a == 0:
        return a
    w = 128
    while True:
        s, e = sin_fixed(Fraction(a), w)
        low, high = dbl(Fraction(s - e, 1 << w)), dbl(Fraction(s + e, 1 << w))
        if low == high:
            return low
        w *= 2


def angle(q):
    return dbl(ext(ext(q) * FULL_TURN))


def value(maxsine, s, offset):
    return dbl(ext(ext(maxsine * Fraction(s)) + offset))


def render(v):
    if v == 0:
        return "0"
    digits16 = decimal.Context(prec=16, rounding=decimal.ROUND_HALF_EVEN).plus(
        abs(decimal.Decimal(v)))
    whole = digits16.quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_UP)
    return ("-" if v < 0 else "") + str(int(whole))


def old_turn_entry(maxsine, offset, q):
    """The old turn's text at the fraction q of a turn."""
    return render(value(maxsine, correct_sin(angle(q)), offset))


# sin(2 pi k / 12) for the k whose sine is rational; the others (k = 2, 4,
# 8, 10: +-sqrt(3)/2) and every other fraction of a turn are irrational.
RATIONAL_SINES = {0: 0, 1: Fraction(1, 2), 3: 1, 5: Fraction(1, 2), 6: 0,
                  7: Fraction(-1, 2), 9: -1, 11: Fraction(-1, 2)}


def half_away(v):
    """The rational v rounded to a whole number, halves away from zero."""
    whole = (2 * abs(v.numerator) + v.denominator) // (2 * v.denominator)
    return -whole if v < 0 else whole


def turn_sin_fixed(t, w):
    """(S, E): sin(2 pi t) for t in [0, 1), reduced exactly to an eighth of
    a turn; 2 pi t' * 2^w from pi at w bits is off by under 1.5 units."""
    sign = 1
    if t >= Fraction(1, 2):
        t, sign = t - Fraction(1, 2), -1
    if t > Fraction(1, 4):
        t = Fraction(1, 2) - t
    cosine = t > Fraction(1, 8)
    if cosine:
        t = Fraction(1, 4) - t
    u = 2 * pi_fixed(w) * t.numerator // t.denominator
    s, e = series(u, w, cosine)
    return sign * s, e + 2


def two_pi_entry(maxsine, offset, t):
    """The --two-pi text at the fraction t of a turn."""
    t -= t.numerator // t.denominator
    k = 12 * t
    if maxsine == 0:
        return str(offset)
    if k.denominator == 1 and k.numerator in RATIONAL_SINES:
        return str(half_away(maxsine * Fraction(RATIONAL_SINES[k.numerator]) + offset))
    w = 128
    while True:
        s, e = turn_sin_fixed(t, w)
        v, spread = maxsine * s + (offset << w), abs(maxsine) * e
        low, high = ((v + d + (1 << (w - 1))) >> w for d in (-spread, spread))
        if low == high:
            return str(low)
        w *= 2


def entry(maxsine, count, offset, i, two_pi=False, half_step=False):
    q = Fraction(2 * i + 1, 2 * count) if half_step else Fraction(i, count)
    if two_pi:
        return two_pi_entry(maxsine, offset, q)
    return old_turn_entry(maxsine, offset, q)


def table(maxsine, count, offset, start=0, entries=None, two_pi=False, half_step=False):
    if entries is None:
        entries = max(count, 0)
    indices = list(range(start, start + entries))
    out = ["sine"]
    for at in range(0, entries, 8):
        line = [entry(maxsine, count, offset, i, two_pi, half_step)
                for i in indices[at:at + 8]]
        out.append("\tfcb\t" + ",".join(line) + "\n")
    return "".join(out)


def parse(args):
    """The options and numbers of a call, checked against their ranges."""
    options = {"start": 0, "entries": None, "two_pi": False, "half_step": False}
    while args and args[0].startswith("--"):
        name, args = args[0][2:].replace("-", "_"), args[1:]
        if name in ("two_pi", "half_step"):
            options[name] = True
        elif name in ("start", "entries") and args:
            options[name], args = int(args[0]), args[1:]
        else:
            sys.exit("sinetab_model.py: unknown option --" + name)
    if len(args) != 3:
        sys.exit(__doc__)
    m, c, o = (int(a) for a in args)
    end = options["start"] + (options["entries"] if options["entries"] is not None else c)
    if (abs(m) > WIDE or abs(o) > WIDE or c > MAX_COUNT or options["start"] < 0
            or (c > 0 and end > 2 * c)):
        sys.exit("sinetab_model.py: out of range: " + " ".join(args))
    return m, c, o, options


def main(args):
    m, c, o, options = parse(args)
    sys.stdout.write(table(m, c, o, **options))


if __name__ == "__main__":
    main(sys.argv[1:])
