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
      {{"--start", "-1"}, "--start takes a whole number from 0 to 65533, not '-1'"},
      {{"--start", "1x"}, "--start takes a whole number from 0 to 65533, not '1x'"},
      {{"--start="}, "--start takes a whole number from 0 to 65533, not ''"},
      {{"--start", "65534"}, "--start takes a whole number from 0 to 65533, not '65534'"},
      {{"--entries", "0"}, "--entries takes a whole number from 1 to 65534, not '0'"},
      {{"--entries", "65535"}, "--entries takes a whole number from 1 to 65534, not '65535'"},
      {{"--entries", "+5"}, "--entries takes a whole number from 1 to 65534, not '+5'"},
      {{"--start", "257"},
       "--start: entries 257 to 512 pass the last of two turns of 256, entry 511"},
      {{"--start", "1", "--entries", "512"},
       "--entries: entries 1 to 512 pass the last of two turns of 256, entry 511"},
      {{"--entries", "17", "1", "8"},
       "--entries: entries 0 to 16 pass the last of two turns of 8, entry 15"},
      {{"--entries", "4", "56", "-3"}, "--entries needs a count above 0, not -3"},
      {{"--start", "0", "56", "-3"}, "--start needs a count above 0, not -3"},
  };
  const std::string usage_line = text_lines(usage_text());
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, text_lines(sinetab_path() + ": " + c.problem + "\n") + usage_line);
    EXPECT_EQ(r.status, 1);
  }
  // The last entries there are.
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {"--start", "256"},
           {"--start", "511", "--entries", "1"},
           {"--entries", "512"},
           {"--start", "65532", "--entries", "2", "1", "32767"}}) {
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
      // Arguments a shell or an assembler would read otherwise: quoted, and
      // with '?' for control characters, backslashes, quotes, and the '*'
      // that would end a C comment.
      {{"--comment", "--", "1", "1", "0 a\tb\\c'd*/e"},
       "* " + v + " -- 1 1 '0 a?b?c?d?/e'\nsine\tfcb\t0\n"},
      {{"--comment", "--", "1", "1", ""}, "* " + v + " -- 1 1 ''\nsine\tfcb\t0\n"},
      {{"--comment", "--", "1", "1", "0/*\x80"},
       "* " + v +
           " -- 1 1 '0/?"
           "?'\nsine\tfcb\t0\n"},
      // A value is never taken for the option, an option after "--" is a number.
      {{"--comment", "--label", "comment", "--comment", "1", "1"},
       "* " + v + " --label comment 1 1\ncomment\tfcb\t0\n"},
  });
  // A call too long for one line is cut short, within 240 bytes.
  std::vector<std::string> args{"--comment"};
  for (int k = 0; k < 100; ++k)
    args.insert(args.end(), {"--per-line", "1"});
  args.insert(args.end(), {"1", "1"});
  const run_result r = run_sinetab(args);
  const std::string first = lines_of(r.out).at(0);
  EXPECT_EQ(first.rfind("* " + v + " --per-line 1 --per-line 1", 0), 0U) << first;
  EXPECT_TRUE(first.ends_with(" ...") || first.ends_with(" ...\r")) << first;
  EXPECT_LE(first.size() + 1, 240U);
  EXPECT_TRUE(r.out.ends_with("sine\tfcb\t0\n") || r.out.ends_with("sine\tfcb\t0\r\n"));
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
