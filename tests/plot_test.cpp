// SPDX-License-Identifier: MIT
// The picture's red marks, from emit_plot itself: every entry outside the
// form's range is marked, above it as well as below. No syntax's form leaves
// a value above its highest (such a table takes another form or is
// refused), so only a form made here shows the marks above; tests/plot_check.py
// checks the pictures the program draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "plot.hpp"

namespace {

// WASI has no tmpfile: a picture in memory, as written.cpp keeps a table.
std::FILE *scratch_stream() {
#ifdef __wasi__
  static char buffer[1 << 16];
  return fmemopen(buffer, sizeof buffer, "w+");
#else
  return std::tmpfile();
#endif
}

std::string drawn(const table_params &params, const value_form &form) {
  const char *const argv[] = {"sinetab"};
  const plot_format format{"sine", &form, 8, 1, argv};
  std::FILE *f = scratch_stream();
  EXPECT_TRUE(emit_plot(params, whole_turn(params), format, f));
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;)
    text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

// The left edges of the marked entries: where each red stroke starts.
std::set<int> marked(const std::string &svg) {
  std::set<int> xs;
  std::smatch path;
  if (!std::regex_search(svg, path,
                         std::regex(R"re(<path[^>]*stroke="#dc2626"[^>]* d="([^"]*)")re")))
    return xs;
  const std::string d = path[1];
  const std::regex move(R"(M(\d+) )");
  for (auto m = std::sregex_iterator(d.begin(), d.end(), move); m != std::sregex_iterator(); ++m)
    xs.insert(std::stoi((*m)[1]));
  return xs;
}

// Entry k of 8 starts at 72 + k * 544 / 8, the frame being 544 wide from
// 72. 127 8 0 is 0, 90, 127, 90, 0, -90, -127, -90 (127 sin(k pi / 4),
// rounded); 127 8 128 the same plus 128. Against a form of 0 to 100 the
// first has entry 2 above and 5, 6, 7 below, the second 0 to 4 above and
// none below.
TEST(Plot, MarksEntriesAboveAndBelowTheForm) {
  const value_form zero_to_100{"x", 0, 100, {}, {}, false};
  struct marks {
    table_params params;
    std::set<int> xs;
  };
  const marks cases[] = {
      {{127, 8, 0}, {208, 412, 480, 548}},
      {{127, 8, 128}, {72, 140, 208, 276, 344}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.params.offset);
    const std::string svg = drawn(c.params, zero_to_100);
    EXPECT_EQ(marked(svg), c.xs) << svg;
    EXPECT_NE(svg.find(">entries outside it, written as value</text>"), std::string::npos);
  }
  // Within the form, nothing is marked and the key says nothing of it.
  const value_form wide{"x", -127, 127, {}, {}, false};
  const std::string svg = drawn({127, 8, 0}, wide);
  EXPECT_EQ(svg.find("#dc2626"), std::string::npos) << svg;
}

} // namespace
