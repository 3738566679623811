// SPDX-License-Identifier: MIT
#include "render.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// For |v| < 1e6 the 16th significant digit is at most 1e-10, so the decimal
// step moves a value by at most 5e-11; below 1e10, by at most 5e-7. Only a
// fraction this close to one half can round differently from the binary
// value itself.
constexpr double NEAR_HALF = 1e-9;
constexpr double NEAR_HALF_WIDE = 1e-6;

// The whole number that the 16-significant-digit decimal of mag rounds to,
// halves up. Ties in the decimal step cannot decide a whole number: a double
// never lies exactly halfway between ...4999 and ...5000 at the 16th digit.
std::uint64_t round_via_16_digits(double mag) {
  char text[32];
  const char *const end =
      std::to_chars(text, text + sizeof text, mag, std::chars_format::scientific, 15).ptr;
  // text is d.ddddddddddddddde[+-]xx
  const char *e = text + 17;
  int exp10 = 0;
  std::from_chars(e + 2, end, exp10);
  if (e[1] == '-') exp10 = -exp10;
  if (exp10 < -1) return 0;
  char digits[16];
  digits[0] = text[0];
  for (int k = 1; k < 16; ++k)
    digits[k] = text[k + 1];
  std::uint64_t whole = 0;
  for (int k = 0; k <= exp10; ++k)
    whole = whole * 10 + static_cast<std::uint64_t>(digits[k] - '0');
  return whole + (digits[exp10 + 1] >= '5' ? 1 : 0);
}

} // namespace

printed_value round_value(double v) {
  if (v == 0) return {false, 0};
  const double mag = std::fabs(v);
  const auto truncated = static_cast<std::uint64_t>(mag);
  const double fraction = mag - static_cast<double>(truncated); // exact, at any precision
  const double near = mag < 1e6 ? NEAR_HALF : NEAR_HALF_WIDE;
  std::uint64_t whole = 0;
  if (std::fabs(fraction - 0.5) < near)
    whole = round_via_16_digits(mag);
  else
    whole = truncated + (fraction > 0.5 ? 1 : 0);
  return {v < 0, whole};
}

char *render_value(char *out, double v) {
  return render_printed(out, round_value(v));
}
