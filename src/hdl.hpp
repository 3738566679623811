// SPDX-License-Identifier: MIT
// Hardware descriptions: a table as a VHDL package of a constant array, or
// as a Verilog module of a ROM read on the clock. What differs between the
// languages is data, one record a language; one writer spells both.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fit.hpp"
#include "params.hpp"

// How a language writes a table. The head and the tail are text in which
// {label}, {length}, {last} (the last index), {top} (the top bit of a
// value), {addr_top} (the top bit of an address), {signed} (" signed" for a
// table of negative values, else nothing), {low} and {high} (the values'
// range) stand for the table's own.
struct hdl_source {
  std::string_view head;
  std::string_view tail;
  // A line of values: line_open, then each value as index_open, its index,
  // index_close (where indexed), the value, value_close; separator between
  // two values of a line, line_close after every line but the last.
  std::string_view line_open;
  bool indexed;
  std::string_view index_open;
  std::string_view index_close;
  std::string_view value_close;
  std::string_view separator;
  std::string_view line_close;
  // Before the one value of a table of one entry, where a list of one
  // would read as something else ("(5)" is no array in VHDL).
  std::string_view lone_open;
  // A value: where sized, the width in decimal and a quote first (8'sd5);
  // then the base's mark, and the digits. A negative value in decimal is
  // '-' and its magnitude; in hex, either the width's two's complement
  // (hex_complement) or '-' and the magnitude.
  bool sized;
  std::string_view unsigned_mark; // "d" of 8'd200
  std::string_view signed_mark;   // "sd" of 8'sd5
  std::string_view hex_open;      // "16#", or "h" of 8'hFB
  std::string_view hex_close;     // "#"
  bool hex_complement;
  // The whole numbers the language's integers take (VHDL's integer is only
  // sure to hold -2147483647 to 2147483647).
  std::int64_t integer_low;
  std::int64_t integer_high;
  // A label: letters, digits and '_'; with single_underscores, no '_'
  // first, last or beside another (VHDL). label_rule says so in a message.
  bool single_underscores;
  std::string_view label_rule;
};

extern const hdl_source VHDL_PACKAGE;
extern const hdl_source VERILOG_ROM;

struct hdl_format {
  std::string_view label; // a label the source takes, at most LABEL_MAX characters
  const hdl_source *source;
  int bits;                   // 2 to 32: the width of a value
  int per_line;               // 1 to PER_LINE_MAX
  value_range range;          // the values' range (range_of the span)
  std::string_view heading{}; // a first line, its end included (--comment), or none
  bool hex = false;           // --hex
};

// Whether the label suits the source's rule (its reserved names aside).
bool is_hdl_label(const hdl_source &source, const char *label);

// Whether values of range r are held, exactly, by values of `bits` bits,
// signed where r reaches below zero, and by the language's integers.
bool hdl_holds(const hdl_source &source, value_range r, int bits);

// Says on err why they are not, and the width that holds them, if any.
void explain_hdl_misfit(std::FILE *err, const char *name, std::string_view syntax_name,
                        const hdl_source &source, value_range r, int bits);

// Writes the source of the entries of span (at least one) to out. Returns
// false as soon as a write fails, with errno set by it.
bool emit_hdl(const table_params &params, table_span span, const hdl_format &format,
              std::FILE *out);
