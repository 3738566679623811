// SPDX-License-Identifier: MIT
// Rust, of the C family: the table as a public static array and its length
// as a public constant, items that a crate takes as they stand, through
// mod or include!, with or without the standard library.
#pragma once

#include <cstdio>
#include <string_view>

#include "params.hpp"
#include "syntax.hpp"

// What a Rust table's items say beyond the type the syntax's forms give.
// The values take the C family's one value step (emit_array), in decimal
// as rustc reads them, or in hex in the unsigned types.
struct rust_layout {
  // Before each item: public, so that a library exports them (no dead code)
  // and another module of a program reads them.
  std::string_view visibility;
};

extern const rust_layout RUST_ITEMS;

// How a Rust table is spelled.
struct rust_table_format {
  std::string_view label; // a label, at most LABEL_MAX characters, written in upper case
  const rust_layout *layout;
  value_form form;            // the element type ("i8") and what it holds
  int width;                  // the type's bits: 8, 16 or 32
  int per_line;               // 1 to PER_LINE_MAX
  std::string_view heading{}; // a first line, its end included (--comment), or none
  // --hex: the notation of every value, two's complement in the type's
  // digits (the type is then an unsigned one); nullptr for decimal.
  const hex_notation *hex = nullptr;
};

// The format of a Rust syntax, with its label and the form chosen.
rust_table_format rust_format_of(const rust_source &source, std::string_view label,
                                 const value_form &form, int per_line);

// Writes the items of the entries of span to out:
//   pub const SINE_LENGTH: usize = 256;
//   pub static SINE: [i8; SINE_LENGTH] = [ ... ];
// Returns false as soon as a write fails, with errno set by it.
bool emit_rust_table(const table_params &params, table_span span, const rust_table_format &format,
                     std::FILE *out);
