// SPDX-License-Identifier: MIT
// How each assembler spells a table. What varies between assemblers is data:
// one record a syntax, found by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One way to write values of one width: a directive and the values it takes
// as they stand. Where the directive takes no negative values, a negative
// value may be written inside an operator that yields its low byte or word,
// such as "<(" and ")", so that its own digits stay readable; the assembler
// then stores what a program reading the value modulo 256 (or 65536) expects.
struct value_form {
  std::string_view directive;
  std::int32_t low;
  std::int32_t high;
  std::string_view negative_open;
  std::string_view negative_close;
};

inline constexpr int FORMS_MAX = 3;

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

// Up to FORMS_MAX forms a width, tried in order: the first that holds every
// value of a table writes it. An absent form has an empty directive.
struct syntax {
  std::string_view name;
  std::string_view assembler; // who reads it, as --help lists it
  std::string_view label_end; // ":" where the assembler needs one
  // A comment of one line is comment_open, its text, comment_close; no
  // comment_open: the syntax has no comments.
  std::string_view comment_open;
  std::string_view comment_close;
  bool label_own_line;       // the label alone on the first line, so that lines stay short
  bool lone_label_ends_line; // a table of no entries still ends its line
  label_dots dots;
  value_form bytes[FORMS_MAX];
  value_form words[FORMS_MAX];
  const reserved_names *reserved; // the names its assembler keeps for itself
  // What a source file for its assembler is called after the label, as the
  // web page names a table it downloads and --help lists it.
  std::string_view file_suffix = ".asm";
};

// The syntax called name, or nullptr.
const syntax *find_syntax(std::string_view name);

// The syntax used without --syntax: today's table, fcb and fdb, no range check.
const syntax &default_syntax();

// Every syntax, in the order --help lists them.
std::span<const syntax> all_syntaxes();
