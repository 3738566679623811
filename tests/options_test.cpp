// Options, from the outside. They are read only when the first argument is
// "--" and a lowercase letter; every other call reads as it always has.
// Expected tables come from the definition's lines (see cli_test.cpp) laid
// out again by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.hpp"
#include "table_text.hpp"

namespace {

std::string usage_text() {
  return "usage: " + sinetab_path() + " [maxsine [count [offset]]]\n";
}

std::string default_table() {
  return read_file(SINETAB_GOLDEN_DIR "/56_256_0.txt");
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
      {{"--"}, true},                    // nothing after the dashes
      {{"56", "--words"}, true},         // options only come first: a count of 0
      {{"56", "256", "--label"}, false}, // an offset that reads as 0
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(r.out, c.usage ? "" : text_lines(default_table()));
    EXPECT_EQ(r.err, c.usage ? text_lines(usage_text()) : "");
    EXPECT_EQ(r.status, c.usage ? 1 : 0);
  }
}

// A call and the table it writes, with no message and status 0.
struct written_table {
  std::vector<std::string> args;
  std::string out;
};

void expect_tables(const std::vector<written_table> &cases) {
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    std::string call;
    for (const auto &a : c.args)
      call += a + " ";
    SCOPED_TRACE(call);
    EXPECT_EQ(r.out, text_lines(c.out));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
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

TEST(Options, ABadOptionIsNamedThenTheUsage) {
  struct refused {
    std::vector<std::string> args;
    std::string problem;
  };
  const std::string not_a_label = "' is not a label for default: a letter, '_' or '.' first, then "
                                  "letters, digits, '_' or '.', at most 64 characters";
  const refused cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--word"}, "unknown option '--word'"},
      {{"--label"}, "--label needs a value"},
      {{"--words=yes"}, "--words takes no value"},
      {{"--syntax", "tasm"}, "unknown syntax 'tasm'; the syntaxes are "},
      {{"--per-line", "0"}, "--per-line takes 1 to 64 values, not '0'"},
      {{"--per-line", "65"}, "--per-line takes 1 to 64 values, not '65'"},
      {{"--per-line=8x"}, "--per-line takes 1 to 64 values, not '8x'"},
      {{"--per-line="}, "--per-line takes 1 to 64 values, not ''"},
      {{"--output", ""}, "--output needs a file name, not ''"},
      {{"--output="}, "--output needs a file name, not ''"},
      {{"--label", "2pi"}, "'2pi" + not_a_label},
      {{"--label="}, "'" + not_a_label},
      {{"--label", "sine\n\tfcb\t1"}, "'sine??fcb?1" + not_a_label}, // shown on one line
      {{"--label", "a-b"}, "'a-b" + not_a_label},
      {{"--label", std::string(65, 'x')}, "'" + std::string(64, 'x') + not_a_label},
  };
  const std::string usage_line = text_lines(usage_text());
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(sinetab_path() + ": " + c.problem, 0), 0U) << r.err;
    EXPECT_TRUE(r.err.ends_with(usage_line)) << r.err;
    EXPECT_EQ(lines_of(r.err).size(), 2U) << "one line for the problem";
    EXPECT_EQ(r.status, 1);
  }
  // A label of 64 characters is a label.
  EXPECT_EQ(run_sinetab({"--label", std::string(64, 'x'), "1", "1"}).status, 0);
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
      // -32768 4 -32768 gives -32768,-65536,-32768,-0: the same moved up by 32768.
      {{"--syntax", "gas", "--words", "-32768", "4", "0"},
       "the values run from -32768 to 32768, which no word directive of gas holds (words keep "
       "values at most 65535 apart)"},
  };
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(sinetab_path() + ": " + c.message + "\n"));
    EXPECT_EQ(r.status, 1);
  }
}

TEST(Options, NumbersAfterOptionsAreCheckedAsEver) {
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {"--words", "0"}, {"--words", "56", "0"}, {"--words", "1", "2", "3", "4"}}) {
    const run_result r = run_sinetab(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(usage_text()));
    EXPECT_EQ(r.status, 1);
  }
}

TEST(Options, HelpAndVersionGoToStandardOutput) {
  const run_result help = run_sinetab({"--help"});
  EXPECT_EQ(help.out.rfind(text_lines(usage_text()), 0), 0U);
  for (const char *word : {"--syntax", "--label", "--words", "--per-line", "--output", "--version"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);

  const run_result version = run_sinetab({"--version", "junk", "after"});
  EXPECT_EQ(version.out, text_lines("sinetab " SINETAB_VERSION "\n"));
  EXPECT_EQ(version.status, 0);

  // Nowhere to write is a write error, as for a table.
  const run_result full = run_sinetab({"--help"}, {stdout_kind::full_device, "sinetab", false});
  EXPECT_EQ(full.err, text_lines("sinetab: write error: No space left on device\n"));
  EXPECT_EQ(full.status, 2);
}

} // namespace
