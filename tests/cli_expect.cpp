// SPDX-License-Identifier: MIT
#include "cli_expect.hpp"

#include <gtest/gtest.h>

#include "run_program.hpp"

std::string usage_text() {
  return "usage: " + sinetab_path() + " [maxsine [count [offset]]]\n";
}

std::string try_help() {
  return "Try '" + sinetab_path() + " --help' for more information.\n";
}

// The path and the line end are added here, so text carries neither.
std::string message(const std::string &text) {
  return sinetab_path() + ": " + text + "\n";
}

std::string bad_option(const std::string &problem) {
  return message(problem) + usage_text() + try_help();
}

std::string call_of(const std::vector<std::string> &args) {
  std::string call;
  // Nothing is quoted, and a blank follows even the last argument: {"56", "8"} gives "56 8 ".
  for (const auto &a : args)
    call += a + " ";
  return call;
}

void expect_tables(const std::vector<written_table> &cases) {
  for (const auto &c : cases) {
    const run_result r = run_sinetab(c.args);
    // Names the call in any failure of the three checks below; these are not fatal, so later cases
    // still run.
    SCOPED_TRACE(call_of(c.args));
    EXPECT_EQ(r.out, text_lines(c.out));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}
