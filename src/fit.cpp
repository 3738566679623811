// SPDX-License-Identifier: MIT
#include "fit.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "entries.hpp"

namespace {

using forms_of_a_width = value_form[FORMS_MAX];

// The widest range a table of 16-bit numbers reaches: a first form that
// holds it takes any table (the default syntax's, an image's words), and
// needs no pass. An image's own check of its values follows (image.cpp).
constexpr value_range EVERY_VALUE{-65536, 65535};

// Values further apart than this cannot be told apart in a byte or a word,
// whatever the directive or operator.
std::int64_t widest_span(bool words) {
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
// or highest value at the form's end (a form that takes any low value has no
// low end to aim at). Adding to the offset moves a value by the same amount
// give or take one (halves round away from zero), so each guess is checked
// with the values themselves.
bool fitting_offset(const table_params &params, table_span span, const forms_of_a_width &forms,
                    value_range r, bool words, std::int64_t &offset) {
  if (r.high - r.low > widest_span(words)) return false;
  for (const value_form &f : forms) {
    if (f.directive.empty()) continue;
    for (const bool low_end : {true, false}) {
      if (low_end && f.low <= EVERY_VALUE.low) continue;
      const std::int64_t shift = low_end ? f.low - r.low : f.high - r.high;
      for (const int nudge : {0, 1, -1}) {
        const std::int64_t candidate = params.offset + shift + nudge;
        if (candidate < -VALUE_MAX || candidate > VALUE_MAX) continue;
        table_params moved = params;
        moved.offset = candidate;
        if (first_holding(forms, range_of(moved, span), words) != nullptr) {
          offset = moved.offset;
          return true;
        }
      }
    }
  }
  return false;
}

// What bounds every value: |maxsine * sine| is at most |maxsine|, and every
// step of the recipe rounds monotonically, so each value lies within the
// offset plus and minus the amplitude.
value_range bound_of(const table_params &params) {
  const std::int64_t amplitude = std::llabs(params.maxsine);
  return {params.offset - amplitude, params.offset + amplitude};
}

// Whether the entries of span reach both ends of the bound, which then is
// their range. Only the entries nearest a crest or a trough can: the angle of
// entry i is about i / count * 6.28318 (or 2 pi), so those lie near count /
// 6.28318 times a quarter turn, three quarters, and each a turn (2 pi)
// later. Which entries are tried only decides how often the answer is yes: a
// no leads to the pass over every entry.
bool reaches_bound(const table_params &params, table_span span, value_range bound) {
  constexpr double PI = 3.14159265358979323846;
  const double turn = params.turn == turn_kind::two_pi ? 2 * PI : FULL_TURN;
  const double per_radian = params.count / turn;
  const int last = span.first + span.entries;
  bool low = false, high = false;
  for (const double quarters : {1.0, 3.0, 5.0, 7.0}) {
    const int near = static_cast<int>(quarters * PI / 2 * per_radian);
    for (int i = std::max(near - 1, span.first); i <= near + 2 && i < last; ++i) {
      const std::int64_t v = signed_value(exact_entry(params, i));
      low = low || v == bound.low;
      high = high || v == bound.high;
    }
  }
  return low && high;
}

// With --hex, what a form writes is each value's residue modulo 256 (or
// 65536), so negative values need no operator; the first form that takes
// every residue writes them all.
const value_form *unsigned_form(const forms_of_a_width &forms, bool words) {
  const auto *f = std::find_if(std::begin(forms), std::end(forms), [&](const value_form &each) {
    return !each.directive.empty() && each.low <= 0 && each.high >= widest_span(words);
  });
  return f != std::end(forms) ? f : nullptr;
}

// What that form holds in hex: values at most a width apart, as for every
// form, and none above the width's top, which would come back as a smaller
// value than the one asked for; below zero, any.
value_form hex_range(const value_form &f, bool words) {
  return {f.directive, EVERY_VALUE.low, widest_span(words), {}, {}, f.pads_odd_lines};
}

// The first of forms that holds every value the entries of span print, for
// at least one entry.
const value_form *choose(const table_params &params, table_span span, const forms_of_a_width &forms,
                         bool words) {
  // The values lie within the bound: a first form that holds it is the
  // answer, and so is whatever holds it when the values fill it.
  const value_range bound = bound_of(params);
  const value_form *f = first_holding(forms, bound, words);
  if (f == &forms[0] || reaches_bound(params, span, bound)) return f;
  return first_holding(forms, range_of(params, span), words);
}

// The form that writes the entries of span in hex, or nullptr. Even a syntax
// that checks nothing in decimal cannot write more residues than the digits
// tell apart.
const value_form *hex_form(const table_params &params, table_span span,
                           const forms_of_a_width &forms, bool words) {
  const value_form *f = unsigned_form(forms, words);
  if (span.entries == 0) return f;
  const forms_of_a_width view = {hex_range(*f, words)};
  return choose(params, span, view, words) != nullptr ? f : nullptr;
}

} // namespace

value_range range_of(const table_params &params, table_span span) {
  value_range r{0, 0};
  for_each_printed(params, span, [&](int i, printed_value p) {
    const std::int64_t v = signed_value(p);
    r = i == span.first ? value_range{v, v} : value_range{std::min(r.low, v), std::max(r.high, v)};
  });
  return r;
}

const value_form *form_for(const table_params &params, table_span span, const syntax &s, bool words,
                           bool hex) {
  const auto pick = [&](const forms_of_a_width &forms, bool wide) -> const value_form * {
    if (hex) return hex_form(params, span, forms, wide);
    if (holds(forms[0], EVERY_VALUE) || span.entries == 0) return &forms[0];
    return choose(params, span, forms, wide);
  };
  const value_form *f = pick(words ? s.words : s.bytes, words);
  if (f == nullptr && !words && s.bytes_widen) return pick(s.words, true);
  return f;
}

const value_form *form_holding(const syntax &s, bool words, value_range r) {
  return first_holding(words ? s.words : s.bytes, r, words);
}

void explain_misfit(std::FILE *err, const char *name, const table_params &params, table_span span,
                    const syntax &s, bool words, bool hex) {
  const value_range r = range_of(params, span);
  // A syntax whose bytes widen has tried its words too: words are what fits.
  const bool widened = !words && s.bytes_widen;
  words = words || widened;
  const char *width = widened ? "" : words ? "word " : "byte ";
  const int length = static_cast<int>(s.name.size());
  // An image has no directives: its bytes or words hold the values, or not.
  if (s.image != nullptr)
    std::fprintf(err, "%s: the values run from %lld to %lld, which the %ss of %.*s do not hold",
                 name, static_cast<long long>(r.low), static_cast<long long>(r.high),
                 words ? "word" : "byte", length, s.name.data());
  else
    std::fprintf(err, "%s: the values run from %lld to %lld, which no %s%.*s of %.*s holds", name,
                 static_cast<long long>(r.low), static_cast<long long>(r.high), width,
                 static_cast<int>(s.form_noun.size()), s.form_noun.data(), length, s.name.data());
  if (r.high - r.low > widest_span(words))
    std::fprintf(err, " (%s keep values at most %d apart)", words ? "words" : "bytes",
                 static_cast<int>(widest_span(words)));
  // In hex, every form holds what the first one taking every residue does.
  const forms_of_a_width byte_view = {hex_range(*unsigned_form(s.bytes, false), false)};
  const forms_of_a_width word_view = {hex_range(*unsigned_form(s.words, true), true)};
  const forms_of_a_width &bytes = hex ? byte_view : s.bytes;
  const forms_of_a_width &word_forms = hex ? word_view : s.words;
  std::int64_t offset = 0;
  const bool offset_fits =
      fitting_offset(params, span, words ? word_forms : bytes, r, words, offset);
  const bool words_fit = !words && first_holding(word_forms, r, true) != nullptr;
  if (offset_fits && words_fit)
    std::fprintf(err, "; an offset of %lld fits, and so does --words",
                 static_cast<long long>(offset));
  else if (offset_fits)
    std::fprintf(err, "; an offset of %lld fits", static_cast<long long>(offset));
  else if (words_fit)
    std::fprintf(err, "; --words fits");
  std::fputc('\n', err);
}
