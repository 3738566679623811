// How each assembler spells a table. What varies between assemblers is data:
// one record a syntax, found by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One way to write values of one width: a directive and the values it holds
// as written. Where the directive takes no negative values, a negative value
// may be written inside an operator that yields its low byte or word, such as
// "<(" and ")", so that its own digits stay readable.
struct value_form {
  std::string_view directive;
  std::int32_t low;
  std::int32_t high;
  std::string_view negative_open;
  std::string_view negative_close;
};

// Up to two forms a width, tried in order: the first that holds every value
// of a table writes it. An absent form has an empty directive.
struct syntax {
  std::string_view name;
  std::string_view assembler; // who reads it, as --help lists it
  std::string_view label_end; // ":" where the assembler needs one
  bool label_may_begin_with_dot;
  value_form bytes[2];
  value_form words[2];
};

// The syntax called name, or nullptr.
const syntax *find_syntax(std::string_view name);

// The syntax used without --syntax: today's table, fcb and fdb, no range check.
const syntax &default_syntax();

// Every syntax, in the order --help lists them.
std::span<const syntax> all_syntaxes();
