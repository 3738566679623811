// SPDX-License-Identifier: MIT
// Runs the built sinetab as a child process and collects what it did.
#pragma once

#include <string>
#include <vector>

#include "scratch.hpp"

struct run_result {
  std::string out;
  std::string err;
  int status; // exit status, or 128 + signal
};

enum class stdout_kind { captured, closed, full_device };

struct run_options {
  stdout_kind stdout_to = stdout_kind::captured;
  const char *argv0 = nullptr; // the name the program is started under; default its path
  bool no_argv = false;        // start it with an empty argument vector
  // The rest is for POSIX systems only.
  bool as_nobody = false;   // when the tests run as root, run it as nobody (see scratch.hpp)
  long file_size_limit = 0; // bytes it may write into a file (ulimit -f), 0 for no limit
  bool killed_in_last_write = false; // the system kills it as it writes a table's last block
  bool killed_at_rename = false;     // the system kills it as it calls rename
  const char *cwd = nullptr;         // the directory it runs in; default the tests' own
};

// Whether killed_in_last_write and killed_at_rename can be had here (Linux,
// natively, with seccomp).
bool can_kill_in_last_write();

run_result run_sinetab(const std::vector<std::string> &args, const run_options &options = {});

// The path run_sinetab starts, as the usage message names it by default.
std::string sinetab_path();

// True when the program runs under an emulator, which cannot pass an empty argv,
// or on Windows, where a program always gets a command line.
bool under_emulator();

// Text as the program writes it through a text stream: each "\n" becomes the
// platform's line end, CR LF on Windows; nothing else changes.
std::string text_lines(const std::string &text);
