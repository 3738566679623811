// SPDX-License-Identifier: MIT
// The C syntaxes from the outside: the translation unit and the header as the
// manual shows them, the element type each range takes, and the calls they
// refuse. That compilers take them is proven by c_compilers.sh.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli_expect.hpp"
#include "run_program.hpp"
#include "scratch.hpp"
#include "table_text.hpp"

namespace {

// The part the table and its header share, as the manual shows it.
std::string declaration(const std::string &type, const std::string &label,
                        const std::string &length, int entries, const std::string &flash = "") {
  return "#include <stdint.h>\n" + std::string(flash.empty() ? "" : "#include <avr/pgmspace.h>\n") +
         "\n#define " + length + " " + std::to_string(entries) +
         "\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\nextern const " + type + " " + label +
         "[" + length + "]" + flash + ";\n#ifdef __cplusplus\n}\n#endif\n";
}

// 56 sin(i / 8 * 6.28318): 0, 39.6, 56, 39.6, 0.00014, -39.6, -56, -39.6.
TEST(CTables, TheTranslationUnitAndItsHeader) {
  const run_result table = run_sinetab({"--syntax", "c", "--", "56", "8"});
  EXPECT_EQ(table.out, text_lines(declaration("int8_t", "sine", "SINE_LENGTH", 8) +
                                  "\nconst int8_t sine[SINE_LENGTH] = {\n"
                                  "\t0, 40, 56, 40, 0, -40, -56, -40,\n};\n"));
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.status, 0);

  const run_result header = run_sinetab({"--syntax", "c", "--header", "--", "56", "8"});
  EXPECT_EQ(header.out, text_lines("#ifndef SINETAB_SINE_H\n#define SINETAB_SINE_H\n\n" +
                                   declaration("int8_t", "sine", "SINE_LENGTH", 8) + "\n#endif\n"));
  EXPECT_EQ(header.status, 0);

  // 1000 sin(i / 4 * 6.28318): 0, 1000, 0.0027, -1000, in words; three a
  // line; in flash, with the macro that reads it named.
  const run_result flash =
      run_sinetab({"--syntax", "avr-c", "--label", "Wave_2", "--per-line", "3", "--", "1000", "4"});
  EXPECT_EQ(flash.out,
            text_lines("/* In flash: read entry i as (int16_t)pgm_read_word(&Wave_2[i]). */\n" +
                       declaration("int16_t", "Wave_2", "WAVE_2_LENGTH", 4, " PROGMEM") +
                       "\nconst int16_t Wave_2[WAVE_2_LENGTH] PROGMEM = {\n"
                       "\t0, 1000, 0,\n\t-1000,\n};\n"));
  const run_result flash_header = run_sinetab({"--syntax", "avr-c", "--header", "--", "56", "8"});
  EXPECT_NE(flash_header.out.find("(int8_t)pgm_read_byte(&sine[i])"), std::string::npos);
  EXPECT_NE(flash_header.out.find("extern const int8_t sine[SINE_LENGTH] PROGMEM;"),
            std::string::npos);
}

// --include: the header of another call in place of the declaration, and a
// check of its length that a header of another length fails; the manual's
// 56 8 (see above). The comment still comes first. That compilers refuse a
// header that does not match, c_compilers.sh shows.
TEST(CTables, ATableThatIncludesItsHeader) {
  const std::string check =
      "#if SINE_LENGTH != 8\n#error \"the header does not declare the 8 entries of sine\"\n"
      "#endif\n";
  const std::string definition = "\nconst int8_t sine[SINE_LENGTH] = {\n"
                                 "\t0, 40, 56, 40, 0, -40, -56, -40,\n};\n";
  const run_result table = run_sinetab({"--syntax", "c", "--include", "sine.h", "56", "8"});
  EXPECT_EQ(table.out, text_lines("#include \"sine.h\"\n\n" + check + definition));
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.status, 0);
  // In flash, a name with a folder and blanks, which an #include takes as
  // written; "??" not a trigraph; a name of the longest length.
  const std::string longest(1024, 'h');
  for (const std::string &name :
       {std::string("gen/sine table.h"), std::string("a??b.h"), longest}) {
    const run_result flash = run_sinetab(
        {"--syntax", "avr-c", "--comment", "--include=" + name, "--label", "wave", "56", "8"});
    SCOPED_TRACE(name.substr(0, 20));
    EXPECT_EQ(flash.status, 0);
    EXPECT_EQ(flash.out.rfind("/* sinetab " SINETAB_VERSION " --syntax avr-c ", 0), 0U);
    const std::string after_comment = flash.out.substr(flash.out.find('\n') + 1);
    EXPECT_EQ(after_comment,
              text_lines("#include \"" + name +
                         "\"\n\n#if WAVE_LENGTH != 8\n#error \"the header does not declare the 8 "
                         "entries of wave\"\n#endif\n\nconst int8_t wave[WAVE_LENGTH] PROGMEM = {\n"
                         "\t0, 40, 56, 40, 0, -40, -56, -40,\n};\n"));
  }
}

// The ranges are the model's (tests/asm_presets.sh): each type at its edge
// and one past it.
TEST(CTables, TheNarrowestTypeThatHoldsTheValues) {
  struct typed {
    std::vector<std::string> args;
    std::string definition;
  };
  const typed cases[] = {
      {{"127", "8", "0"}, "const int8_t sine[SINE_LENGTH] = {"},         // -127..127
      {{"100", "8", "-28"}, "const int8_t sine[SINE_LENGTH] = {"},       // -128..72
      {{"127", "8", "128"}, "const uint8_t sine[SINE_LENGTH] = {"},      // 1..255
      {{"100", "8", "-29"}, "const int16_t sine[SINE_LENGTH] = {"},      // -129..71
      {{"127", "8", "129"}, "const int16_t sine[SINE_LENGTH] = {"},      // 2..256
      {{"32767", "8", "-1"}, "const int16_t sine[SINE_LENGTH] = {"},     // -32768..32766
      {{"32767", "8", "32767"}, "const uint16_t sine[SINE_LENGTH] = {"}, // 0..65534
      {{"--words", "56", "8"}, "const int16_t sine[SINE_LENGTH] = {"},
      {{"--words", "127", "8", "128"}, "const int16_t sine[SINE_LENGTH] = {"},
      {{"--start", "2", "--entries", "3", "56", "8"}, "const int8_t sine[SINE_LENGTH] = {"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args{"--syntax", "c"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const run_result r = run_sinetab(args);
    SCOPED_TRACE(args.back());
    EXPECT_NE(r.out.find(text_lines(c.definition + "\n")), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
  }
  // The length is that of the entries written: 56, 40, 0 from entry 2.
  const run_result span =
      run_sinetab({"--syntax", "c", "--start", "2", "--entries", "3", "56", "8"});
  EXPECT_NE(span.out.find(text_lines("#define SINE_LENGTH 3\n")), std::string::npos);
  EXPECT_NE(span.out.find(text_lines("\t56, 40, 0,\n")), std::string::npos);
}

// The length macro and the include guard spell the label in capitals: every
// lower-case letter, 'a' and 'z' at the ends of the alphabet among them, and
// nothing else changes (digits, '_', capitals).
TEST(CTables, TheLabelInCapitals) {
  const std::pair<std::string, std::string> cases[] = {
      {"z", "Z"}, {"a", "A"}, {"zaZ_09yz", "ZAZ_09YZ"}, {"Quiz", "QUIZ"}};
  for (const auto &[label, upper] : cases) {
    SCOPED_TRACE(label);
    const std::string length = upper + "_LENGTH";
    const run_result header =
        run_sinetab({"--syntax", "c", "--header", "--label", label, "56", "8"});
    const std::string guard = "SINETAB_" + upper + "_H";
    std::string expected_header = "#ifndef ";
    expected_header.append(guard).append("\n#define ").append(guard).append("\n\n");
    expected_header.append(declaration("int8_t", label, length, 8)).append("\n#endif\n");
    EXPECT_EQ(header.out, text_lines(expected_header));
    EXPECT_EQ(header.status, 0);
    const run_result table = run_sinetab({"--syntax", "c", "--label", label, "56", "8"});
    std::string expected_table = declaration("int8_t", label, length, 8);
    expected_table.append("\nconst int8_t ").append(label).append("[").append(length);
    expected_table.append("] = {\n\t0, 40, 56, 40, 0, -40, -56, -40,\n};\n");
    EXPECT_EQ(table.out, text_lines(expected_table));
    EXPECT_EQ(table.status, 0);
  }
}

// A value that rounds to a negative zero is "0" in C, where the default
// syntax writes "-0": both are 0 to a compiler, so only the text shows it.
// The 256 values of -56 256 are the golden table's, whose entry 128,
// -56 sin(128 / 256 * 6.28318) = -0.00015, is its one "-0"; -56 8 has it
// at entry 4.
TEST(CTables, NoNegativeZero) {
  const std::vector<std::string> golden = values_of(read_file(SINETAB_GOLDEN_DIR "/-56_256_0.txt"));
  ASSERT_EQ(golden.size(), 256U);
  ASSERT_EQ(golden[128], "-0");
  std::string lines;
  for (std::size_t i = 0; i < golden.size(); ++i) {
    lines += i % 8 == 0 ? "\t" : " ";
    lines += (golden[i] == "-0" ? "0" : golden[i]) + ",";
    if (i % 8 == 7) lines += "\n";
  }
  for (const char *syntax : {"c", "avr-c"}) {
    const run_result r = run_sinetab({"--syntax", syntax, "-56", "256"});
    SCOPED_TRACE(syntax);
    EXPECT_NE(r.out.find(text_lines(" = {\n" + lines + "};\n")), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("-0,"), std::string::npos);
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_TRUE(run_sinetab({"--syntax", "c", "--", "-56", "8"})
                  .out.ends_with(text_lines("\t0, -40, -56, -40, 0, 40, 56, 40,\n};\n")));
}

// --output writes the pair as standard output would have it.
TEST(CTables, APairOfFiles) {
  const scratch_dir dir;
  for (const char *file : {"wave.h", "wave.c"}) {
    std::vector<std::string> args{"--syntax", "c", "--words", "--label", "wave"};
    if (file[5] == 'h') args.emplace_back("--header");
    const std::vector<std::string> numbers{"1000", "64"};
    std::vector<std::string> to_file = args;
    to_file.insert(to_file.end(), {"--output", dir / file});
    to_file.insert(to_file.end(), numbers.begin(), numbers.end());
    args.insert(args.end(), numbers.begin(), numbers.end());
    const run_result written = run_sinetab(to_file);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.status, 0);
    const run_result shown = run_sinetab(args);
    EXPECT_NE(shown.out, "");
    EXPECT_EQ(read_file(dir / file), shown.out) << file;
  }
}

// A file's name is the one text of a call's own that can hold "*/"; no
// Windows name holds a '*'.
TEST(CTables, TheCommentIsACComment) {
#ifdef _WIN32
  GTEST_SKIP() << "no file name here holds a '*'";
#else
  const scratch_dir dir;
  const std::string file = dir / "x*";
  const run_result r = run_sinetab({"--syntax", "c", "--comment", "--output", file, "56", "8"});
  const std::string written = read_file(file);
  EXPECT_EQ(written.rfind("/* sinetab ", 0), 0U);
  const std::string first = written.substr(0, written.find('\n'));
  EXPECT_EQ(first.find("*/"), first.size() - 2) << first;
  EXPECT_EQ(r.status, 0);
#endif
}

// avr-gcc builds no object over 32767 bytes (its sizes are 16 bits): an
// avr-c table that would take more is refused, its header too, naming the
// largest count of a whole turn that fits, or the most --entries of a span.
// At 32767 bytes a table is written; c, for larger machines, has no limit.
TEST(CTables, AnAvrArrayTakesAtMost32767Bytes) {
  struct refusal {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string words = "the table takes 32768 bytes (16384 int16_t), and an avr-c array may "
                            "take at most 32767 bytes; a count of 16383 fits";
  const refusal cases[] = {
      {{"--syntax", "avr-c", "--words", "1000", "16384"}, words},
      // -200..200 widens to int16_t.
      {{"--syntax", "avr-c", "200", "16384"}, words},
      {{"--syntax", "avr-c", "--header", "200", "16384"}, words},
      {{"--syntax", "avr-c", "--plot", "200", "16384"}, words},
      // Two turns less one entry of a count of 32767: 28..228 in uint8_t.
      {{"--syntax", "avr-c", "--entries", "32768", "100", "32767", "128"},
       "the table takes 32768 bytes (32768 uint8_t), and an avr-c array may take at most 32767 "
       "bytes; --entries 32767 fits"},
      {{"--syntax", "avr-c", "--start", "3", "--words", "10", "20000"},
       "the table takes 40000 bytes (20000 int16_t), and an avr-c array may take at most 32767 "
       "bytes; --entries 16383 fits"},
      // 100000 needs an int32_t: 8191 of them take 32764 bytes.
      {{"--syntax", "avr-c", "100000", "8192"},
       "the table takes 32768 bytes (8192 int32_t), and an avr-c array may take at most 32767 "
       "bytes; a count of 8191 fits"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(message(c.message)));
    EXPECT_EQ(r.status, 1);
  }
  struct taken {
    std::vector<std::string> args;
    std::string definition;
  };
  const taken edges[] = {
      {{"--syntax", "avr-c", "100", "32767", "128"}, "const uint8_t sine[SINE_LENGTH] PROGMEM = {"},
      {{"--syntax", "avr-c", "--words", "1000", "16383"},
       "const int16_t sine[SINE_LENGTH] PROGMEM = {"},
      {{"--syntax", "avr-c", "--entries", "8191", "100000", "8192"},
       "const int32_t sine[SINE_LENGTH] PROGMEM = {"},
      {{"--syntax", "c", "--words", "1000", "16384"}, "const int16_t sine[SINE_LENGTH] = {"},
  };
  for (const auto &c : edges) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(call_of(c.args));
    EXPECT_NE(r.out.find(text_lines(c.definition + "\n")), std::string::npos);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// The refusal of a FILE that cannot stand between the quotes of #include.
std::string unincludable(const std::string &shown, const std::string &what) {
  return "--include: '" + shown + R"(' cannot stand in #include "...": it holds )" + what;
}

TEST(CTables, RefuseWhatNoCompilerWouldTake) {
  struct refusal {
    std::vector<std::string> args;
    std::string problem;
  };
  const refusal cases[] = {
      {{"--syntax", "ca65", "--header"}, "--header: ca65 writes no header; only the C syntaxes do"},
      {{"--header"}, "--header: default writes no header; only the C syntaxes do"},
      {{"--syntax", "c", "--", "56", "-1"},
       "c: a count of -1 gives no entry, and a C array needs one"},
      {{"--syntax", "c", "--label", "sine.x"},
       "'sine.x' is not a label for c: a letter or '_' first, then letters, digits or '_', at "
       "most 64 characters"},
      {{"--syntax", "c", "--label", "int"}, "'int' is reserved for c: a keyword of C or C++"},
      {{"--syntax", "c", "--label", "class"}, "'class' is reserved for c: a keyword of C or C++"},
      {{"--syntax", "c", "--label", "_sine"},
       "'_sine' is reserved for c: C and C++ keep names beginning '_' at file scope"},
      {{"--syntax", "c", "--label", "uint8_t"},
       "'uint8_t' is reserved for c: a type or macro of <stdint.h>"},
      // Refused only in a default GNU mode: gcc -m32 and clang -m32 define
      // i386; gcc takes gettext for its built-in function, clang memalign
      // for its library's.
      {{"--syntax", "c", "--label", "i386"},
       "'i386' is reserved for c: a macro a compiler defines"},
      {{"--syntax", "c", "--label", "gettext"},
       "'gettext' is reserved for c: a name of the C library that a compiler knows as its own"},
      {{"--syntax", "avr-c", "--label", "memalign"},
       "'memalign' is reserved for avr-c: a name of the C library that a compiler knows as its "
       "own"},
      {{"--syntax", "avr-c", "--label", "PROGMEM"},
       "'PROGMEM' is reserved for avr-c: a name <avr/pgmspace.h> declares or defines on every AVR"},
      {{"--syntax", "ca65", "--include", "sine.h"},
       "--include: ca65 includes no header; only the C syntaxes do"},
      {{"--include", "sine.h"}, "--include: default includes no header; only the C syntaxes do"},
      {{"--syntax", "binary", "--include", "sine.h"},
       "--include: binary includes no header; only the C syntaxes do"},
      {{"--syntax", "c", "--header", "--include", "sine.h"},
       "--include has no meaning with --header: a header includes no header"},
      {{"--syntax", "avr-c", "--include", "sine.h", "--header"},
       "--include has no meaning with --header: a header includes no header"},
      {{"--syntax", "c", "--include", ""}, "--include needs a header's name, not ''"},
      {{"--syntax", "c", "--include", "si\"ne.h"}, unincludable("si\"ne.h", "a quote")},
      {{"--syntax", "c", "--include", "gen\\sine.h"}, unincludable("gen\\sine.h", "a backslash")},
      {{"--syntax", "c", "--include", "sine.h\n"}, unincludable("sine.h?", "a control character")},
      {{"--syntax", "c", "--include", "si\tne.h"}, unincludable("si?ne.h", "a control character")},
      {{"--syntax", "c", "--include", "sine.h\x7f"},
       unincludable("sine.h?", "a control character")},
      {{"--syntax", "c", "--include", "sine?\?/.h"}, unincludable("sine?\?/.h", "a trigraph")},
      {{"--syntax", "c", "--include", "sine.h?\?="}, unincludable("sine.h?\?=", "a trigraph")},
      {{"--syntax", "c", "--include", std::string(1025, 'h')},
       "--include: '" + std::string(64, 'h') + "...' is longer than 1024 characters"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(bad_option(c.problem)));
    EXPECT_EQ(r.status, 1);
  }
  // A table no type holds: -4294967295..4294967295; with --words
  // -32895..-32641, which an offset or 17 bits (an int32_t) would hold.
  const run_result wide = run_sinetab({"--syntax", "c", "4294967295", "8", "0"});
  EXPECT_EQ(wide.err, text_lines(message("the values run from -4294967295 to 4294967295, which no "
                                         "type of c holds (32 bits keep values at most 4294967295 "
                                         "apart)")));
  EXPECT_EQ(wide.out, "");
  EXPECT_EQ(wide.status, 1);
  const run_result words = run_sinetab({"--syntax", "c", "--words", "127", "8", "-32768"});
  EXPECT_EQ(words.err, text_lines(message("the values run from -32895 to -32641, which no word "
                                          "type of c holds; an offset of -32641 fits, and so does "
                                          "--bits 17")));
  EXPECT_EQ(words.status, 1);
  // Without a width, a table no 16-bit type holds widens to 32 bits:
  // -65535..-1 in an int32_t.
  const run_result widened = run_sinetab({"--syntax", "c", "32767", "8", "-32768"});
  EXPECT_NE(widened.out.find("const int32_t sine[SINE_LENGTH] = {"), std::string::npos);
  EXPECT_EQ(widened.status, 0);
}

} // namespace
