// SPDX-License-Identifier: MIT
// How each assembler spells a table. What varies between assemblers is data:
// one record a syntax, found by name.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One way to write values of one width: a directive and the values it takes
// as they stand. Where the directive takes no negative values, a negative
// value may be written inside an operator that yields its low byte or word,
// such as "<(" and ")", so that its own digits stay readable; the assembler
// then stores what a program reading the value modulo 256 (or 65536) expects.
// Where the assembler pads a line of an odd number of values with a zero
// byte, every line but the last must hold an even number: a pad after the
// last value moves nothing.
struct value_form {
  std::string_view directive;
  std::int64_t low;
  std::int64_t high;
  std::string_view negative_open;
  std::string_view negative_close;
  bool pads_odd_lines;
  // The lowest value the operator takes: an assembler that reads no longer
  // number refuses one below it.
  std::int64_t operator_low = INT64_MIN;
};

inline constexpr int FORMS_MAX = 3;
// The longest directive or operator text a form may have.
inline constexpr std::size_t FORM_TEXT_MAX = 14;

// Where a label may hold a '.': some assemblers read a leading one as a
// directive or a local label, some take none at all.
enum class label_dots { anywhere, inside, nowhere };

// Names an assembler reads as something other than a label (instructions,
// registers, directives, operators, its own symbols), so that a table with
// one of them as its label fails or comes out wrong. A group shares the words
// that say why and one rule of case: where the assembler reads its names in
// any case, they are kept in lower case and matched in any case. A group of
// prefixes takes every name that begins with one of them.
struct reserved_group {
  std::string_view why; // ends "'ld' is reserved for z80: ", as "a Z80 instruction or register"
  bool any_case;
  bool prefixes;
  std::span<const std::string_view> names; // sorted
};

struct reserved_names {
  std::span<const reserved_group> groups;
};

// The group of r that holds label, or nullptr where label is free to use.
const reserved_group *find_reserved(std::string_view label, const reserved_names &r);

// What an assembler's reading of a line asks of the table's lines: the
// longest line it reads, in characters without the line end, and the size in
// bytes, the line end included, of a line it misreads (it takes the next
// line as part of it), which the writer avoids with one space more after the
// directive, where the tab that follows hides it. 0 for no such limit.
struct line_rules {
  std::size_t max_length;
  std::size_t shunned_bytes;
};

// How --hex spells a value: the prefix, the digits (two for a byte, four for
// a word, upper case), the suffix. With letter_lead, a value whose first digit
// is a letter gets a '0' before it, or the assembler would read a name.
struct hex_notation {
  std::string_view prefix;
  std::string_view suffix;
  bool letter_lead;
};

// The longest prefix or suffix a notation may have.
inline constexpr std::size_t HEX_AFFIX_MAX = 2;

// A memory image instead of source text: raw bytes, a loader's records or an
// FPGA tool's memory file, written by the image writer (image.cpp).
enum class image_kind { binary, ihex, srec, mem, mif, coe };

struct image_format {
  image_kind kind;
  bool text;       // lines of text, each with the platform's line end; else raw bytes
  bool origin;     // placed at an address (--origin), within a 32-bit address space
  bool byte_order; // words stored as two bytes, in an order --big-endian chooses
};
// How a syntax of the C family writes its translation unit (c_table.hpp).
struct c_layout;
// How a hardware description writes its source (hdl.hpp).
struct hdl_source;

// Up to FORMS_MAX forms a width, tried in order: the first that holds every
// value of a table writes it. An absent form has an empty directive. Every
// field has a default, so that a record, written with designated
// initializers, names only what it sets.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding)
struct syntax {
  std::string_view name{};
  std::string_view assembler{}; // who reads it, as --help lists it
  std::string_view label_end{}; // ":" where the assembler needs one
  // A comment of one line is comment_open, its text, comment_close; no
  // comment_open: the syntax has no comments.
  std::string_view comment_open{};
  std::string_view comment_close{};
  bool label_own_line = false;       // the label alone on the first line, so that lines stay short
  bool lone_label_ends_line = false; // a table of no entries still ends its line
  label_dots dots = label_dots::anywhere;
  value_form bytes[FORMS_MAX] = {};
  value_form words[FORMS_MAX] = {};
  line_rules lines{};
  const reserved_names *reserved = nullptr; // the names its assembler keeps for itself
  // What a source file for its assembler is called after the label, as the
  // web page names a table it downloads and --help lists it.
  std::string_view file_suffix = ".asm";
  // --hex: written with the first form that takes every value from 0 to the
  // width's top ($FF, $FFFF), negative values as their two's complement.
  hex_notation hex{"$", "", false};
  // Characters a comment shows as '?', beyond those no comment may hold
  // (MIF reads '%' as the start of a comment of many lines, even inside "--").
  std::string_view comment_unsafe{};
  const image_format *image = nullptr; // a memory image: no label, no lines of directives
  // What a form is to the syntax's reader, as messages name it.
  std::string_view form_noun = "directive";
  // The C family: a compiler's translation unit (and a header) rather than
  // assembler lines; nullptr for an assembler.
  const c_layout *c_family = nullptr;
  // A table that no byte form holds takes the word forms, without --words
  // (and then the 32-bit ones).
  bool bytes_widen = false;
  // The most bytes an array may take where the syntax's compiler builds no
  // larger one (avr-gcc's objects end at 32767 bytes); 0 for no such limit.
  std::uint64_t array_bytes_max = 0;
  // The 24-bit and 32-bit forms, for --bits above 16; none where the reader
  // has no such directive.
  value_form triples[FORMS_MAX] = {};
  value_form quads[FORMS_MAX] = {};
  // A hardware description (a VHDL package, a Verilog module); nullptr
  // for any other.
  const hdl_source *hdl = nullptr;
};

// The width of the directives that hold entries of `bits` bits in s: 8, 16,
// 24 or 32, the narrowest s has; 0 where it has none that wide.
int container_of(const syntax &s, int bits);

// The forms of s of a container width (8, 16, 24 or 32).
using forms_of_a_width = value_form[FORMS_MAX];
const forms_of_a_width &forms_of(const syntax &s, int container);

// The syntax called name, or nullptr.
const syntax *find_syntax(std::string_view name);

// The syntax used without --syntax: today's table, fcb and fdb, no range check.
const syntax &default_syntax();

// Every syntax, in the order --help lists them.
std::span<const syntax> all_syntaxes();
