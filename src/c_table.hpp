// SPDX-License-Identifier: MIT
// The C family: a table as a translation unit that C and C++ compilers take
// as it stands, and the header that declares it.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "params.hpp"
#include "syntax.hpp"

// What differs between the C syntaxes. The element type is the chosen form's
// directive ("int8_t"), from the syntax's byte and word forms; the values
// are written in decimal by the one value step of emit_c_table. A notation
// such as hexadecimal is more data of the same kind: its own forms, of the
// unsigned types alone (a two's complement in a signed type is diagnosed
// everywhere), and a prefix and digit count for that step.
struct c_layout {
  std::string_view includes; // the #include lines, each with its line end
  // After the declarator of every declaration and the definition, such as
  // " PROGMEM", or empty.
  std::string_view placement;
  // Where the table is not read as memory: the macros that read an entry of
  // bytes and of words (named in a comment), or empty.
  std::string_view read_bytes;
  std::string_view read_words;
  std::string_view read_dwords;
};

extern const c_layout PLAIN_C;
extern const c_layout AVR_FLASH_C;

// The longest header name a table includes (--include).
inline constexpr std::size_t INCLUDE_NAME_MAX = 1024;

// How a C table is spelled.
struct c_table_format {
  std::string_view label; // a C identifier, at most LABEL_MAX characters
  const c_layout *layout;
  value_form form;            // the element type and what it holds
  int width;                  // the type's bits: 8, 16 or 32
  int per_line;               // 1 to PER_LINE_MAX
  std::string_view heading{}; // a first line, its end included (--comment), or none
  // --hex: the notation of every value, two's complement in the type's
  // digits (the type is then an unsigned one); nullptr for decimal.
  const hex_notation *hex = nullptr;
  // --include: the header (at most INCLUDE_NAME_MAX characters, fit for
  // #include "...") that declares the table, included instead of the
  // declaration; empty for a table that declares itself.
  std::string_view include{};
};

// The bits of the type that holds form's values: 8, 16 or 32.
int c_width_of(const value_form &form);

// The format of a C syntax's source, with its label and the form chosen for the
// values, a byte or a word one.
c_table_format c_format_of(const c_source &source, std::string_view label, const value_form &form,
                           int per_line);

// Writes the translation unit of the entries of span (at least one) to out;
// with an include, one that a header of another length, type or label makes
// fail to compile. Returns false as soon as a write fails, with errno set by
// it.
bool emit_c_table(const table_params &params, table_span span, const c_table_format &format,
                  std::FILE *out);

// Writes the header that declares the same table: its length and
// declaration, under an include guard. Returns false as emit_c_table does.
bool emit_c_header(table_span span, const c_table_format &format, std::FILE *out);

// How the elements of an array are spelled, in C and in Rust alike: lines of
// per_line values, each line after a tab, each value followed by a comma,
// the last too (C89, C++98 and Rust all take one before the closing bracket).
struct array_elements {
  int width;    // the type's bits: 8, 16 or 32
  int per_line; // 1 to PER_LINE_MAX
  bool unsigned_type;
  // --hex: the notation of every value, two's complement in the type's
  // digits; nullptr for decimal.
  const hex_notation *hex;
  // C's spelling of a 32-bit value past what every compiler reads as an int:
  // the lowest int32_t as an expression, a 'u' after a uint32_t above the
  // int32_t range. Rust reads both as they stand, and takes no 'u'.
  bool c_literals;
};

// Writes the texts of head, each shorter than 16 KiB, then the elements of
// span, then close (such as "};\n"), to out. Returns false as emit_c_table
// does.
bool emit_array(const table_params &params, table_span span, std::span<const std::string_view> head,
                const array_elements &elements, std::string_view close, std::FILE *out);
