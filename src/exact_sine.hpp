// SPDX-License-Identifier: MIT
// Sines decided exactly, in integer arithmetic alone, so that no target,
// compiler, FMA contraction or sine of a C library changes a bit: the
// correctly rounded double sine of a double, and the nearest whole number
// to a value on the true turn of 2 pi.
#pragma once

#include <cstdint>

// The double nearest the true sine of x, for 0 <= x < 16.
double correct_sine(double x);

// A point of the true turn reduced by the wave's symmetry: the sign times
// sin (or cos, with cosine) of pi/2 * a / d, where 0 <= a <= d / 2 and
// 1 <= d <= 2^23, so the angle lies in [0, pi/4].
struct quarter_point {
  bool cosine;
  bool negative;
  std::uint32_t a;
  std::uint32_t d;
};

// Point p / d of a turn (0 <= p < 2 d, d <= 2^21), reduced by the wave's
// symmetry with integers only, so that equal sines come out identical; with
// cosine_of, the point whose sine is the cosine there.
quarter_point reduce_turn(std::uint32_t p, std::uint32_t d, bool cosine_of = false);

// The double nearest the sine at the point.
double sine_on_turn(const quarter_point &q);

// maxsine * sin + offset at the point, rounded to the nearest whole number,
// halves away from zero: exact where the sine is rational (0, 1/2 or 1),
// else computed with more bits until the rounding is decided. Needs
// |maxsine|, |offset| <= 2^32 - 1.
std::int64_t rounded_on_turn(const quarter_point &q, std::int64_t maxsine, std::int64_t offset);

// The quick estimate of sin (or cos) of pi/2 * a / d, in plain doubles:
// within SINE_ESTIMATE_ERROR of the true value (derived in exact_sine.cpp).
double estimated_on_turn(const quarter_point &q, double inverse_d);
inline constexpr double SINE_ESTIMATE_ERROR = 8e-15;
