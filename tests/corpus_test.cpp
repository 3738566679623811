// SPDX-License-Identifier: MIT
// The same bytes everywhere: every target's binary must reproduce each table
// of the corpus exactly. The tables were written by the independent model;
// each case also names one entry and the text the definition gives for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "table_text.hpp"

namespace {

struct corpus_case {
  std::string maxsine, count, offset;
  long entry; // -1 when the case checks no single entry
  std::string text;
  int line;
};

std::vector<corpus_case> read_cases() {
  std::ifstream in(SINETAB_CORPUS_DIR "/cases.txt");
  std::vector<corpus_case> cases;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    corpus_case c{};
    std::string entry;
    if (!(words >> c.maxsine >> c.count >> c.offset >> entry >> c.text)) continue;
    c.entry = entry == "-" ? -1 : std::stol(entry);
    c.line = number;
    cases.push_back(c);
  }
  return cases;
}

// Entry n of a table, counting from 0.
std::string entry_of(const std::string &table, long n) {
  const auto values = values_of(table);
  return n < static_cast<long>(values.size()) ? values[static_cast<std::size_t>(n)] : "(none)";
}

TEST(Corpus, EveryTableIsReproducedExactly) {
  const auto cases = read_cases();
  ASSERT_GE(cases.size(), 30U);
  for (const auto &c : cases) {
    SCOPED_TRACE("cases.txt line " + std::to_string(c.line) + ": " + c.maxsine + " " + c.count +
                 " " + c.offset);
    const std::string expected = read_file(std::string(SINETAB_CORPUS_DIR "/") + c.maxsine + "_" +
                                           c.count + "_" + c.offset + ".txt");
    ASSERT_FALSE(expected.empty());
    if (c.entry >= 0) {
      EXPECT_EQ(entry_of(expected, c.entry), c.text) << "the fixture itself";
    }
    const run_result r = run_sinetab({c.maxsine, c.count, c.offset});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == text_lines(expected))
        << "entry " << c.entry << " prints " << entry_of(r.out, c.entry);
  }
}

} // namespace
