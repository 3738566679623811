// SPDX-License-Identifier: MIT
// How each reader spells a table. What varies between syntaxes is data: one
// record a syntax, found by name, holding the record of its family.
//
// A family is a kind of output with a writer of its own: assembler text, C
// source, memory images. To add one: its record type below, holding only
// what the family needs; an alternative for it in syntax_family; its writer,
// called from the one dispatch on the family in main.cpp; and its case in
// each accessor at the end of this file (the compiler names any accessor
// left without one). The shared plan (options, fit, comment) reads a syntax
// through those accessors alone.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "params.hpp"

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

// Up to FORMS_MAX forms a width, tried in order: the first that holds every
// value of a table writes it. An absent form has an empty directive.
using forms_of_a_width = value_form[FORMS_MAX];

// The forms of each container width; the 24-bit and 32-bit ones, for --bits
// above 16, are absent where the reader has no such directive.
struct width_forms {
  forms_of_a_width bytes = {};
  forms_of_a_width words = {};
  forms_of_a_width triples = {};
  forms_of_a_width quads = {};
};

// A comment of one line is open, its text, close; no open: the syntax has no
// comments. unsafe: characters a comment shows as '?', beyond those no
// comment may hold (MIF reads '%' as the start of a comment of many lines,
// even inside "--").
struct comment_form {
  std::string_view open{};
  std::string_view close{};
  std::string_view unsafe{};
};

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

// Assembler source: a label, then lines of values under one directive
// (table.cpp). Every field has a default, so that a record, written with
// designated initializers, names only what it sets.
struct assembler_text {
  std::string_view label_end{};      // ":" where the assembler needs one
  bool label_own_line = false;       // the label alone on the first line, so that lines stay short
  bool lone_label_ends_line = false; // a table of no entries still ends its line
  label_dots dots = label_dots::anywhere;
  comment_form comment{};
  width_forms forms{};
  line_rules lines{};
  const reserved_names *reserved = nullptr; // the names its assembler keeps for itself
  // --hex: written with the first form that takes every value from 0 to the
  // width's top ($FF, $FFFF), negative values as their two's complement.
  hex_notation hex{"$", "", false};
  // What comes between the sign and the digits of a decimal value, where the
  // assembler reads a number in another radix by default (gpasm's ".12");
  // at most HEX_AFFIX_MAX characters. None: the digits alone.
  std::string_view decimal_prefix{};
};

// How a syntax of the C family writes its translation unit (c_table.hpp).
struct c_layout;

// C source: a compiler's translation unit (and a header) rather than
// assembler lines (c_table.cpp). A form is a type; a table that no byte type
// holds takes the word types, without --words (and then the 32-bit ones).
struct c_source {
  const c_layout *layout = nullptr;
  comment_form comment{};
  width_forms forms{};
  const reserved_names *reserved = nullptr;
  hex_notation hex{};
  // The most bytes an array may take where the syntax's compiler builds no
  // larger one (avr-gcc's objects end at 32767 bytes); 0 for no such limit.
  std::uint64_t array_bytes_max = 0;
};

// How Rust's items are written (rust_table.hpp).
struct rust_layout;

// Rust source, the other of the C-like sources (rust_table.cpp): public
// items a crate takes as they stand, the values through the C writer's one
// value step. As in C a form is a type, and a table that no byte type holds
// takes the word types without --words.
struct rust_source {
  const rust_layout *layout = nullptr;
  comment_form comment{};
  width_forms forms{};
  const reserved_names *reserved = nullptr;
  hex_notation hex{};
};

// How a hardware description writes its source (hdl.hpp).
struct hdl_source;

// A hardware description (hdl.cpp): a VHDL package of a constant array, a
// Verilog module of a ROM. Its elements are N bits, signed where a value is
// negative; --hex writes them in the language's own base 16.
struct hdl_text {
  const hdl_source *language = nullptr;
  comment_form comment{};
  width_forms forms{};
  const reserved_names *reserved = nullptr;
  hex_notation hex{};
};

// A memory image instead of source text: raw bytes, a loader's records or an
// FPGA tool's memory file, written by the image writer (image.cpp). It has
// no label, no lines of directives and no reserved names; its bytes or words
// hold each value modulo 256 (or 65536).
enum class image_kind { binary, ihex, srec, mem, mif, coe };

struct image_format {
  image_kind kind = image_kind::binary;
  bool text = false;       // lines of text, each with the platform's line end; else raw bytes
  bool origin = false;     // placed at an address (--origin), within a 32-bit address space
  bool byte_order = false; // words stored as two bytes, in an order --big-endian chooses
  bool sized = false;      // a length of its own (--size), the bytes after the table --fill
  comment_form comment{};
};

// How a data syntax writes its file (data.hpp).
struct data_form;

// A data file for scripts and spreadsheets (data.cpp): plain decimal values,
// checked against the width as an image's are; no reader keeps a name for
// itself.
struct data_file {
  const data_form *layout = nullptr;
  bool labelled = false; // --label names the table
  bool wraps = false;    // --per-line lays out the values
  comment_form comment{};
};

using syntax_family =
    std::variant<assembler_text, c_source, rust_source, hdl_text, image_format, data_file>;

struct syntax {
  std::string_view name;
  std::string_view reader; // who reads it, as --help lists it
  // What a file of it is called after the label, as the web page names a
  // table it downloads and --help lists it.
  std::string_view file_suffix;
  syntax_family family;
};

// The syntax called name, or nullptr.
const syntax *find_syntax(std::string_view name);

// The syntax used without --syntax: today's table, fcb and fdb, no range check.
const syntax &default_syntax();

// Every syntax, in the order --help lists them.
std::span<const syntax> all_syntaxes();

// The width of the directives that hold entries of `bits` bits in s: 8, 16,
// 24 or 32, the narrowest s has; 0 where it has none that wide.
int container_of(const syntax &s, int bits);

// The accessors: what the shared plan asks of every family, one visit each,
// through a visitor of one case a family.
template <typename... Case> struct family_cases : Case... { using Case::operator()...; };
template <typename... Case> family_cases(Case...) -> family_cases<Case...>;

// What an image's bytes and words hold: any value up to the width's highest.
inline constexpr std::int64_t IMAGE_VALUE_LOW = -2 * VALUE_MAX - 1;
inline constexpr width_forms IMAGE_FORMS = {
    .bytes = {{"byte", IMAGE_VALUE_LOW, 255, {}, {}, false}},
    .words = {{"word", IMAGE_VALUE_LOW, 65535, {}, {}, false}},
    .triples = {{"value", IMAGE_VALUE_LOW, 16777215, {}, {}, false}},
    .quads = {{"value", IMAGE_VALUE_LOW, 4294967295, {}, {}, false}}};

inline constexpr reserved_names NO_RESERVED{};

// The forms of every width.
constexpr const width_forms &forms_of(const syntax &s) {
  return *std::visit(family_cases{[](const assembler_text &a) { return &a.forms; },
                                  [](const c_source &c) { return &c.forms; },
                                  [](const rust_source &r) { return &r.forms; },
                                  [](const hdl_text &h) { return &h.forms; },
                                  [](const image_format &) { return &IMAGE_FORMS; },
                                  [](const data_file &) { return &IMAGE_FORMS; }},
                     s.family);
}

// The forms of s of a container width (8, 16, 24 or 32).
constexpr const forms_of_a_width &forms_of(const syntax &s, int container) {
  const width_forms &f = forms_of(s);
  switch (container) {
  case 8:
    return f.bytes;
  case 16:
    return f.words;
  case 24:
    return f.triples;
  default:
    return f.quads;
  }
}

// Every family has a comment form, if only one of no comments.
constexpr const comment_form &comment_of(const syntax &s) {
  return *std::visit([](const auto &family) { return &family.comment; }, s.family);
}

// The names its reader keeps for itself, refused as labels.
constexpr const reserved_names &reserved_of(const syntax &s) {
  return *std::visit(family_cases{[](const assembler_text &a) { return a.reserved; },
                                  [](const c_source &c) { return c.reserved; },
                                  [](const rust_source &r) { return r.reserved; },
                                  [](const hdl_text &h) { return h.reserved; },
                                  [](const image_format &) { return &NO_RESERVED; },
                                  [](const data_file &) { return &NO_RESERVED; }},
                     s.family);
}

// Where a label may hold a '.'; an image has no label.
constexpr label_dots label_dots_of(const syntax &s) {
  return std::visit(family_cases{[](const assembler_text &a) { return a.dots; },
                                 [](const c_source &) { return label_dots::nowhere; },
                                 [](const rust_source &) { return label_dots::nowhere; },
                                 [](const hdl_text &) { return label_dots::nowhere; },
                                 [](const image_format &) { return label_dots::anywhere; },
                                 [](const data_file &) { return label_dots::anywhere; }},
                    s.family);
}

// How --hex spells a value; nullptr where the syntax writes its values in
// its own form (an image).
constexpr const hex_notation *hex_notation_of(const syntax &s) {
  return std::visit(
      family_cases{
          [](const assembler_text &a) { return &a.hex; }, [](const c_source &c) { return &c.hex; },
          [](const rust_source &r) { return &r.hex; }, [](const hdl_text &h) { return &h.hex; },
          [](const image_format &) -> const hex_notation * { return nullptr; },
          [](const data_file &) -> const hex_notation * { return nullptr; }},
      s.family);
}

// What a form is to the syntax's reader, as messages name it; empty where
// it has none to name (an image's bytes or words hold the values, or not).
constexpr std::string_view form_noun(const syntax &s) {
  return std::visit(
      family_cases{[](const assembler_text &) { return std::string_view{"directive"}; },
                   [](const c_source &) { return std::string_view{"type"}; },
                   [](const rust_source &) { return std::string_view{"type"}; },
                   [](const hdl_text &) { return std::string_view{"element"}; },
                   [](const image_format &) { return std::string_view{}; },
                   [](const data_file &) { return std::string_view{"value"}; }},
      s.family);
}

// Whether a table that no byte form holds takes the word forms, without
// --words (and then the 32-bit ones).
constexpr bool bytes_widen(const syntax &s) {
  return std::visit(
      family_cases{
          [](const assembler_text &) { return false; }, [](const c_source &) { return true; },
          [](const rust_source &) { return true; }, [](const hdl_text &) { return false; },
          [](const image_format &) { return false; }, [](const data_file &) { return false; }},
      s.family);
}

// What a syntax does with the options that only some take.
struct syntax_takes {
  bool label = false;       // --label and --per-line: a label and lines of values
  bool origin = false;      // --origin
  bool byte_order = false;  // --big-endian
  bool size = false;        // --size and --fill
  bool header = false;      // --header and --include; its array holds an entry at least
  bool needs_count = false; // a count above 0: no table of the label alone
};

constexpr syntax_takes takes(const syntax &s) {
  return std::visit(
      family_cases{[](const assembler_text &) { return syntax_takes{.label = true}; },
                   [](const c_source &) { return syntax_takes{.label = true, .header = true}; },
                   [](const rust_source &) { return syntax_takes{.label = true}; },
                   [](const hdl_text &) { return syntax_takes{.label = true}; },
                   [](const image_format &i) {
                     return syntax_takes{.origin = i.origin,
                                         .byte_order = i.byte_order,
                                         .size = i.sized,
                                         .needs_count = true};
                   },
                   [](const data_file &d) {
                     return syntax_takes{.label = d.labelled, .needs_count = true};
                   }},
      s.family);
}

// The most bytes the entries of a table may take in s: an image placed at
// origin reaches the last 32-bit address at most; an array of a C syntax,
// its array_bytes_max; anything else, any number (UINT64_MAX).
constexpr std::uint64_t room_of(const syntax &s, std::uint32_t origin) {
  return std::visit(family_cases{[](const assembler_text &) { return std::uint64_t{UINT64_MAX}; },
                                 [](const c_source &c) {
                                   return c.array_bytes_max != 0 ? c.array_bytes_max : UINT64_MAX;
                                 },
                                 [&](const image_format &i) {
                                   return i.origin ? (std::uint64_t{1} << 32) - origin : UINT64_MAX;
                                 },
                                 [](const rust_source &) { return std::uint64_t{UINT64_MAX}; },
                                 [](const hdl_text &) { return std::uint64_t{UINT64_MAX}; },
                                 [](const data_file &) { return std::uint64_t{UINT64_MAX}; }},
                    s.family);
}
