// SPDX-License-Identifier: MIT
// The table writer prints most entries from a quick estimate and only those
// near a rounding boundary from the exact steps. Whatever path an entry
// takes, its text must be that of the exact value.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "entries.hpp"
#include "render.hpp"
#include "table.hpp"
#include "written.hpp"

namespace {

std::string from_exact_values(const table_params &params) {
  std::string text = "sine";
  for (int i = 0; i < params.count; ++i) {
    text += i % 8 == 0 ? "\tfcb\t" : ",";
    char value[RENDERED_MAX];
    text.append(value, render_value(value, table_entry(params, i)));
    if (i % 8 == 7 || i == params.count - 1) text += '\n';
  }
  return text;
}

TEST(TableWriter, PrintsTheExactEntries) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> int16(-32768, 32767);
  std::uniform_int_distribution<int> counts(1, 3000);
  for (int k = 0; k < 300; ++k) {
    const auto maxsine = static_cast<std::int16_t>(int16(random) | 1);
    const auto count = static_cast<std::int16_t>(counts(random));
    const auto offset = static_cast<std::int16_t>(k % 4 == 0 ? 0 : int16(random));
    const table_params params{maxsine, count, offset};
    ASSERT_EQ(written(params, whole_turn(params), default_format()), from_exact_values(params))
        << maxsine << " " << count << " " << offset;
  }
}

} // namespace
