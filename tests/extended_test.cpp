// SPDX-License-Identifier: MIT
// The extended-precision steps. Hand cases come from exact rational
// arithmetic (tests/model); on x86 the layer is also compared with the x87
// format itself, through long double with a store after every step.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

// Only the x86 tests below use threads, which WASI has none of.
#if defined(__x86_64__) || defined(__i386__)
#include <thread>
#endif

#include "extended.hpp"
#include "model/x87_steps.hpp"
#include "params.hpp"

namespace {

TEST(FullTurn, IsTheDoubleNearest6_28318) {
  EXPECT_EQ(FULL_TURN, std::strtod("6.28318", nullptr));
  EXPECT_EQ(FULL_TURN, 0x1.921f9f01b866ep+2);
}

TEST(ExtendedAngle, ExactCases) {
  EXPECT_EQ(extended_angle(0, 256, FULL_TURN), 0.0);
  EXPECT_EQ(extended_angle(1, 2, FULL_TURN), FULL_TURN / 2);
  EXPECT_EQ(extended_angle(64, 256, FULL_TURN), FULL_TURN / 4);
  EXPECT_EQ(extended_angle(3, 4, FULL_TURN), 0x1.2d97b7414a4d2p+2); // 3/4 of the turn: one rounding
  // The second turn: entry count is the turn itself, not a return to 0.
  EXPECT_EQ(extended_angle(256, 256, FULL_TURN), FULL_TURN);
  EXPECT_EQ(extended_angle(32767, 32767, FULL_TURN), FULL_TURN);
  EXPECT_EQ(extended_angle(3, 2, FULL_TURN), 0x1.2d97b7414a4d2p+3);
}

TEST(ExtendedAngle, RoundsEachStepAt64BitsThenOnceToDouble) {
  // A quotient and product in plain double give 0x1.41b2e59af9ebfp+0.
  EXPECT_EQ(extended_angle(1, 5, FULL_TURN), 0x1.41b2e59af9ebep+0);
  // Past the turn, where i is a bit longer than count: ...ebfp+3 in plain double.
  EXPECT_EQ(extended_angle(8, 5, FULL_TURN), 0x1.41b2e59af9ebep+3);
  EXPECT_EQ(extended_angle(511, 256, FULL_TURN), 0x1.91568f32378abp+3);
  EXPECT_EQ(extended_angle(65533, 32767, FULL_TURN), 0x1.921e0cdef51fap+3);
  // Rounding the exact product once gives 0x1.969260c4013d0p+1 and
  // 0x1.a695e7190772ep+1.
  EXPECT_EQ(extended_angle(457, 904, FULL_TURN), 0x1.969260c4013cfp+1);
  EXPECT_EQ(extended_angle(475, 904, FULL_TURN), 0x1.a695e7190772fp+1);
}

TEST(ExtendedValue, RoundsProductAndSumAt64BitsThenOnceToDouble) {
  struct step { // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order of the
                // formula
    int scale;
    double s;
    int offset;
    double expected;
  };
  const step steps[] = {
      // one rounding of the exact result (an FMA) gives ...481p+4, plain double ...400p+4
      {30962, 0x1.51727649ad1dap-1, -20384, 0x1.652d32d65c480p+4},
      {-28166, 0x1.39e9a1f03d736p-1, 17151, -0x1.d77e1e0c1207ep+6},
      {14714, -0x1.f07fa8694f2bap-1, 14306, 0x1.2bdaa92cbe3a6p+5},
      // exact cases
      {-32768, 1.0, -32768, -65536.0},
      {32767, -1.0, 32767, 0.0},
      {56, 0.5, 3, 31.0},
      {3, 0x1p-1074, 0, 0x3p-1074},
      {1, 0x1p-1074, 1, 1.0},
      {1, -0x1p-1074, 1, 1.0},
      {-1, 0x1p-1074, -32768, -32768.0},
  };
  for (const auto &c : steps)
    EXPECT_EQ(extended_value(c.scale, c.s, c.offset), c.expected)
        << c.scale << " * " << std::hexfloat << c.s << " + " << std::dec << c.offset;
}

TEST(ExtendedValue, ZeroSums) {
  // A zero product leaves the offset; an exact cancellation is +0.
  EXPECT_FALSE(std::signbit(extended_value(-56, 0.0, 0)));
  EXPECT_FALSE(std::signbit(extended_value(2, -0.5, 1)));
  EXPECT_EQ(extended_value(-56, 0.0, -7), -7.0);
  // A tiny negative product keeps its sign when nothing is added.
  EXPECT_TRUE(std::signbit(extended_value(100, -0x1p-60, 0)));
}

#if defined(__x86_64__) || defined(__i386__)

unsigned worker_count() {
  return std::max(2U, std::thread::hardware_concurrency());
}

// Both turns that --start and --entries reach.
TEST(ExtendedAgainstX87, EveryAngleOfEveryTable) {
  constexpr int MAX_COUNT = 32767;
  std::atomic<long> differences{0};
  std::atomic<int> first_count{0}, first_i{0};
  std::vector<std::thread> workers;
  const unsigned n = worker_count();
  for (unsigned w = 0; w < n; ++w) {
    workers.emplace_back([&, w] {
      long local = 0;
      for (int count = MAX_COUNT - static_cast<int>(w); count >= 1; count -= static_cast<int>(n)) {
        for (int i = 0; i < 2 * count; ++i) {
          if (extended_angle(i, count, FULL_TURN) != x87_angle(i, count, FULL_TURN)) {
            if (local++ == 0) {
              first_count = count;
              first_i = i;
            }
          }
        }
      }
      differences += local;
    });
  }
  for (auto &t : workers)
    t.join();
  EXPECT_EQ(differences, 0) << "e.g. entry " << first_i << " of count " << first_count;
}

TEST(ExtendedAgainstX87, RandomValueSteps) {
  constexpr long STEPS = 12'000'000;
  std::atomic<long> differences{0};
  std::vector<std::thread> workers;
  const unsigned n = worker_count();
  for (unsigned w = 0; w < n; ++w) {
    workers.emplace_back([&, w] {
      std::mt19937_64 random(0x5eed + w);
      std::uniform_int_distribution<int> int16(-32768, 32767);
      std::uniform_real_distribution<double> unit(-1.0, 1.0);
      std::uniform_int_distribution<int> tiny_exponent(-130, 0);
      long local = 0;
      for (long k = w; k < STEPS; k += n) {
        const int scale = int16(random);
        const int offset = (k % 5 == 0) ? 0 : int16(random);
        double s = unit(random);
        if (k % 3 == 0) s = std::ldexp(s, tiny_exponent(random)); // small products, low bits lost
        if (extended_value(scale, s, offset) != x87_value(scale, s, offset)) ++local;
      }
      differences += local;
    });
  }
  for (auto &t : workers)
    t.join();
  EXPECT_EQ(differences, 0);
}

#endif

} // namespace
