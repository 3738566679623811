// SPDX-License-Identifier: MIT
// Reading and writing whole files: apart from the scratch directories, so
// that the unit tests of a WASI build, which has no directories to make or
// users to be, read the corpus too.
#include <fstream>
#include <sstream>

#include "scratch.hpp"

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}
