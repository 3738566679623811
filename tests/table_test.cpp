// SPDX-License-Identifier: MIT
// The table writer prints most entries from a quick estimate and only those
// near a rounding boundary from the exact steps. Whatever path an entry
// takes, its text must be that of the exact value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "entries.hpp"
#include "fit.hpp"
#include "render.hpp"
#include "table.hpp"
#include "table_text.hpp"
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

// What longest_line says is the longest line emit_table writes, without its
// line end (the label's own line aside): the blank a line of the length its
// assembler misreads gets is counted. z80asm misreads a line of 300 bytes
// with its end: with a label of 47 characters, the first 64 values of
// -56 256 (247 characters with their commas) make 47 + 1 + 4 + 247 = 299
// characters, and the blank 300 (where the line end is two bytes, a label
// of 46 makes 298 and 299). The other tables are those once found to make
// such a line after the first.
TEST(TableWriter, TheLongestLineIsOneWritten) {
  const std::string label(48 - LINE_END_BYTES, 'q');
  const syntax &z80 = *find_syntax("z80");
  const table_params minus_56{-56, 256, 0};
  const table_format shunned = format_of(z80, label, z80.bytes[0], 64);
  const std::string text = written(minus_56, whole_turn(minus_56), shunned);
  const std::size_t with_blank = 301 - LINE_END_BYTES;
  ASSERT_EQ(text.find('\n'), with_blank) << text.substr(0, text.find('\n'));
  EXPECT_EQ(longest_line(minus_56, whole_turn(minus_56), shunned), with_blank);

  struct sized {
    table_params params;
    int bits;
  };
  const sized tables[] = {{{-56, 256, 0}, 8},     {{67, 256, -63}, 8},    {{-112, 256, -42}, 8},
                          {{127, 64, -32768}, 8}, {{20094, 1307, 0}, 16}, {{1, 64, -32768}, 16}};
  for (const syntax &s : all_syntaxes()) {
    if (s.image != nullptr || s.c_family != nullptr || s.data != nullptr) continue;
    for (const auto &[params, bits] : tables) {
      const table_span span = whole_turn(params);
      const value_form *form = form_for(params, span, s, {bits, false});
      if (form == nullptr) continue;
      for (const std::string &name : {std::string("sine"), label}) {
        for (int per_line = 1; per_line <= PER_LINE_MAX; ++per_line) {
          const table_format format = format_of(s, name, *form, per_line);
          std::vector<std::string> lines = lines_of(written(params, span, format));
          if (format.label_own_line) lines.erase(lines.begin());
          std::size_t longest = 0;
          for (const std::string &line : lines)
            longest = std::max(longest, line.size());
          ASSERT_EQ(longest_line(params, span, format), longest)
              << std::string(s.name) << " " << params.maxsine << " " << params.count << " "
              << params.offset << ", " << name.size() << "-character label, per-line " << per_line;
        }
      }
    }
  }
}

} // namespace
