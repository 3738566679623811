// SPDX-License-Identifier: MIT
#include "syntax.hpp"

#include <algorithm>
#include <iterator>

#include "reserved.hpp"

namespace {

// Every value a table can hold: the default syntax checks none.
constexpr std::int32_t ANY_LOW = -65536;
constexpr std::int32_t ANY_HIGH = 65535;

constexpr value_form plain(std::string_view directive, std::int32_t low, std::int32_t high) {
  return {directive, low, high, {}, {}};
}

// Non-negative values as they stand, negative ones through an operator.
constexpr value_form wrapped(std::string_view directive, std::int32_t high, std::string_view open,
                             std::string_view close) {
  return {directive, 0, high, open, close};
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
     &TASS64_RESERVED},
    // DASM fails on lines over 512 characters: the label goes on a line of
    // its own, so that even 64 values a line stay below that, and words are
    // written as they stand (dc.w takes -65535..65535 quietly, even with -S),
    // since no operator form would fit. A leading '.' makes a label local.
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
     &DASM_RESERVED},
    // Pasmo reads "&2" as a hexadecimal number: the masks are written in hex.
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
     &Z80_RESERVED},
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
     &NASM_RESERVED},
    {"avra",
     "avra (AVR)",
     ":",
     "; ",
     "",
     false,
     true,
     label_dots::nowhere,
     {plain(".db", -128, 255), wrapped(".db", 255, "low(", ")")},
     {plain(".dw", -32768, 65535), wrapped(".dw", 65535, "lwrd(", ")")},
     &AVRA_RESERVED},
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
     &GAS_RESERVED,
     ".s"},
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
     &SDAS_RESERVED},
};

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
