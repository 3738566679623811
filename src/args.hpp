// SPDX-License-Identifier: MIT
// Reading a number from the command line: a 16-bit result, as the tool's
// original platform gave it.
#pragma once

#include <cstdint>

// Blanks and tabs, at most one sign, then decimal digits up to the first
// other character; accumulated with 32-bit wrap-around and kept to its low 16
// bits as a signed number. No digits read as 0.
std::int16_t atoi16(const char *text);
