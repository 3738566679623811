// SPDX-License-Identifier: MIT
#include "hdl.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <iterator>

#include "entries.hpp"
#include "render.hpp"
#include "table.hpp"

// The package declares the length, an array type indexed from 0 and the
// constant; the elements are integers of the values' own range, from which
// a design takes vectors (to_signed, to_unsigned) of the width it wants.
extern const hdl_source VHDL_PACKAGE{
    .head = "package {label}_pkg is\n"
            "  constant {label}_length : natural := {length};\n"
            "  type {label}_table is array (0 to {label}_length - 1) of integer range {low} to "
            "{high};\n"
            "  constant {label} : {label}_table := (\n",
    .tail = "\n  );\nend package {label}_pkg;\n",
    .line_open = "    ",
    .indexed = false,
    .index_open = "",
    .index_close = "",
    .value_close = "",
    .separator = ", ",
    .line_close = ",",
    .lone_open = "0 => ",
    .sized = false,
    .unsigned_mark = "",
    .signed_mark = "",
    .hex_open = "16#",
    .hex_close = "#",
    .hex_complement = false,
    .integer_low = -2147483647,
    .integer_high = 2147483647,
    .single_underscores = true,
    .label_rule = "a letter first, then letters, digits or single '_', no '_' last"};

// A ROM as block memories read: the word at addr comes out on data on the
// next rising edge of clk. The values are set in an initial block, which
// synthesis reads as the memory's contents.
extern const hdl_source VERILOG_ROM{
    .head = "module {label} (\n"
            "  input wire clk,\n"
            "  input wire [{addr_top}:0] addr,\n"
            "  output reg{signed} [{top}:0] data\n"
            ");\n"
            "  reg{signed} [{top}:0] rom [0:{last}];\n"
            "  initial begin\n",
    .tail = "\n  end\n  always @(posedge clk) data <= rom[addr];\nendmodule\n",
    .line_open = "    ",
    .indexed = true,
    .index_open = "rom[",
    .index_close = "] = ",
    .value_close = ";",
    .separator = " ",
    .line_close = "",
    .lone_open = "",
    .sized = true,
    .unsigned_mark = "d",
    .signed_mark = "sd",
    .hex_open = "h",
    .hex_close = "",
    .hex_complement = true,
    .integer_low = INT64_MIN,
    .integer_high = INT64_MAX,
    .single_underscores = false,
    .label_rule = "a letter or '_' first, then letters, digits or '_'"};

namespace {

constexpr std::size_t BUFFER_SIZE = 16384;

// The text built so far, written out whenever a line might not fit.
struct text_buffer {
  char text[BUFFER_SIZE];
  char *end;
  std::FILE *out;
};

bool drain(text_buffer &b) {
  const auto length = static_cast<std::size_t>(b.end - b.text);
  b.end = b.text;
  return std::fwrite(b.text, 1, length, b.out) == length;
}

bool make_room(text_buffer &b, std::size_t size) {
  return static_cast<std::size_t>(b.text + BUFFER_SIZE - b.end) >= size || drain(b);
}

char *put_text(char *out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

char *put_whole(char *out, std::int64_t v) {
  return render_printed(out, printed_of(v));
}

// A head or tail field's name and its text.
struct field {
  std::string_view name;
  std::string_view text;
};

constexpr int FIELDS = 8;
constexpr std::size_t FIELD_TEXT_MAX = 24;

// Each field's text, kept in its own room.
struct field_set {
  field fields[FIELDS];
  char room[FIELDS][FIELD_TEXT_MAX];
};

void set_number(field_set &set, int k, std::string_view name, std::int64_t v) {
  char *end = put_whole(set.room[k], v);
  set.fields[k] = {name, {set.room[k], static_cast<std::size_t>(end - set.room[k])}};
}

// The fewest bits that address every entry, at least one.
int address_bits(int entries) {
  return entries <= 1 ? 1 : static_cast<int>(std::bit_width(static_cast<unsigned>(entries - 1)));
}

field_set fields_of(table_span span, const hdl_format &f) {
  field_set set{};
  set.fields[0] = {"label", f.label};
  set.fields[1] = {"signed", f.range.low < 0 ? " signed" : ""};
  set_number(set, 2, "length", span.entries);
  set_number(set, 3, "last", span.entries - 1);
  set_number(set, 4, "top", f.bits - 1);
  set_number(set, 5, "addr_top", address_bits(span.entries) - 1);
  set_number(set, 6, "low", f.range.low);
  set_number(set, 7, "high", f.range.high);
  return set;
}

// The template with each {name} replaced by its field's text.
char *put_template(char *out, std::string_view text, const field_set &set) {
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
    out = put_text(out, {text.data(), open});
    const std::size_t close = text.find('}', open);
    const std::string_view name{text.data() + open + 1, close - open - 1};
    for (const field &each : set.fields)
      // cppcheck-suppress useStlAlgorithm ; each name is one field's, copied where found
      if (each.name == name) out = put_text(out, each.text);
    text.remove_prefix(close + 1);
  }
  return put_text(out, text);
}

// The digits of u in hex, upper case, ceil(bits / 4) of them.
char *put_hex_digits(char *out, std::uint64_t u, int bits) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  for (int shift = (bits + 3) / 4 * 4 - 4; shift >= 0; shift -= 4)
    *out++ = DIGITS[(u >> shift) & 15U];
  return out;
}

// One value as the source spells it: 8'sd5, -8'sd5, 8'hFB; 5, -5, -16#05#.
char *put_literal(char *out, std::int64_t v, const hdl_format &f) {
  const hdl_source &s = *f.source;
  const bool negative_sign = v < 0 && !(f.hex && s.hex_complement);
  if (negative_sign) *out++ = '-';
  if (s.sized) {
    out = put_whole(out, f.bits);
    *out++ = '\'';
  }
  const std::uint64_t magnitude = printed_of(v).magnitude;
  if (!f.hex) {
    out = put_text(out, f.range.low < 0 ? s.signed_mark : s.unsigned_mark);
    return put_whole(out, static_cast<std::int64_t>(magnitude));
  }
  const std::uint64_t mask = (std::uint64_t{1} << f.bits) - 1;
  const std::uint64_t digits = s.hex_complement ? static_cast<std::uint64_t>(v) & mask : magnitude;
  out = put_text(out, s.hex_open);
  out = put_hex_digits(out, digits, f.bits);
  return put_text(out, s.hex_close);
}

// The most a value takes with its index and separators: "rom[2097151] = ",
// "-32'sd4294967295" or "-16#FFFFFFFF#", "; ".
constexpr std::size_t ENTRY_MAX = 64;

} // namespace

bool is_hdl_label(const hdl_source &source, const char *label) {
  const std::string_view text = label;
  if (!source.single_underscores) return true;
  return text.front() != '_' && text.back() != '_' && text.find("__") == std::string_view::npos;
}

bool hdl_holds(const hdl_source &source, value_range r, int bits) {
  const std::int64_t top = std::int64_t{1} << (r.low < 0 ? bits - 1 : bits);
  const std::int64_t bottom = r.low < 0 ? -top : 0;
  return r.low >= bottom && r.high < top && r.low >= source.integer_low &&
         r.high <= source.integer_high;
}

void explain_hdl_misfit(std::FILE *err, const char *name, std::string_view syntax_name,
                        const hdl_source &source, value_range r, int bits) {
  const bool is_signed = r.low < 0;
  const int length = static_cast<int>(syntax_name.size());
  std::fprintf(err, "%s: the values run from %lld to %lld, which ", name,
               static_cast<long long>(r.low), static_cast<long long>(r.high));
  if (r.low < source.integer_low || r.high > source.integer_high) {
    std::fprintf(err, "the integers of %.*s do not hold (%lld to %lld)\n", length,
                 syntax_name.data(), static_cast<long long>(source.integer_low),
                 static_cast<long long>(source.integer_high));
    return;
  }
  const std::int64_t top = std::int64_t{1} << (is_signed ? bits - 1 : bits);
  std::fprintf(err, "%d-bit %s values of %.*s do not hold (%lld to %lld)", bits,
               is_signed ? "signed" : "unsigned", length, syntax_name.data(),
               static_cast<long long>(is_signed ? -top : 0), static_cast<long long>(top - 1));
  int wider = bits + 1;
  while (wider <= 32 && !hdl_holds(source, r, wider))
    ++wider;
  if (wider <= 32) std::fprintf(err, "; --bits %d fits", wider);
  std::fputc('\n', err);
}

bool emit_hdl(const table_params &params, table_span span, const hdl_format &format,
              std::FILE *out) {
  const hdl_source &s = *format.source;
  const field_set set = fields_of(span, format);
  text_buffer b{{}, nullptr, out};
  b.end = put_text(b.text, format.heading);
  b.end = put_template(b.end, s.head, set);
  const std::size_t line_max = 16 + static_cast<std::size_t>(format.per_line) * ENTRY_MAX;
  int column = 0;
  bool ok = true;
  for_each_printed(params, span, [&](int i, printed_value p) {
    if (column == 0) {
      ok = ok && make_room(b, line_max);
      if (i != span.first) b.end = put_text(put_text(b.end, s.line_close), "\n");
      b.end = put_text(b.end, s.line_open);
    } else {
      b.end = put_text(b.end, s.separator);
    }
    if (span.entries == 1) b.end = put_text(b.end, s.lone_open);
    if (s.indexed)
      b.end = put_text(put_whole(put_text(b.end, s.index_open), i - span.first), s.index_close);
    b.end = put_text(put_literal(b.end, signed_value(p), format), s.value_close);
    column = column + 1 == format.per_line ? 0 : column + 1;
  });
  if (!ok || !make_room(b, BUFFER_SIZE / 2)) return false;
  b.end = put_template(b.end, s.tail, set);
  return drain(b);
}
