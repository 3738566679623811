// SPDX-License-Identifier: MIT
// Memory images of a table: raw bytes, Intel HEX, S-records, and the memory
// files of Verilog, Quartus and Vivado. An image of bytes is computed once,
// into its bytes, which its form then only spells; a memory file of lines is
// written as its values are made, a block at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fit.hpp"
#include "options.hpp"
#include "params.hpp"
#include "syntax.hpp"

// Four bytes for each of the most entries a span has.
inline constexpr std::size_t IMAGE_BYTES_MAX = 4 * static_cast<std::size_t>(SPAN_MAX);

// The bytes a value of `bits` bits takes.
inline constexpr std::size_t bytes_per_value(int bits) {
  return static_cast<std::size_t>(bits + 7) / 8;
}

// Room past the bytes that a run's copies may write over, 16 at a time.
inline constexpr std::size_t IMAGE_BYTES_SLACK = 16;

// Whether the form is lines of one value each (mem, mif, coe), which are
// written as the values are made, a block at a time, with no image held;
// else it spells an image's bytes (binary, Intel HEX, S-records).
inline bool is_line_form(const image_format &form) {
  return form.kind == image_kind::mem || form.kind == image_kind::mif ||
         form.kind == image_kind::coe;
}

// A table's values, modulo 2^bits in bytes_per_value(bits) bytes each, in
// the order chosen, in order, and the range of the values before the modulo.
struct image_bytes {
  std::uint8_t bytes[IMAGE_BYTES_MAX + IMAGE_BYTES_SLACK];
  std::size_t size;
  value_range range;
};

// The entries of span into out: one pass. span.entries must be 1 to
// SPAN_MAX. A value of more than 8 bits goes in big-endian order when
// big_endian is set, else little-endian; the bits of its last byte above its
// own are 0.
void fill_image(const table_params &params, table_span span, int bits, bool big_endian,
                image_bytes &out);

// How an image is written beyond its bytes.
struct image_layout {
  int bits;
  bool big_endian;
  std::uint32_t origin;       // the address of the first byte (ihex and srec)
  std::string_view heading{}; // a comment line, its end included (--comment), or none
  // The image's length in bytes, at least the table's, the bytes after the
  // table being fill (binary, ihex and srec); 0 for the table's own length.
  std::uint64_t size = 0;
  std::uint8_t fill = 0xFF;
};

// Writes the image of form (binary, ihex or srec) holding image's bytes to
// out. Returns false as soon as a write fails, with errno set by it.
bool write_image(const image_format &form, const image_bytes &image, const image_layout &layout,
                 std::FILE *out);

// Writes the entries of span in the line form `form` (mem, mif or coe) to
// out, each value modulo 2^layout.bits, as the values are made; the values
// must fit the width (the caller checks them first, as form_for does).
// Returns false as soon as a write fails, with errno set by it.
bool write_lines(const image_format &form, const table_params &params, table_span span,
                 const image_layout &layout, std::FILE *out);
