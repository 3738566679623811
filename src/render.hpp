// SPDX-License-Identifier: MIT
// How the tool writes one value: the whole number of its 16-significant-digit
// decimal, halves away from zero, with the sign of the value ("-0" included).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// A value as the table prints it: the sign, kept even for zero, and the
// whole number. |v| < 1e10 gives a magnitude of at most 10000000000.
struct printed_value {
  bool negative;
  std::uint64_t magnitude;
};

// The whole number itself, "-0" as 0.
inline std::int64_t signed_value(printed_value p) {
  const auto magnitude = static_cast<std::int64_t>(p.magnitude);
  return p.negative ? -magnitude : magnitude;
}

// The value printed for a whole number, which has no "-0".
inline printed_value printed_of(std::int64_t v) {
  return {v < 0, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v)};
}

// Longest text render_printed writes: a sign and eleven digits (a magnitude
// below 10^12, which put_short's four digits above the last eight take).
inline constexpr int RENDERED_MAX = 12;

// The whole number v prints as. Needs |v| < 1e10. Zero of either sign is "0".
printed_value round_value(double v);

// "00" to "99", two characters each.
inline constexpr char DIGIT_PAIRS[] = "00010203040506070809101112131415161718192021222324"
                                      "25262728293031323334353637383940414243444546474849"
                                      "50515253545556575859606162636465666768697071727374"
                                      "75767778798081828384858687888990919293949596979899";

// Writes the two digits of n < 100 at `at`.
inline void put_digit_pair(char *at, std::uint32_t n) {
  const char *const pair = DIGIT_PAIRS + std::size_t{2} * n;
  at[0] = pair[0];
  at[1] = pair[1];
}

// The digits of n < 10000, without leading zeros; returns their end. One
// case for each length, two digits at a time from DIGIT_PAIRS.
inline char *put_short(char *out, std::uint32_t m) {
  if (m < 10) {
    *out = static_cast<char>('0' + m);
    return out + 1;
  }
  if (m < 100) {
    put_digit_pair(out, m);
    return out + 2;
  }
  if (m < 1000) {
    *out = static_cast<char>('0' + m / 100);
    put_digit_pair(out + 1, m % 100);
    return out + 3;
  }
  put_digit_pair(out, m / 100);
  put_digit_pair(out + 2, m % 100);
  return out + 4;
}

// The four digits of n < 10000, leading zeros included.
inline char *put_four(char *out, std::uint32_t n) {
  put_digit_pair(out, n / 100);
  put_digit_pair(out + 2, n % 100);
  return out + 4;
}

inline constexpr bool LITTLE = std::endian::native == std::endian::little;

// The eight digits of n < 10^8, leading zeros included, as the bytes of a
// word in the order they print. n * 2^32 / 10^6 in fixed point holds the
// first pair in its whole part; each multiplication of the fraction by 100
// brings up the next. The constant is 2^48 / 10^6 rounded up and the
// truncation is made up by one unit, so that the fixed point never lies
// below n / 10^6, and above it by at most 442 units: 4.4e8 after the three
// multiplications, short of the 2^32 that would move a digit.
// render_test checks every n.
inline std::uint64_t eight_digits(std::uint32_t n) {
  std::uint64_t y = (std::uint64_t{n} * 281474977U >> 16) + 1;
  std::uint64_t word = 0;
  for (int k = 0; k < 4; ++k) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, DIGIT_PAIRS + std::size_t{2} * (y >> 32), 2);
    word |= std::uint64_t{pair} << (LITTLE ? 16 * k : 48 - 16 * k);
    y = (y & 0xFFFFFFFFU) * 100;
  }
  return word;
}

// How many digits n < 10^8 has (one for 0): log10 from the bit length, one
// less where n lies below the power it gives.
inline int digit_count(std::uint32_t n) {
  constexpr std::uint32_t POWERS[] = {1,      10,      100,      1000,     10000,
                                      100000, 1000000, 10000000, 100000000};
  const int guess = static_cast<int>(std::bit_width(n | 1U)) * 1233 >> 12;
  return guess + 1 - static_cast<int>((n | 1U) < POWERS[guess]);
}

// Writes "-" for a negative value, then the digits; returns the end of the
// text. Inline, since it runs once for every entry of a table: up to four
// digits by their length; longer ones (up to 11) as the digits above the
// last four or eight, then those in groups of four, in 32-bit arithmetic.
inline char *render_printed(char *out, printed_value p) {
  if (p.negative) *out++ = '-';
  const std::uint64_t m = p.magnitude;
  if (m < 10000) return put_short(out, static_cast<std::uint32_t>(m));
  if (m < 100000000) {
    const auto n = static_cast<std::uint32_t>(m);
    return put_four(put_short(out, n / 10000), n % 10000);
  }
  const auto low = static_cast<std::uint32_t>(m % 100000000);
  out = put_short(out, static_cast<std::uint32_t>(m / 100000000));
  return put_four(put_four(out, low / 10000), low % 10000);
}

// round_value, then render_printed.
char *render_value(char *out, double v);
