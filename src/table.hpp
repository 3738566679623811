// SPDX-License-Identifier: MIT
// The table itself: a label, then lines of values under one directive.
#pragma once

#include <cstdio>
#include <string_view>

#include "params.hpp"
#include "syntax.hpp"

inline constexpr int VALUES_PER_LINE = 8;
inline constexpr int PER_LINE_MAX = 64;
inline constexpr std::size_t LABEL_MAX = 64;

// The bytes that "\n" becomes on the platform's text streams.
#ifdef _WIN32
inline constexpr std::size_t LINE_END_BYTES = 2;
#else
inline constexpr std::size_t LINE_END_BYTES = 1;
#endif

// --hex: the notation and the digits of a value (2 for bytes, 4 for words,
// 6 and 8 for 24 and 32 bits); no digits: decimal.
struct hex_spelling {
  hex_notation notation;
  int digits;
};

// How a table is spelled: "sine", no colon, fcb and eight values a line by
// default.
struct table_format {
  std::string_view label; // at most LABEL_MAX characters
  std::string_view label_end;
  bool label_own_line;
  bool lone_label_ends_line;
  value_form form;
  int per_line; // 1 to PER_LINE_MAX
  line_rules lines;
  std::string_view heading{};        // a first line, its end included (--comment), or none
  hex_spelling hex{};                // --hex; the form's operator is then never used
  std::string_view decimal_prefix{}; // between a decimal value's sign and its digits
};

// The spelling --hex gives the values of an assembler's text, in directives
// of a container width (8, 16, 24 or 32).
hex_spelling hex_of(const assembler_text &text, int container);

// The format of an assembler's text, with its label and the form chosen for
// the values.
table_format format_of(const assembler_text &text, std::string_view label, const value_form &form,
                       int per_line);

// Today's table: sine, fcb, eight a line.
table_format default_format();

// The most characters one value of the format takes, with its separator.
std::size_t value_max(const table_format &format);

// The length of the longest line of the entries of span as emit_table
// writes it, without its line end; 0 for no entries. One pass over them.
std::size_t longest_line(const table_params &params, table_span span, const table_format &format);

// Writes the table of the entries of span to out; maxsine and count must not
// be zero. Returns false as soon as a write fails, with errno set by it.
bool emit_table(const table_params &params, table_span span, const table_format &format,
                std::FILE *out);

// The same for the whole turn.
inline bool emit_table(const table_params &params, const table_format &format, std::FILE *out) {
  return emit_table(params, whole_turn(params), format, out);
}
