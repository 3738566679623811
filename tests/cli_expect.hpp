// SPDX-License-Identifier: MIT
// What the command-line tests expect the program to write: its messages as
// they are spelt, and tables checked call by call.
#pragma once

#include <string>
#include <vector>

// "usage: PATH [maxsine [count [offset]]]" and its line end.
std::string usage_text();

// What follows the usage message after a bad option.
std::string try_help();

// A line of the program's own on standard error.
std::string message(const std::string &text);

// What a bad option writes: its line, the usage, the pointer to --help.
std::string bad_option(const std::string &problem);

// The arguments as one line, to say which case failed.
std::string call_of(const std::vector<std::string> &args);

// A call and the table it writes, with no message and status 0.
struct written_table {
  std::vector<std::string> args;
  std::string out; // text, with "\n" for the platform's line end
};

void expect_tables(const std::vector<written_table> &cases);
