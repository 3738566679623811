// SPDX-License-Identifier: MIT
// Value rendering. Each expected text follows from the exact decimal value of
// the double (given beside it): rounded to 16 significant digits, then to a
// whole number with halves away from zero.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "render.hpp"

namespace {

std::string rendered(double v) {
  char text[RENDERED_MAX];
  return {text, render_value(text, v)};
}

struct rendering {
  double value;
  const char *expected;
};

const rendering RENDERINGS[] = {
    {0.0, "0"},
    {-0.0, "0"},
    // halves go away from zero, never to the even neighbour
    {0.5, "1"},
    {-0.5, "-1"},
    {2.5, "3"},
    {4.5, "5"},
    {-41202.5, "-41203"},
    {65534.5, "65535"},
    // just below a half: 2.4999999999999995559... has 16 digits 2.500000000000000
    {0x1.3ffffffffffffp+1, "3"},
    {0x1.4000000000001p+1, "3"},
    // 0.49999999999999994448...: 16 digits 0.4999999999999999
    {0x1.fffffffffffffp-2, "0"},
    {-0x1.fffffffffffffp-2, "-0"},
    // near 1.5 the 16-digit step reaches down to 1.4999999999999995
    {0x1.7ffffffffffffp+0, "2"}, // 1.49999999999999977795...
    {0x1.7fffffffffffep+0, "2"}, // 1.49999999999999955591...
    {-0x1.7fffffffffffep+0, "-2"},
    {0x1.7fffffffffffdp+0, "1"},      // 1.49999999999999933386...
    {0x1.f43fffffffffcp+9, "1001"},   // 1000.49999999999954525...
    {0x1.f43fffffffffap+9, "1000"},   // 1000.49999999999931787...
    {0x1.4d20000000020p+10, "1333"},  // 1332.50000000000727595...
    {0x1.fffdfffffffffp+14, "32768"}, // 32767.49999999999636202...
    {-0x1.fffdfffffffffp+14, "-32768"},
    {0x1.fffdffffffffep+14, "32767"}, // 32767.49999999999272404...
    {0x1.fffefffffffffp+15, "65535"}, // 65535.49999999999272404...
    // a tie at the 16th digit (10000.000244140625) is far from any half
    {0x1.3880008000000p+13, "10000"},
    // tiny values keep their sign
    {1e-300, "0"},
    {-1e-300, "-0"},
    {-0x1p-1074, "-0"},
    // the ends of the range; no padding, no plus sign, no point
    {-65536.0, "-65536"},
    {65535.0, "65535"},
    {0x1.fffdfffffffffp+15, "65535"}, // 65534.99999999999272404...
    {7.0, "7"},
    {99999.5, "100000"},
};

TEST(RenderValue, WritesTheWholeNumberOfThe16DigitDecimal) {
  for (const auto &r : RENDERINGS)
    EXPECT_EQ(rendered(r.value), r.expected) << std::hexfloat << r.value;
}

// The digits alone, at every length a magnitude can take.
struct digits_case {
  printed_value value;
  const char *expected;
};

const digits_case DIGITS[] = {
    {{false, 0}, "0"},
    {{true, 0}, "-0"},
    {{false, 7}, "7"},
    {{false, 9}, "9"},
    {{true, 10}, "-10"},
    {{false, 99}, "99"},
    {{false, 100}, "100"},
    {{false, 255}, "255"},
    {{true, 999}, "-999"},
    {{false, 1000}, "1000"},
    {{false, 1001}, "1001"},
    {{false, 9999}, "9999"},
    {{false, 10000}, "10000"},
    {{true, 65536}, "-65536"},
    {{false, 99999}, "99999"},
    {{false, 100000}, "100000"},
    {{false, 909090}, "909090"},
    {{false, 999999}, "999999"},
    {{true, 1000000}, "-1000000"},
    {{false, 99999999}, "99999999"},
    {{true, 100000000}, "-100000000"},
    {{false, 100000001}, "100000001"},
    {{false, 4294967295}, "4294967295"},
    {{true, 8589934590}, "-8589934590"},
    {{false, 99999999999}, "99999999999"},
};

TEST(RenderPrinted, WritesTheSignThenTheDecimalDigits) {
  for (const auto &d : DIGITS) {
    char text[RENDERED_MAX];
    EXPECT_EQ(std::string(text, render_printed(text, d.value)), d.expected) << d.value.magnitude;
  }
}

// Every magnitude a table can print, against the standard library's own
// conversion.
TEST(RenderPrinted, AgreesWithToCharsForEveryMagnitude) {
  for (std::uint32_t m = 0; m <= 1000000; ++m) {
    char fast[RENDERED_MAX], plain[RENDERED_MAX];
    const char *fast_end = render_printed(fast, {true, m});
    plain[0] = '-';
    const char *plain_end = std::to_chars(plain + 1, plain + RENDERED_MAX, m).ptr;
    ASSERT_EQ(std::string_view(fast, static_cast<std::size_t>(fast_end - fast)),
              std::string_view(plain, static_cast<std::size_t>(plain_end - plain)))
        << m;
  }
  // And the wide ones: every length, each side of every split.
  for (std::uint64_t m = 1000000; m < 100000000000; m = m * 3 + 7) {
    const std::uint64_t split = m / 100000000 * 100000000; // 0 below 10^8
    for (const std::uint64_t v : {m, m - 1, m / 10000 * 10000, split != 0 ? split - 1 : m}) {
      char fast[RENDERED_MAX], plain[RENDERED_MAX];
      const char *fast_end = render_printed(fast, {false, v});
      const char *plain_end = std::to_chars(plain, plain + RENDERED_MAX, v).ptr;
      ASSERT_EQ(std::string_view(fast, static_cast<std::size_t>(fast_end - fast)),
                std::string_view(plain, static_cast<std::size_t>(plain_end - plain)))
          << v;
    }
  }
}

// The word of eight digits, the count of digits and the digits without
// their leading zeros (and those of five digits at most below 10^5), for
// every n below 10^8, against a counter of eight
// decimal digits turned on by one each time.
TEST(RenderPrinted, EightDigitsAndTheirCountForEveryN) {
  char counter[8] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  int length = 1;
  for (std::uint32_t n = 0; n < 100000000; ++n) {
    const std::uint64_t word = eight_digits(n);
    char text[8];
    std::memcpy(text, &word, 8);
    ASSERT_EQ(std::string_view(text, 8), std::string_view(counter, 8)) << n;
    ASSERT_EQ(digit_count(n), length) << n;
    char digits[8];
    const auto size = static_cast<std::size_t>(put_digits(digits, n) - digits);
    ASSERT_EQ(std::string_view(digits, size),
              std::string_view(counter + 8 - length, static_cast<std::size_t>(length)))
        << n;
    if (n < 100000) {
      char five[8];
      const auto five_size = static_cast<std::size_t>(put_five_digits(five, n) - five);
      ASSERT_EQ(std::string_view(five, five_size),
                std::string_view(counter + 8 - length, static_cast<std::size_t>(length)))
          << n;
    }
    int at = 7;
    while (at >= 0 && counter[at] == '9')
      counter[at--] = '0';
    if (at >= 0) ++counter[at];
    if (at >= 0 && 8 - at > length) length = 8 - at;
  }
}

// The four-digit words, each against the text printf gives it.
TEST(RenderPrinted, FourDigitsForEveryN) {
  for (std::uint32_t n = 0; n < 10000; ++n) {
    char plain[8];
    std::snprintf(plain, sizeof plain, "%04u", static_cast<unsigned>(n));
    char text[4];
    std::memcpy(text, &FOUR_DIGITS.of[n], 4);
    ASSERT_EQ(std::string_view(text, 4), std::string_view(plain, 4)) << n;
  }
}

// The quotient by 10^4 below 10^8: every n, against the division.
TEST(RenderPrinted, TenThousandsForEveryN) {
  for (std::uint32_t n = 0; n < 100000000; ++n)
    ASSERT_EQ(ten_thousands(n), n / 10000) << n;
}

// The digits of 32-bit numbers: two either side of every power of ten and
// of every multiple of 10^8 and of 10^4 (the splits), the ends, and a stride
// through the rest, against printf's text; the wide ones by put_wide_digits
// and by put_wide_then too.
TEST(RenderPrinted, TenDigitsAgreeWithPrintf) {
  const auto check = [](std::uint64_t wide) {
    if (wide > 0xFFFFFFFFU) return;
    const auto m = static_cast<std::uint32_t>(wide);
    char plain[16];
    const auto size = static_cast<std::size_t>(
        std::snprintf(plain, sizeof plain, "%lu", static_cast<unsigned long>(m)));
    char fast[16];
    const char *fast_end = put_ten_digits(fast, m);
    ASSERT_EQ(std::string_view(fast, static_cast<std::size_t>(fast_end - fast)),
              std::string_view(plain, size))
        << m;
    if (m < 100000000) return;
    char wide_text[16];
    const char *wide_end = put_wide_digits(wide_text, m);
    ASSERT_EQ(std::string_view(wide_text, static_cast<std::size_t>(wide_end - wide_text)),
              std::string_view(plain, size))
        << m;
    // With the sign and two characters after, either sign; nothing written
    // past the 15 bytes it may take.
    for (const bool negative : {false, true}) {
      char expected[24];
      const auto expected_size = static_cast<std::size_t>(
          std::snprintf(expected, sizeof expected, "%s%lu;.", negative ? "-" : "",
                        static_cast<unsigned long>(m)));
      char then[24];
      std::memset(then, '#', sizeof then);
      const char *then_end = put_wide_then(then, negative, m, ';', '.');
      ASSERT_EQ(std::string_view(then, static_cast<std::size_t>(then_end - then)),
                std::string_view(expected, expected_size))
          << m;
      ASSERT_EQ(std::string_view(then + 15, sizeof then - 15), std::string(sizeof then - 15, '#'))
          << m;
    }
  };
  const auto around = [&](std::uint64_t m) {
    for (std::uint64_t d = 0; d <= 4; ++d)
      if (m + d >= 2) check(m + d - 2);
  };
  for (std::uint64_t p = 1; p <= 10000000000; p *= 10)
    around(p);
  for (std::uint64_t high = 1; high <= 43; ++high)
    for (std::uint64_t low = 0; low < 100000000; low += 10000)
      around(high * 100000000 + low);
  for (const std::uint64_t m : {999999999U, 1000000000U, 2147483647U, 2147483648U, 4294967295U})
    around(m);
  for (std::uint64_t m = 0; m <= 0xFFFFFFFFU; m += 9973)
    check(m);
  // And numbers of no pattern, the high half of each step of a linear
  // congruential sequence.
  std::uint64_t state = 1;
  for (int k = 0; k < 100000; ++k) {
    state = state * 6364136223846793005U + 1442695040888963407U;
    check(state >> 32);
  }
}

// A line repeated from the text before it is the same as the line copied
// one character at a time, for each period and length about the copy's
// 16 bytes.
TEST(RenderPrinted, RepeatBeforeRepeatsThePeriod) {
  for (std::size_t period = 16; period <= 40; ++period) {
    for (std::size_t size = 0; size <= 3 * period + 17; ++size) {
      char text[200] = {};
      for (std::size_t k = 0; k < period; ++k)
        text[k] = static_cast<char>('a' + k % 26);
      char *const end = repeat_before(text + period, period, size);
      ASSERT_EQ(end, text + period + size);
      for (std::size_t k = period; k < period + size; ++k)
        ASSERT_EQ(text[k], text[k - period]) << period << " " << size << " " << k;
    }
  }
}

} // namespace
