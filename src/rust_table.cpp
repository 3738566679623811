// SPDX-License-Identifier: MIT
#include "rust_table.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "c_table.hpp"
#include "render.hpp"
#include "table.hpp"

// Spells a table as two Rust items, a length constant and a static array whose type names that
// constant. The format supplies the label, element type and layout; the text before the values is
// gathered as views and handed to emit_array, whose result is returned.
extern const rust_layout RUST_ITEMS{"pub "};

// Leaves heading and hex at their defaults, no first line and decimal; a caller wanting either
// sets it on the result.
rust_table_format rust_format_of(const rust_source &source, std::string_view label,
                                 const value_form &form, int per_line) {
  return {label, source.layout, form, c_width_of(form), per_line};
}

bool emit_rust_table(const table_params &params, table_span span, const rust_table_format &format,
                     std::FILE *out) {
  // Rust names a static in upper case; a lower-case one draws a warning.
  char upper[LABEL_MAX];
  // Bounds the copy to the buffer: a label past LABEL_MAX is cut short.
  const std::size_t size = std::min(format.label.size(), LABEL_MAX);
  std::transform(
      format.label.begin(), format.label.begin() + static_cast<std::ptrdiff_t>(size), upper,
      [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  const std::string_view name{upper, size};
  char digits[RENDERED_MAX];
  const char *digits_end =
      render_printed(digits, {false, static_cast<std::uint64_t>(span.entries)});
  const std::string_view entries{digits, static_cast<std::size_t>(digits_end - digits)};
  const std::string_view visibility = format.layout->visibility;
  // These views point into upper and digits, which must stay alive until emit_array returns.
  const std::string_view head[] = {
      format.heading,  visibility, "const ", name,  "_LENGTH: usize = ",   entries, ";\n\n",
      visibility,      "static ",  name,     ": [", format.form.directive, "; ",    name,
      "_LENGTH] = [\n"};
  const array_elements elements{format.width, format.per_line, format.form.low >= 0, format.hex,
                                false};
  return emit_array(params, span, head, elements, "];\n", out);
}
