// SPDX-License-Identifier: MIT
// Data files: a table as a CSV reader or a JSON reader takes it, for a
// spreadsheet, a plotting tool or a script. The values are plain decimal
// numbers, one a line with its index (CSV) or in an array after what the
// table is (JSON).
#pragma once

#include <cstdio>
#include <string_view>

#include "params.hpp"

// What differs between the data syntaxes. An entry is written as its lead,
// its index and index_end where the entries are indexed, its value and
// entry_end; the lead is first_lead for the first entry, line_lead for the
// first of each later line (--per-line) and lead for the others.
struct data_form {
  std::string_view head; // the file's first text, its line end included
  bool members;          // the object's label, count, start and bits, then the array's opening
  bool indexed;          // each value after its index
  std::string_view first_lead;
  std::string_view lead;
  std::string_view line_lead;
  std::string_view index_end;
  std::string_view entry_end;
  std::string_view tail; // after the last entry, up to the file's end
};

extern const data_form CSV_DATA;
extern const data_form JSON_DATA;

// How a data table is written beyond its values.
struct data_format {
  const data_form *form;
  std::string_view label;     // identifier characters, at most LABEL_MAX of them
  int bits;                   // the width the values were checked against
  int per_line;               // 1 to PER_LINE_MAX, where the syntax wraps its values
  std::string_view heading{}; // a line after the head, its end included (--comment), or none
};

// Writes the entries of span (at least one) of the table of params to out.
// Returns false as soon as a write fails, with errno set by it.
bool emit_data(const table_params &params, table_span span, const data_format &format,
               std::FILE *out);
