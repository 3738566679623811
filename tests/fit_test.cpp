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
  std::int64_t low, high;
};

extremes every_value(const table_params &params, table_span span) {
  extremes r{INT64_MAX, INT64_MIN};
  for (int i = span.first; i < span.first + span.entries; ++i) {
    const std::int64_t v = signed_value(exact_entry(params, i));
    r = {std::min(r.low, v), std::max(r.high, v)};
  }
  return r;
}

// A form holds values that fit its range (negative ones also through its
// operator), of N bits: no further apart than N bits tell apart and none
// above 2^N - 1; a syntax whose first form takes every value there is (the
// default one) checks nothing.
const value_form *first_that_holds(const value_form (&forms)[FORMS_MAX], extremes r, int bits) {
  if (forms[0].directive.empty()) return nullptr;
  if (forms[0].low <= -2 * VALUE_MAX - 1 && forms[0].high >= 2 * VALUE_MAX) return &forms[0];
  const std::int64_t top = (std::int64_t{1} << bits) - 1;
  if (r.high - r.low > top || r.high > top) return nullptr;
  const auto *f = std::find_if(std::begin(forms), std::end(forms), [&](const value_form &each) {
    const bool through_operator = !each.negative_open.empty() && r.low >= each.operator_low;
    return !each.directive.empty() && (r.low >= each.low || through_operator) &&
           r.high <= each.high;
  });
  return f != std::end(forms) ? f : nullptr;
}

// The forms of N bits: the narrowest of bytes, words, 24 and 32 bits that
// the syntax has and that is at least N bits wide.
const value_form (&forms_for_bits(const syntax &s, int bits))[FORMS_MAX] {
  const width_forms &f = forms_of(s);
  if (bits <= 8) return f.bytes;
  if (bits <= 16) return f.words;
  if (bits <= 24 && !f.triples[0].directive.empty()) return f.triples;
  return f.quads;
}

void expect_choice(const table_params &params, table_span span) {
  const extremes r = every_value(params, span);
  for (const syntax &s : all_syntaxes()) {
    // Bytes asked for by no option, then each width asked for.
    for (const int bits : {0, 8, 16, 5, 12, 20, 24, 31, 32}) {
      const int n = bits == 0 ? 8 : bits;
      const value_form *expected = first_that_holds(forms_for_bits(s, n), r, n);
      // A syntax whose bytes widen takes a wider form where no byte form
      // holds, when no width was asked for.
      if (expected == nullptr && bits == 0 && bytes_widen(s))
        expected = first_that_holds(forms_of(s).words, r, 16);
      if (expected == nullptr && bits == 0 && bytes_widen(s))
        expected = first_that_holds(forms_of(s).quads, r, 32);
      EXPECT_EQ(form_for(params, span, s, {n, bits == 0}), expected)
          << std::string(s.name) << " bits " << bits << " " << params.maxsine << " " << params.count
          << " " << params.offset << " from " << span.first << ", " << span.entries << " entries";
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
      // Wide values, at the ends of 24 and 32 bits, on both turns.
      {{8388607, 64, 0}, {0, 64}},
      {{8388607, 64, 8388608}, {0, 64}},
      {{2147483647, 64, 0}, {0, 64}},
      {{2147483647, 64, 2147483648}, {0, 64}},
      {{VALUE_MAX, 64, 0}, {0, 64}},
      {{-VALUE_MAX, 100, -VALUE_MAX}, {0, 100}},
      {{2047, 4096, 2048, turn_kind::two_pi, true}, {0, 1024}},
      {{2047, 12, 2048, turn_kind::two_pi}, {0, 12}},
      {{8388607, 12, 8388608, turn_kind::two_pi}, {0, 12}},
      {{32767, 1048576, 32767, turn_kind::two_pi, true}, {262000, 300}},
  };
  for (const auto &[params, span] : cases)
    expect_choice(params, span);
}

// Spans whose crest or trough lies only at an end of the entries tried
// around an estimate, from one before it to two after: the estimates are
// q pi / 2 * count / 6.28318 for q = 1, 3, 5, rounded down, 64, 192 and 320
// for 256 entries, 16, 48 and 80 for 64 (each just above a whole number).
// 127 256 0 is 127 from 63 to 66 and from 317 to 322, -127 from 189 to 194
// (the model's values): from 66 to 191 the crest is reached only at 66, two
// after its estimate, and the trough only at 191, one before; from 194 to
// 319 the trough only at 194, two after, and the crest only at 319, one
// before. 127 64 1 reaches 128 only at 16 and 80 and -126 only at 48: its
// entries 17 to 48 run -126..127 and 32 to 78 -126..126, which narrower
// forms hold than the bound, -126..128, would take; the entries tried
// outside the span (16, and 79 and 80) must not count.
TEST(Fit, ExtremesAtTheEndsOfTheEntriesTried) {
  const std::vector<std::pair<table_params, table_span>> cases = {
      {{127, 256, 0}, {66, 126}},   {{127, 256, 0}, {194, 126}}, {{-127, 256, 0}, {66, 126}},
      {{127, 256, 128}, {66, 126}}, {{127, 64, 1}, {17, 32}},    {{127, 64, 1}, {32, 47}},
      {{-127, 64, -1}, {17, 32}},   {{-127, 64, -1}, {32, 47}},
  };
  for (const auto &[params, span] : cases)
    expect_choice(params, span);
}

// Random tables and spans, with amplitudes and offsets drawn near the ends
// of the forms as often as anywhere else.
TEST(Fit, RandomTablesAndSpans) {
  std::mt19937 random(20261225);
  const std::int64_t amplitudes[] = {1,     2,     56,      63,      64,         100,
                                     127,   128,   200,     255,     256,        2047,
                                     32767, 65535, 8388607, 8388608, 2147483647, VALUE_MAX};
  const std::int64_t offsets[] = {0,       1,          -1,          127,          128,    129,
                                  -128,    -129,       255,         32767,        -32768, 65,
                                  8388608, 2147483648, -2147483648, VALUE_MAX - 2};
  for (int n = 0; n < 400; ++n) {
    const int count = std::uniform_int_distribution<int>(1, 1500)(random);
    const std::int64_t amplitude = amplitudes[random() % std::size(amplitudes)];
    const int sign = random() % 2 == 0 ? 1 : -1;
    const std::int64_t offset =
        offsets[random() % std::size(offsets)] + std::uniform_int_distribution<int>(-2, 2)(random);
    const table_params params{sign * amplitude, count, std::clamp(offset, -VALUE_MAX, VALUE_MAX),
                              random() % 3 == 0 ? turn_kind::two_pi : turn_kind::constant,
                              random() % 4 == 0};
    const int first = std::uniform_int_distribution<int>(0, 2 * count - 1)(random);
    const int entries = std::uniform_int_distribution<int>(1, 2 * count - first)(random);
    expect_choice(params, n % 2 == 0 ? whole_turn(params) : table_span{first, entries});
  }
}

} // namespace
