// SPDX-License-Identifier: MIT
// Arithmetic at a 64-bit significand with round-to-nearest-even, the x87
// extended format, each result narrowed once to double. Built on integers so
// that no compiler, optimisation, FMA contraction or target changes a bit.
#pragma once

#include <cstdint>

// (i / count) * turn: the quotient rounded to 64 bits, the product rounded to
// 64 bits, then to double. Needs 0 <= i < 2 * count, count <= 2^22 and a
// finite turn.
double extended_angle(std::int64_t i, std::int64_t count, double turn);

// scale * s + offset: the product rounded to 64 bits, the sum rounded to 64
// bits, then to double. Needs |scale|, |offset| < 2^32 and |s| <= 1.
double extended_value(std::int64_t scale, double s, std::int64_t offset);
