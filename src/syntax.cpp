// SPDX-License-Identifier: MIT
#include "syntax.hpp"

#include <algorithm>
#include <iterator>

#include "c_table.hpp"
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

// A form whose assembler pads a line of an odd number of values.
constexpr value_form pads_odd_lines(value_form f) {
  f.pads_odd_lines = true;
  return f;
}

constexpr line_rules ANY_LINE{0, 0};

// An image holds each value modulo 256 (or 65536), as an assembler's low-byte
// operator does: any value up to the width's highest, within its span.
constexpr value_form IMAGE_BYTES = plain("byte", ANY_LOW, 255);
constexpr value_form IMAGE_WORDS = plain("word", ANY_LOW, 65535);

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
  return {name,
          what,
          "",
          comment_open,
          "",
          false,
          false,
          label_dots::anywhere,
          {IMAGE_BYTES},
          {IMAGE_WORDS},
          ANY_LINE,
          &NO_LABEL,
          suffix,
          {"$", "", false},
          comment_unsafe,
          &image};
}

// A syntax of the C family: what differs is who reads it, its reserved
// names and its layout.
constexpr syntax c_syntax(std::string_view name, std::string_view what,
                          const reserved_names &reserved, const c_layout &layout) {
  return {name,
          what,
          "",
          "/* ",
          " */",
          false,
          false,
          label_dots::nowhere,
          {plain("int8_t", -128, 127), plain("uint8_t", 0, 255)},
          {plain("int16_t", -32768, 32767), plain("uint16_t", 0, 65535)},
          ANY_LINE,
          &reserved,
          ".c",
          {"0x", "", false},
          {},
          nullptr,
          "type",
          &layout,
          true};
}

// What each assembler was found to take quietly, tried with the assembler
// itself. Where it takes more than these ranges without a word (GNU as,
// NASM and sdas keep the low bits of almost anything), the table still keeps
// to them, so that a value is never taken modulo 256 where no one asked.
constexpr syntax SYNTAXES[] = {
    // No range check: today's table, whatever its values. A '*' that opens a
    // line opens a comment for every Motorola assembler.
    {"default",
     "Motorola 6800, 6809, 68HC11; GNU as for 68HC11 with -M",
     "",
     "* ",
     "",
     false,
     false,
     label_dots::anywhere,
     {plain("fcb", ANY_LOW, ANY_HIGH)},
     {plain("fdb", ANY_LOW, ANY_HIGH)},
     ANY_LINE,
     &DEFAULT_RESERVED},
    // .byte and .word refuse negative values.
    {"ca65",
     "ca65 (6502, 65816)",
     ":",
     "; ",
     "",
     false,
     true,
     label_dots::nowhere,
     {plain(".byte", 0, 255), wrapped(".byte", 255, "<(", ")")},
     {plain(".word", 0, 65535), wrapped(".word", 65535, ".loword(", ")")},
     ANY_LINE,
     &CA65_RESERVED,
     ".s"},
    // A leading '.' makes a label local to its zone.
    {"acme",
     "ACME (6502, 65816)",
     "",
     "; ",
     "",
     false,
     true,
     label_dots::nowhere,
     {plain("!byte", -128, 255), wrapped("!byte", 255, "<(", ")")},
     {plain("!word", -32768, 65535), wrapped("!word", 65535, "(", ")&65535")},
     ANY_LINE,
     &ACME_RESERVED,
     ".a"},
    // .byte and .word are unsigned, .char and .sint signed.
    {"64tass",
     "64tass (6502, 65816)",
     "",
     "; ",
     "",
     false,
     true,
     label_dots::nowhere,
     {plain(".byte", 0, 255), plain(".char", -128, 127), wrapped(".byte", 255, "<(", ")")},
     {plain(".word", 0, 65535), plain(".sint", -32768, 32767), wrapped(".word", 65535, "<>(", ")")},
     ANY_LINE,
     &TASS64_RESERVED},
    // DASM dies (SIGSEGV) on a line over 512 characters: the label goes on
    // a line of its own, and words are written as they stand (dc.w takes
    // -65535..65535 quietly, even with -S), so that only bytes through "<"
    // can make a line that long. A leading '.' makes a label local.
    {"dasm",
     "DASM (6502, 6803, 68HC11 and more)",
     "",
     "; ",
     "",
     true,
     true,
     label_dots::inside,
     {plain("dc.b", -128, 255), wrapped("dc.b", 255, "<", "")},
     {plain("dc.w", -65535, 65535)},
     {512, 0},
     &DASM_RESERVED},
    // Pasmo reads "&2" as a hexadecimal number: the masks are written in hex.
    // z80asm reads a line of exactly 300 bytes with its line end (299
    // characters, or 298 where the line end is CR LF) as if the next line
    // went on after a blank: the next line's text joins the last value, as an
    // error or a wrong value. Every other length up to 7,500 reads right, and
    // Pasmo reads them all.
    {"z80",
     "z80asm and Pasmo (Z80)",
     ":",
     "; ",
     "",
     false,
     true,
     label_dots::inside,
     {plain("db", -128, 255), wrapped("db", 255, "(", ")&$FF")},
     {plain("dw", -32768, 65535), wrapped("dw", 65535, "(", ")&$FFFF")},
     {0, 300},
     &Z80_RESERVED,
     ".asm",
     // Zilog's notation, which both read; "FFh" alone would be a name.
     {"", "h", true}},
    // A leading '.' makes a label local.
    {"nasm",
     "NASM (x86)",
     ":",
     "; ",
     "",
     false,
     true,
     label_dots::inside,
     {plain("db", -128, 255), wrapped("db", 255, "(", ")&255")},
     {plain("dw", -32768, 65535), wrapped("dw", 65535, "(", ")&65535")},
     ANY_LINE,
     &NASM_RESERVED,
     ".asm",
     {"0x", "", false}},
    // avra pads a .db line of an odd number of values to whole words.
    {"avra",
     "avra (AVR)",
     ":",
     "; ",
     "",
     false,
     true,
     label_dots::nowhere,
     {pads_odd_lines(plain(".db", -128, 255)), pads_odd_lines(wrapped(".db", 255, "low(", ")"))},
     {plain(".dw", -32768, 65535), wrapped(".dw", 65535, "lwrd(", ")")},
     ANY_LINE,
     &AVRA_RESERVED,
     ".asm",
     {"0x", "", false}},
    // .2byte is two bytes on every target, in the target's byte order; .word
    // is not. A file must end with a line end. The line comment character
    // differs between targets ('#', ';', '@', '|'), a C comment does not.
    {"gas",
     "GNU as (any target)",
     ":",
     "/* ",
     " */",
     false,
     true,
     label_dots::anywhere,
     {plain(".byte", -128, 255), wrapped(".byte", 255, "(", ")&255")},
     {plain(".2byte", -32768, 65535), wrapped(".2byte", 65535, "(", ")&65535")},
     ANY_LINE,
     &GAS_RESERVED,
     ".s",
     // "$FF" would be a symbol, which an undefined one quietly makes 0.
     {"0x", "", false}},
    // sdas8051 warns about a negative .dw value.
    {"sdas",
     "SDCC's sdas assemblers (Z80, 6808, 8051, STM8, GB)",
     ":",
     "; ",
     "",
     false,
     true,
     label_dots::anywhere,
     {plain(".db", -128, 255), wrapped(".db", 255, "(", ")&255")},
     {plain(".dw", 0, 65535), wrapped(".dw", 65535, "(", ")&65535")},
     ANY_LINE,
     &SDAS_RESERVED,
     ".asm",
     {"0x", "", false}},
    // The C family: the narrowest of the exact-width types that holds the
    // values. Decimal: where int is 16 bits (avr, sdcc) -0x8000 is diagnosed
    // while -32768 is not, and a two's complement in hex (0xFF in an int8_t)
    // is diagnosed everywhere; a table in hex would take the unsigned types.
    c_syntax("c", "C and C++ compilers (C89 on, C++98 on)", C_RESERVED, PLAIN_C),
    // The same for avr-gcc, the table in flash rather than in RAM.
    c_syntax("avr-c", "avr-gcc and avr-libc, the table in flash", AVR_C_RESERVED, AVR_FLASH_C),
    // Memory images. $readmemh reads Verilog comments; a MIF a "--" line, a
    // COE file a ';' line.
    image_syntax("binary", "raw bytes (EPROM, incbin)", "", "", BINARY, ".bin"),
    image_syntax("ihex", "Intel HEX", "", "", IHEX, ".hex"),
    image_syntax("srec", "Motorola S-record", "", "", SREC, ".s19"),
    image_syntax("mem", "Verilog $readmemh, one value a line in hex", "// ", "", MEM, ".mem"),
    image_syntax("mif", "Intel (Altera) Memory Initialization File", "-- ", "%", MIF, ".mif"),
    image_syntax("coe", "Xilinx coefficient file", "; ", "", COE, ".coe"),
};

// The writer copies each directive and operator text in one block.
constexpr bool texts_fit(const value_form (&forms)[FORMS_MAX]) {
  return std::all_of(std::begin(forms), std::end(forms), [](const value_form &f) {
    return f.directive.size() <= FORM_TEXT_MAX && f.negative_open.size() <= FORM_TEXT_MAX &&
           f.negative_close.size() <= FORM_TEXT_MAX;
  });
}
static_assert(std::all_of(std::begin(SYNTAXES), std::end(SYNTAXES), [](const syntax &s) {
  return texts_fit(s.bytes) && texts_fit(s.words);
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
