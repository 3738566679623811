// SPDX-License-Identifier: MIT
// The built program, from the outside: arguments in; standard output, standard
// error and exit status out. Expected tables are either given by the
// definition line for line or come from the independent model (tests/golden).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_expect.hpp"
#include "run_program.hpp"
#include "table_text.hpp"

namespace {

std::string golden(const char *name) {
  return read_file(std::string(SINETAB_GOLDEN_DIR "/") + name);
}

struct cli_case {
  const char *what;
  std::vector<std::string> args;
  std::string out; // a table, or "golden:NAME"
  bool usage;      // the usage message on standard error, status 1
};

const std::string DEFAULT_TABLE = "golden:56_256_0.txt";
const std::string USAGE_ONLY;

const std::vector<cli_case> CASES = {
    {"defaults", {}, DEFAULT_TABLE, false},
    {"maxsine 2^16 + 56 reads as 56", {"65592"}, DEFAULT_TABLE, false},
    {"the third argument is the offset; junk reads as 0",
     {"56", "256", "abc"},
     DEFAULT_TABLE,
     false},
    {"negated maxsine", {"-56"}, "golden:-56_256_0.txt", false},
    {"maxsine 1", {"1"}, "golden:1_256_0.txt", false},
    {"count 8: one full line", {"1", "8"}, "sine\tfcb\t0,1,1,1,0,-1,-1,-1\n", false},
    {"count 9: a second line with one value", {"56", "9"}, "golden:56_9_0.txt", false},
    {"count 10: a second line with two values", {"56", "10"}, "golden:56_10_0.txt", false},
    {"FULL_TURN is not 2 pi",
     {"1", "12"},
     "sine\tfcb\t0,0,1,1,1,1,0,-0\n\tfcb\t-1,-1,-1,-1\n",
     false},
    {"a tiny negative is -0",
     {"100", "8", "-100"},
     "sine\tfcb\t-100,-29,-0,-29,-100,-171,-200,-171\n",
     false},
    {"count 1: one value, no comma", {"5", "1", "-3"}, "sine\tfcb\t-3\n", false},
    {"values are not clamped to a byte",
     {"127", "8", "128"},
     "sine\tfcb\t128,218,255,218,128,38,1,38\n",
     false},
    {"the crest reaches 300", {"200", "4", "100"}, "sine\tfcb\t100,300,100,-100\n", false},
    {"the lowest value", {"-32768", "4", "-32768"}, "sine\tfcb\t-32768,-65536,-32768,-0\n", false},
    {"a negative count writes the label alone", {"56", "-3"}, "sine", false},
    {"count 2^16 - 1 reads as -1", {"56", "65535"}, "sine", false},
    {"maxsine 0", {"0"}, USAGE_ONLY, true},
    {"maxsine abc", {"abc"}, USAGE_ONLY, true},
    {"maxsine 2^16", {"65536"}, USAGE_ONLY, true},
    {"an empty maxsine", {"", "16"}, USAGE_ONLY, true},
    {"count 0", {"56", "0"}, USAGE_ONLY, true},
    {"four arguments, before any is converted", {"56", "256", "0", "0"}, USAGE_ONLY, true},
    {"five arguments", {"1", "2", "3", "4", "5"}, USAGE_ONLY, true},
};

TEST(CommandLine, Cases) {
  for (const auto &c : CASES) {
    SCOPED_TRACE(c.what);
    const run_result r = run_sinetab(c.args);
    const std::string expected = c.out.rfind("golden:", 0) == 0 ? golden(c.out.c_str() + 7) : c.out;
    EXPECT_EQ(r.out, text_lines(expected));
    EXPECT_EQ(r.err, c.usage ? text_lines(usage_text()) : "");
    EXPECT_EQ(r.status, c.usage ? 1 : 0);
  }
}

// The golden tables agree with every line the definition spells out.
TEST(CommandLine, GoldenTablesMatchTheDefinition) {
  const auto table = lines_of(golden("56_256_0.txt"));
  ASSERT_EQ(table.size(), 32U);
  EXPECT_EQ(table[0], "sine\tfcb\t0,1,3,4,5,7,8,10");
  EXPECT_EQ(table[1], "\tfcb\t11,12,14,15,16,18,19,20");
  EXPECT_EQ(table[16].substr(0, 7), "\tfcb\t0,");
  EXPECT_EQ(table[31], "\tfcb\t-11,-10,-8,-7,-5,-4,-3,-1");
  for (std::size_t k = 1; k < table.size(); ++k)
    EXPECT_EQ(table[k].substr(0, 5), "\tfcb\t");

  // -56: every sign turned, but entry 0 stays "0" and entry 128 is "-0".
  const auto plus = values_of(golden("56_256_0.txt"));
  const auto minus = values_of(golden("-56_256_0.txt"));
  ASSERT_EQ(plus.size(), 256U);
  ASSERT_EQ(minus.size(), 256U);
  EXPECT_EQ(minus[0], "0");
  EXPECT_EQ(minus[128], "-0");
  for (std::size_t i = 1; i < 256; ++i) {
    if (i == 128) continue;
    const std::string turned = plus[i][0] == '-' ? plus[i].substr(1) : "-" + plus[i];
    EXPECT_EQ(minus[i], turned) << "entry " << i;
  }

  // 1: "0" at the half turn, "-0" at 129..149 and 235..255, 42 in all.
  const auto one = values_of(golden("1_256_0.txt"));
  ASSERT_EQ(one.size(), 256U);
  EXPECT_EQ(one[128], "0");
  int negative_zeros = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    const bool expect_minus_zero = (i >= 129 && i <= 149) || i >= 235;
    EXPECT_EQ(one[i] == "-0", expect_minus_zero) << "entry " << i;
    negative_zeros += one[i] == "-0" ? 1 : 0;
    if (i < 128) {
      EXPECT_TRUE(one[i] == "0" || one[i] == "1") << "entry " << i;
    } else if (i > 128) {
      EXPECT_TRUE(one[i] == "-0" || one[i] == "-1") << "entry " << i;
    }
  }
  EXPECT_EQ(negative_zeros, 42);
}

TEST(CommandLine, UsageNamesTheProgramAsStarted) {
#ifdef _WIN32
  // Quoted in the command line, for its blank.
  const char *const name = "C:\\Program Files\\sinetab\\sinetab.exe";
#else
  const char *const name = "/opt/tools/bin/sinetab";
#endif
  const std::string usage = std::string("usage: ") + name + " [maxsine [count [offset]]]\n";
  const run_result r = run_sinetab({"0"}, {stdout_kind::captured, name, false});
  EXPECT_EQ(r.err, text_lines(usage));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 1);

  // So do a bad option's lines, and the help.
  const run_result bad = run_sinetab({"--colour"}, {stdout_kind::captured, name, false});
  EXPECT_EQ(bad.err, text_lines(std::string(name) + ": unknown option '--colour'\n" + usage +
                                "Try '" + name + " --help' for more information.\n"));
  const run_result help = run_sinetab({"-h"}, {stdout_kind::captured, name, false});
  EXPECT_EQ(help.out.rfind(text_lines(usage + "       " + name + " [options]"), 0), 0U);
}

// Started with an empty argument vector, the program gets no arguments: a
// current Linux kernel hands it an empty name (argc 1) instead of argc 0, so
// this shows that an empty name still means the default table.
TEST(CommandLine, AnEmptyArgumentVectorWritesTheDefaultTable) {
  if (under_emulator()) GTEST_SKIP() << "an emulator, or Windows, always passes a program name";
  const run_result r = run_sinetab({}, {stdout_kind::captured, nullptr, true});
  EXPECT_EQ(r.out, text_lines(golden("56_256_0.txt")));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(CommandLine, AFailedWriteIsReported) {
  struct failure {
    stdout_kind to;
    std::vector<std::string> args;
    const char *reason;
  };
  const failure failures[] = {
      {stdout_kind::full_device, {}, "No space left on device"},
      {stdout_kind::full_device, {"56", "-1"}, "No space left on device"}, // the label alone
      {stdout_kind::full_device, {"127", "32767", "128"}, "No space left on device"},
#ifndef SINETAB_TESTED_WASI // Node opens a closed standard output on /dev/null
      {stdout_kind::closed, {}, "Bad file descriptor"},
#endif
  };
  for (const auto &f : failures) {
    const run_result r = run_sinetab(f.args, {f.to, "sinetab", false});
    EXPECT_EQ(r.err, text_lines(std::string("sinetab: write error: ") + f.reason + "\n"));
    EXPECT_EQ(r.status, 2);
  }
  // The usage path writes nothing to standard output, so nothing fails there.
  const run_result r = run_sinetab({"0"}, {stdout_kind::full_device, "sinetab", false});
  EXPECT_EQ(r.status, 1);
}

} // namespace
