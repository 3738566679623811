// SPDX-License-Identifier: MIT
#include "table_text.hpp"

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only text ended by a newline counts: "a\n\nb" gives "a" and an empty line, and drops "b".
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::vector<std::string> values_of(const std::string &table) {
  std::vector<std::string> values;
  for (const auto &line : lines_of(table)) {
    // Skips the label and the four characters of "fcb\t", which each line must hold.
    std::size_t start = line.find("fcb\t") + 4;
    for (std::size_t end; (end = line.find(',', start)) != std::string::npos; start = end + 1)
      values.push_back(line.substr(start, end - start));
    // No comma follows the last value.
    values.push_back(line.substr(start));
  }
  return values;
}
