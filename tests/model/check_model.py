#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks sinetab_model.py's many-digit sine another way: decimal Taylor
series of the angle as it is (no reduction), at 90 digits, and pi from the
Gauss-Legendre iteration instead of Machin's formula. For every entry of
every corpus case, the old turn's correctly rounded sine and the --two-pi
text must come out the same, and no exact value may lie so near a half or
a midpoint between doubles that 90 digits could not tell.

usage: check_model.py (from anywhere; a minute or two)
"""
import decimal
import math
import pathlib
from fractions import Fraction

import sinetab_model as model

DIGITS = 90
CONTEXT = decimal.Context(prec=DIGITS + 10)
TOO_NEAR = Fraction(1, 10 ** (DIGITS - 20))


def gauss_legendre_pi():
    c = CONTEXT
    a, b, t, p = decimal.Decimal(1), c.sqrt(decimal.Decimal("0.5")), decimal.Decimal("0.25"), 1
    for _ in range(10):  # the digits double each time: 2^10 is plenty
        a, b, t, p = (a + b) / 2, c.sqrt(a * b), t - p * ((a - b) / 2) ** 2, 2 * p
    return c.divide((a + b) ** 2, 4 * t)


PI = gauss_legendre_pi()


def taylor_sin(x):
    """sin(x) for a Decimal |x| < 13, summed until the terms vanish."""
    c = CONTEXT
    total, term, n = decimal.Decimal(0), +x, 1
    while abs(term) > decimal.Decimal(10) ** -(DIGITS + 5):
        total = c.add(total, term)
        term = c.divide(c.multiply(-term, c.multiply(x, x)), (n + 1) * (n + 2))
        n += 2
    return Fraction(total)


def to_decimal(q):
    return CONTEXT.divide(decimal.Decimal(q.numerator), decimal.Decimal(q.denominator))


def double_sine(a):
    """The double nearest sin(a), with the midpoints kept far from it."""
    s = taylor_sin(to_decimal(Fraction(a)))
    nearest = float(s)
    gap = abs(s - Fraction(nearest))
    assert abs(gap - Fraction(math.ulp(nearest)) / 2) > TOO_NEAR, a
    return nearest


def two_pi_text(m, o, t):
    t -= math.floor(t)
    k = 12 * t
    if k.denominator == 1 and k.numerator in model.RATIONAL_SINES:
        return None  # exact: nothing to compare by digits
    v = m * taylor_sin(CONTEXT.multiply(2 * PI, to_decimal(t))) + o
    assert abs(v - math.floor(v) - Fraction(1, 2)) > TOO_NEAR * (abs(m) + 1), (m, o, t)
    return str(math.floor(v + Fraction(1, 2)))


def cases():
    path = pathlib.Path(__file__).resolve().parent.parent / "corpus" / "cases.txt"
    for line in path.read_text().splitlines():
        words = line.split("#")[0].split()
        if words:
            yield model.parse(words[:-2])


def main():
    sines, texts = {}, 0
    for m, c, o, options in cases():
        entries = options["entries"] if options["entries"] is not None else max(c, 0)
        for i in range(options["start"], options["start"] + entries):
            t = Fraction(2 * i + 1 if options["half_step"] else 2 * i, 2 * c)
            if options["two_pi"]:
                want = two_pi_text(m, o, t)
                if want is not None:
                    assert model.two_pi_entry(m, o, t) == want, (m, c, o, i)
                    texts += 1
                continue
            a = model.angle(t)
            if a not in sines:
                sines[a] = double_sine(a) if a else 0.0
                assert model.correct_sin(a) == sines[a], a.hex()
    print(f"{len(sines)} old-turn sines and {texts} --two-pi texts agree")


if __name__ == "__main__":
    main()
