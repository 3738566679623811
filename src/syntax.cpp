// SPDX-License-Identifier: MIT
#include "syntax.hpp"

#include <algorithm>
#include <iterator>

#include "c_table.hpp"
#include "data.hpp"
#include "hdl.hpp"
#include "params.hpp"
#include "reserved.hpp"
#include "rust_table.hpp"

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

// C's comment form: C89 has no "//". The types are the narrowest of the
// exact-width types that holds the values.
constexpr comment_form C_COMMENT{.open = "/* ", .close = " */"};
constexpr width_forms C_TYPES{
    .bytes = {plain("int8_t", -128, 127), plain("uint8_t", 0, 255)},
    .words = {plain("int16_t", -32768, 32767), plain("uint16_t", 0, 65535)},
    .quads = {plain("int32_t", -2147483648, 2147483647), plain("uint32_t", 0, 4294967295)}};

constexpr comment_form SEMICOLON{.open = "; "};

// A hardware description: values of N bits, unsigned where none is
// negative, else signed (hdl_holds holds them to N bits exactly, where the
// forms hold them to their container's).
constexpr width_forms HDL_ELEMENTS{
    .bytes = {plain("unsigned", 0, 255), plain("signed", -128, 127)},
    .words = {plain("unsigned", 0, 65535), plain("signed", -32768, 32767)},
    .triples = {plain("unsigned", 0, 16777215), plain("signed", -8388608, 8388607)},
    .quads = {plain("unsigned", 0, 4294967295), plain("signed", -2147483648, 2147483647)}};

// What each assembler was found to take quietly, tried with the assembler
// itself. Where it takes more than these ranges without a word (GNU as,
// NASM and sdas keep the low bits of almost anything; ACME's !32 and DASM's
// dc.l check nothing), the table still keeps to them, so that a value is
// never taken modulo 256 where no one asked.
constexpr syntax SYNTAXES[] = {
    // No range check: today's table, whatever its values. A '*' that opens a
    // line opens a comment for every Motorola assembler.
    {.name = "default",
     .reader = "Motorola 6800, 6809, 68HC11; GNU as for 68HC11 with -M",
     .file_suffix = ".asm",
     .family = assembler_text{.dots = label_dots::anywhere,
                              .comment = {.open = "* "},
                              .forms = {.bytes = {plain("fcb", ANY_LOW, ANY_HIGH)},
                                        .words = {plain("fdb", ANY_LOW, ANY_HIGH)},
                                        .quads = {plain("fqb", ANY_LOW, ANY_HIGH)}},
                              .lines = ANY_LINE,
                              .reserved = &DEFAULT_RESERVED}},
    // .byte, .word, .faraddr and .dword refuse negative values; ca65 reads
    // no number past 2^32 in magnitude ("Number out of range").
    {.name = "ca65",
     .reader = "ca65 (6502, 65816)",
     .file_suffix = ".s",
     .family =
         assembler_text{.label_end = ":",
                        .lone_label_ends_line = true,
                        .dots = label_dots::nowhere,
                        .comment = SEMICOLON,
                        .forms = {.bytes = {plain(".byte", 0, 255),
                                            down_to(CA65_LOWEST, wrapped(".byte", 255, "<(", ")"))},
                                  .words = {plain(".word", 0, 65535),
                                            down_to(CA65_LOWEST,
                                                    wrapped(".word", 65535, ".loword(", ")"))},
                                  .triples = {plain(".faraddr", 0, 16777215),
                                              down_to(CA65_LOWEST, wrapped(".faraddr", 16777215,
                                                                           "(", ")&$FFFFFF"))},
                                  .quads = {plain(".dword", 0, 4294967295),
                                            down_to(CA65_LOWEST, wrapped(".dword", 4294967295, "(",
                                                                         ")&$FFFFFFFF"))}},
                        .lines = ANY_LINE,
                        .reserved = &CA65_RESERVED}},
    // A leading '.' makes a label local to its zone. !32 checks nothing.
    {.name = "acme",
     .reader = "ACME (6502, 65816)",
     .file_suffix = ".a",
     .family = assembler_text{.lone_label_ends_line = true,
                              .dots = label_dots::nowhere,
                              .comment = SEMICOLON,
                              .forms = {.bytes = {plain("!byte", -128, 255),
                                                  wrapped("!byte", 255, "<(", ")")},
                                        .words = {plain("!word", -32768, 65535),
                                                  wrapped("!word", 65535, "(", ")&65535")},
                                        .triples = {plain("!24", -8388608, 16777215),
                                                    wrapped("!24", 16777215, "(", ")&$FFFFFF")},
                                        .quads = {plain("!32", -2147483648, 4294967295),
                                                  wrapped("!32", 4294967295, "(", ")&$FFFFFFFF")}},
                              .lines = ANY_LINE,
                              .reserved = &ACME_RESERVED}},
    // .byte, .word, .long and .dword are unsigned, .char, .sint, .lint and
    // .dint signed.
    {.name = "64tass",
     .reader = "64tass (6502, 65816)",
     .file_suffix = ".asm",
     .family =
         assembler_text{.lone_label_ends_line = true,
                        .dots = label_dots::nowhere,
                        .comment = SEMICOLON,
                        .forms = {.bytes = {plain(".byte", 0, 255), plain(".char", -128, 127),
                                            wrapped(".byte", 255, "<(", ")")},
                                  .words = {plain(".word", 0, 65535), plain(".sint", -32768, 32767),
                                            wrapped(".word", 65535, "<>(", ")")},
                                  .triples = {plain(".long", 0, 16777215),
                                              plain(".lint", -8388608, 8388607),
                                              wrapped(".long", 16777215, "(", ")&$FFFFFF")},
                                  .quads = {plain(".dword", 0, 4294967295),
                                            plain(".dint", -2147483648, 2147483647),
                                            wrapped(".dword", 4294967295, "(", ")&$FFFFFFFF")}},
                        .lines = ANY_LINE,
                        .reserved = &TASS64_RESERVED}},
    // DASM dies (SIGSEGV) on a line over 512 characters: the label goes on
    // a line of its own, and words are written as they stand (dc.w takes
    // -65535..65535 quietly, even with -S), so that only bytes through "<"
    // can make a line that long. A leading '.' makes a label local. dc.l
    // checks nothing.
    {.name = "dasm",
     .reader = "DASM (6502, 6803, 68HC11 and more)",
     .file_suffix = ".asm",
     .family = assembler_text{.label_own_line = true,
                              .lone_label_ends_line = true,
                              .dots = label_dots::inside,
                              .comment = SEMICOLON,
                              .forms = {.bytes = {plain("dc.b", -128, 255),
                                                  wrapped("dc.b", 255, "<", "")},
                                        .words = {plain("dc.w", -65535, 65535)},
                                        .quads = {plain("dc.l", ANY_LOW, 4294967295)}},
                              .lines = {512, 0},
                              .reserved = &DASM_RESERVED}},
    // Pasmo reads "&2" as a hexadecimal number: the masks are written in hex.
    // z80asm reads a line of exactly 300 bytes with its line end (299
    // characters, or 298 where the line end is CR LF) as if the next line
    // went on after a blank: the next line's text joins the last value, as an
    // error or a wrong value. Every other length up to 7,500 reads right, and
    // Pasmo reads them all. Neither has a directive wider than dw.
    {.name = "z80",
     .reader = "z80asm and Pasmo (Z80)",
     .file_suffix = ".asm",
     .family = assembler_text{.label_end = ":",
                              .lone_label_ends_line = true,
                              .dots = label_dots::inside,
                              .comment = SEMICOLON,
                              .forms = {.bytes = {plain("db", -128, 255),
                                                  wrapped("db", 255, "(", ")&$FF")},
                                        .words = {plain("dw", -32768, 65535),
                                                  wrapped("dw", 65535, "(", ")&$FFFF")}},
                              .lines = {0, 300},
                              .reserved = &Z80_RESERVED,
                              // Zilog's notation, which both read; "FFh" alone would be a name.
                              .hex = {"", "h", true}}},
    // A leading '.' makes a label local.
    {.name = "nasm",
     .reader = "NASM (x86)",
     .file_suffix = ".asm",
     .family = assembler_text{.label_end = ":",
                              .lone_label_ends_line = true,
                              .dots = label_dots::inside,
                              .comment = SEMICOLON,
                              .forms = {.bytes = {plain("db", -128, 255),
                                                  wrapped("db", 255, "(", ")&255")},
                                        .words = {plain("dw", -32768, 65535),
                                                  wrapped("dw", 65535, "(", ")&65535")},
                                        .quads = {plain("dd", -2147483648, 4294967295),
                                                  wrapped("dd", 4294967295, "(", ")&4294967295")}},
                              .lines = ANY_LINE,
                              .reserved = &NASM_RESERVED,
                              .hex = {"0x", "", false}}},
    // avra pads a .db line of an odd number of values to whole words; it has
    // no directive wider than .dw.
    {.name = "avra",
     .reader = "avra (AVR)",
     .file_suffix = ".asm",
     .family = assembler_text{.label_end = ":",
                              .lone_label_ends_line = true,
                              .dots = label_dots::nowhere,
                              .comment = SEMICOLON,
                              .forms = {.bytes = {pads_odd_lines(plain(".db", -128, 255)),
                                                  pads_odd_lines(wrapped(".db", 255, "low(", ")"))},
                                        .words = {plain(".dw", -32768, 65535),
                                                  wrapped(".dw", 65535, "lwrd(", ")")}},
                              .lines = ANY_LINE,
                              .reserved = &AVRA_RESERVED,
                              .hex = {"0x", "", false}}},
    // .2byte and .4byte are two and four bytes on every target, in the
    // target's byte order; .word is not. A file must end with a line end.
    // The line comment character differs between targets ('#', ';', '@',
    // '|'), a C comment does not.
    {.name = "gas",
     .reader = "GNU as (any target)",
     .file_suffix = ".s",
     .family =
         assembler_text{.label_end = ":",
                        .lone_label_ends_line = true,
                        .dots = label_dots::anywhere,
                        .comment = C_COMMENT,
                        .forms = {.bytes = {plain(".byte", -128, 255),
                                            wrapped(".byte", 255, "(", ")&255")},
                                  .words = {plain(".2byte", -32768, 65535),
                                            wrapped(".2byte", 65535, "(", ")&65535")},
                                  .quads = {plain(".4byte", -2147483648, 4294967295),
                                            wrapped(".4byte", 4294967295, "(", ")&4294967295")}},
                        .lines = ANY_LINE,
                        .reserved = &GAS_RESERVED,
                        // "$FF" would be a symbol, which an undefined one quietly makes 0.
                        .hex = {"0x", "", false}}},
    // sdas8051 warns about a negative .dw value; no sdas has a wider one.
    {.name = "sdas",
     .reader = "SDCC's sdas assemblers (Z80, 6808, 8051, STM8, GB)",
     .file_suffix = ".asm",
     .family = assembler_text{.label_end = ":",
                              .lone_label_ends_line = true,
                              .dots = label_dots::anywhere,
                              .comment = SEMICOLON,
                              .forms = {.bytes = {plain(".db", -128, 255),
                                                  wrapped(".db", 255, "(", ")&255")},
                                        .words = {plain(".dw", 0, 65535),
                                                  wrapped(".dw", 65535, "(", ")&65535")}},
                              .lines = ANY_LINE,
                              .reserved = &SDAS_RESERVED,
                              .hex = {"0x", "", false}}},
    // PIC16 program memory holds a table as a computed goto's retlw
    // instructions, one a value, which dt makes. gpasm reads a bare number
    // in its radix (hex unless told otherwise): decimal is ".12", "-.5".
    // dt keeps the low 8 bits of any value without a word (.256 is 0), so
    // the table keeps to -128..255, a lower value inside low(). retlw takes
    // a byte: there are no wider forms. A label may hold a '.' but not begin
    // with one (".12" is a number).
    {.name = "gpasm",
     .reader = "gpasm (PIC16, gputils), a table of retlw",
     .file_suffix = ".asm",
     .family = assembler_text{.lone_label_ends_line = true,
                              .dots = label_dots::inside,
                              .comment = SEMICOLON,
                              .forms = {.bytes = {plain("dt", -128, 255),
                                                  wrapped("dt", 255, "low(", ")")}},
                              .lines = ANY_LINE,
                              .reserved = &GPASM_RESERVED,
                              .hex = {"0x", "", false},
                              .decimal_prefix = "."}},
    // The C family. Decimal: where int is 16 bits (avr, sdcc) -0x8000 is
    // diagnosed while -32768 is not, and a two's complement in hex (0xFF in
    // an int8_t) is diagnosed everywhere; a table in hex would take the
    // unsigned types.
    {.name = "c",
     .reader = "C and C++ compilers (C89 on, C++98 on)",
     .file_suffix = ".c",
     .family = c_source{.layout = &PLAIN_C,
                        .comment = C_COMMENT,
                        .forms = C_TYPES,
                        .reserved = &C_RESERVED,
                        .hex = {"0x", "", false},
                        .array_bytes_max = 0}},
    // The same for avr-gcc, the table in flash rather than in RAM. Its size
    // type is 16 bits: "size of array is too large" from 32768 bytes on.
    {.name = "avr-c",
     .reader = "avr-gcc and avr-libc, the table in flash",
     .file_suffix = ".c",
     .family = c_source{.layout = &AVR_FLASH_C,
                        .comment = C_COMMENT,
                        .forms = C_TYPES,
                        .reserved = &AVR_C_RESERVED,
                        .hex = {"0x", "", false},
                        .array_bytes_max = 32767}},
    // Rust: the narrowest integer type that holds the values, as for C.
    // rustc takes -128 in an i8 (down to -2147483648 in an i32) and refuses
    // 0xFF there ("literal out of range"); hex takes the unsigned types.
    {.name = "rust",
     .reader = "rustc (editions 2015 on, no_std too)",
     .file_suffix = ".rs",
     .family = rust_source{.layout = &RUST_ITEMS,
                           .comment = {.open = "// "},
                           .forms = {.bytes = {plain("i8", -128, 127), plain("u8", 0, 255)},
                                     .words = {plain("i16", -32768, 32767), plain("u16", 0, 65535)},
                                     .quads = {plain("i32", -2147483648, 2147483647),
                                               plain("u32", 0, 4294967295)}},
                           .reserved = &RUST_RESERVED,
                           .hex = {"0x", "", false}}},
    // Hardware descriptions: a package of a constant, a module of a ROM.
    {.name = "vhdl",
     .reader = "VHDL-93 and VHDL-2008 tools (a package)",
     .file_suffix = ".vhd",
     .family = hdl_text{.language = &VHDL_PACKAGE,
                        .comment = {.open = "-- "},
                        .forms = HDL_ELEMENTS,
                        .reserved = &VHDL_RESERVED}},
    {.name = "verilog",
     .reader = "Verilog-2005 and SystemVerilog tools (a ROM module)",
     .file_suffix = ".v",
     .family = hdl_text{.language = &VERILOG_ROM,
                        .comment = {.open = "// "},
                        .forms = HDL_ELEMENTS,
                        .reserved = &VERILOG_RESERVED}},
    // Memory images. $readmemh reads Verilog comments; a MIF a "--" line, a
    // COE file a ';' line.
    {.name = "binary",
     .reader = "raw bytes (EPROM, incbin)",
     .file_suffix = ".bin",
     .family = image_format{.kind = image_kind::binary, .byte_order = true, .sized = true}},
    {.name = "ihex",
     .reader = "Intel HEX",
     .file_suffix = ".hex",
     .family = image_format{.kind = image_kind::ihex,
                            .text = true,
                            .origin = true,
                            .byte_order = true,
                            .sized = true}},
    {.name = "srec",
     .reader = "Motorola S-record",
     .file_suffix = ".s19",
     .family = image_format{.kind = image_kind::srec,
                            .text = true,
                            .origin = true,
                            .byte_order = true,
                            .sized = true}},
    {.name = "mem",
     .reader = "Verilog $readmemh, one value a line in hex",
     .file_suffix = ".mem",
     .family = image_format{.kind = image_kind::mem, .text = true, .comment = {.open = "// "}}},
    {.name = "mif",
     .reader = "Intel (Altera) Memory Initialization File",
     .file_suffix = ".mif",
     .family = image_format{.kind = image_kind::mif,
                            .text = true,
                            .comment = {.open = "-- ", .unsafe = "%"}}},
    {.name = "coe",
     .reader = "Xilinx coefficient file",
     .file_suffix = ".coe",
     .family = image_format{.kind = image_kind::coe, .text = true, .comment = SEMICOLON}},
    // Data files. CSV has no comments; --comment puts the call in a JSON
    // object as its "command" member, the quote shown as '?' there.
    {.name = "csv",
     .reader = "CSV for spreadsheets and scripts: index,value a line",
     .file_suffix = ".csv",
     .family = data_file{.layout = &CSV_DATA}},
    {.name = "json",
     .reader = "JSON: one object, its values an array of numbers",
     .file_suffix = ".json",
     .family = data_file{.layout = &JSON_DATA,
                         .labelled = true,
                         .wraps = true,
                         .comment = {.open = R"(  "command": ")", .close = "\",", .unsafe = "\""}}},
};

// The writer copies each directive and operator text in one block.
constexpr bool texts_fit(const forms_of_a_width &forms) {
  return std::all_of(std::begin(forms), std::end(forms), [](const value_form &f) {
    return f.directive.size() <= FORM_TEXT_MAX && f.negative_open.size() <= FORM_TEXT_MAX &&
           f.negative_close.size() <= FORM_TEXT_MAX;
  });
}
static_assert(std::all_of(std::begin(SYNTAXES), std::end(SYNTAXES), [](const syntax &s) {
  const width_forms &f = forms_of(s);
  return texts_fit(f.bytes) && texts_fit(f.words) && texts_fit(f.triples) && texts_fit(f.quads);
}));

// --hex needs a form of each width that takes every value of the width
// unsigned, and a notation the writer copies in one block.
constexpr bool takes_unsigned(const forms_of_a_width &forms, std::int64_t top) {
  return std::any_of(std::begin(forms), std::end(forms), [&](const value_form &f) {
    return !f.directive.empty() && f.low <= 0 && f.high >= top;
  });
}
constexpr bool fits_hex(const hex_notation *h) {
  return h == nullptr || (h->prefix.size() <= HEX_AFFIX_MAX && h->suffix.size() <= HEX_AFFIX_MAX);
}
static_assert(std::all_of(std::begin(SYNTAXES), std::end(SYNTAXES), [](const syntax &s) {
  const width_forms &f = forms_of(s);
  const auto *text = std::get_if<assembler_text>(&s.family);
  return takes_unsigned(f.bytes, 255) &&
         (f.words[0].directive.empty() || takes_unsigned(f.words, 65535)) &&
         (f.triples[0].directive.empty() || takes_unsigned(f.triples, 16777215)) &&
         (f.quads[0].directive.empty() || takes_unsigned(f.quads, 4294967295)) &&
         fits_hex(hex_notation_of(s)) &&
         (text == nullptr || text->decimal_prefix.size() <= HEX_AFFIX_MAX);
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
  const width_forms &f = forms_of(s);
  if (bits <= 8) return 8;
  if (bits <= 16) return f.words[0].directive.empty() ? 0 : 16;
  if (bits <= 24 && !f.triples[0].directive.empty()) return 24;
  return f.quads[0].directive.empty() ? 0 : 32;
}
