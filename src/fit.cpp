// SPDX-License-Identifier: MIT
#include "fit.hpp"

#include <algorithm>
#include <iterator>

#include "entries.hpp"

namespace {

using forms_of_a_width = value_form[FORMS_MAX];

// The widest range any table reaches: a form that holds it needs no pass.
constexpr value_range EVERY_VALUE{-65536, 65535};

// Values further apart than this cannot be told apart in a byte or a word,
// whatever the directive or operator.
std::int32_t widest_span(bool words) {
  return words ? 65535 : 255;
}

bool holds(const value_form &f, value_range r) {
  const bool negatives_held = r.low >= f.low || !f.negative_open.empty();
  return !f.directive.empty() && negatives_held && r.high <= f.high;
}

const value_form *first_holding(const forms_of_a_width &forms, value_range r, bool words) {
  if (r.high - r.low > widest_span(words)) return nullptr;
  const auto *f = std::find_if(std::begin(forms), std::end(forms),
                               [&](const value_form &each) { return holds(each, r); });
  return f != std::end(forms) ? f : nullptr;
}

// An offset that brings the table into some form: the guesses put its lowest
// or highest value at the form's end. Adding to the offset moves a value by
// the same amount give or take one (halves round away from zero), so each
// guess is checked with the values themselves.
bool fitting_offset(const table_params &params, table_span span, const forms_of_a_width &forms,
                    value_range r, bool words, std::int16_t &offset) {
  if (r.high - r.low > widest_span(words)) return false;
  for (const value_form &f : forms) {
    if (f.directive.empty()) continue;
    const int low_end = std::max(f.low, EVERY_VALUE.low);
    for (const int shift : {low_end - r.low, f.high - r.high}) {
      for (const int nudge : {0, 1, -1}) {
        const int candidate = params.offset + shift + nudge;
        if (candidate < -32768 || candidate > 32767) continue;
        table_params moved = params;
        moved.offset = static_cast<std::int16_t>(candidate);
        if (first_holding(forms, range_of(moved, span), words) != nullptr) {
          offset = moved.offset;
          return true;
        }
      }
    }
  }
  return false;
}

} // namespace

value_range range_of(const table_params &params, table_span span) {
  value_range r{0, 0};
  printed_value block[ENTRY_BLOCK];
  const int last = span.first + span.entries;
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, last - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k) {
      const auto magnitude = static_cast<std::int32_t>(block[k].magnitude);
      const std::int32_t v = block[k].negative ? -magnitude : magnitude;
      if (first + k == span.first) r = {v, v};
      r.low = std::min(r.low, v);
      r.high = std::max(r.high, v);
    }
  }
  return r;
}

const value_form *form_for(const table_params &params, table_span span, const syntax &s,
                           bool words) {
  const forms_of_a_width &forms = words ? s.words : s.bytes;
  if (holds(forms[0], EVERY_VALUE) || span.entries == 0) return &forms[0];
  const value_range r = range_of(params, span);
  const value_form *f = first_holding(forms, r, words);
  if (f == nullptr && !words && s.bytes_widen) return first_holding(s.words, r, true);
  return f;
}

void explain_misfit(std::FILE *err, const char *name, const table_params &params, table_span span,
                    const syntax &s, bool words) {
  const value_range r = range_of(params, span);
  // A syntax whose bytes widen has tried its words too: words are what fits.
  const bool widened = !words && s.bytes_widen;
  words = words || widened;
  const char *width = widened ? "" : words ? "word " : "byte ";
  std::fprintf(err, "%s: the values run from %d to %d, which no %s%.*s of %.*s holds", name,
               static_cast<int>(r.low), static_cast<int>(r.high), width,
               static_cast<int>(s.form_noun.size()), s.form_noun.data(),
               static_cast<int>(s.name.size()), s.name.data());
  if (r.high - r.low > widest_span(words))
    std::fprintf(err, " (%s keep values at most %d apart)", words ? "words" : "bytes",
                 static_cast<int>(widest_span(words)));
  std::int16_t offset = 0;
  const bool offset_fits =
      fitting_offset(params, span, words ? s.words : s.bytes, r, words, offset);
  const bool words_fit = !words && first_holding(s.words, r, true) != nullptr;
  if (offset_fits && words_fit)
    std::fprintf(err, "; an offset of %d fits, and so does --words", offset);
  else if (offset_fits)
    std::fprintf(err, "; an offset of %d fits", offset);
  else if (words_fit)
    std::fprintf(err, "; --words fits");
  std::fputc('\n', err);
}
