// SPDX-License-Identifier: MIT
#include "extended.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

using u64 = std::uint64_t;

constexpr u64 TOP_BIT = u64{1} << 63;
constexpr u64 ALL_ONES = ~u64{0};
constexpr u64 IMPLICIT_BIT = u64{1} << 52;
constexpr u64 INFINITY_BITS = u64{0x7ff} << 52;

// Full product of a and b: returns the high 64 bits, stores the low 64 bits.
u64 mul_64x64(u64 a, u64 b, u64 &lo) {
  const u64 a_lo = a & 0xffffffff, a_hi = a >> 32;
  const u64 b_lo = b & 0xffffffff, b_hi = b >> 32;
  const u64 ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
  const u64 mid = (ll >> 32) + (lh & 0xffffffff) + (hl & 0xffffffff);
  lo = (mid << 32) | (ll & 0xffffffff);
  return hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

// 1 when a significand `kept` rounds up to nearest-even, given the dropped
// bits `rest` against `half` of its last unit, and whether something nonzero
// lies below even those. Branch-free: these decisions are unpredictable.
u64 rounds_up(u64 rest, u64 half, u64 kept, bool inexact) {
  const auto above = static_cast<u64>(rest > half);
  const auto at_half = static_cast<u64>(rest == half);
  return above | (at_half & (static_cast<u64>(inexact) | (kept & 1)));
}

// sig plus the rounding increment up (0 or 1); a carry out of 64 bits becomes
// 2^63 at the next exponent.
u64 add_rounding(u64 sig, u64 up, int &exp) {
  if (up != 0 && sig == ALL_ONES) {
    ++exp;
    return TOP_BIT;
  }
  return sig + up;
}

// Splits a finite x into |x| = m * 2^exp exactly, m < 2^53. Reading the bits
// also forces x to a true double where a target keeps wider registers.
u64 split_double(double x, bool &negative, int &exp) {
  const auto bits = std::bit_cast<u64>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const u64 fraction = bits & (IMPLICIT_BIT - 1);
  negative = (bits >> 63) != 0;
  if (biased == 0) {
    exp = -1074;
    return fraction;
  }
  exp = biased - 1075;
  return fraction | IMPLICIT_BIT;
}

// Rounds the magnitude hi:lo * 2^exp to a 64-bit significand, nearest-even,
// and adjusts exp. `inexact` says the true magnitude lies a little above
// hi:lo, by less than one unit; callers pass it only when hi:lo is longer
// than 65 bits, so that it never sits on a rounding boundary.
u64 round_to_64(u64 hi, u64 lo, bool inexact, int &exp) {
  const int length = hi != 0 ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(lo);
  if (length == 0) return 0;
  if (length <= 64) {
    const int up = 64 - length;
    exp -= up;
    return lo << up;
  }
  const int drop = length - 64;
  u64 sig = 0, rest = 0;
  if (drop == 64) {
    sig = hi;
    rest = lo;
  } else {
    sig = (hi << (64 - drop)) | (lo >> drop);
    rest = lo & ((u64{1} << drop) - 1);
  }
  const u64 half = u64{1} << (drop - 1);
  exp += drop;
  return add_rounding(sig, rounds_up(rest, half, sig, inexact), exp);
}

// The double nearest to sig * 2^exp (sig's top bit set, or sig zero), ties
// to even, with the coarser last place of the subnormal range where the value
// is that small.
double narrow_to_double(bool negative, u64 sig, int exp) {
  const u64 sign = negative ? TOP_BIT : 0;
  if (sig == 0) return std::bit_cast<double>(sign);
  const int biased = exp + 63 + 1023; // the exponent field of the leading bit
  if (biased >= 1) {
    u64 kept = sig >> 11;
    kept += rounds_up(sig & 0x7ff, 0x400, kept, false);
    // kept still has its leading bit, so a carry out of rounding steps the
    // exponent field by itself.
    const u64 bits = (static_cast<u64>(biased - 1) << 52) + kept;
    return std::bit_cast<double>(sign | std::min(bits, INFINITY_BITS));
  }
  // Subnormal: the last place is 2^-1074 and the exponent field 0,
  // unless rounding carries into the smallest normal, whose bits follow on.
  const int drop = -1074 - exp;
  u64 kept = 0;
  if (drop < 64) {
    kept = sig >> drop;
    kept += rounds_up(sig & ((u64{1} << drop) - 1), u64{1} << (drop - 1), kept, false);
  } else if (drop == 64) {
    kept = sig > TOP_BIT ? 1 : 0;
  }
  return std::bit_cast<double>(sign | kept);
}

// i / count rounded to a 64-bit significand, as q * 2^exp; 0 < i < 2 * count.
u64 quotient_64(std::int64_t i, std::int64_t count, int &exp) {
  // i may be one bit longer than count (the second turn): then count is
  // doubled instead of i shifted, and shift is -1.
  const auto dividend = static_cast<u64>(i);
  int shift = static_cast<int>(std::bit_width(static_cast<u64>(count)) - std::bit_width(dividend));
  const u64 divisor = static_cast<u64>(count) << (shift < 0 ? 1 : 0);
  u64 scaled = shift < 0 ? dividend : dividend << shift;
  if (scaled < divisor) {
    scaled <<= 1;
    ++shift;
  }
  // scaled / divisor lies in [1, 2): its leading 1, then 63 fraction bits in
  // two steps of 32 and 31 bits.
  u64 rest = scaled - divisor;
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): every caller's count is above 0
  const u64 high = (rest << 32) / divisor;
  rest = (rest << 32) % divisor;
  const u64 low = (rest << 31) / divisor;
  rest = (rest << 31) % divisor;
  const u64 q = TOP_BIT | (high << 31) | low;
  exp = -63 - shift;
  return add_rounding(q, rounds_up(2 * rest, divisor, q, false), exp);
}

// Fixed point for the sum: the last unit is 2^-FIXED_FRACTION_BITS. Both terms
// are below 2^32 in magnitude, so the sum fits 128 bits. A product whose low
// bits fall off lies below 2^-30 (its 64-bit significand ends below
// 2^-94), so against a nonzero offset the sum is above 1/2 and its rounding
// position, 2^-64 or above, lies far above them: they only say it is inexact.
// Where the product and the offset cancel, the product is at least 1 and
// keeps every bit.
constexpr int FIXED_FRACTION_BITS = 94;

} // namespace

double extended_angle(std::int64_t i, std::int64_t count, double turn) {
  if (i == 0) return 0.0;
  int q_exp = 0;
  const u64 q = quotient_64(i, count, q_exp);
  bool negative = false;
  int t_exp = 0;
  const u64 t = split_double(turn, negative, t_exp);
  if (t == 0) return negative ? -0.0 : 0.0;
  u64 lo = 0;
  const u64 hi = mul_64x64(q, t, lo);
  int exp = q_exp + t_exp;
  const u64 product = round_to_64(hi, lo, false, exp);
  return narrow_to_double(negative, product, exp);
}

double extended_value(std::int64_t scale, double s, std::int64_t offset) {
  bool negative = false;
  int exp = 0;
  const u64 m = split_double(s, negative, exp);
  negative = negative != (scale < 0);
  u64 lo = 0;
  const u64 hi = mul_64x64(m, static_cast<u64>(std::llabs(scale)), lo);
  if (hi == 0 && lo == 0) return static_cast<double>(offset); // +0 when offset is 0 too
  const u64 product = round_to_64(hi, lo, false, exp);
  if (offset == 0) return narrow_to_double(negative, product, exp);

  // The product in fixed point, with a flag for low bits that fell off.
  u64 p_hi = 0, p_lo = 0;
  bool inexact = false;
  const int shift = exp + FIXED_FRACTION_BITS;
  if (shift >= 0) {
    p_hi = shift == 0 ? 0 : product >> (64 - shift);
    p_lo = product << shift;
  } else if (-shift < 64) {
    p_lo = product >> -shift;
    inexact = (product & ((u64{1} << -shift) - 1)) != 0;
  } else {
    inexact = true;
  }
  const bool offset_negative = offset < 0;
  const u64 o_hi = static_cast<u64>(std::llabs(offset)) << (FIXED_FRACTION_BITS - 64);

  u64 sum_hi = 0, sum_lo = 0;
  bool sum_negative = offset_negative;
  if (negative == offset_negative) {
    sum_hi = o_hi + p_hi;
    sum_lo = p_lo;
  } else if (o_hi > p_hi) {
    // offset - (p + a fraction of a unit) = (offset - p - 1) + (the rest of that unit)
    sum_lo = u64{0} - p_lo;
    sum_hi = o_hi - p_hi - (p_lo != 0 ? 1 : 0);
    if (inexact) {
      sum_hi -= sum_lo == 0 ? 1 : 0;
      --sum_lo;
    }
  } else if (o_hi == p_hi && p_lo == 0) {
    return 0.0; // exact cancellation gives +0 when rounding to nearest
  } else {
    sum_negative = negative;
    sum_hi = p_hi - o_hi;
    sum_lo = p_lo;
  }
  int sum_exp = -FIXED_FRACTION_BITS;
  const u64 sum = round_to_64(sum_hi, sum_lo, inexact, sum_exp);
  return narrow_to_double(sum_negative, sum, sum_exp);
}
