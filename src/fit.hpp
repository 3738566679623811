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

// The lowest and highest whole number the entries of span print, "-0" as 0:
// one pass over them. The span must hold an entry.
value_range range_of(const table_params &params, table_span span);

// The form of the syntax, of the width asked for, that writes the entries of
// span; or nullptr when none holds all their values. Looks at the values only
// when the first form leaves some out. Where the syntax's bytes widen, a
// table no byte form holds takes the first word form that holds it. With
// hex, the form that writes them in hexadecimal: the first that takes every
// value of the width unsigned, for values at most a width apart and none
// above its top.
const value_form *form_for(const table_params &params, table_span span, const syntax &s, bool words,
                           bool hex = false);

// The same for the whole turn.
inline const value_form *form_for(const table_params &params, const syntax &s, bool words,
                                  bool hex = false) {
  return form_for(params, whole_turn(params), s, words, hex);
}

// The form of the syntax, of the width asked for, that holds values of range
// r; or nullptr. For a writer that has the range already.
const value_form *form_holding(const syntax &s, bool words, value_range r);

// Says on err why no form holds the entries of span: their range, what the
// syntax's forms hold, and an offset or --words that would fit.
void explain_misfit(std::FILE *err, const char *name, const table_params &params, table_span span,
                    const syntax &s, bool words, bool hex = false);
