// SPDX-License-Identifier: MIT
// Reading a written table back: its lines and its values.
#pragma once

#include <string>
#include <vector>

// The lines of text, without their line ends.
std::vector<std::string> lines_of(const std::string &text);

// The values of a table, in order.
std::vector<std::string> values_of(const std::string &table);
