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

namespace {

// WASI has no tmpfile: there a file in the working directory, gone once
// opened, stands in.
std::FILE *scratch_stream() {
#ifdef __wasi__
  constexpr const char *name = "table_test.scratch";
  std::FILE *f = std::fopen(name, "w+");
  std::remove(name);
  return f;
#else
  return std::tmpfile();
#endif
}

std::string written(const table_params &params) {
  std::FILE *f = scratch_stream();
  EXPECT_TRUE(emit_table(params, default_format(), f));
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;)
    text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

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
    ASSERT_EQ(written(params), from_exact_values(params))
        << maxsine << " " << count << " " << offset;
  }
}

} // namespace
