#include "fit.hpp"

#include <algorithm>

#include "entries.hpp"

namespace {

// The widest range any table reaches: a form that holds it needs no pass.
constexpr value_range EVERY_VALUE{-65536, 65535};

bool holds(const value_form &f, value_range r) {
  return !f.directive.empty() && f.low <= r.low && r.high <= f.high;
}

const value_form *first_holding(const value_form (&forms)[2], value_range r) {
  for (const value_form &f : forms)
    if (holds(f, r)) return &f;
  return nullptr;
}

// An offset that brings the table into some form, found by trying to put its
// lowest value at a form's lowest; adding to the offset moves a value by the
// same amount give or take one (halves round away from zero), so each guess
// is checked.
bool fitting_offset(const table_params &params, const value_form (&forms)[2], value_range r,
                    std::int16_t &offset) {
  for (const value_form &f : forms) {
    if (f.directive.empty()) continue;
    for (const int nudge : {0, 1, -1}) {
      const int candidate = params.offset + (f.low - r.low) + nudge;
      if (candidate < -32768 || candidate > 32767) continue;
      table_params moved = params;
      moved.offset = static_cast<std::int16_t>(candidate);
      if (holds(f, range_of(moved))) {
        offset = moved.offset;
        return true;
      }
    }
  }
  return false;
}

void put_forms(std::FILE *err, const value_form (&forms)[2]) {
  const char *separator = "";
  for (const value_form &f : forms) {
    if (f.directive.empty()) continue;
    std::fprintf(err, "%s%d..%d", separator, static_cast<int>(f.low), static_cast<int>(f.high));
    separator = " or ";
  }
}

} // namespace

value_range range_of(const table_params &params) {
  value_range r{0, 0};
  bool first_block = true;
  printed_value block[ENTRY_BLOCK];
  for (int first = 0; first < params.count; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, params.count - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k) {
      const auto magnitude = static_cast<std::int32_t>(block[k].magnitude);
      const std::int32_t v = block[k].negative ? -magnitude : magnitude;
      if (first_block && k == 0) r = {v, v};
      r.low = std::min(r.low, v);
      r.high = std::max(r.high, v);
    }
    first_block = false;
  }
  return r;
}

const value_form *form_for(const table_params &params, const syntax &s, bool words) {
  const value_form(&forms)[2] = words ? s.words : s.bytes;
  if (holds(forms[0], EVERY_VALUE) || params.count <= 0) return &forms[0];
  return first_holding(forms, range_of(params));
}

void explain_misfit(std::FILE *err, const char *name, const table_params &params, const syntax &s,
                    bool words) {
  const value_form(&forms)[2] = words ? s.words : s.bytes;
  const value_range r = range_of(params);
  std::fprintf(err, "%s: the values run from %d to %d; a %s of %.*s holds ", name,
               static_cast<int>(r.low), static_cast<int>(r.high), words ? "word" : "byte",
               static_cast<int>(s.name.size()), s.name.data());
  put_forms(err, forms);
  std::int16_t offset = 0;
  const bool offset_fits = fitting_offset(params, forms, r, offset);
  const bool words_fit = !words && first_holding(s.words, r) != nullptr;
  if (offset_fits) std::fprintf(err, "; an offset of %d fits", offset);
  if (words_fit) std::fprintf(err, "%s--words fits", offset_fits ? ", and so does " : "; ");
  std::fputc('\n', err);
}
