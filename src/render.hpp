// SPDX-License-Identifier: MIT
// How the tool writes one value: the whole number of its 16-significant-digit
// decimal, halves away from zero, with the sign of the value ("-0" included).
#pragma once

#include <cstddef>
#include <cstdint>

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
