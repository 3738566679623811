// SPDX-License-Identifier: MIT
#include "fit.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "entries.hpp"

namespace {

// Below and above every value a table can take: a form that takes them all
// (the default syntax's) checks nothing, and needs no pass. A form that
// takes any low value has no low end to aim an offset at.
constexpr std::int64_t LOWEST = -2 * VALUE_MAX - 1;
constexpr std::int64_t HIGHEST = 2 * VALUE_MAX;

bool checks_nothing(const value_form &f) {
  return f.low <= LOWEST && f.high >= HIGHEST;
}

// Values of N bits are at most this far apart and none above it: so many
// bits tell no more apart, whatever the directive or operator.
std::int64_t widest_span(int bits) {
  return (std::int64_t{1} << bits) - 1;
}

bool holds(const value_form &f, value_range r) {
  const bool negatives_held =
      r.low >= f.low || (!f.negative_open.empty() && r.low >= f.operator_low);
  return !f.directive.empty() && negatives_held && r.high <= f.high;
}

const value_form *first_holding(const forms_of_a_width &forms, value_range r, int bits) {
  if (r.high - r.low > widest_span(bits) || r.high > widest_span(bits)) return nullptr;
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
                    value_range r, int bits, std::int64_t &offset) {
  if (r.high - r.low > widest_span(bits)) return false;
  for (const value_form &f : forms) {
    if (f.directive.empty()) continue;
    // Values of fewer bits than the form's own aim at their own ends.
    const bool narrower = bits % 8 != 0;
    const std::int64_t low = narrower ? std::max(f.low, -(std::int64_t{1} << (bits - 1))) : f.low;
    const std::int64_t high = std::min(f.high, widest_span(bits));
    for (const bool low_end : {true, false}) {
      if (low_end && f.low <= LOWEST) continue;
      const std::int64_t shift = low_end ? low - r.low : high - r.high;
      for (const int nudge : {0, 1, -1}) {
        const std::int64_t candidate = params.offset + shift + nudge;
        if (candidate < -VALUE_MAX || candidate > VALUE_MAX) continue;
        table_params moved = params;
        moved.offset = candidate;
        if (first_holding(forms, range_of(moved, span), bits) != nullptr) {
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

// With --hex, what a form writes is each value's residue modulo 2 to its
// width, so negative values need no operator; the first form that takes
// every residue writes them all.
const value_form *unsigned_form(const forms_of_a_width &forms, int container) {
  const auto *f = std::find_if(std::begin(forms), std::end(forms), [&](const value_form &each) {
    return !each.directive.empty() && each.low <= 0 && each.high >= widest_span(container);
  });
  return f != std::end(forms) ? f : nullptr;
}

// What that form holds in hex: values of N bits, as for every form, none
// above 2^N - 1, which would come back as a smaller value than the one
// asked for; below zero, any.
value_form hex_range(const value_form &f, int bits) {
  return {f.directive, LOWEST, widest_span(bits), {}, {}, f.pads_odd_lines};
}

// The first of forms that holds every value the entries of span print, for
// at least one entry.
const value_form *choose(const table_params &params, table_span span, const forms_of_a_width &forms,
                         int bits) {
  // The values lie within the bound: a first form that holds it is the
  // answer, and so is whatever holds it when the values fill it.
  const value_range bound = bound_of(params);
  const value_form *f = first_holding(forms, bound, bits);
  if (f == &forms[0] || reaches_bound(params, span, bound)) return f;
  return first_holding(forms, range_of(params, span), bits);
}

// The form that writes the entries of span in hex, or nullptr. Even a syntax
// that checks nothing in decimal cannot write more residues than the digits
// tell apart.
const value_form *hex_form(const table_params &params, table_span span,
                           const forms_of_a_width &forms, int container, int bits) {
  const value_form *f = unsigned_form(forms, container);
  if (f == nullptr || span.entries == 0) return f;
  const forms_of_a_width view = {hex_range(*f, bits)};
  return choose(params, span, view, bits) != nullptr ? f : nullptr;
}

// The form of N bits, in the narrowest container the syntax has.
const value_form *pick(const table_params &params, table_span span, const syntax &s, int bits,
                       bool hex) {
  const int container = container_of(s, bits);
  if (container == 0) return nullptr;
  const forms_of_a_width &forms = forms_of(s, container);
  if (hex) return hex_form(params, span, forms, container, bits);
  if (checks_nothing(forms[0]) || span.entries == 0) return &forms[0];
  return choose(params, span, forms, bits);
}

// The widths a request tries in turn: the one asked for, and where the
// syntax widens, the wider ones after it.
template <typename Each>
const value_form *for_each_width(const syntax &s, width_request w, Each each) {
  if (const value_form *f = each(w.bits)) return f;
  if (!(w.widens && bytes_widen(s))) return nullptr;
  for (const int wider : {16, 32})
    if (const value_form *f = each(wider)) return f;
  return nullptr;
}

// The most entries, up to those asked for, that a call with no more of them
// fits in room, each in the form it then takes: a whole turn of fewer
// (a count), or fewer from the same start (--entries); 0 where none is
// found. Fewer entries may take a wider form, whose bytes then bound them.
int most_entries(const table_params &params, table_span span, bool whole, const syntax &s,
                 width_request width, bool hex, std::uint64_t room) {
  std::int64_t n = whole ? params.count : span.entries;
  for (int tries = 0; tries < 8 && n >= 1; ++tries) {
    table_params fewer = params;
    table_span part = span;
    if (whole) {
      fewer.count = static_cast<std::int32_t>(n);
      part = whole_turn(fewer);
    } else {
      part.entries = static_cast<int>(n);
    }
    const value_form *f = form_for(fewer, part, s, width, hex);
    const std::uint64_t each = f != nullptr ? bytes_of(s, *f, {0, 1}) : 0;
    if (f != nullptr && each * static_cast<std::uint64_t>(n) <= room) return static_cast<int>(n);
    n = f != nullptr ? std::min(n - 1, static_cast<std::int64_t>(room / each)) : n - 1;
  }
  return 0;
}

// "; an offset of 128 fits, and so does --words", or what of it holds, and
// the line's end.
void put_advice(std::FILE *err, misfit_advice a) {
  char width_text[24] = "--words";
  if (a.wider != 16) std::snprintf(width_text, sizeof width_text, "--bits %d", a.wider);
  if (a.offset_fits && a.wider != 0)
    std::fprintf(err, "; an offset of %lld fits, and so does %s", static_cast<long long>(a.offset),
                 width_text);
  else if (a.offset_fits)
    std::fprintf(err, "; an offset of %lld fits", static_cast<long long>(a.offset));
  else if (a.wider != 0)
    std::fprintf(err, "; %s fits", width_text);
  std::fputc('\n', err);
}

const char *width_noun(int bits, char *buffer, std::size_t size) {
  if (bits == 8) return "byte";
  if (bits == 16) return "word";
  std::snprintf(buffer, size, "%d-bit", bits);
  return buffer;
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

const value_form *form_for(const table_params &params, table_span span, const syntax &s,
                           width_request width, bool hex) {
  return for_each_width(s, width, [&](int bits) { return pick(params, span, s, bits, hex); });
}

const value_form *form_holding(const syntax &s, int bits, value_range r) {
  const int container = container_of(s, bits);
  return container == 0 ? nullptr : first_holding(forms_of(s, container), r, bits);
}

int width_of_form(const syntax &s, const value_form &form) {
  for (const int container : {8, 16, 24, 32}) {
    const forms_of_a_width &forms = forms_of(s, container);
    if (&form >= std::begin(forms) && &form < std::end(forms)) return container;
  }
  return 8;
}

misfit_advice advise_misfit(const table_params &params, table_span span, const syntax &s,
                            width_request width, bool hex) {
  const value_range r = range_of(params, span);
  const int bits = width.widens && bytes_widen(s) ? 32 : width.bits;
  // In hex, every form holds what the first one taking every residue does.
  const int container = container_of(s, bits);
  const forms_of_a_width &own = forms_of(s, container == 0 ? 32 : container);
  const value_form *unsigned_own = unsigned_form(own, container);
  const forms_of_a_width view = {unsigned_own != nullptr ? hex_range(*unsigned_own, bits)
                                                         : value_form{}};
  misfit_advice a{false, 0, 0};
  a.offset_fits =
      container != 0 && fitting_offset(params, span, hex ? view : own, r, bits, a.offset);
  // The narrowest wider width that holds them, as --words where that is 16.
  // A syntax whose bytes widen has tried its wider forms already.
  for (int w = bits + 1; w <= 32 && a.wider == 0 && !(width.widens && bytes_widen(s)); ++w) {
    const int c = container_of(s, w);
    if (c == 0) break;
    const value_form *u = unsigned_form(forms_of(s, c), c);
    const forms_of_a_width wider_view = {u != nullptr ? hex_range(*u, w) : value_form{}};
    if (first_holding(hex ? wider_view : forms_of(s, c), r, w) != nullptr) a.wider = w;
  }
  // Without --bits, bytes widen to words as they always have.
  if (a.wider != 0 && width.widens && a.wider <= 16) a.wider = 16;
  return a;
}

void explain_misfit(std::FILE *err, const char *name, const table_params &params, table_span span,
                    const syntax &s, width_request width, misfit_advice advice) {
  const value_range r = range_of(params, span);
  // A syntax whose bytes widen has tried its wider forms too: the widest is
  // what fits, if any.
  const bool widened = width.widens && bytes_widen(s);
  const int bits = widened ? 32 : width.bits;
  char noun_text[16];
  const char *noun = width_noun(bits, noun_text, sizeof noun_text);
  const int length = static_cast<int>(s.name.size());
  const std::string_view form = form_noun(s);
  // An image has no directives: its bytes or words hold the values, or not.
  if (form.empty())
    std::fprintf(err, "%s: the values run from %lld to %lld, which the %s%ss of %.*s do not hold",
                 name, static_cast<long long>(r.low), static_cast<long long>(r.high), noun,
                 bits == 8 || bits == 16 ? "" : " value", length, s.name.data());
  else
    std::fprintf(err, "%s: the values run from %lld to %lld, which no %s%s%.*s of %.*s holds", name,
                 static_cast<long long>(r.low), static_cast<long long>(r.high), widened ? "" : noun,
                 widened ? "" : " ", static_cast<int>(form.size()), form.data(), length,
                 s.name.data());
  char plural[32];
  if (bits == 8 || bits == 16)
    std::snprintf(plural, sizeof plural, "%ss", noun);
  else
    std::snprintf(plural, sizeof plural, "%d bits", bits);
  if (r.high - r.low > widest_span(bits))
    std::fprintf(err, " (%s keep values at most %lld apart)", plural,
                 static_cast<long long>(widest_span(bits)));
  else if (r.high > widest_span(bits) && bits % 8 != 0)
    std::fprintf(err, " (%s hold none above %lld)", plural,
                 static_cast<long long>(widest_span(bits)));
  put_advice(err, advice);
}

std::uint64_t bytes_of(const syntax &s, const value_form &form, table_span span) {
  return static_cast<std::uint64_t>(width_of_form(s, form) / 8) *
         static_cast<std::uint64_t>(span.entries);
}

void explain_oversize(std::FILE *err, const char *name, const table_params &params, table_span span,
                      bool spanned, const syntax &s, const value_form &form, width_request width,
                      bool hex, std::uint32_t origin) {
  const std::uint64_t room = room_of(s, origin);
  const std::uint64_t bytes = bytes_of(s, form, span);
  const int length = static_cast<int>(s.name.size());
  if (takes(s).origin) {
    // The highest origin leaves the last byte at the last address.
    std::fprintf(err,
                 "%s: --origin: the image from 0x%lX to 0x%llX passes the last address of %.*s, "
                 "0xFFFFFFFF; an origin of 0x%llX fits\n",
                 name, static_cast<unsigned long>(origin),
                 static_cast<unsigned long long>(origin + bytes - 1), length, s.name.data(),
                 static_cast<unsigned long long>((std::uint64_t{1} << 32) - bytes));
    return;
  }
  std::fprintf(
      err,
      "%s: the table takes %llu bytes (%d %.*s), and an %.*s array may take at most %llu bytes",
      name, static_cast<unsigned long long>(bytes), span.entries,
      static_cast<int>(form.directive.size()), form.directive.data(), length, s.name.data(),
      static_cast<unsigned long long>(room));
  const int fewer = most_entries(params, span, !spanned, s, width, hex, room);
  if (fewer != 0)
    std::fprintf(err, spanned ? "; --entries %d fits" : "; a count of %d fits", fewer);
  std::fputc('\n', err);
}
