// SPDX-License-Identifier: MIT
// Which directive of a syntax holds a table's values, and what would fit
// when none does.
#pragma once

#include <cstdint>
#include <cstdio>

#include "params.hpp"
#include "syntax.hpp"

struct value_range {
  std::int64_t low;
  std::int64_t high;
};

// The width asked for: entries of `bits` bits, and whether the syntax may
// widen them (a C table asked for no width: bytes, else words, else 32 bits).
struct width_request {
  int bits;
  bool widens;
};

// The width of a call: --bits, or --words for 16; 8 when neither is given,
// which a syntax whose bytes widen may widen.
inline width_request width_of(int bits, bool given) {
  return {bits, !given};
}

// The lowest and highest whole number the entries of span print, "-0" as 0:
// one pass over them. The span must hold an entry.
value_range range_of(const table_params &params, table_span span);

// The form of the syntax that writes the entries of span at the width asked
// for; or nullptr when none holds all their values. Values of N bits lie at
// most 2^N - 1 apart and none above 2^N - 1, in the narrowest directive of
// at least N bits (container_of). Looks at the values only when the first
// form leaves some out. Where the syntax's bytes widen, a table no byte form
// holds takes the first wider form that holds it. With hex, the form that
// writes them in hexadecimal: the first that takes every value of its width
// unsigned, for values that fit N bits.
const value_form *form_for(const table_params &params, table_span span, const syntax &s,
                           width_request width, bool hex = false);

// The same for the whole turn.
inline const value_form *form_for(const table_params &params, const syntax &s, width_request width,
                                  bool hex = false) {
  return form_for(params, whole_turn(params), s, width, hex);
}

// The form of the syntax of `bits` bits that holds values of range r; or
// nullptr. For a writer that has the range already.
const value_form *form_holding(const syntax &s, int bits, value_range r);

// The width in bits of the values a form holds: 8, 16, 24 or 32.
int width_of_form(const syntax &s, const value_form &form);

// The bytes the entries of span take in form, each of the form's width.
std::uint64_t bytes_of(const syntax &s, const value_form &form, table_span span);

// What would make a form hold the entries of span where none does: an
// offset (where offset_fits), a wider width (0 for none; 16 is --words).
struct misfit_advice {
  bool offset_fits;
  std::int64_t offset;
  int wider;
};

misfit_advice advise_misfit(const table_params &params, table_span span, const syntax &s,
                            width_request width, bool hex = false);

// Says on err why no form holds the entries of span: their range, what the
// syntax's forms hold, and what of advice fits (the caller keeps only what
// makes its call a table).
void explain_misfit(std::FILE *err, const char *name, const table_params &params, table_span span,
                    const syntax &s, width_request width, misfit_advice advice);

// Says on err that the entries of span, in the form that holds them, take
// more than room_of(s, origin) (syntax.hpp): for an image, the highest origin that fits; for
// an array, the largest count of a whole turn that fits, or with a span
// asked for (spanned), the most --entries.
void explain_oversize(std::FILE *err, const char *name, const table_params &params, table_span span,
                      bool spanned, const syntax &s, const value_form &form, width_request width,
                      bool hex, std::uint32_t origin);
