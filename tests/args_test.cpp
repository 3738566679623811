// SPDX-License-Identifier: MIT
// Argument conversion: expected values are the signed decimal number that the
// sign-and-digit prefix denotes, reduced modulo 2^16 to a signed 16-bit value.
#include <gtest/gtest.h>

#include "args.hpp"

namespace {

struct conversion {
  const char *text;
  int expected;
};

const conversion CONVERSIONS[] = {
    // plain numbers and the 16-bit edges
    {"56", 56},
    {"000056", 56},
    {"32767", 32767},
    {"-32768", -32768},
    {"32768", -32768},
    {"65535", -1},
    {"65536", 0},
    {"65592", 56},
    {"-65592", -56},
    {"-32769", 32767},
    // the 32-bit accumulator wraps; only the low 16 bits survive anyway
    {"2147483648", 0},
    {"2147483704", 56},
    {"-2147483648", 0},
    {"4294967295", -1},
    {"4294967296", 0},
    {"4294967297", 1},
    {"123456789012", 6676},
    {"99999999999999999999", -1},
    {"-99999999999999999999", 1},
    // blanks and tabs only, then one sign
    {"  \t 12", 12},
    {"\t-12", -12},
    {"+7", 7},
    {"\n5", 0},
    {"\v5", 0},
    {"\r5", 0},
    {"--5", 0},
    {"+-3", 0},
    {"- 3", 0},
    {"-", 0},
    {"+", 0},
    {"", 0},
    {"abc", 0},
    // digits up to the first other character
    {"16x", 16},
    {"1.9", 1},
    {"0x10", 0},
    {" 5 6", 5},
    {"-7-8", -7},
};

TEST(Atoi16, ConvertsAsTheDefinitionSays) {
  for (const auto &c : CONVERSIONS)
    EXPECT_EQ(atoi16(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Atoi16, AddingTwoToTheSixteenChangesNothing) {
  const char *pairs[][2] = {{"1", "65537"}, {"-1", "65535"}, {"-56", "65480"}, {"300", "131372"}};
  for (const auto &p : pairs)
    EXPECT_EQ(atoi16(p[0]), atoi16(p[1])) << p[0] << " vs " << p[1];
}

} // namespace
