// SPDX-License-Identifier: MIT
#include "exact_sine.hpp"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// Fixed point in 32-bit limbs, least significant first, two's complement:
// `fraction` limbs below the point and two above it, enough for any value
// maxsine * sin + offset takes (below 2^33 in magnitude).
constexpr int INTEGER_LIMBS = 2;
constexpr int FRACTION_LIMBS_MAX = 64;
constexpr int LIMBS_MAX = FRACTION_LIMBS_MAX + INTEGER_LIMBS;

struct fixed {
  u32 limb[LIMBS_MAX];
};

// The precisions tried in turn: 128 bits below the point decide nearly
// every value; each retry doubles them.
constexpr int LEVELS = 5;
constexpr int FRACTION_LIMBS[LEVELS] = {4, 8, 16, 32, 64};

struct precision {
  int level;
  int fraction;
  int limbs;
};

precision precision_at(int level) {
  const int f = FRACTION_LIMBS[level];
  return {level, f, f + INTEGER_LIMBS};
}

// Every result below is within ERROR_UNITS units of the last limb of the
// true value. Machin's series for pi leaves at most 2 units a term, about
// 7 terms a limb for 1/5 and 2 for 1/239: 16 * 2 * 7f + 4 * 2 * 2f < 240f
// units, below 2^14 at 64 limbs; a reduction by up to 8 quarter turns makes
// that 2^17 at most; the series for the sine or cosine adds at most 2 units
// a term, and each term shrinks the error it carries along. 2^20 leaves room.
constexpr u64 ERROR_UNITS = u64{1} << 20;

fixed from_integer(std::int64_t v, const precision &p) {
  fixed x{};
  const auto bits = static_cast<u64>(v); // two's complement, as the limbs are
  x.limb[p.fraction] = static_cast<u32>(bits);
  x.limb[p.fraction + 1] = static_cast<u32>(bits >> 32);
  return x;
}

bool is_negative(const fixed &x, const precision &p) {
  return (x.limb[p.limbs - 1] >> 31) != 0;
}

bool is_zero(const fixed &x, const precision &p) {
  for (int k = 0; k < p.limbs; ++k)
    if (x.limb[k] != 0) return false;
  return true;
}

void add(fixed &a, const fixed &b, const precision &p) {
  u64 carry = 0;
  for (int k = 0; k < p.limbs; ++k) {
    const u64 sum = u64{a.limb[k]} + b.limb[k] + carry;
    a.limb[k] = static_cast<u32>(sum);
    carry = sum >> 32;
  }
}

void subtract(fixed &a, const fixed &b, const precision &p) {
  u64 borrow = 0;
  for (int k = 0; k < p.limbs; ++k) {
    const u64 difference = u64{a.limb[k]} - b.limb[k] - borrow;
    a.limb[k] = static_cast<u32>(difference);
    borrow = (difference >> 32) & 1;
  }
}

void negate(fixed &a, const precision &p) {
  fixed zero{};
  subtract(zero, a, p);
  a = zero;
}

// a + n units of the last limb, n below 2^64.
void add_units(fixed &a, u64 n, const precision &p) {
  fixed b{};
  b.limb[0] = static_cast<u32>(n);
  b.limb[1] = static_cast<u32>(n >> 32);
  add(a, b, p);
}

// -1 if a < b, 0 if equal, 1 if a > b, both non-negative.
int compare(const fixed &a, const fixed &b, const precision &p) {
  for (int k = p.limbs - 1; k >= 0; --k)
    if (a.limb[k] != b.limb[k]) return a.limb[k] < b.limb[k] ? -1 : 1;
  return 0;
}

// a * b, both non-negative, the bits below the last limb dropped.
fixed multiply(const fixed &a, const fixed &b, const precision &p) {
  u32 full[2 * LIMBS_MAX] = {};
  for (int i = 0; i < p.limbs; ++i) {
    u64 carry = 0;
    for (int j = 0; j < p.limbs; ++j) {
      const u64 t = u64{a.limb[i]} * b.limb[j] + full[i + j] + carry;
      full[i + j] = static_cast<u32>(t);
      carry = t >> 32;
    }
    full[i + p.limbs] = static_cast<u32>(carry);
  }
  fixed r{};
  for (int k = 0; k < p.limbs; ++k)
    r.limb[k] = full[k + p.fraction];
  return r;
}

// a * m exactly, a non-negative and the product within the limbs.
void multiply_small(fixed &a, u32 m, const precision &p) {
  u64 carry = 0;
  for (int k = 0; k < p.limbs; ++k) {
    const u64 t = u64{a.limb[k]} * m + carry;
    a.limb[k] = static_cast<u32>(t);
    carry = t >> 32;
  }
}

// a / d, a non-negative, rounded down.
void divide_small(fixed &a, u32 d, const precision &p) {
  u64 rest = 0;
  for (int k = p.limbs - 1; k >= 0; --k) {
    const u64 t = (rest << 32) | a.limb[k];
    a.limb[k] = static_cast<u32>(t / d);
    rest = t % d;
  }
}

// The sum of (-1)^j / ((2j + 1) k^(2j + 1)): the arctangent of 1/k.
fixed arctangent_of_inverse(u32 k, const precision &p) {
  fixed sum{};
  fixed power = from_integer(1, p);
  divide_small(power, k, p);
  for (u32 j = 0; !is_zero(power, p); ++j) {
    fixed term = power;
    divide_small(term, 2 * j + 1, p);
    if (j % 2 == 0)
      add(sum, term, p);
    else
      subtract(sum, term, p);
    divide_small(power, k * k, p);
  }
  return sum;
}

// pi = 16 atan(1/5) - 4 atan(1/239), made once for each precision.
const fixed &pi(const precision &p) {
  static fixed made[LEVELS];
  static bool done[LEVELS];
  if (!done[p.level]) {
    fixed a = arctangent_of_inverse(5, p);
    multiply_small(a, 16, p);
    fixed b = arctangent_of_inverse(239, p);
    multiply_small(b, 4, p);
    subtract(a, b, p);
    made[p.level] = a;
    done[p.level] = true;
  }
  return made[p.level];
}

// The series of sin x (or of cos x) for 0 <= x <= about pi/4: each term is
// the last times x^2 / ((n + 1)(n + 2)), to the last that is not zero.
fixed series(const fixed &x, bool cosine, const precision &p) {
  const fixed square = multiply(x, x, p);
  fixed term = cosine ? from_integer(1, p) : x;
  fixed sum = term;
  for (u32 n = cosine ? 0 : 1, j = 1;; n += 2, ++j) {
    term = multiply(term, square, p);
    divide_small(term, (n + 1) * (n + 2), p);
    if (is_zero(term, p)) break;
    if (j % 2 == 0)
      add(sum, term, p);
    else
      subtract(sum, term, p);
  }
  return sum;
}

// x, a non-negative double, exactly: every double the angles take has its
// last bit well above the last limb of the lowest precision.
fixed from_double(double x, const precision &p) {
  const auto bits = std::bit_cast<u64>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const u64 significand = (bits & ((u64{1} << 52) - 1)) | (u64{1} << 52);
  fixed r{};
  if (biased == 0) return r;
  const int shift = biased - 1075 + 32 * p.fraction; // the significand's last bit, in bits
  for (int bit = 0; bit < 53; ++bit) {
    const int at = shift + bit;
    if (((significand >> bit) & 1) != 0 && at >= 0) r.limb[at / 32] |= u32{1} << (at % 32);
  }
  return r;
}

// sin x for 0 <= x < 16: x less the nearest multiple q of pi/2 lies within
// pi/4 of 0, and the sine is then that of the rest or its cosine, by q.
fixed sine_of(const fixed &x, const precision &p) {
  fixed quarter = pi(p);
  divide_small(quarter, 4, p);
  u32 q = 0;
  for (;; ++q) {
    fixed bound = quarter;
    multiply_small(bound, 2 * q + 1, p);
    if (compare(x, bound, p) <= 0) break;
  }
  fixed step = pi(p);
  divide_small(step, 2, p);
  multiply_small(step, q, p);
  fixed rest = x;
  subtract(rest, step, p);
  const bool rest_negative = is_negative(rest, p);
  if (rest_negative) negate(rest, p);
  const bool cosine = q % 2 != 0;
  fixed s = series(rest, cosine, p);
  // sin(-r) = -sin r; the cosine is even. Quadrants 2 and 3 turn the sign.
  if ((rest_negative && !cosine) != (q % 4 >= 2)) negate(s, p);
  return s;
}

// The double nearest the non-negative x (not zero), to nearest even: the top
// 64 bits, from the three limbs that hold them, and whether any below them
// is set.
double nearest_double(const fixed &x, const precision &p) {
  int top = p.limbs - 1;
  while (x.limb[top] == 0)
    --top;
  const auto limb = [&](int k) { return k >= 0 ? u64{x.limb[k]} : u64{0}; };
  const int zeros = std::countl_zero(x.limb[top]);
  const u64 window = (limb(top) << 32) | limb(top - 1); // the leading 1 at bit 63 - zeros
  const u64 next = limb(top - 2);
  const u64 bits = zeros == 0 ? window : (window << zeros) | (next >> (32 - zeros));
  bool sticky = (next & ((u64{1} << (32 - zeros)) - 1)) != 0; // what next keeps below
  for (int k = top - 3; k >= 0 && !sticky; --k)
    sticky = x.limb[k] != 0;
  u64 kept = bits >> 11;
  const u64 rest = bits & 0x7ff;
  if (rest > 0x400 || (rest == 0x400 && (sticky || (kept & 1) != 0))) ++kept;
  // kept * 2^(top bit - 52 - 32 fraction), exact: kept has at most 54 bits.
  const int top_bit = 32 * top + 31 - zeros;
  return std::ldexp(static_cast<double>(kept), top_bit - 52 - 32 * p.fraction);
}

// Whether every value within ERROR_UNITS of s rounds to the same double; if
// so, that double.
bool decided_double(fixed s, const precision &p, double &out) {
  const bool negative = is_negative(s, p);
  if (negative) negate(s, p);
  fixed low = s, high = s;
  const fixed error = [&] {
    fixed e{};
    add_units(e, ERROR_UNITS, p);
    return e;
  }();
  if (compare(low, error, p) <= 0) return false;
  subtract(low, error, p);
  add(high, error, p);
  const double d = nearest_double(low, p);
  if (d != nearest_double(high, p)) return false;
  out = negative ? -d : d;
  return true;
}

// The whole number nearest x, halves away from zero.
std::int64_t rounded(fixed x, const precision &p) {
  const bool negative = is_negative(x, p);
  if (negative) negate(x, p);
  fixed half{};
  half.limb[p.fraction - 1] = u32{1} << 31;
  add(x, half, p);
  const auto whole =
      static_cast<std::int64_t>((u64{x.limb[p.fraction + 1]} << 32) | x.limb[p.fraction]);
  return negative ? -whole : whole;
}

// maxsine * sin + offset exactly where the sine is rational: twice the
// value is then whole, and a half rounds away from zero.
bool rational_value(const quarter_point &q, std::int64_t maxsine, std::int64_t offset,
                    std::int64_t &out) {
  std::int64_t twice_sine = 0; // 2 sin, where it is whole
  if (!q.cosine && q.a == 0)
    twice_sine = 0;
  else if (q.cosine && q.a == 0)
    twice_sine = 2;
  else if (!q.cosine && u64{3} * q.a == q.d)
    twice_sine = 1; // sin(pi/6)
  else
    return false;
  if (q.negative) twice_sine = -twice_sine;
  const std::int64_t twice = 2 * offset + maxsine * twice_sine;
  const std::int64_t away = twice % 2 == 0 ? 0 : twice < 0 ? -1 : 1;
  out = (twice + away) / 2;
  return true;
}

} // namespace

double correct_sine(double x) {
  if (x == 0) return x;
  double out = 0;
  for (int level = 0; level < LEVELS; ++level) {
    const precision p = precision_at(level);
    const fixed s = sine_of(from_double(x, p), p);
    if (decided_double(s, p, out) || level == LEVELS - 1) break;
  }
  // Past 2048 bits no double angle has been seen undecided; the last try's
  // nearest double stands.
  return out;
}

quarter_point reduce_turn(std::uint32_t p, std::uint32_t d, bool cosine_of) {
  const u32 r = p >= d ? p - d : p;
  // In units of a quarter turn over d; the cosine is the sine a quarter on.
  u32 quarters = 4 * r + (cosine_of ? d : 0);
  if (quarters >= 4 * d) quarters -= 4 * d;
  const u32 quadrant = quarters / d;
  u32 a = quarters - quadrant * d;
  bool cosine = quadrant % 2 != 0;
  // sin(pi/2 t) = cos(pi/2 (1 - t)): the angle kept within pi/4.
  if (2 * a > d) {
    a = d - a;
    cosine = !cosine;
  }
  return {cosine, quadrant >= 2, a, d};
}

namespace {

// The magnitude of the sine (or cosine) of pi/2 * a / d, its sign left out.
fixed magnitude_at(const quarter_point &q, const precision &p) {
  fixed angle = pi(p);
  multiply_small(angle, q.a, p);
  divide_small(angle, 2 * q.d, p);
  return series(angle, q.cosine, p);
}

} // namespace

double sine_on_turn(const quarter_point &q) {
  if (q.a == 0) return q.cosine ? (q.negative ? -1.0 : 1.0) : 0.0;
  double out = 0;
  for (int level = 0; level < LEVELS; ++level) {
    const precision p = precision_at(level);
    fixed s = magnitude_at(q, p);
    if (q.negative) negate(s, p);
    if (decided_double(s, p, out)) break;
  }
  return out;
}

std::int64_t rounded_on_turn(const quarter_point &q, std::int64_t maxsine, std::int64_t offset) {
  std::int64_t out = 0;
  if (rational_value(q, maxsine, offset, out)) return out;
  const auto scale = static_cast<u32>(std::llabs(maxsine));
  for (int level = 0; level < LEVELS; ++level) {
    const precision p = precision_at(level);
    fixed product = magnitude_at(q, p);
    multiply_small(product, scale, p);
    if (q.negative != (maxsine < 0)) negate(product, p);
    fixed value = from_integer(offset, p);
    add(value, product, p);
    // The sine's error, times the scale, and one unit for the angle's division.
    const u64 error = ERROR_UNITS * (u64{scale} + 1);
    fixed low = value, high = value;
    fixed e{};
    add_units(e, error, p);
    subtract(low, e, p);
    add(high, e, p);
    out = rounded(value, p);
    if (rounded(low, p) == rounded(high, p)) break;
  }
  // An irrational value is never a half, so more bits always decide; past
  // 2048 bits none has been seen undecided, and the last try stands.
  return out;
}

namespace {

// sin(pi/2 u) = u * (S0 + S1 u^2 + ...) and cos(pi/2 u) = C0 + C1 u^2 + ...:
// the Taylor coefficients (pi/2)^n / n!, alternating, each the double nearest
// to it (written from a 80-digit pi).
constexpr double SINE_TERMS[] = {
    0x1.921fb54442d18p+0,  -0x1.4abbce625be53p-1,  0x1.466bc6775aae2p-4,  -0x1.32d2cce62bd86p-8,
    0x1.50783487ee782p-13, -0x1.e3074fde8871fp-19, 0x1.e8f434d018d63p-25, -0x1.6fadb9f155744p-31,
    0x1.aaec32af93359p-38, -0x1.8a404211f9547p-45};
constexpr double COSINE_TERMS[] = {
    0x1.0000000000000p+0,  -0x1.3bd3cc9be45dep+0,  0x1.03c1f081b5ac4p-2,  -0x1.55d3c7e3cbffap-6,
    0x1.e1f506891babbp-11, -0x1.a6d1f2a204a8cp-16, 0x1.f9d38a3763cc3p-22, -0x1.b6e24f44b128fp-28,
    0x1.20c62c2f2d7f5p-34, -0x1.2a0c591af8314p-41, 0x1.ef6e308d6d1c4p-49};

template <std::size_t N> double horner(const double (&terms)[N], double z) {
  double sum = terms[N - 1];
  for (std::size_t k = N - 1; k-- > 0;)
    sum = sum * z + terms[k];
  return sum;
}

} // namespace

// The estimate's error, with u = 2^-53 and 0 <= u = a / d <= 1/2 (so the
// angle is at most pi/4): the first term left out of each series is below
// 2e-22; each coefficient is within u of its own size, at most
// sinh(pi/4) = 0.87 (cosh(pi/4) = 1.33) u in all; u itself, a product with
// the rounded 1/d, is within 2u of its size, which moves the sine by at
// most pi/2 * u; u^2 is within 3u, moving the sum by at most 3u; Horner's
// rule over 11 terms rounds at most 22 times, each within u of a partial
// sum, at most 1.33 * 22u = 29u. All told below 36u = 4e-15, and
// SINE_ESTIMATE_ERROR is twice that: a fused multiply-add or a wider
// register only rounds less.
double estimated_on_turn(const quarter_point &q, double inverse_d) {
  const double u = static_cast<double>(q.a) * inverse_d;
  const double z = u * u;
  const double s = q.cosine ? horner(COSINE_TERMS, z) : u * horner(SINE_TERMS, z);
  return q.negative ? -s : s;
}
