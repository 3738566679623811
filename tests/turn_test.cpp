// SPDX-License-Identifier: MIT
// The sines decided in integers: the correctly rounded sine of the exact
// steps, and the true turn's values, their halves, their symmetry and the
// estimate that stands in for them far from a half.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "entries.hpp"
#include "exact_sine.hpp"

namespace {

// The double nearest the true sine, as an 80-digit series gives it; where the
// C library's sine was seen to round the other way, its result is noted. The
// first lie so near a midpoint between doubles that a sine within a unit may
// take either.
TEST(CorrectSine, IsTheDoubleNearestTheTrueSine) {
  const struct {
    double x, sine;
  } cases[] = {
      {0x1.015beae261898p-2, 0x1.fd510408c734bp-3},  // a library: ...34cp-3
      {0x1.7330e18b6f23ep+2, -0x1.dbe18741149afp-2}, // ...9b0p-2
      {0x1.34026ee6156a1p+3, -0x1.97eaa50677959p-3}, // ...95ap-3
      {0x1.264ecb901982fp+3, 0x1.ce3ab9b5828bbp-3},  // ...8bap-3
      {0x1.70d991ab7fd3ap+2, -0x1.fcb8c00144a4fp-2}, // ...a4ep-2
      {0x1.a2ca5ce63d742p+1, -0x1.09e9bda9f6559p-3}, // ...55ap-3
      {0x1.5af9a4c852363p+1, 0x1.abaa78b81d565p-2},  // ...566p-2
      {0x1.3a452017f582cp+3, -0x1.8b23cee4a1ad1p-2}, // ...ad2p-2
      // Half a turn and a turn of 6.28318, pi and its multiples (a sine far
      // below the angle's own last place), a small angle, pi/2.
      {0x1.921f9f01b866ep+1, 0x1.6428a6aa44cd0p-19},
      {0x1.921f9f01b866ep+2, -0x1.6428a6aa3f6a5p-18},
      {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
      {0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52},
      {0x1.2d97c7f3321d2p+3, 0x1.a79394c9e8a0ap-52},
      {0x1.4f8b588e368f1p-17, 0x1.4f8b588e1e8a2p-17},
      {0x1.921fb54442d18p+0, 1.0},
      {0.0, 0.0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(correct_sine(c.x), c.sine) << std::hexfloat << c.x;
}

table_params true_turn(std::int64_t maxsine, std::int32_t count, std::int64_t offset,
                       bool half_step = false) {
  return {maxsine, count, offset, turn_kind::two_pi, half_step};
}

std::vector<std::int64_t> entries_of(const table_params &params, table_span span) {
  std::vector<std::int64_t> values;
  for_each_printed(params, span, [&](int, printed_value p) {
    EXPECT_FALSE(p.negative && p.magnitude == 0) << "no -0 on the true turn";
    values.push_back(signed_value(p));
  });
  return values;
}

// Where the sine is 0, 1/2 or 1 the value is exact, and a half rounds away
// from zero: 3 sin(pi/6) = 1.5 is 2, and -1.5 is -2.
TEST(TrueTurn, RationalSinesAreExactAndHalvesRoundAwayFromZero) {
  EXPECT_EQ(entries_of(true_turn(1, 12, 0), {0, 12}),
            (std::vector<std::int64_t>{0, 1, 1, 1, 1, 1, 0, -1, -1, -1, -1, -1}));
  EXPECT_EQ(entries_of(true_turn(3, 12, 0), {0, 12}),
            (std::vector<std::int64_t>{0, 2, 3, 3, 3, 2, 0, -2, -3, -3, -3, -2}));
  // 2^32 - 1 times 1/2 plus 2^32 - 1: a half far above 2^32.
  EXPECT_EQ(entries_of(true_turn(VALUE_MAX, 12, VALUE_MAX), {1, 1}),
            (std::vector<std::int64_t>{6442450943}));
  EXPECT_EQ(entries_of(true_turn(-VALUE_MAX, 12, -VALUE_MAX), {1, 1}),
            (std::vector<std::int64_t>{-6442450943}));
  // Half a step on, the entries of a count of 6 lie at 1/12, 3/12 ... of a
  // turn: sin(pi/6), 1, sin(5 pi/6), and their negatives.
  EXPECT_EQ(entries_of(true_turn(1, 6, 0, true), {0, 6}),
            (std::vector<std::int64_t>{1, 1, 1, -1, -1, -1}));
}

// With offset 0, entry count/2 + i is minus entry i, and entry count/2 - i
// (count/2 - 1 - i half a step on) is entry i: the reduction is in integers.
TEST(TrueTurn, TheWaveIsExactlySymmetric) {
  for (const bool half_step : {false, true})
    for (const std::int32_t count : {4096, 1000, 1002, 65536})
      for (const std::int64_t maxsine : {std::int64_t{2047}, std::int64_t{32767}, VALUE_MAX}) {
        const auto e = entries_of(true_turn(maxsine, count, 0, half_step), {0, count});
        const int half = count / 2;
        for (int i = 0; i < half; ++i) {
          const auto at = [&](int k) { return e[static_cast<std::size_t>(k)]; };
          ASSERT_EQ(at(half + i), -at(i)) << count << " " << maxsine << " entry " << i;
          const int mirror = half - (half_step ? 1 : 0) - i;
          if (mirror >= 0 && mirror < count) {
            ASSERT_EQ(at(mirror), at(i)) << count << " " << maxsine << " entry " << i;
          }
        }
      }
}

// The estimate against the correctly rounded sine of each point: far inside
// the bound the margins rest on, narrow and wide, in both phases.
TEST(TrueTurn, TheEstimateStaysFarInsideItsBound) {
  const std::vector<table_params> tables = {
      true_turn(2047, 65536, 2048, true), true_turn(-32768, 32767, 32767),
      true_turn(32767, 1048576, -5, true), true_turn(VALUE_MAX, 65536, 0),
      true_turn(-2147483647, 12345, VALUE_MAX, true)};
  for (const auto &params : tables) {
    double largest = 0;
    double estimate[ENTRY_BLOCK];
    const int last = std::min(2 * params.count, 40000);
    for (int first = params.count % 97; first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      estimated_entries(params, first, n, estimate);
      for (int k = 0; k < n; ++k) {
        const int i = first + k;
        const auto p = static_cast<std::uint32_t>(params.half_step ? 2 * i + 1 : i);
        const auto d =
            static_cast<std::uint32_t>(params.half_step ? 2 * params.count : params.count);
        const double truth = static_cast<double>(params.maxsine) * sine_on_turn(reduce_turn(p, d)) +
                             static_cast<double>(params.offset);
        largest = std::max(largest, std::fabs(estimate[k] - truth));
      }
    }
    EXPECT_LT(largest, estimate_bound(params) / 2)
        << params.maxsine << " " << params.count << " " << params.offset;
  }
}

} // namespace
