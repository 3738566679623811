// SPDX-License-Identifier: MIT
// The choice of directive: whatever shortcut finds it, it is the first form of
// the syntax that holds every value the entries print, worked out here from
// every entry by the exact steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "entries.hpp"
#include "fit.hpp"
#include "render.hpp"
#include "syntax.hpp"

namespace {

struct extremes {
  std::int32_t low, high;
};

extremes every_value(const table_params &params, table_span span) {
  extremes r{65535, -65536};
  for (int i = span.first; i < span.first + span.entries; ++i) {
    const printed_value p = round_value(table_entry(params, i));
    const std::int32_t v = p.negative ? -static_cast<std::int32_t>(p.magnitude)
                                      : static_cast<std::int32_t>(p.magnitude);
    r = {std::min(r.low, v), std::max(r.high, v)};
  }
  return r;
}

// A form holds values that fit its range (negative ones also through its
// operator), no further apart than a byte or a word tells apart; a syntax
// whose first form takes any value (the default one) checks nothing.
const value_form *first_that_holds(const value_form (&forms)[FORMS_MAX], extremes r, bool words) {
  if (forms[0].low <= -65536 && forms[0].high >= 65535) return &forms[0];
  if (r.high - r.low > (words ? 65535 : 255)) return nullptr;
  const auto *f = std::find_if(std::begin(forms), std::end(forms), [&](const value_form &each) {
    return !each.directive.empty() && (r.low >= each.low || !each.negative_open.empty()) &&
           r.high <= each.high;
  });
  return f != std::end(forms) ? f : nullptr;
}

void expect_choice(const table_params &params, table_span span) {
  const extremes r = every_value(params, span);
  for (const syntax &s : all_syntaxes()) {
    for (const bool words : {false, true}) {
      const value_form *expected = first_that_holds(words ? s.words : s.bytes, r, words);
      // A syntax whose bytes widen takes a word form where no byte form holds.
      if (expected == nullptr && !words && s.bytes_widen)
        expected = first_that_holds(s.words, r, true);
      EXPECT_EQ(form_for(params, span, s, words), expected)
          << std::string(s.name) << (words ? " words " : " bytes ") << params.maxsine << " "
          << params.count << " " << params.offset << " from " << span.first << ", " << span.entries
          << " entries";
    }
  }
}

// Tables at the edges of the forms: the crest just inside and just past a
// byte's end, small counts that never reach their crest (8 entries of 127
// reach 127 only where an entry falls on the quarter turn), spans that miss
// the crest or the trough, the second turn, and the extreme amplitudes.
TEST(Fit, TheFirstFormThatHoldsTheValues) {
  const std::vector<std::pair<table_params, table_span>> cases = {
      {{127, 8, 128}, {0, 8}},
      {{127, 8, 129}, {0, 8}},
      {{127, 7, 128}, {0, 7}},
      {{127, 7, 129}, {0, 7}},
      {{127, 5, 128}, {0, 5}},
      {{127, 3, 0}, {0, 3}},
      {{100, 8, -28}, {0, 8}},
      {{100, 8, -29}, {0, 8}},
      {{-100, 32767, 0}, {0, 32767}},
      {{127, 256, 128}, {0, 65}},
      {{127, 256, 128}, {64, 256}},
      {{200, 8, 50}, {0, 3}},
      {{127, 8, 200}, {1, 3}},
      {{127, 256, 0}, {300, 200}},
      {{32767, 256, 0}, {0, 512}},
      {{-32768, 1000, 0}, {0, 1000}},
      {{-32768, 1000, 32767}, {0, 1000}},
      {{32767, 4096, 32767}, {0, 4096}},
      {{1, 12, 0}, {0, 12}},
      {{1, 1, 0}, {0, 1}},
      {{56, 256, 0}, {0, 256}},
      {{-56, 256, 200}, {0, 256}},
      {{127, 2, 128}, {1, 3}},
  };
  for (const auto &[params, span] : cases)
    expect_choice(params, span);
}

// Random tables and spans, with amplitudes and offsets drawn near the ends
// of the forms as often as anywhere else.
TEST(Fit, RandomTablesAndSpans) {
  std::mt19937 random(20261225);
  const int amplitudes[] = {1, 2, 56, 63, 64, 100, 127, 128, 200, 255, 256, 32767};
  const int offsets[] = {0, 1, -1, 127, 128, 129, -128, -129, 255, 32767, -32768, 65};
  for (int n = 0; n < 400; ++n) {
    const int count = std::uniform_int_distribution<int>(1, 1500)(random);
    const int amplitude = amplitudes[random() % std::size(amplitudes)];
    const int sign = random() % 2 == 0 ? 1 : -1;
    const int offset =
        offsets[random() % std::size(offsets)] + std::uniform_int_distribution<int>(-2, 2)(random);
    const table_params params{static_cast<std::int16_t>(sign * amplitude),
                              static_cast<std::int16_t>(count),
                              static_cast<std::int16_t>(std::clamp(offset, -32768, 32767))};
    const int first = std::uniform_int_distribution<int>(0, 2 * count - 1)(random);
    const int entries = std::uniform_int_distribution<int>(1, 2 * count - first)(random);
    expect_choice(params, n % 2 == 0 ? whole_turn(params) : table_span{first, entries});
  }
}

} // namespace
