#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Searches for wide tables (|maxsine| above 65536, up to 4294967295) with
an entry whose exact value lies within NEAR of a half, or on one.

Brute force over the scales is hopeless at 32 bits; instead, for an
entry's sine s (the old turn's correctly rounded double, or the true sine of
--two-pi held to 2^-192), written K / 2^L, the scale m puts m * s within
NEAR of a half exactly when (K * m) mod 2^L lies within NEAR * 2^L of
2^(L - 1): the least such m past 65536 comes from a Euclid-like descent
(first_in_range), with no search over m. Every whole offset keeps the
distance; a few are tried, each giving a line for cases.txt with the
definition's text (from sinetab_model.py) and what other ways of computing
the entry print where they differ:
  old turn: libm-sine (math.sin for the sine), plain-value (the product and
    the sum in double), printf (the double value to even, "%.0f"),
    binary-half (the double value halves away, skipping the 16 digits),
    exact (the exact value halves away);
  --two-pi: double (m * sin(2 pi p / D) + o all in double, halves away).

The entries tried, from pseudo-random tables of --counts:
  --small: within 2000 entries of where the sine is 0, so that the scale is
    large against the value and the 64-bit steps see what a double does not;
  --libm (old turn): only those whose math.sin is not the correct sine;
  --sqrt3 (--two-pi): where the sine is +-sqrt(3)/2, a twelfth of a turn
    that is not rational (one sine, so --near widens until a scale fits);
  --digits (old turn): instead of near the half, the scale puts the value
    2e-7 to 4.5e-7 below it, where a ten-digit value's double can stay
    below the half while its 16 digits reach it;
  --exact (old turn): instead, sines with at most 33 bits after the point,
    where m = 2^(L - 1) j (j odd) puts m * s exactly on a half; the entries
    are screened with math.sin and checked with the model's own sine.

Test-only: it prints candidates; their expected tables are then written by
sinetab_model.py.
"""
import argparse
import math
import random
import sys
from fractions import Fraction

import sinetab_model as model

LEAST = 65537  # the scales wanted lie above 16 bits
TWO_PI_BITS = 192
HALF = Fraction(1, 2)
BELOW_HALF = (HALF - Fraction(45, 10 ** 8), HALF - Fraction(2, 10 ** 7))


def first_in_range(a, modulus, low, high):
    """The least x >= 0 with low <= (a * x) mod modulus <= high, or None.

    With no x reaching [low, high] before a * x first passes the modulus,
    each solution wraps: then a * x - modulus * y lies in the range for the
    least y with (modulus * y) mod a in [-high, -low] mod a, the same
    problem with the smaller modulus a."""
    a %= modulus
    if low == 0:
        return 0
    if a == 0:
        return None
    x = -(-low // a)
    if a * x <= high:
        return x
    y = first_in_range(modulus % a, a, (-high) % a, (-low) % a)
    return None if y is None else -(-(low + modulus * y) // a)


def least_scale(s, low, high):
    """The least m > 65536 whose m * |s| has its fraction in [low, high]
    (0 < low <= high < 1), s with a power-of-two denominator; or None."""
    k, size = abs(s.numerator), s.denominator
    base = (k * LEAST) % size  # m = LEAST + x
    ends = [(math.ceil(low * size) - base) % size, (math.floor(high * size) - base) % size]
    pieces = [ends] if ends[0] <= ends[1] else [(ends[0], size - 1), (0, ends[1])]
    found = [x for x in (first_in_range(k, size, *p) for p in pieces) if x is not None]
    return LEAST + min(found) if found else None


def fraction(x):
    return x - math.floor(x)


def half_away(v, signed_zero):
    """v halves away from zero, "-" before a negative one's whole number
    (the old turn's way) or, without signed_zero, before a nonzero one."""
    whole = math.floor(abs(v) + HALF)
    negative = v < 0 and (signed_zero or whole != 0)
    return ("-" if negative else "") + str(whole)


def shown(x, digits=22):
    """A rational with `digits` significant digits, truncated."""
    x, sign = abs(x), "-" if x < 0 else ""
    places = max(digits - len(str(math.floor(x))), 1)
    text = str(x.numerator * 10 ** places // x.denominator).rjust(places + 1, "0")
    return sign + text[:-places] + "." + text[-places:]


class Entry:
    """Entry i of a table of count, its fraction of a turn and its sine."""

    def __init__(self, count, i, args):
        self.count, self.i, self.args = count, i, args
        twice = 2 * i + 1 if args.half_step else 2 * i
        self.turn = fraction(Fraction(twice, 2 * count))
        if args.two_pi:
            self.sine = Fraction(model.turn_sin_fixed(self.turn, TWO_PI_BITS)[0], 1 << TWO_PI_BITS)
        else:
            self.angle = model.angle(Fraction(twice, 2 * count))
            self.sine = Fraction(model.correct_sin(self.angle))

    def rational(self):
        k = 12 * self.turn
        return k.denominator == 1 and k.numerator in model.RATIONAL_SINES

    def others(self, m, o):
        """What the other ways print, and a note on the value."""
        exact = m * self.sine + o
        if self.args.two_pi:
            v = m * math.sin(2 * math.pi * float(self.turn)) + o
            return {"double": half_away(v, False)}, f"value {shown(exact)}"
        s = float(self.sine)
        v = model.value(m, s, o)
        return {
            "libm-sine": model.render(model.value(m, math.sin(self.angle), o)),
            "plain-value": model.render(float(m) * s + float(o)),
            "printf": f"{v:.0f}",
            "binary-half": half_away(v, True) if v != 0 else "0",
            "exact": half_away(exact, True),
        }, f"value {shown(exact)}, its double {v!r}"

    def report(self, m, o, why):
        a = self.args
        text = model.entry(m, self.count, o, self.i, a.two_pi, a.half_step)
        others, note = self.others(m, o)
        if why is None:
            why = f"{float(fraction(m * self.sine + o) - HALF):+.2e} from the half"
        start = max(0, min(self.i - 4, 2 * self.count - 8))
        entries = min(8, 2 * self.count - start)
        flags = "--two-pi " * a.two_pi + "--half-step " * a.half_step
        differs = "".join(f'; {k} gives "{v}"' for k, v in others.items() if v != text)
        print(f"{flags}--start {start} --entries {entries} {m} {self.count} {o} {self.i} {text}"
              f" # {note} ({why}){differs}")
        sys.stdout.flush()


MIDDLE = 3 << 29  # a ten-digit value whose double has 22 bits after the point


def offsets(m, s):
    """Offsets that put the value near a half of each size and sign: as it
    is, near +-1/2, near +-3 * 2^29, and the widest."""
    n = math.floor(m * s)
    ends = [0, -n, -n - 1, MIDDLE - n, -MIDDLE - n - 1,
            model.WIDE if m * s < 0 else -model.WIDE, model.WIDE if m * s > 0 else -model.WIDE]
    return [o for o in ends if abs(o) <= model.WIDE]


def pick(rng, args):
    """A table and an entry of it, as the options ask."""
    if args.sqrt3:
        return (3, rng.choice([0, 2])) if args.half_step else (6, rng.choice([1, 2, 4, 5]))
    count = rng.randint(*args.counts)
    if not args.small:
        return count, rng.randrange(2 * count)
    zero = rng.randrange(4) * count * (0.5 if args.two_pi else math.pi / 6.28318)
    return count, min(max(round(zero) + rng.randint(-2000, 2000), 0), 2 * count - 1)


def dyadic_scale(s):
    """(L, m) for s = K / 2^L, K odd: the largest m <= 4294967295, above
    16 bits, with m * s on a half (an odd multiple of 2^(L - 1)); or None."""
    bits = Fraction(s).denominator.bit_length() - 1
    if bits < 1:
        return None
    step = 1 << (bits - 1)
    j = model.WIDE // step - (model.WIDE // step + 1) % 2
    return (bits, j * step) if j >= 1 and j * step >= LEAST else None


def nearest_scale(s, args):
    """The least scale within --near of the half (or in the window below it
    for --digits); --sqrt3, a single sine, widens --near tenfold until a
    scale fits in 32 bits."""
    near = args.near
    while True:
        window = BELOW_HALF if args.digits else (HALF - near, HALF + near)
        scale = least_scale(s, *window)
        if scale is not None and scale <= model.WIDE:
            return scale
        if not args.sqrt3 or near > Fraction(1, 10 ** 6):
            return None
        near *= 10


def search(args):
    rng = random.Random(args.seed)
    for _ in range(args.tries):
        count, i = pick(rng, args)
        if args.exact:
            t = Fraction(2 * i + 1 if args.half_step else 2 * i, 2 * count)
            libm = math.sin(model.angle(t))
            if all(dyadic_scale(x) is None
                   for x in (math.nextafter(libm, -2), libm, math.nextafter(libm, 2))):
                continue
        entry = Entry(count, i, args)
        s = entry.sine
        if s == 0 or (args.two_pi and entry.rational()):
            continue
        if args.libm and math.sin(entry.angle) == s:
            continue
        if args.exact:
            found = dyadic_scale(s)
            if found is None:
                continue
            scale, why = found[1], f"sine {float(s)!r} = K/2^{found[0]}: exactly on the half"
        else:
            scale = nearest_scale(s, args)
            if scale is None:
                continue
            why = None
        for m in (scale, -scale):
            for o in offsets(m, s):
                entry.report(m, o, why)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    for flag in ("two-pi", "half-step", "small", "libm", "sqrt3", "digits", "exact"):
        parser.add_argument("--" + flag, action="store_true")
    parser.add_argument("--tries", type=int, default=2000, help="entries tried (2000)")
    parser.add_argument("--near", type=Fraction, default=Fraction(1, 10 ** 12),
                        help="how near a half (1e-12)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--counts", type=lambda t: tuple(int(c) for c in t.split(":")),
                        default=(1, model.MAX_COUNT), help="FIRST:LAST, the counts tried")
    search(parser.parse_args())


if __name__ == "__main__":
    main()
