// SPDX-License-Identifier: MIT
// The quick estimate behind most entries: its error against the exact steps,
// and the boundary corpus's hold on the margins that guard it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_cases.hpp"
#include "entries.hpp"
#include "render.hpp"
#include "scratch.hpp"
#include "table_text.hpp"

namespace {

// Every entry of both turns of large tables, with the scales and offsets at
// their ends.
TEST(Estimate, StaysFarInsideItsBound) {
  const std::vector<table_params> tables = {
      {32767, 32767, 128},    {-32768, 32767, -32768}, {-32768, 32000, 32767},
      {32767, 30031, -32768}, {-32768, 20000, 0},      {32767, 12345, 5000},
      {-32768, 8191, -1},     {32767, 4096, 32767},    {-32768, 1000, -32768},
      {32767, 257, 0},        {-32768, 63, 100},       {32767, 7, -7},
  };
  double largest = 0;
  for (const auto &params : tables) {
    double estimate[ENTRY_BLOCK];
    // Both turns, in blocks that start off the table's own block boundaries.
    const int last = 2 * params.count;
    for (int first = params.count % 97; first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      estimated_entries(params, first, n, estimate);
      for (int k = 0; k < n; ++k)
        largest = std::max(largest, std::fabs(estimate[k] - table_entry(params, first + k)));
    }
  }
  std::ostringstream shown;
  shown << largest;
  RecordProperty("largest_error", shown.str());
  EXPECT_LT(largest, ESTIMATE_BOUND / 5);
}

// Wide numbers seed the estimate more often and take a bound of their own:
// both turns, half a step on too, at the ends of the ranges.
TEST(Estimate, WideTablesStayFarInsideTheirBound) {
  const std::vector<table_params> tables = {
      {VALUE_MAX, 65536, 0},
      {-VALUE_MAX, 1048576, VALUE_MAX, turn_kind::constant, true},
      {2147483647, 30031, -2147483647},
      {65537, 777, 1},
      {40000, 4096, -VALUE_MAX}};
  for (const auto &params : tables) {
    double largest = 0;
    double estimate[ENTRY_BLOCK];
    const int last = std::min(2 * params.count, 30000);
    for (int first = params.count % 97; first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      estimated_entries(params, first, n, estimate);
      for (int k = 0; k < n; ++k)
        largest = std::max(largest, std::fabs(estimate[k] - table_entry(params, first + k)));
    }
    // At these magnitudes the roundings of the value itself, a unit or two of
    // its last place, come near the bound; the margins lie five times above it.
    EXPECT_LT(largest, estimate_bound(params)) << params.maxsine << " " << params.count;
  }
}

// Where the values come in runs the walk passes over most entries: every
// entry it gives, over crests and seeds and blocks that start anywhere, is
// the one the exact steps give. The spans cross crests (a quarter and three
// quarters of a turn), the zero crossings and the turn's end.
TEST(Walk, EveryEntryIsTheExactSteps) {
  struct walked {
    table_params params;
    table_span span;
  };
  const std::vector<walked> tables = {
      {{127, 4096, 128}, {0, 8192}},
      {{-100, 32767, 0}, {8000, 9000}},
      {{127, 32767, 128}, {24000, 9767}},
      {{2047, 65536, 2048, turn_kind::two_pi, true}, {15000, 20000}},
      {{-3000, 30000, 7, turn_kind::constant, true}, {7000, 10000}},
      {{5, 1000, 0}, {0, 2000}},
      {{1, 7, 0}, {0, 14}},
      {{40000, 1048576, -3, turn_kind::constant, false}, {258000, 9000}},
      {{-40000, 1048576, 70000, turn_kind::two_pi, true}, {780000, 9000}},
  };
  for (const walked &w : tables) {
    ASSERT_TRUE(values_repeat(w.params)) << w.params.maxsine << " " << w.params.count;
    printed_run runs[ENTRY_BLOCK];
    int i = w.span.first;
    int wrong = 0;
    const int last = w.span.first + w.span.entries;
    for (int first = w.span.first; first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      const int m = printed_runs(w.params, first, n, runs);
      for (int r = 0; r < m; ++r) {
        for (int k = 0; k < runs[r].count; ++k, ++i) {
          const printed_value exact = exact_entry(w.params, i);
          wrong +=
              exact.negative == runs[r].value.negative && exact.magnitude == runs[r].value.magnitude
                  ? 0
                  : 1;
        }
      }
      ASSERT_EQ(i, first + n);
    }
    EXPECT_EQ(wrong, 0) << w.params.maxsine << " " << w.params.count << " " << w.params.offset;
  }
}

// The true turn's entries a half turn apart or mirrored about a crest are
// read from the first quarter's: every entry of both turns must still be
// what the exact steps give it, at exact halves too (a twelfth of the turn,
// odd maxsine: opposite halves round apart where an offset moves zero), on
// spans that start past the quarter, and on counts too odd to mirror.
TEST(Walk, MirroredEntriesAreTheExactSteps) {
  struct mirrored {
    table_params params;
    table_span span;
  };
  const auto two_pi = turn_kind::two_pi;
  const std::vector<mirrored> tables = {
      {{2047, 16384, 2048, two_pi, true}, {0, 32768}},
      {{2047, 16384, 2048, two_pi, false}, {5000, 20000}},
      {{-999, 12000, 0, two_pi, false}, {0, 24000}},
      {{999, 12000, 600, two_pi, false}, {0, 12000}},
      {{1001, 12006, 0, two_pi, true}, {0, 24012}},
      {{-1001, 12006, -700, two_pi, true}, {0, 12006}},
      {{300, 2001, 0, two_pi, false}, {0, 4002}},
      {{1, 8, 0, two_pi, false}, {0, 16}},
      {{3, 30, 1, two_pi, true}, {0, 60}},
  };
  for (const mirrored &m : tables) {
    ASSERT_TRUE(values_repeat(m.params)) << m.params.maxsine << " " << m.params.count;
    int wrong = 0;
    const int last = m.span.first + m.span.entries;
    for (int first = m.span.first; first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      printed_value block[ENTRY_BLOCK];
      printed_entries(m.params, first, n, block);
      for (int k = 0; k < n; ++k) {
        const printed_value exact = exact_entry(m.params, first + k);
        wrong +=
            exact.negative == block[k].negative && exact.magnitude == block[k].magnitude ? 0 : 1;
      }
    }
    EXPECT_EQ(wrong, 0) << m.params.maxsine << " " << m.params.count << " " << m.params.offset;
  }
}

struct corpus_table {
  table_params params;
  table_span span;
  std::vector<std::string> values; // as the model wrote them
};

// The corpus's tables of the 16-bit old turn, or (wide) all the others.
std::vector<corpus_table> read_corpus(bool wide = false) {
  std::vector<corpus_table> tables;
  for (const corpus_case &c : read_corpus_cases()) {
    if ((c.two_pi || c.half_step || !fits_16_bits(c)) != wide) continue;
    const table_params params{std::stoll(c.maxsine), std::stoi(c.count), std::stoll(c.offset),
                              c.two_pi ? turn_kind::two_pi : turn_kind::constant, c.half_step};
    if (params.count <= 0) continue;
    const table_span span{c.start, c.entries >= 0 ? c.entries : params.count};
    tables.push_back({params, span, values_of(read_file(corpus_file(c)))});
  }
  return tables;
}

// How many corpus tables come out wrong with these margins, or each table's
// own (scale 1) or a fraction of them.
int wrong_tables(const std::vector<corpus_table> &corpus, estimate_margins margins,
                 double scale = 0) {
  int wrong = 0;
  for (const auto &table : corpus) {
    const table_params &params = table.params;
    const int last = table.span.first + table.span.entries;
    bool same = static_cast<int>(table.values.size()) == table.span.entries;
    printed_value block[ENTRY_BLOCK];
    for (int first = table.span.first; same && first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      estimate_margins own = margins_for(params);
      own = {own.zero * scale, own.half * scale};
      printed_entries(params, first, n, block, scale > 0 ? own : margins);
      for (int k = 0; k < n; ++k) {
        char text[RENDERED_MAX];
        const int index = first - table.span.first + k;
        const std::string &expected = table.values.at(static_cast<std::size_t>(index));
        same = same && std::string(text, render_printed(text, block[k])) == expected;
      }
    }
    wrong += same ? 0 : 1;
  }
  return wrong;
}

// The corpus must notice an estimate trusted too near either boundary, as if
// that half of the test were gone, and pass with the real margins.
TEST(EstimateMargins, TheCorpusCatchesEitherBoundaryLeftUnguarded) {
  const auto corpus = read_corpus();
  ASSERT_GE(corpus.size(), 30U);
  EXPECT_EQ(wrong_tables(corpus, ESTIMATE_MARGINS), 0);
  EXPECT_GT(wrong_tables(corpus, {0, ESTIMATE_MARGINS.half}), 0) << "zero left unguarded";
  EXPECT_GT(wrong_tables(corpus, {ESTIMATE_MARGINS.zero, 0}), 0) << "halves left unguarded";
}

// The same for the wide tables, the true turn's and half a step on: their
// own margins pass, and margins cut to nearly nothing let some entry through
// wrong.
TEST(EstimateMargins, TheCorpusCatchesTheWideMarginsCutShort) {
  const auto corpus = read_corpus(true);
  ASSERT_GE(corpus.size(), 30U);
  EXPECT_EQ(wrong_tables(corpus, {}, 1), 0);
  EXPECT_GT(wrong_tables(corpus, {}, 1e-12), 0);
}

} // namespace
