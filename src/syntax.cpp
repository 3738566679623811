// SPDX-License-Identifier: MIT
#include "syntax.hpp"

#include <algorithm>
#include <iterator>

#include "c_table.hpp"
#include "hdl.hpp"
#include "params.hpp"
#include "reserved.hpp"

namespace {

// Every value a table can hold: the default syntax checks none.
constexpr std::int64_t ANY_LOW = -2 * VALUE_MAX - 1;
constexpr std::int64_t ANY_HIGH = 2 * VALUE_MAX;

constexpr value_form plain(std::string_view directive, std::int64_t low, std::int64_t high) {
  return {directive, low, high, {}, {}, false};
}

// Non-negative values as they stand, negative ones through an operator.
constexpr value_form wrapped(std::string_view directive, std::int64_t high, std::string_view open,
                             std::string_view close) {
  return {directive, 0, high, open, close, false};
}

// A form whose operator takes no value below low: the assembler reads no
// number of a greater magnitude.
constexpr value_form down_to(std::int64_t low, value_form f) {
  f.operator_low = low;
  return f;
}

// A form whose assembler pads a line of an odd number of values.
constexpr value_form pads_odd_lines(value_form f) {
  f.pads_odd_lines = true;
  return f;
}

constexpr line_rules ANY_LINE{0, 0};

constexpr std::int64_t CA65_LOWEST = -4294967296;

// An image holds each value modulo 256 (or 65536), as an assembler's low-byte
// operator does: any value up to the width's highest, within its span.
constexpr value_form IMAGE_BYTES = plain("byte", ANY_LOW, 255);
constexpr value_form IMAGE_WORDS = plain("word", ANY_LOW, 65535);
constexpr value_form IMAGE_TRIPLES = plain("value", ANY_LOW, 16777215);
constexpr value_form IMAGE_QUADS = plain("value", ANY_LOW, 4294967295);

constexpr reserved_names NO_LABEL{};

constexpr image_format BINARY{image_kind::binary, false, false, true};
constexpr image_format IHEX{image_kind::ihex, true, true, true};
constexpr image_format SREC{image_kind::srec, true, true, true};
constexpr image_format MEM{image_kind::mem, true, false, false};
constexpr image_format MIF{image_kind::mif, true, false, false};
constexpr image_format COE{image_kind::coe, true, false, false};

constexpr syntax image_syntax(std::string_view name, std::string_view what,
                              std::string_view comment_open, std::string_view comment_unsafe,
                              const image_format &image, std::string_view suffix) {
  return {.name = name,
          .assembler = what,
          .comment_open = comment_open,
          .dots = label_dots::anywhere,
          .bytes = {IMAGE_BYTES},
          .words = {IMAGE_WORDS},
          .lines = ANY_LINE,
          .reserved = &NO_LABEL,
          .file_suffix = suffix,
          .comment_unsafe = comment_unsafe,
          .image = &image,
          .triples = {IMAGE_TRIPLES},
          .quads = {IMAGE_QUADS}};
}

// A syntax of the C family: what differs is who reads it, its reserved
// names and its layout.
constexpr syntax c_syntax(std::string_view name, std::string_view what,
                          const reserved_names &reserved, const c_layout &layout,
                          std::uint64_t array_bytes_max = 0) {
  return {.name = name,
          .assembler = what,
          .comment_open = "/* ",
          .comment_close = " */",
          .dots = label_dots::nowhere,
          .bytes = {plain("int8_t", -128, 127), plain("uint8_t", 0, 255)},
          .words = {plain("int16_t", -32768, 32767), plain("uint16_t", 0, 65535)},
          .lines = ANY_LINE,
          .reserved = &reserved,
          .file_suffix = ".c",
          .hex = {"0x", "", false},
          .form_noun = "type",
          .c_family = &layout,
          .bytes_widen = true,
          .array_bytes_max = array_bytes_max,
          .quads = {plain("int32_t", -2147483648, 2147483647), plain("uint32_t", 0, 4294967295)}};
}

// A hardware description: values of N bits, unsigned where none is
// negative, else signed (hdl_holds holds them to N bits exactly, where the
// forms hold them to their container's).
constexpr syntax hdl_syntax(std::string_view name, std::string_view what,
                            std::string_view comment_open, const reserved_names &reserved,
                            const hdl_source &source, std::string_view suffix) {
  return {.name = name,
          .assembler = what,
          .comment_open = comment_open,
          .dots = label_dots::nowhere,
          .bytes = {plain("unsigned", 0, 255), plain("signed", -128, 127)},
          .words = {plain("unsigned", 0, 65535), plain("signed", -32768, 32767)},
          .lines = ANY_LINE,
          .reserved = &reserved,
          .file_suffix = suffix,
          .hex = {"", "", false},
          .form_noun = "element",
          .triples = {plain("unsigned", 0, 16777215), plain("signed", -8388608, 8388607)},
          .quads = {plain("unsigned", 0, 4294967295), plain("signed", -2147483648, 2147483647)},
          .hdl = &source};
}

// What each assembler was found to take quietly, tried with the assembler
// itself. Where it takes more than these ranges without a word (GNU as,
// NASM and sdas keep the low bits of almost anything; ACME's !32 and DASM's
// dc.l check nothing), the table still keeps to them, so that a value is
// never taken modulo 256 where no one asked.
constexpr syntax SYNTAXES[] = {
    // No range check: today's table, whatever its values. A '*' that opens a
    // line opens a comment for every Motorola assembler.
    {.name = "default",
     .assembler = "Motorola 6800, 6809, 68HC11; GNU as for 68HC11 with -M",
     .comment_open = "* ",
     .dots = label_dots::anywhere,
     .bytes = {plain("fcb", ANY_LOW, ANY_HIGH)},
     .words = {plain("fdb", ANY_LOW, ANY_HIGH)},
     .lines = ANY_LINE,
     .reserved = &DEFAULT_RESERVED,
     .quads = {plain("fqb", ANY_LOW, ANY_HIGH)}},
    // .byte, .word, .faraddr and .dword refuse negative values; ca65 reads
    // no number past 2^32 in magnitude ("Number out of range").
    {.name = "ca65",
     .assembler = "ca65 (6502, 65816)",
     .label_end = ":",
     .comment_open = "; ",
     .lone_label_ends_line = true,
     .dots = label_dots::nowhere,
     .bytes = {plain(".byte", 0, 255), down_to(CA65_LOWEST, wrapped(".byte", 255, "<(", ")"))},
     .words = {plain(".word", 0, 65535),
               down_to(CA65_LOWEST, wrapped(".word", 65535, ".loword(", ")"))},
     .lines = ANY_LINE,
     .reserved = &CA65_RESERVED,
     .file_suffix = ".s",
     .triples = {plain(".faraddr", 0, 16777215),
                 down_to(CA65_LOWEST, wrapped(".faraddr", 16777215, "(", ")&$FFFFFF"))},
     .quads = {plain(".dword", 0, 4294967295),
               down_to(CA65_LOWEST, wrapped(".dword", 4294967295, "(", ")&$FFFFFFFF"))}},
    // A leading '.' makes a label local to its zone. !32 checks nothing.
    {.name = "acme",
     .assembler = "ACME (6502, 65816)",
     .comment_open = "; ",
     .lone_label_ends_line = true,
     .dots = label_dots::nowhere,
     .bytes = {plain("!byte", -128, 255), wrapped("!byte", 255, "<(", ")")},
     .words = {plain("!word", -32768, 65535), wrapped("!word", 65535, "(", ")&65535")},
     .lines = ANY_LINE,
     .reserved = &ACME_RESERVED,
     .file_suffix = ".a",
     .triples = {plain("!24", -8388608, 16777215), wrapped("!24", 16777215, "(", ")&$FFFFFF")},
     .quads = {plain("!32", -2147483648, 4294967295),
               wrapped("!32", 4294967295, "(", ")&$FFFFFFFF")}},
    // .byte, .word, .long and .dword are unsigned, .char, .sint, .lint and
    // .dint signed.
    {.name = "64tass",
     .assembler = "64tass (6502, 65816)",
     .comment_open = "; ",
     .lone_label_ends_line = true,
     .dots = label_dots::nowhere,
     .bytes = {plain(".byte", 0, 255), plain(".char", -128, 127), wrapped(".byte", 255, "<(", ")")},
     .words = {plain(".word", 0, 65535), plain(".sint", -32768, 32767),
               wrapped(".word", 65535, "<>(", ")")},
     .lines = ANY_LINE,
     .reserved = &TASS64_RESERVED,
     .triples = {plain(".long", 0, 16777215), plain(".lint", -8388608, 8388607),
                 wrapped(".long", 16777215, "(", ")&$FFFFFF")},
     .quads = {plain(".dword", 0, 4294967295), plain(".dint", -2147483648, 2147483647),
               wrapped(".dword", 4294967295, "(", ")&$FFFFFFFF")}},
    // DASM dies (SIGSEGV) on a line over 512 characters: the label goes on
    // a line of its own, and words are written as they stand (dc.w takes
    // -65535..65535 quietly, even with -S), so that only bytes through "<"
    // can make a line that long. A leading '.' makes a label local. dc.l
    // checks nothing.
    {.name = "dasm",
     .assembler = "DASM (6502, 6803, 68HC11 and more)",
     .comment_open = "; ",
     .label_own_line = true,
     .lone_label_ends_line = true,
     .dots = label_dots::inside,
     .bytes = {plain("dc.b", -128, 255), wrapped("dc.b", 255, "<", "")},
     .words = {plain("dc.w", -65535, 65535)},
     .lines = {512, 0},
     .reserved = &DASM_RESERVED,
     .quads = {plain("dc.l", ANY_LOW, 4294967295)}},
    // Pasmo reads "&2" as a hexadecimal number: the masks are written in hex.
    // z80asm reads a line of exactly 300 bytes with its line end (299
    // characters, or 298 where the line end is CR LF) as if the next line
    // went on after a blank: the next line's text joins the last value, as an
    // error or a wrong value. Every other length up to 7,500 reads right, and
    // Pasmo reads them all. Neither has a directive wider than dw.
    {.name = "z80",
     .assembler = "z80asm and Pasmo (Z80)",
     .label_end = ":",
     .comment_open = "; ",
     .lone_label_ends_line = true,
     .dots = label_dots::inside,
     .bytes = {plain("db", -128, 255), wrapped("db", 255, "(", ")&$FF")},
     .words = {plain("dw", -32768, 65535), wrapped("dw", 65535, "(", ")&$FFFF")},
     .lines = {0, 300},
     .reserved = &Z80_RESERVED,
     // Zilog's notation, which both read; "FFh" alone would be a name.
     .hex = {"", "h", true}},
    // A leading '.' makes a label local.
    {.name = "nasm",
     .assembler = "NASM (x86)",
     .label_end = ":",
     .comment_open = "; ",
     .lone_label_ends_line = true,
     .dots = label_dots::inside,
     .bytes = {plain("db", -128, 255), wrapped("db", 255, "(", ")&255")},
     .words = {plain("dw", -32768, 65535), wrapped("dw", 65535, "(", ")&65535")},
     .lines = ANY_LINE,
     .reserved = &NASM_RESERVED,
     .hex = {"0x", "", false},
     .quads = {plain("dd", -2147483648, 4294967295),
               wrapped("dd", 4294967295, "(", ")&4294967295")}},
    // avra pads a .db line of an odd number of values to whole words; it has
    // no directive wider than .dw.
    {.name = "avra",
     .assembler = "avra (AVR)",
     .label_end = ":",
     .comment_open = "; ",
     .lone_label_ends_line = true,
     .dots = label_dots::nowhere,
     .bytes = {pads_odd_lines(plain(".db", -128, 255)),
               pads_odd_lines(wrapped(".db", 255, "low(", ")"))},
     .words = {plain(".dw", -32768, 65535), wrapped(".dw", 65535, "lwrd(", ")")},
     .lines = ANY_LINE,
     .reserved = &AVRA_RESERVED,
     .hex = {"0x", "", false}},
    // .2byte and .4byte are two and four bytes on every target, in the
    // target's byte order; .word is not. A file must end with a line end.
    // The line comment character differs between targets ('#', ';', '@',
    // '|'), a C comment does not.
    {.name = "gas",
     .assembler = "GNU as (any target)",
     .label_end = ":",
     .comment_open = "/* ",
     .comment_close = " */",
     .lone_label_ends_line = true,
     .dots = label_dots::anywhere,
     .bytes = {plain(".byte", -128, 255), wrapped(".byte", 255, "(", ")&255")},
     .words = {plain(".2byte", -32768, 65535), wrapped(".2byte", 65535, "(", ")&65535")},
     .lines = ANY_LINE,
     .reserved = &GAS_RESERVED,
     .file_suffix = ".s",
     // "$FF" would be a symbol, which an undefined one quietly makes 0.
     .hex = {"0x", "", false},
     .quads = {plain(".4byte", -2147483648, 4294967295),
               wrapped(".4byte", 4294967295, "(", ")&4294967295")}},
    // sdas8051 warns about a negative .dw value; no sdas has a wider one.
    {.name = "sdas",
     .assembler = "SDCC's sdas assemblers (Z80, 6808, 8051, STM8, GB)",
     .label_end = ":",
     .comment_open = "; ",
     .lone_label_ends_line = true,
     .dots = label_dots::anywhere,
     .bytes = {plain(".db", -128, 255), wrapped(".db", 255, "(", ")&255")},
     .words = {plain(".dw", 0, 65535), wrapped(".dw", 65535, "(", ")&65535")},
     .lines = ANY_LINE,
     .reserved = &SDAS_RESERVED,
     .hex = {"0x", "", false}},
    // The C family: the narrowest of the exact-width types that holds the
    // values. Decimal: where int is 16 bits (avr, sdcc) -0x8000 is diagnosed
    // while -32768 is not, and a two's complement in hex (0xFF in an int8_t)
    // is diagnosed everywhere; a table in hex would take the unsigned types.
    c_syntax("c", "C and C++ compilers (C89 on, C++98 on)", C_RESERVED, PLAIN_C),
    // The same for avr-gcc, the table in flash rather than in RAM. Its size
    // type is 16 bits: "size of array is too large" from 32768 bytes on.
    c_syntax("avr-c", "avr-gcc and avr-libc, the table in flash", AVR_C_RESERVED, AVR_FLASH_C,
             32767),
    // Memory images. $readmemh reads Verilog comments; a MIF a "--" line, a
    // COE file a ';' line.
    image_syntax("binary", "raw bytes (EPROM, incbin)", "", "", BINARY, ".bin"),
    image_syntax("ihex", "Intel HEX", "", "", IHEX, ".hex"),
    image_syntax("srec", "Motorola S-record", "", "", SREC, ".s19"),
    image_syntax("mem", "Verilog $readmemh, one value a line in hex", "// ", "", MEM, ".mem"),
    image_syntax("mif", "Intel (Altera) Memory Initialization File", "-- ", "%", MIF, ".mif"),
    image_syntax("coe", "Xilinx coefficient file", "; ", "", COE, ".coe"),
    // Hardware descriptions: a package of a constant, a module of a ROM.
    hdl_syntax("vhdl", "VHDL-93 and VHDL-2008 tools (a package)", "-- ", VHDL_RESERVED,
               VHDL_PACKAGE, ".vhd"),
    hdl_syntax("verilog", "Verilog-2005 and SystemVerilog tools (a ROM module)", "// ",
               VERILOG_RESERVED, VERILOG_ROM, ".v"),
};

// The writer copies each directive and operator text in one block.
constexpr bool texts_fit(const value_form (&forms)[FORMS_MAX]) {
  return std::all_of(std::begin(forms), std::end(forms), [](const value_form &f) {
    return f.directive.size() <= FORM_TEXT_MAX && f.negative_open.size() <= FORM_TEXT_MAX &&
           f.negative_close.size() <= FORM_TEXT_MAX;
  });
}
static_assert(std::all_of(std::begin(SYNTAXES), std::end(SYNTAXES), [](const syntax &s) {
  return texts_fit(s.bytes) && texts_fit(s.words) && texts_fit(s.triples) && texts_fit(s.quads);
}));

// --hex needs a form of each width that takes every value of the width
// unsigned, and a notation the writer copies in one block.
constexpr bool takes_unsigned(const value_form (&forms)[FORMS_MAX], std::int64_t top) {
  return std::any_of(std::begin(forms), std::end(forms), [&](const value_form &f) {
    return !f.directive.empty() && f.low <= 0 && f.high >= top;
  });
}
static_assert(std::all_of(std::begin(SYNTAXES), std::end(SYNTAXES), [](const syntax &s) {
  return takes_unsigned(s.bytes, 255) && takes_unsigned(s.words, 65535) &&
         (s.triples[0].directive.empty() || takes_unsigned(s.triples, 16777215)) &&
         (s.quads[0].directive.empty() || takes_unsigned(s.quads, 4294967295)) &&
         s.hex.prefix.size() <= HEX_AFFIX_MAX && s.hex.suffix.size() <= HEX_AFFIX_MAX;
}));

} // namespace

const syntax *find_syntax(std::string_view name) {
  const auto *s = std::find_if(std::begin(SYNTAXES), std::end(SYNTAXES),
                               [&](const syntax &each) { return each.name == name; });
  return s != std::end(SYNTAXES) ? s : nullptr;
}

const syntax &default_syntax() {
  return SYNTAXES[0];
}

std::span<const syntax> all_syntaxes() {
  return {std::begin(SYNTAXES), std::end(SYNTAXES)};
}

int container_of(const syntax &s, int bits) {
  if (bits <= 8) return 8;
  if (bits <= 16) return 16;
  if (bits <= 24 && !s.triples[0].directive.empty()) return 24;
  return s.quads[0].directive.empty() ? 0 : 32;
}

const forms_of_a_width &forms_of(const syntax &s, int container) {
  switch (container) {
  case 8:
    return s.bytes;
  case 16:
    return s.words;
  case 24:
    return s.triples;
  default:
    return s.quads;
  }
}
