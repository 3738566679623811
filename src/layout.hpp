// SPDX-License-Identifier: MIT
// Whether a syntax's assembler reads the table's lines as they are written,
// and which --per-line would do where it would not.
#pragma once

#include <cstdio>

#include "params.hpp"
#include "syntax.hpp"
#include "table.hpp"

enum class line_misfit {
  none,
  too_long,   // a line longer than the assembler reads
  odd_values, // a line before the last with an odd number of values, which it pads
};

// What is wrong with the table's lines, if anything. Reads the values only
// when a line might be too long.
line_misfit misfit_of(const table_params &params, table_span span, const table_format &format);

// Says on err why the lines do not fit, and the per-line nearest below the
// one asked for (or else above it) that does.
void explain_line_misfit(std::FILE *err, const char *name, const table_params &params,
                         table_span span, const table_format &format, const syntax &s);
