// SPDX-License-Identifier: MIT
#include "entries.hpp"

#include <cmath>
#include <cstdint>

#include "extended.hpp"
#include "sine.hpp"

double table_entry(const table_params &params, int i) {
  const double angle = extended_angle(i, params.count, FULL_TURN);
  return extended_value(params.maxsine, sine(angle), params.offset);
}

namespace {

// The estimate turns the sine and cosine of the block's first angle on by one
// step per entry, in plain doubles, instead of calling the sine for each.
// Its distance from table_entry, with u = 2^-53, angles below 4pi (two
// turns, as far as a span reaches), and the platform's sine and cosine within
// 2u of the true ones (one unit in the last place); k < ENTRY_BLOCK = 256
// counts the steps since the block's first entry, and k * step < 4pi too:
// - the angle it stands for: the seed first * step has two roundings (step
//   and the product), at most 2u * 4pi; k times step's own rounding is at most
//   u * 4pi; the rotation (step_cos, step_sin), each part within 2u, turns by
//   at most 4u * step more than step, k times 4u * 4pi at most. The exact
//   steps' angle lies within (u + 2^-63) * 4pi of the true one. All told
//   8.1u * 4pi = 1.2e-14, and the sine moves no more than its angle;
// - the length: that rotation also scales by at most 1 + 2u, k times 510u =
//   5.7e-14, and the seed's sine and cosine are within 2u each, 3e-16;
// - the roundings: each step rounds two products and a sum in each component,
//   at most 2u(|s| + |c|) <= 2u * sqrt 2 each, 4u as a vector; the rotation
//   carries earlier errors along without growing them (its scale is counted
//   above), so k steps add at most 255 * 4u = 1.2e-13;
// - the exact steps' sine of their angle is itself within 2u, 2e-16.
// The estimate's sine so lies within 1.9e-13 of the exact steps' one; times
// |maxsine| <= 32768 that is 6.3e-9. Its product and sum round by at most
// 4e-12 and 8e-12 at these magnitudes, the exact value's narrowing to double
// by 8e-12: ESTIMATE_BOUND of 8e-9 covers all, the margins of 4e-8 lie five
// times above it, and the tests find errors below 6e-10 in practice. (Longer
// blocks would save sine calls but widen the bound in step.)
static_assert(ESTIMATE_MARGINS.zero > 3 * ESTIMATE_BOUND &&
              ESTIMATE_MARGINS.half > 3 * ESTIMATE_BOUND);

// The estimate's state within a block: the value's parameters as doubles,
// the sine and cosine at the current entry, and the rotation by one step.
struct estimator {
  double maxsine, offset;
  double s, c;
  double step_sin, step_cos;
};

estimator start_estimate(const table_params &params, int first) {
  const double step = FULL_TURN / params.count;
  const double angle = first * step;
  return {static_cast<double>(params.maxsine),
          static_cast<double>(params.offset),
          sine(angle),
          cosine(angle),
          sine(step),
          cosine(step)};
}

// The current entry's estimate; then the rotation turns on to the next.
double next_estimate(estimator &e) {
  const double value = e.maxsine * e.s + e.offset;
  const double s = e.s * e.step_cos + e.c * e.step_sin;
  e.c = e.c * e.step_cos - e.s * e.step_sin;
  e.s = s;
  return value;
}

} // namespace

void estimated_entries(const table_params &params, int first, int n, double *out) {
  estimator e = start_estimate(params, first);
  for (int k = 0; k < n; ++k)
    out[k] = next_estimate(e);
}

namespace {

// The estimate's magnitude in fixed point with 32 fraction bits: scaling by a
// power of two is exact and every value lies below 2^17, so it fits; the
// truncation drops less than 2^-32, and the limits round each margin up to a
// whole unit, so that all within a margin of a boundary is still caught.
constexpr double FIXED_ONE = 0x1p32;
constexpr std::uint32_t FIXED_HALF = 0x80000000U;

std::uint32_t fixed_limit(double margin) {
  return static_cast<std::uint32_t>(std::ceil(margin * FIXED_ONE));
}

} // namespace

void printed_entries(const table_params &params, int first, int n, printed_value *out,
                     estimate_margins margins) {
  estimator e = start_estimate(params, first);
  const std::uint32_t zero_limit = fixed_limit(margins.zero);
  const std::uint32_t half_limit = fixed_limit(margins.half);
  for (int k = 0; k < n; ++k) {
    const double estimate = next_estimate(e);
    const auto fixed = static_cast<std::int64_t>(std::fabs(estimate) * FIXED_ONE);
    const auto fraction = static_cast<std::uint32_t>(fixed);
    // Unsigned wrap-around makes each test one comparison: the magnitude
    // below the zero margin, the fraction within the half margin of a half.
    const bool near_zero = fixed < zero_limit;
    const bool near_half = fraction - (FIXED_HALF - half_limit) < 2 * half_limit;
    if (near_zero || near_half) {
      out[k] = round_value(table_entry(params, first + k));
    } else {
      // Far from every boundary the estimate rounds as the exact value does.
      const auto whole = static_cast<std::uint32_t>((fixed + FIXED_HALF) >> 32);
      out[k] = {estimate < 0, whole};
    }
  }
}
