// SPDX-License-Identifier: MIT
// How the tool writes one value: the whole number of its 16-significant-digit
// decimal, halves away from zero, with the sign of the value ("-0" included).
#pragma once

#include <algorithm>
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

// Whether two values print the same ("-0" and 0 apart).
inline bool same_value(printed_value a, printed_value b) {
  return a.negative == b.negative && a.magnitude == b.magnitude;
}

// The whole number itself, "-0" as 0, without a branch on the sign.
inline std::int64_t signed_value(printed_value p) {
  const std::uint64_t flip = 0 - static_cast<std::uint64_t>(p.negative);
  // Conversion to a signed type is modulo its range.
  return static_cast<std::int64_t>((p.magnitude ^ flip) - flip);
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

// The eight digits of n < 10^8, each as its value in a byte of a word, the
// bytes in the order they print. Lanes in one word: n splits into its first
// and last four digits (32-bit lanes), each of those into two pairs (16-bit
// lanes), each pair into two digits (bytes). In a lane, v * 10486 >> 20 is
// v / 100 for every v < 10^4 (10486 / 2^20 exceeds 1/100 by 2.3e-7, which
// adds less than 0.0023 to the 0.99 that the fraction of v / 100 reaches at
// most), and v * 103 >> 10 is v / 10 for every v < 100 (the excess of
// 103 / 1024 over 1/10 adds less than 0.06 to 0.9). No product leaves its
// lane (10^4 * 10486 < 2^32, 100 * 103 < 2^16), and the mask drops what the
// shift brings down from the lane above. render_test checks every n.
// Each split is written as one multiplication and an addition: the lane's
// quotient q stays where it is and the remainder v - c * q moves up by the
// new lane's width w (or the other way round on a big-endian machine),
// which is v << w plus q * (1 - c << w) in the arithmetic of the word
// (v + q * ((1 << w) - c)).
inline std::uint64_t digit_lanes(std::uint32_t n) {
  constexpr auto split = [](std::uint64_t c, int w) {
    return LITTLE ? 1 - (c << w) : (std::uint64_t{1} << w) - c;
  };
  const std::uint64_t first = n / 10000;
  std::uint64_t x = (LITTLE ? std::uint64_t{n} << 32 : n) + first * split(10000, 32);
  std::uint64_t q = (x * 10486 >> 20) & 0x0000007F0000007FU;
  x = (LITTLE ? x << 16 : x) + q * split(100, 16);
  q = (x * 103 >> 10) & 0x000F000F000F000FU;
  return (LITTLE ? x << 8 : x) + q * split(10, 8);
}

inline constexpr std::uint64_t ZERO_DIGITS = 0x3030303030303030U;

// The eight digits of n < 10^8, leading zeros included, as the bytes of a
// word in the order they print.
inline std::uint64_t eight_digits(std::uint32_t n) {
  return digit_lanes(n) | ZERO_DIGITS;
}

// The four digits of n < 10^4 as digit_lanes makes them, in a 32-bit
// word: n * 5243 >> 19 is n / 100 for every n < 10^4 (5243 / 2^19 exceeds
// 1/100 by 2.3e-7), then each pair as there.
inline std::uint32_t four_lanes(std::uint32_t n) {
  constexpr auto split = [](std::uint32_t c, int w) {
    return LITTLE ? 1 - (c << w) : (std::uint32_t{1} << w) - c;
  };
  const std::uint32_t q = n * 5243 >> 19;
  const std::uint32_t x = (LITTLE ? n << 16 : n) + q * split(100, 16);
  const std::uint32_t p = (x * 103 >> 10) & 0x000F000FU;
  return (LITTLE ? x << 8 : x) + p * split(10, 8);
}

// The text of each n < 100 without a leading zero, and its length.
struct short_digits {
  char text[2];
  std::uint8_t size;
};

inline constexpr auto SHORT_DIGITS = [] {
  struct table {
    short_digits of[100];
  } t{};
  for (std::size_t n = 0; n < 100; ++n) {
    const std::size_t one = n < 10 ? 1 : 0;
    t.of[n] = {{DIGIT_PAIRS[2 * n + one], DIGIT_PAIRS[2 * n + 1]},
               static_cast<std::uint8_t>(2 - one)};
  }
  return t;
}();

// The digits of n < 10^8 without leading zeros ("0" for 0), writing eight
// bytes at out; returns the end of the digits. By length: below 100 from
// SHORT_DIGITS, three and four digits as a word of four, its leading zero
// shifted out, five as the first and a word of four, any other as
// the word of eight with its leading zeros shifted out: the zero bytes
// before the first that is not, seven at most, as the last digit is taken
// as one that is not.
inline char *put_digits(char *out, std::uint32_t n) {
  if (n < 100) {
    const short_digits &d = SHORT_DIGITS.of[n];
    std::memcpy(out, d.text, 2);
    return out + d.size;
  }
  if (n < 10000) {
    const std::uint32_t zero = n < 1000 ? 1 : 0;
    const std::uint32_t four = four_lanes(n) | 0x30303030U;
    const std::uint32_t text = LITTLE ? four >> 8 * zero : four << 8 * zero;
    std::memcpy(out, &text, 4);
    return out + 4 - zero;
  }
  if (n < 100000) {
    const std::uint32_t first = n / 10000;
    const std::uint64_t rest = four_lanes(n - first * 10000) | 0x30303030U;
    const std::uint64_t text =
        LITTLE ? ('0' + first) | rest << 8 : std::uint64_t{'0' + first} << 56 | rest << 24;
    std::memcpy(out, &text, 8);
    return out + 5;
  }
  const std::uint64_t lanes = digit_lanes(n);
  const int zeros = LITTLE ? std::countr_zero(lanes | std::uint64_t{1} << 56) / 8
                           : std::countl_zero(lanes | 1U) / 8;
  const std::uint64_t word = lanes | ZERO_DIGITS;
  const std::uint64_t text = LITTLE ? word >> 8 * zeros : word << 8 * zeros;
  std::memcpy(out, &text, 8);
  return out + 8 - zeros;
}

// "0000" to "9999": the four digits of each n < 10^4, leading zeros
// included, as the bytes of a 32-bit word in the order they print. A look-up
// of 40 KB takes the place of the dozen instructions of four_lanes where
// each value of a wide table is rendered on its own.
inline constexpr auto FOUR_DIGITS = [] {
  struct table {
    std::uint32_t of[10000];
  } t{};
  for (std::uint32_t n = 0; n < 10000; ++n) {
    const std::uint32_t digits[] = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
    for (int k = 0; k < 4; ++k)
      t.of[n] |= ('0' + digits[k]) << (LITTLE ? 8 * k : 24 - 8 * k);
  }
  return t;
}();

// n / 10^4 for every n < 10^8, in one multiplication by a constant that fits
// an instruction's immediate: 109951163 / 2^40 exceeds 1/10^4 by 2.03e-13,
// which adds less than 2.1e-5 to the 0.9999 that the fraction of n / 10^4
// reaches at most. In 64-bit arithmetic, in which the callers hold n: a
// 32-bit n would be widened first, one more instruction.
inline std::uint64_t ten_thousands(std::uint64_t n) {
  return n * 109951163U >> 40;
}

// The digits of n < 10^5 without leading zeros ("0" for 0), writing eight
// bytes at out; returns the end of the digits. Five digits (most values of a
// table of this width) as the first and a word of FOUR_DIGITS, with one
// branch; fewer as the word of n, its leading zeros shifted out.
inline char *put_five_digits(char *out, std::uint64_t n) {
  if (n >= 10000) {
    const std::uint64_t first = ten_thousands(n);
    out[0] = static_cast<char>('0' + first);
    std::memcpy(out + 1, &FOUR_DIGITS.of[n - first * 10000], 4);
    return out + 5;
  }
  // The bits of the zero bytes before the first digit that is not (the
  // last digit counts as one), a multiple of 8.
  const std::uint32_t four = FOUR_DIGITS.of[n];
  const std::uint32_t digits = four ^ 0x30303030U;
  const auto zeros = static_cast<unsigned>(LITTLE ? std::countr_zero(digits | 1U << 24)
                                                  : std::countl_zero(digits | 1U)) &
                     24U;
  const std::uint32_t text = LITTLE ? four >> zeros : four << zeros;
  std::memcpy(out, &text, 4);
  return out + (4 - zeros / 8);
}

// The digits of m >= 10^8 (any 32-bit m there): the one or two digits above
// the last eight from SHORT_DIGITS, then two words of FOUR_DIGITS. Writes up
// to ten bytes at out; returns the end of the digits.
inline char *put_wide_digits(char *out, std::uint32_t m) {
  const std::uint32_t high = m / 100000000;
  const std::uint32_t low = m - high * 100000000;
  const auto upper = static_cast<std::uint32_t>(ten_thousands(low));
  const short_digits &lead = SHORT_DIGITS.of[high];
  std::memcpy(out, lead.text, 2);
  out += lead.size;
  const std::uint64_t words[] = {FOUR_DIGITS.of[upper], FOUR_DIGITS.of[low - upper * 10000]};
  const std::uint64_t text = LITTLE ? words[0] | words[1] << 32 : words[0] << 32 | words[1];
  std::memcpy(out, &text, 8);
  return out + 8;
}

// What a value of magnitude m in [10^8, 2^32) prints before its last eight
// digits: the sign where it is negative, then the one or two digits of
// m / 10^8 (below 43), as the first bytes of a word in the order they
// print, whose last byte is the length of that text; the digits after the
// text overwrite it. By the quotient, then the sign, so that one index
// finds the word.
inline constexpr auto WIDE_LEADS = [] {
  struct table {
    std::uint32_t of[64][2];
  } t{};
  for (std::uint32_t high = 0; high < 64; ++high)
    for (std::uint32_t negative = 0; negative < 2; ++negative) {
      const std::uint32_t digits[] = {high / 10, high % 10};
      std::uint32_t bytes[4] = {'-'};
      std::uint32_t size = negative;
      for (std::size_t k = high >= 10 ? 0 : 1; k < 2; ++k)
        bytes[size++] = '0' + digits[k];
      bytes[3] = size;
      for (int k = 0; k < 4; ++k)
        t.of[high][negative] |= bytes[k] << (LITTLE ? 8 * k : 24 - 8 * k);
    }
  return t;
}();

// The text of a value whose magnitude m lies in [10^8, 2^32), then the
// characters a and b: the sign and the digits above the last eight as one
// word of WIDE_LEADS, the last eight as two of FOUR_DIGITS. The same text
// as "-" for a negative value, put_wide_digits, a and b, with no test of
// the sign. In 64-bit arithmetic, in which the magnitude is held:
// m * 1441151881 >> 57 is m / 10^8 for every m < 2^32 (1441151881 / 2^57
// exceeds 10^-8 by 1.7e-18, which adds less than 7.3e-9 to the 1 - 10^-8
// that the fraction of m / 10^8 reaches at most). Writes up to 15 bytes at
// out; returns the end of the text.
inline char *put_wide_then(char *out, bool negative, std::uint64_t m, char a, char b) {
  const std::uint64_t high = m * 1441151881 >> 57;
  const std::uint64_t low = m - high * 100000000;
  const std::uint64_t upper = ten_thousands(low);
  const std::uint32_t lead = WIDE_LEADS.of[high][negative ? 1 : 0];
  std::memcpy(out, &lead, 4);
  out += LITTLE ? lead >> 24 : lead & 0xFFU;
  std::memcpy(out, &FOUR_DIGITS.of[upper], 4);
  // As a word of eight: two stores of four would be joined in a register.
  const std::uint64_t last = FOUR_DIGITS.of[low - upper * 10000];
  const std::uint64_t rest = LITTLE ? last : last << 32;
  std::memcpy(out + 4, &rest, 8);
  out[8] = a;
  out[9] = b;
  return out + 10;
}

// The digits of any 32-bit m without leading zeros, as put_digits writes
// them. Writes up to ten bytes at out.
inline char *put_ten_digits(char *out, std::uint32_t m) {
  return m < 100000000 ? put_digits(out, m) : put_wide_digits(out, m);
}

// Repeats the `period` bytes before at (16 or more) until size more bytes
// follow them, 16 at a time, each copy from bytes already there: a line
// written again and again. Writes up to 15 bytes past the end it returns.
inline char *repeat_before(char *at, std::size_t period, std::size_t size) {
  const char *const from = at - period;
  for (std::size_t k = 0; k < size; k += 16) {
    char chunk[16];
    std::memcpy(chunk, from + k, 16);
    std::memcpy(at + k, chunk, 16);
  }
  return at + size;
}

// Copies of the line of `length` bytes that ends at `end`, put after it: as
// many as `wanted` asks and the buffer, which ends at `limit`, holds with
// the 15 bytes repeat_before may write past them; none for a line shorter
// than one copy of 16. Moves `end` past them and returns how many.
inline int repeat_line(char *&end, std::size_t length, int wanted, const char *limit) {
  if (length < 16) return 0;
  const auto free = static_cast<std::size_t>(limit - end) - 16;
  const int lines = std::min(wanted, static_cast<int>(free / length));
  end = repeat_before(end, length, static_cast<std::size_t>(lines) * length);
  return lines;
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
