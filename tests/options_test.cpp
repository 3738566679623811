// SPDX-License-Identifier: MIT
// Options, from the outside. They are read only when the first argument is
// "--" and a lowercase letter, "--", "-h" or "-V"; every other call reads as
// it always has.
// Expected tables come from the definition's lines (see cli_test.cpp) laid
// out again by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli_expect.hpp"
#include "run_program.hpp"
#include "table_text.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

std::string default_table() {
  return read_file(SINETAB_GOLDEN_DIR "/56_256_0.txt");
}

// The line that says an option among the numbers was read as one.
// The refusal of a number that is none, or out of its range.
std::string maxsine_problem(const std::string &shown, const std::string &which = "maxsine") {
  return which + " takes a whole number from -4294967295 to 4294967295, not '" + shown + "'";
}

std::string count_problem(const std::string &shown) {
  return "count takes a whole number from 1 to 1048576 (below 0: the label alone), not '" + shown +
         "'";
}

// Every syntax, the suffix of its assembler's source files, and its
// assembler, in the order --help lists them.
struct listed_syntax {
  const char *name;
  const char *assembler;
  const char *suffix = ".asm";
};

const listed_syntax SYNTAXES[] = {
    {"default", "Motorola 6800, 6809, 68HC11; GNU as for 68HC11 with -M"},
    {"ca65", "ca65 (6502, 65816)", ".s"},
    {"acme", "ACME (6502, 65816)", ".a"},
    {"64tass", "64tass (6502, 65816)"},
    {"dasm", "DASM (6502, 6803, 68HC11 and more)"},
    {"z80", "z80asm and Pasmo (Z80)"},
    {"nasm", "NASM (x86)"},
    {"avra", "avra (AVR)"},
    {"gas", "GNU as (any target)", ".s"},
    {"sdas", "SDCC's sdas assemblers (Z80, 6808, 8051, STM8, GB)"},
    {"gpasm", "gpasm (PIC16, gputils), a table of retlw"},
    {"c", "C and C++ compilers (C89 on, C++98 on)", ".c"},
    {"avr-c", "avr-gcc and avr-libc, the table in flash", ".c"},
    {"rust", "rustc (editions 2015 on, no_std too)", ".rs"},
    {"vhdl", "VHDL-93 and VHDL-2008 tools (a package)", ".vhd"},
    {"verilog", "Verilog-2005 and SystemVerilog tools (a ROM module)", ".v"},
    {"binary", "raw bytes (EPROM, incbin)", ".bin"},
    {"ihex", "Intel HEX", ".hex"},
    {"srec", "Motorola S-record", ".s19"},
    {"mem", "Verilog $readmemh, one value a line in hex", ".mem"},
    {"mif", "Intel (Altera) Memory Initialization File", ".mif"},
    {"coe", "Xilinx coefficient file", ".coe"},
    {"csv", "CSV for spreadsheets and scripts: index,value a line", ".csv"},
    {"json", "JSON: one object, its values an array of numbers", ".json"},
};

// "the syntaxes are default, ca65, ...", as an unknown syntax is answered.
std::string syntax_names() {
  std::string names;
  for (const auto &s : SYNTAXES)
    names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

TEST(Options, FirstArgumentsThatAreNotOptionsStillReadAsNumbers) {
  struct compat {
    std::vector<std::string> args;
    bool usage;
  };
  const compat cases[] = {
      {{"--4"}, true},                   // a second sign: 0
      {{" --x"}, true},                  // a blank first
      {{"-"}, true},                     // a lone sign
      {{"--Words"}, true},               // not a lowercase letter
      {{"---words"}, true},              // a third dash
      {{"-words"}, true},                // one dash
      {{"-v"}, true},                    // not a short option: -V is
      {{"-H"}, true},                    // nor this: -h is
      {{"-hV"}, true},                   // short options are not bundled
      {{"-h=1"}, true},                  // nor given a value
      {{"---"}, true},                   // not "--"
      {{"56", "--words"}, true},         // options only come first: a count of 0
      {{"56", "-h"}, true},              // and so do -h and -V, with no word about it
      {{"56", "--"}, true},              // and "--"
      {{"56", "256", "--label"}, false}, // an offset that reads as 0
      {{"56", "256", "-V"}, false},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(r.out, c.usage ? "" : text_lines(default_table()));
    EXPECT_EQ(r.err, c.usage ? text_lines(usage_text()) : "");
    EXPECT_EQ(r.status, c.usage ? 1 : 0);
  }
}

TEST(Options, ShapeTheTable) {
  expect_tables({
      {{"--per-line", "8"}, default_table()},
      {{"--label=sine", "--"}, default_table()},
      {{"--per-line=3", "1", "12"},
       "sine\tfcb\t0,0,1\n\tfcb\t1,1,1\n\tfcb\t0,-0,-1\n\tfcb\t-1,-1,-1\n"},
      {{"--per-line", "1", "5", "1", "-3"}, "sine\tfcb\t-3\n"},
      {{"--per-line", "64", "--label", "_t.2", "1", "12"},
       "_t.2\tfcb\t0,0,1,1,1,1,0,-0,-1,-1,-1,-1\n"},
      {{"--words", "127", "8", "128"}, "sine\tfdb\t128,218,255,218,128,38,1,38\n"},
      {{"--words", "--", "-32768", "4", "-32768"}, "sine\tfdb\t-32768,-65536,-32768,-0\n"},
      {{"--label", "cosine", "56", "-3"}, "cosine"}, // a negative count: the label alone
  });
}

// The values of a golden table laid out again by the rule of --per-line:
// per_line values a line, each line the opening and the values between
// commas, the first line opened with the label.
std::string laid_out(const std::string &golden_name, std::size_t per_line,
                     const std::string &first_opening, const std::string &opening) {
  const auto values = values_of(read_file(SINETAB_GOLDEN_DIR "/" + golden_name));
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    out += i == 0 ? first_opening : i % per_line == 0 ? "\n" + opening : ",";
    out += values[i];
  }
  return out + "\n";
}

// Per-lines that leave a short last line: 3 and 64 on 300 entries (more than
// 256, and not a multiple), 9 on 256, 7 on 10.
TEST(Options, PerLineLaysOutEveryValue) {
  struct layout {
    std::vector<std::string> numbers;
    const char *golden;
    std::size_t per_line;
  };
  const layout cases[] = {
      {{"1", "300"}, "1_300_0.txt", 3},   {{"1", "300"}, "1_300_0.txt", 64},
      {{"56", "256"}, "56_256_0.txt", 9}, {{"-56", "256"}, "-56_256_0.txt", 9},
      {{"56", "10"}, "56_10_0.txt", 7},   {{"56", "9"}, "56_9_0.txt", 9},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args{"--per-line", std::to_string(c.per_line)};
    args.insert(args.end(), c.numbers.begin(), c.numbers.end());
    expect_tables({{args, laid_out(c.golden, c.per_line, "sine\tfcb\t", "\tfcb\t")}});
  }
}

TEST(Options, ABadOptionIsNamedThenTheUsage) {
  struct refused {
    std::vector<std::string> args;
    std::string problem;
  };
  const std::string not_a_label = "' is not a label for default: a letter, '_' or '.' first, then "
                                  "letters, digits, '_' or '.', at most 64 characters";
  const std::string syntaxes = "; the syntaxes are " + syntax_names();
  const refused cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--word"}, "unknown option '--word'"},
      {{"--label"}, "--label needs a value"},
      {{"--words=yes"}, "--words takes no value"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--syntax", "tasm"}, "unknown syntax 'tasm'" + syntaxes},
      {{"--syntax", "ca"}, "unknown syntax 'ca'" + syntaxes}, // a prefix is not a name
      {{"--syntax", "ca65 "}, "unknown syntax 'ca65 '" + syntaxes},
      {{"--syntax="}, "unknown syntax ''" + syntaxes},
      {{"--per-line", "0"}, "--per-line takes 1 to 64 values, not '0'"},
      {{"--per-line", "65"}, "--per-line takes 1 to 64 values, not '65'"},
      {{"--per-line=8x"}, "--per-line takes 1 to 64 values, not '8x'"},
      {{"--per-line="}, "--per-line takes 1 to 64 values, not ''"},
      {{"--output", ""}, "--output needs a file name, not ''"},
      {{"--output="}, "--output needs a file name, not ''"},
      {{"--label", "2pi"}, "'2pi" + not_a_label},
      {{"--label="}, "'" + not_a_label},
      {{"--label", "sine\n\tfcb\t1"}, "'sine??fcb?1" + not_a_label}, // shown on one line
      {{"--label", "a\x7f"
                   "b"},
       "'a?b" + not_a_label}, // DEL too
      {{"--syntax", "\x1b[2J"}, "unknown syntax '?[2J'" + syntaxes},
      {{"--label", "a-b"}, "'a-b" + not_a_label},
      // Cut short, a value says so: 65 characters are not shown as a good 64.
      {{"--label", std::string(65, 'x')}, "'" + std::string(64, 'x') + "..." + not_a_label},
      {{"--label", std::string(64, 'x') + "-"}, "'" + std::string(64, 'x') + "..." + not_a_label},
      {{"--" + std::string(70, 'y')}, "unknown option '--" + std::string(64, 'y') + "...'"},
      // The first bad option is the answer, even with --help after it.
      {{"--colour", "--help"}, "unknown option '--colour'"},
      {{"--per-line", "0", "-h"}, "--per-line takes 1 to 64 values, not '0'"},
      {{"--syntax", "tasm", "--version"}, "unknown syntax 'tasm'" + syntaxes},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  // A label of 64 characters is a label.
  EXPECT_EQ(run_sinetab({"--label", std::string(64, 'x'), "1", "1"}).status, 0);
}

// 56 with a count of 64 samples the angles of every fourth entry of the
// 256-entry table (i / 64 and 4i / 256 are the same double), eight a line.
std::string every_fourth(const std::string &table) {
  const auto values = values_of(table);
  std::string out;
  for (std::size_t i = 0; i < values.size(); i += 4) {
    const std::size_t n = i / 4;
    out += n == 0 ? "sine\tfcb\t" : n % 8 == 0 ? "\n\tfcb\t" : ",";
    out += values[i];
  }
  return out + "\n";
}

TEST(Options, DoubleDashEndsTheOptions) {
  const std::string minus_56 = read_file(SINETAB_GOLDEN_DIR "/-56_256_0.txt");
  expect_tables({
      {{"--"}, default_table()},
      {{"--", "-56"}, minus_56},
      {{"--", "-56", "64"}, every_fourth(minus_56)},
      {{"--", "1", "8"}, "sine\tfcb\t0,1,1,1,0,-1,-1,-1\n"},
  });
  // What follows is only numbers, read as written: an option there is no number.
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } refused[] = {
      {{"--", "--words"}, maxsine_problem("--words")},
      {{"--", "-h"}, maxsine_problem("-h")},
      {{"--", "--"}, maxsine_problem("--")},
      {{"--", "56", "256", "--label"}, maxsine_problem("--label", "offset")},
      {{"--", "0"}, "maxsine 0 makes no wave: every entry would be the offset"},
      {{"--", "1", "2", "3", "4"},
       "'4' is a fourth number: a table takes maxsine, count and offset"},
  };
  for (const auto &c : refused) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
}

// A call with options reads its numbers as written: an optional sign and
// decimal digits, within the ranges; an option after them, or a fourth, is
// no number. The call of numbers alone keeps its 16-bit reading.
TEST(Options, NumbersOfACallWithOptionsAreReadAsWritten) {
  const std::string one_eight = "sine\tfcb\t0,1,1,1,0,-1,-1,-1\n";
  expect_tables({
      {{"--label", "sine", "+1", "8"}, one_eight},
      {{"--", "1", "+8", "-0"}, one_eight},
      // As tests/model/sinetab_model.py writes them.
      {{"--", "65592", "8", "0"}, "sine\tfcb\t0,46381,65592,46381,0,-46380,-65592,-46381\n"},
      {{"--", "4294967295", "4"}, "sine\tfcb\t0,4294967295,11397,-4294967295\n"},
      {{"65592", "8"}, "sine\tfcb\t0,40,56,40,0,-40,-56,-40\n"}, // 16 bits, as ever
      {{"127.5", "4"}, "sine\tfcb\t0,127,0,-127\n"},
  });
  const std::string maxsine_range = "from -4294967295 to 4294967295";
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } refused[] = {
      {{"--syntax", "c", "100000", "8", "4294967296"},
       "offset takes a whole number " + maxsine_range + ", not '4294967296'"},
      {{"--syntax", "c", "127.5", "8"}, maxsine_problem("127.5")},
      {{"--syntax", "c", "12abc", "8"}, maxsine_problem("12abc")},
      {{"--syntax", "c", "abc"}, maxsine_problem("abc")},
      {{"--syntax", "c", "-4294967296"}, maxsine_problem("-4294967296")},
      {{"--syntax", "c", " 56"}, maxsine_problem(" 56")},
      {{"--syntax", "c", "+-56"}, maxsine_problem("+-56")},
      {{"--syntax", "c", ""}, maxsine_problem("")},
      {{"--", "56", "1048577"}, count_problem("1048577")},
      {{"--", "56", "0x10"}, count_problem("0x10")},
      {{"--", "56", "0"}, "count 0 makes a table of no entries"},
      {{"--syntax", "ca65", "127", "256", "--words"},
       "'--words' after the numbers: options come before them"},
      {{"--words", "56", "-h"}, "'-h' after the numbers: options come before them"},
      {{"--per-line=8", "1", "8", "--"}, "'--' after the numbers: options come before them"},
      {{"--per-line=8", "1", "8", "--" + std::string(70, 'z')},
       "'--" + std::string(62, 'z') + "...' after the numbers: options come before them"},
      {{"--per-line=8", "1", "8", "--4"}, maxsine_problem("--4", "offset")},
      {{"--syntax", "ca65", "1", "2", "3", "4"},
       "'4' is a fourth number: a table takes maxsine, count and offset"},
  };
  for (const auto &c : refused) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  // The largest count writes its table, the label alone below 0.
  const run_result largest = run_sinetab({"--entries", "1", "--", "1", "1048576"});
  EXPECT_EQ(largest.out, text_lines("sine\tfcb\t0\n"));
  EXPECT_EQ(run_sinetab({"--", "1", "-1048576"}).out, "sine");
}

// Each syntax's label rule, as the manual states it: a letter or '_' first
// (or '.', where the assembler reads a leading '.' as part of a name), then
// letters, digits, '_' and, where the assembler takes one inside a name, '.';
// at most 64 characters; upper case as well as lower. The label comes first
// in the table, followed by the syntax's colon where it has one.
TEST(Labels, EverySyntaxKeepsItsRule) {
  struct rule {
    std::string syntax;
    std::string end;
    bool leading_dot;
    bool inner_dot;
  };
  const rule rules[] = {
      {"default", "", true, true},  {"ca65", ":", false, false}, {"acme", "", false, false},
      {"64tass", "", false, false}, {"dasm", "", false, true},   {"z80", ":", false, true},
      {"nasm", ":", false, true},   {"avra", ":", false, false}, {"gas", ":", true, true},
      {"sdas", ":", true, true},
  };
  for (const auto &r : rules) {
    SCOPED_TRACE(r.syntax);
    std::vector<std::string> taken = {"SINE", "Sine_Tab", "s2", "_9", "t" + std::string(63, '0')};
    std::vector<std::string> refused = {"2s", "", "s-t", "s t", "t" + std::string(64, '0'), "$s"};
    (r.leading_dot ? taken : refused).emplace_back(".s");
    (r.inner_dot ? taken : refused).emplace_back("s.t");
    (r.inner_dot ? taken : refused).emplace_back("s.");
    for (const auto &name : taken) {
      const run_result t = run_sinetab({"--syntax", r.syntax, "--label", name, "1", "1"});
      EXPECT_EQ(t.out.rfind(name + r.end, 0), 0U) << name << ": " << t.out;
      EXPECT_TRUE(
          t.out.size() > name.size() + r.end.size() &&
          (t.out[name.size() + r.end.size()] == '\t' ||
           t.out.substr(name.size() + r.end.size(), text_lines("\n").size()) == text_lines("\n")))
          << name << ": the label runs on: " << t.out;
      EXPECT_EQ(t.err, "") << name;
      EXPECT_EQ(t.status, 0) << name;
    }
    const std::string rule_text =
        "' is not a label for " + r.syntax + ": " +
        (r.leading_dot ? "a letter, '_' or '.'" : "a letter or '_'") + " first, then " +
        (r.inner_dot ? "letters, digits, '_' or '.'" : "letters, digits or '_'") +
        ", at most 64 characters\n";
    for (const auto &name : refused) {
      const run_result t = run_sinetab({"--syntax", r.syntax, "--label", name, "1", "1"});
      EXPECT_EQ(t.out, "") << name;
      EXPECT_NE(t.err.find(text_lines(rule_text)), std::string::npos) << name << ": " << t.err;
      EXPECT_EQ(t.status, 1) << name;
    }
  }
}

// A name the assembler reads as something else is refused with a line that
// says what it is; where the assembler ignores case, so does the check.
TEST(Labels, ReservedNamesAreRefused) {
  const std::string z80 = "is reserved for z80: a Z80 instruction, register or condition, or a "
                          "word z80asm or Pasmo reads itself";
  struct reserved {
    std::string syntax;
    std::string name;
    std::string problem; // empty for a name that is taken
  };
  const reserved cases[] = {
      {"z80", "ld", "'ld' " + z80},
      {"z80", "LD", "'LD' " + z80},
      {"z80", "lD", "'lD' " + z80},
      {"z80", "ld1", ""},
      {"z80", "_ld", ""},
      {"nasm", "AX",
       "'AX' is reserved for nasm: an x86 register, prefix or size, or a NASM "
       "keyword or directive"},
      {"nasm", "Byte",
       "'Byte' is reserved for nasm: an x86 register, prefix or size, or a NASM "
       "keyword or directive"},
      {"nasm", "__FILE__", "'__FILE__' is reserved for nasm: a macro NASM defines"},
      {"nasm", "__file__", ""}, // NASM's macros are read as written
      {"nasm", "ax_", ""},
      {"ca65", "X",
       "'X' is reserved for ca65: a 6502 or 65816 instruction, register or address "
       "size"},
      {"ca65", "lda1", ""},
      {"acme", "LdA", "'LdA' is reserved for acme: a 6502 or 65816 instruction"},
      {"64tass", "__sine",
       "'__sine' is reserved for 64tass: 64tass keeps every name beginning "
       "'__' for itself"},
      {"64tass", "_sine", ""},
      {"default", ".data",
       "'.data' is reserved for default: a symbol GNU as defines (a section or "
       "its version)"},
      {"default", ".DATA", ""},
      {"gas", ".text",
       "'.text' is reserved for gas: a symbol GNU as defines (a section or its "
       "version)"},
      {"sdas", ".", "'.' is reserved for sdas: the location counter"},
      {"sdas", "..", ""},
      {"avra", "__Device__", "'__Device__' is reserved for avra: a symbol avra defines"},
      {"dasm", "lda", ""}, // DASM reads any name in the first column as a label
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.syntax + " " + c.name);
    const run_result r = run_sinetab({"--syntax", c.syntax, "--label", c.name, "1", "1"});
    if (c.problem.empty()) {
      EXPECT_EQ(r.out.rfind(c.name, 0), 0U) << r.out;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0);
      continue;
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  // Without --syntax the default syntax's names are reserved.
  EXPECT_EQ(run_sinetab({"--label", ".bss"}).status, 1);
}

// The values below are those of the definition's own examples (see
// cli_test.cpp): 127 8 128, 1 12, 100 8 -100 and 200 4 100, and 127 8 200,
// which is 127 8 128 moved up by 72.
TEST(Syntaxes, PickTheDirectiveThatHoldsTheValues) {
  expect_tables({
      {{"--syntax", "64tass", "127", "8", "128"}, "sine\t.byte\t128,218,255,218,128,38,1,38\n"},
      {{"--syntax", "64tass", "1", "12"}, "sine\t.char\t0,0,1,1,1,1,0,-0\n\t.char\t-1,-1,-1,-1\n"},
      {{"--syntax", "64tass", "100", "8", "-100"},
       "sine\t.byte\t<(-100),<(-29),-0,<(-29),<(-100),<(-171),<(-200),<(-171)\n"},
      {{"--syntax=ca65", "--per-line=4", "1", "12"},
       "sine:\t.byte\t0,0,1,1\n\t.byte\t1,1,0,-0\n\t.byte\t<(-1),<(-1),<(-1),<(-1)\n"},
      {{"--syntax", "nasm", "--words", "200", "4", "100"}, "sine:\tdw\t100,300,100,-100\n"},
      {{"--syntax", "dasm", "--label", "wave", "5", "1", "-3"}, "wave\n\tdc.b\t-3\n"},
      // A table of no entries still ends its line, where the assembler needs it.
      {{"--syntax", "gas", "56", "-3"}, "sine:\n"},
      {{"--syntax", "dasm", "56", "-3"}, "sine\n"},
  });
}

TEST(Syntaxes, RefuseATableNoDirectiveHolds) {
  struct refusal {
    std::vector<std::string> args;
    std::string message;
  };
  const refusal cases[] = {
      {{"--syntax", "nasm", "200", "4", "100"},
       "the values run from -100 to 300, which no byte directive of nasm holds (bytes keep values "
       "at most 255 apart); --words fits"},
      {{"--syntax", "ca65", "127", "8", "200"},
       "the values run from 73 to 327, which no byte directive of ca65 holds; an offset of 127 "
       "fits, and so does --words"},
      // -32768 4 -32768 gives -32768,-65536,-32768,-0: the same moved up by
      // 32768, which 17 bits (a .4byte) hold.
      {{"--syntax", "gas", "--words", "-32768", "4", "0"},
       "the values run from -32768 to 32768, which no word directive of gas holds (words keep "
       "values at most 65535 apart); --bits 17 fits"},
      // A width, or an offset, that fits wider values: 100000 needs 18 bits.
      {{"--syntax", "ca65", "100000", "8"},
       "the values run from -100000 to 100000, which no byte directive of ca65 holds (bytes keep "
       "values at most 255 apart); --bits 18 fits"},
      // 2047 8 2049 runs 2..4096: one above 12 bits.
      {{"--syntax", "ca65", "--bits", "12", "2047", "8", "2049"},
       "the values run from 2 to 4096, which no 12-bit directive of ca65 holds (12 bits hold none "
       "above 4095); an offset of 2047 fits, and so does --bits 13"},
      {{"--syntax", "nasm", "--bits", "12", "2047", "8", "2049"},
       "the values run from 2 to 4096, which no 12-bit directive of nasm holds (12 bits hold none "
       "above 4095); an offset of -1 fits, and so does --bits 13"},
      {{"--syntax", "acme", "--bits", "32", "--", "4294967295", "4", "0"},
       "the values run from -4294967295 to 4294967295, which no 32-bit directive of acme holds "
       "(32 bits keep values at most 4294967295 apart)"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(sinetab_path() + ": " + c.message + "\n"));
    EXPECT_EQ(r.status, 1);
  }
}

// Spans of 127 8 128 (128,218,255,218,128,38,1,38 a turn) and of 1 8
// (0,1,1,1,0,-1,-1,-1): entry count is 1 * sin(6.28318), just below zero,
// and past it the second turn lies a few millionths of a radian behind the
// first, far from any rounding boundary of these tables.
TEST(Spans, WriteTheEntriesAskedFor) {
  expect_tables({
      {{"--start", "2", "--entries", "4", "127", "8", "128"}, "sine\tfcb\t255,218,128,38\n"},
      {{"--start=6", "--entries=4", "127", "8", "128"}, "sine\tfcb\t1,38,128,218\n"},
      {{"--start", "8", "127", "8", "128"}, "sine\tfcb\t128,218,255,218,128,38,1,38\n"},
      {{"--start", "15", "--entries", "1", "127", "8", "128"}, "sine\tfcb\t38\n"},
      {{"--entries", "16", "--per-line", "16", "127", "8", "128"},
       "sine\tfcb\t128,218,255,218,128,38,1,38,128,218,255,218,128,38,1,38\n"},
      {{"--entries", "9", "1", "8"},
       "sine\tfcb\t0,1,1,1,0,-1,-1,-1\n\tfcb\t-0\n"}, // the guard entry
      {{"--entries", "3", "--per-line", "2", "--words", "1", "8"}, "sine\tfdb\t0,1\n\tfdb\t1\n"},
      {{"--start", "0", "--entries", "8", "127", "8", "128"},
       "sine\tfcb\t128,218,255,218,128,38,1,38\n"},
  });
}

// The range check covers the entries written: 200 8 50 runs from -150 to
// 250, which no byte holds, but its quarter wave (50,191,250) fits.
TEST(Spans, TheRangeCheckCoversTheEntriesWritten) {
  expect_tables(
      {{{"--syntax", "nasm", "--entries", "3", "200", "8", "50"}, "sine:\tdb\t50,191,250\n"}});
  const run_result whole = run_sinetab({"--syntax", "nasm", "200", "8", "50"});
  EXPECT_EQ(whole.status, 1);
  const run_result part =
      run_sinetab({"--syntax", "ca65", "--start", "1", "--entries", "3", "127", "8", "200"});
  EXPECT_EQ(part.out, "");
  EXPECT_EQ(part.err.rfind(sinetab_path() + ": the values run from 290 to 327, which no byte", 0),
            0U)
      << part.err;
  EXPECT_EQ(part.status, 1);
}

TEST(Spans, StayWithinTwoTurns) {
  struct refused {
    std::vector<std::string> args;
    std::string problem;
  };
  const refused cases[] = {
      {{"--start", "-1"}, "--start takes a whole number from 0 to 2097151, not '-1'"},
      {{"--start", "1x"}, "--start takes a whole number from 0 to 2097151, not '1x'"},
      {{"--start="}, "--start takes a whole number from 0 to 2097151, not ''"},
      {{"--start", "2097152"}, "--start takes a whole number from 0 to 2097151, not '2097152'"},
      {{"--entries", "0"}, "--entries takes a whole number from 1 to 2097152, not '0'"},
      {{"--entries", "2097153"}, "--entries takes a whole number from 1 to 2097152, not '2097153'"},
      {{"--entries", "+5"}, "--entries takes a whole number from 1 to 2097152, not '+5'"},
      {{"--start", "257"},
       "--start: entries 257 to 512 pass the last of two turns of 256, entry 511"},
      {{"--start", "1", "--entries", "512"},
       "--entries: entries 1 to 512 pass the last of two turns of 256, entry 511"},
      {{"--entries", "17", "1", "8"},
       "--entries: entries 0 to 16 pass the last of two turns of 8, entry 15"},
      {{"--entries", "4", "56", "-3"}, "--entries needs a count above 0, not -3"},
      {{"--start", "0", "56", "-3"}, "--start needs a count above 0, not -3"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  // The last entries there are.
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {"--start", "256"},
           {"--start", "511", "--entries", "1"},
           {"--entries", "512"},
           {"--start", "65532", "--entries", "2", "1", "32767"},
           {"--start", "2097150", "--entries", "2", "1", "1048576"}}) {
    const run_result r = run_sinetab(args);
    EXPECT_EQ(r.status, 0) << args[1] << " " << r.err;
    EXPECT_EQ(r.err, "");
  }
}

// The first line says how the table was made, in the syntax's comment form,
// without the --comment itself; a call is shown as a shell reads it back.
TEST(Comment, SaysHowTheTableWasMade) {
  const std::string v = "sinetab " SINETAB_VERSION;
  expect_tables({
      {{"--syntax", "ca65", "--comment", "--entries", "3", "127", "8", "128"},
       "; " + v + " --syntax ca65 --entries 3 127 8 128\nsine:\t.byte\t128,218,255\n"},
      {{"--comment", "--entries=2", "1", "8"}, "* " + v + " --entries=2 1 8\nsine\tfcb\t0,1\n"},
      {{"--comment", "--syntax", "gas", "--", "-56", "-3"},
       "/* " + v + " --syntax gas -- -56 -3 */\nsine:\n"},
      {{"--comment", "--syntax=dasm", "5", "1", "-3"},
       "; " + v + " --syntax=dasm 5 1 -3\nsine\n\tdc.b\t-3\n"},
      // A value is never taken for the option, an option after "--" is a number.
      {{"--comment", "--label", "comment", "--comment", "1", "1"},
       "* " + v + " --label comment 1 1\ncomment\tfcb\t0\n"},
  });
  // A file's name is the one text of a call's own that a shell or an
  // assembler would read otherwise: quoted, and with '?' for control
  // characters, backslashes, quotes, and the '*' that would end a C comment.
  // No Windows name holds most of them.
#ifndef _WIN32
  const scratch_dir dir;
  for (const auto &[name, shown] : std::vector<std::pair<std::string, std::string>>{
           {"0 a\tb\\c'd*/e", "0 a?b?c?d?/e"}, {"0/*\x80", "0/??"}}) {
    const std::string file = dir / name;
    ::mkdir(file.substr(0, file.rfind('/')).c_str(), 0700);
    const run_result written = run_sinetab({"--comment", "--output", file, "--", "1", "1"});
    EXPECT_EQ(written.status, 0) << written.err;
    std::string expected = "* " + v;
    expected.append(" --output '").append(dir.path).append("/").append(shown);
    EXPECT_EQ(read_file(file), expected.append("' -- 1 1\nsine\tfcb\t0\n"));
  }
#endif
  // A call too long for one line is cut short, within 240 bytes.
  std::vector<std::string> args{"--comment"};
  for (int k = 0; k < 100; ++k)
    args.insert(args.end(), {"--per-line", "1"});
  args.insert(args.end(), {"1", "1"});
  const run_result r = run_sinetab(args);
  const std::string first = lines_of(r.out).at(0);
  EXPECT_EQ(first.rfind("* " + v + " --per-line 1 --per-line 1", 0), 0U) << first;
  EXPECT_TRUE(first.ends_with(" ...") || first.ends_with(" ...\r")) << first;
  // 240 bytes with a line end of one byte: Windows makes it two.
  EXPECT_LE(first.size() - (first.ends_with('\r') ? 1 : 0) + 1, 240U);
  EXPECT_TRUE(r.out.ends_with("sine\tfcb\t0\n") || r.out.ends_with("sine\tfcb\t0\r\n"));
}

// A word of the characters a shell reads as they stand, '^' among them, is
// shown as it is: a file's name, the one free text of a call, run from its
// folder. ':' is no part of a Windows name.
TEST(Comment, PlainWordsStandUnquoted) {
  const std::string v = "sinetab " SINETAB_VERSION;
  std::vector<std::string> names{"a^b", "x_-.,=+@%^y"};
#ifndef _WIN32
  names.emplace_back("k:l^");
#endif
  for (const std::string &name : names) {
    const scratch_dir dir;
    const run_result r =
        run_sinetab({"--comment", "--output", name, "--", "1", "1"}, {.cwd = dir.path.c_str()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = "* " + v;
    expected.append(" --output ").append(name).append(" -- 1 1\nsine\tfcb\t0\n");
    EXPECT_EQ(read_file(dir / name), text_lines(expected));
  }
}

// DASM reads at most 512 characters a line; avra pads a .db line of an odd
// number of values with a zero byte, which moves every later value unless
// the line is the last. 1 64 -20000 runs -20001..-19999: 64 values as
// "<-20000" and their commas after "\tdc.b\t" make 6 + 64 * 8 - 1 = 517
// characters, 63 make 509.
TEST(Syntaxes, RefuseLinesTheAssemblerMisreads) {
  const std::string odd = " puts an odd number of values on a .db line, which avra pads with a "
                          "zero byte, moving every value after it; ";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--syntax", "dasm", "--per-line", "64", "1", "64", "-20000"},
       "--per-line 64 makes a line of 517 characters, and dasm reads at most 512; --per-line 63 "
       "fits"},
      {{"--syntax", "avra", "--per-line", "3", "56", "9"},
       "--per-line 3" + odd + "--per-line 2 fits"},
      {{"--syntax", "avra", "--per-line", "9", "56", "10"},
       "--per-line 9" + odd + "--per-line 8 fits"},
      // None fits below 1: the nearest above.
      {{"--syntax", "avra", "--per-line", "1", "56", "2"},
       "--per-line 1" + odd + "--per-line 2 fits"},
  };
  for (const auto &[args, problem] : cases) {
    const run_result r = run_sinetab(args);
    SCOPED_TRACE(args[1] + " " + args[3]);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(message(problem)));
    EXPECT_EQ(r.status, 1);
  }
}

// What the assemblers read right is written as asked: 63 values a line for
// DASM; for avra an odd line that is the last (a pad after the table moves
// nothing), and words. z80asm joins a line of 300 bytes with its line end
// to the next: such a line gets a blank after its directive, where the tab
// hides it. With a label of 47 characters, the first 64 values of -56 256
// (247 characters with their commas) make the first line 47 + 1 + 4 + 247 =
// 299 characters, 300 bytes with a line end of one; where the line end is
// two, a label of 46 makes them.
TEST(Syntaxes, LayLinesTheAssemblerReads) {
  const std::string label(48 - text_lines("\n").size(), 'q');
  expect_tables({
      {{"--syntax", "avra", "--per-line", "3", "56", "3"}, "sine:\t.db\t0,48,-48\n"},
      {{"--syntax", "avra", "--per-line", "2", "56", "9"},
       laid_out("56_9_0.txt", 2, "sine:\t.db\t", "\t.db\t")},
      {{"--syntax", "avra", "--per-line", "9", "56", "9"},
       laid_out("56_9_0.txt", 9, "sine:\t.db\t", "\t.db\t")},
      {{"--syntax", "avra", "--words", "--per-line", "3", "56", "9"},
       laid_out("56_9_0.txt", 3, "sine:\t.dw\t", "\t.dw\t")},
      {{"--syntax", "z80", "--per-line", "64", "--label", label, "-56"},
       laid_out("-56_256_0.txt", 64, label + ":\tdb \t", "\tdb\t")},
      {{"--syntax", "z80", "--per-line", "64", "--label", label + "q", "-56"},
       laid_out("-56_256_0.txt", 64, label + "q:\tdb\t", "\tdb\t")},
  });
}

// A zero maxsine or count, or a fourth number, is a bad call that says why.
TEST(Options, NumbersAfterOptionsAreCheckedAsEver) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--words", "0"}, "maxsine 0 makes no wave: every entry would be the offset"},
      {{"--words", "56", "0"}, "count 0 makes a table of no entries"},
      {{"--words", "1", "2", "3", "4"},
       "'4' is a fourth number: a table takes maxsine, count and offset"}};
  for (const auto &[args, problem] : cases) {
    const run_result r = run_sinetab(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(problem)));
    EXPECT_EQ(r.status, 1);
  }
}

// As GNU tools have it: name and version, then the licence (the MIT
// licence of LICENSE).
constexpr const char *VERSION_TEXT = "sinetab " SINETAB_VERSION "\n"
                                     "Copyright 2026 The sinetab developers\n"
                                     "License: MIT <https://opensource.org/licenses/MIT>\n";

// The help, as the program started under name prints it: the usage, the
// formula with its defaults, every option with the range of --per-line, and
// every syntax with its assembler.
std::string help_text(const std::string &name) {
  std::string text =
      "usage: " + name +
      " [maxsine [count [offset]]]\n"
      "       " +
      name +
      " [options] [--] [maxsine [count [offset]]]\n"
      "\n"
      "Writes a table of count entries (default 256), entry i being\n"
      "  maxsine * sin(i / count * 6.28318) + offset\n"
      "(defaults 56 and 0) rounded to a whole number, as assembler source.\n"
      "Numbers alone are read as 16-bit numbers, as the tool always read them\n"
      "(65592 is 56); after an option or --, as written: maxsine and offset up\n"
      "to 4294967295 either side of 0, count up to 1048576 (-- 65592 is 65592).\n"
      "\n"
      "Options, only before the numbers:\n"
      "  --syntax NAME   write for the assembler NAME (below)\n"
      "  --label NAME    the table's label instead of sine\n"
      "  --words         16-bit entries instead of bytes\n"
      "  --bits N        entries of N bits, 2 to 32 (default 8; --words is 16)\n"
      "  --two-pi        a turn of 2 pi itself: each entry the true value, rounded\n"
      "  --half-step     entry i taken at i + 1/2, as quarter-wave ROMs have it\n"
      "  --hex           values in hexadecimal, as the syntax's assembler writes "
      "them\n"
      "  --per-line N    values on a line, 1 to 64 (default 8)\n"
      "  --start I       the first entry written is entry I (default 0)\n"
      "  --entries K     write K entries (default count), within two turns\n"
      "  --comment       a first line saying the tool, its version and the call\n"
      "  --output FILE   write the table to FILE, which is replaced only once the\n"
      "                  whole table is written (- is standard output)\n"
      "  --header        with c or avr-c: the header that declares the table\n"
      "  --include FILE  with c or avr-c: the table includes the header FILE instead\n"
      "                  of declaring itself, so that the compiler checks the pair\n"
      "  --plot          draw the table instead: an SVG picture of the entries as\n"
      "                  steps, the directive's range shaded, entries outside it\n"
      "                  marked and the call as caption (no --per-line, --comment\n"
      "                  or --header)\n"
      "  -h, --help      print this help (--help=syntaxes: what each syntax takes,\n"
      "                  as tab-separated lines for programs)\n"
      "  -V, --version   print the version\n"
      "  --              end the options: what follows is read as numbers\n"
      "\n"
      "Memory images (the syntaxes binary, ihex, srec, mem, mif and coe):\n"
      "  --origin ADDRESS  where an ihex or srec image starts, in decimal or after\n"
      "                    0x (default 0)\n"
      "  --big-endian      words high byte first in binary, ihex and srec (default\n"
      "                    low byte first)\n"
      "  --size BYTES      a binary, ihex or srec image BYTES long from its origin, in\n"
      "                    decimal or after 0x: the table, then --fill up to the end\n"
      "  --fill BYTE       what follows the table with --size (default 0xFF, as an\n"
      "                    erased EPROM holds)\n"
      "\n"
      "Syntaxes:\n";
  for (const auto &s : SYNTAXES)
    text += "  " + std::string(s.name) + std::string(10 - std::string(s.name).size(), ' ') +
            s.suffix + std::string(7 - std::string(s.suffix).size(), ' ') + s.assembler + "\n";
  return text;
}

TEST(Options, HelpAndVersionGoToStandardOutput) {
  const run_result help = run_sinetab({"--help"});
  EXPECT_EQ(help.out.rfind(text_lines(usage_text()), 0), 0U);
  for (const char *word : {"--syntax", "--label", "--words", "--per-line", "--output", "--version"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  EXPECT_EQ(help.out, text_lines(help_text(sinetab_path())));
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);

  const run_result version = run_sinetab({"--version", "junk", "after"});
  EXPECT_EQ(version.out, text_lines(VERSION_TEXT));
  EXPECT_EQ(version.status, 0);

  // Nowhere to write is a write error, as for a table.
  const run_result full = run_sinetab({"--help"}, {stdout_kind::full_device, "sinetab", false});
  EXPECT_EQ(full.err, text_lines("sinetab: write error: No space left on device\n"));
  EXPECT_EQ(full.status, 2);
}

// -h and -V, first or among the options, are --help and --version; what
// follows is not read, not even a bad option.
TEST(Options, ShortHelpAndVersion) {
  struct short_call {
    std::vector<std::string> args;
    bool help;
  };
  const short_call cases[] = {
      {{"-h"}, true},
      {{"-h", "0"}, true},
      {{"-h", "--colour"}, true},
      {{"--words", "-h", "1", "2", "3", "4"}, true},
      {{"--label", "wave", "--per-line", "4", "-h"}, true},
      {{"--help", "--colour"}, true},
      {{"-V"}, false},
      {{"-V", "56", "--words"}, false},
      {{"--syntax=ca65", "-V"}, false},
      {{"-h", "-V"}, true},
      {{"-V", "-h"}, false},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.out, text_lines(c.help ? help_text(sinetab_path()) : std::string(VERSION_TEXT)));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

} // namespace
