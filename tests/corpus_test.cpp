// SPDX-License-Identifier: MIT
// The same bytes everywhere: every target's binary must reproduce each table
// of the corpus exactly. The tables were written by the independent model;
// each case also names one entry and the text the definition gives for it.
// Cases with --start and --entries write spans, the second turn's included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corpus_cases.hpp"
#include "run_program.hpp"
#include "table_text.hpp"

namespace {

// Entry n of the formula in a table whose first entry is entry start.
std::string entry_of(const std::string &table, long n, int start) {
  const auto values = values_of(table);
  const long at = n - start;
  return at >= 0 && at < static_cast<long>(values.size()) ? values[static_cast<std::size_t>(at)]
                                                          : "(none)";
}

TEST(Corpus, EveryTableIsReproducedExactly) {
  const auto cases = read_corpus_cases();
  ASSERT_GE(cases.size(), 30U);
  int spans = 0;
  for (const auto &c : cases) {
    std::string call;
    for (const auto &a : arguments_of(c))
      call += " " + a;
    SCOPED_TRACE("cases.txt line " + std::to_string(c.line) + ":" + call);
    const std::string expected = read_file(corpus_file(c));
    ASSERT_FALSE(expected.empty());
    if (c.entry >= 0) {
      EXPECT_EQ(entry_of(expected, c.entry, c.start), c.text) << "the fixture itself";
    }
    const run_result r = run_sinetab(arguments_of(c));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == text_lines(expected))
        << "entry " << c.entry << " prints " << entry_of(r.out, c.entry, c.start);
    spans += c.options.empty() ? 0 : 1;
  }
  EXPECT_GE(spans, 10) << "spans, the second turn's among them";
}

} // namespace
