// SPDX-License-Identifier: MIT
// Reading the command line: options (only before the numbers, and only when
// the first argument is "--" and a lowercase letter, "--", "-h" or "-V"),
// then up to three numbers. Every other call reads exactly as it always has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "params.hpp"
#include "syntax.hpp"

enum class request {
  table,      // write the table
  help,       // --help or -h
  version,    // --version or -V
  usage,      // a bad call: the usage message alone
  bad_option, // a bad option or value: a line naming it, the usage message, a pointer to --help
  syntaxes,   // --help=syntaxes: the listing of what each syntax takes
};

struct command_line {
  request what;
  table_params params;
  const syntax *assembler;
  const char *label;
  bool words;
  int per_line;
  const char *output;            // --output FILE; nullptr or "-" for standard output
  char problem[384];             // for bad_option: what was wrong, without the program's name
  table_span span;               // --start and --entries, or the whole turn
  bool spanned;                  // --start or --entries given
  bool comment;                  // --comment: a first line saying how the table was made
  bool hex = false;              // --hex: the values in hexadecimal, in the syntax's notation
  std::uint32_t origin;          // --origin: the address of an image's first byte
  bool big_endian;               // --big-endian: an image's words high byte first
  unsigned given;                // a bit for each option given, by its place in the options' table
  bool header;                   // --header: the C header that declares the table, not the table
  bool plot = false;             // --plot: an SVG picture of the table instead of it
  int bits = 8;                  // --bits N (--words is 16): the width of an entry
  bool width_given = false;      // --bits or --words
  const char *include = nullptr; // --include FILE: the header a C table includes, or none
  std::uint64_t size = 0;   // --size BYTES: an image's length from its origin; 0 for the table's
  std::uint8_t fill = 0xFF; // --fill BYTE: what follows the table in an image of --size
};

command_line read_command_line(int argc, const char *const *argv);

// What --help=syntaxes prints, a line for each, fields split by tabs:
//   number NAME DEFAULT WORDS        maxsine, count and offset: the value
//                                    taken for one not given, what it does
//   option NAME VALUE SUFFIX WORDS   each option that shapes a table: the name
//                                    of its value (none for a flag), the file
//                                    suffix of what it makes instead of the
//                                    syntax's (or none), what it does
//   syntax NAME SUFFIX KIND WHO OPTIONS  each syntax: its file suffix, text or
//                                    bytes, who reads it, and the options it
//                                    takes, split by spaces; every other option
//                                    is refused with it
void write_syntax_listing(std::FILE *out);

// Whether arg is "--" and a lowercase letter, as a long option begins.
bool is_long_option(const char *arg);

// Whether arg is an option that takes its value from the next argument.
bool takes_next_value(const char *arg);

// The arguments of a call from argv[1] on, as they are read: each option with
// the value it takes from the next argument (nullptr for none), up to "--" or
// the first other argument, which with every one after it comes alone and as
// no option. each(arg, value, option) returns false to stop.
template <typename Each> void for_each_argument(int argc, const char *const *argv, Each each) {
  bool options = true;
  for (int k = 1; k < argc; ++k) {
    options = options && is_long_option(argv[k]);
    const char *value =
        options && takes_next_value(argv[k]) && k + 1 < argc ? argv[k + 1] : nullptr;
    if (!each(argv[k], value, options)) return;
    if (value != nullptr) ++k;
  }
}

// The widest span there is: two turns of the largest count.
inline constexpr int SPAN_MAX = 2 * COUNT_MAX;

// The longest image --size makes: the whole 32-bit address space.
inline constexpr std::uint64_t IMAGE_SIZE_MAX = std::uint64_t{1} << 32;

// The widths --bits takes.
inline constexpr int BITS_MIN = 2;
inline constexpr int BITS_MAX = 32;

// Whether text can be a label: a letter, '_' or '.' first, then letters,
// digits, '_' and '.', at most LABEL_MAX characters; no leading '.' where the
// syntax gives it another meaning.
bool is_label(const char *text, const syntax &s);
