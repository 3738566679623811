// SPDX-License-Identifier: MIT
// What a table is made of: the three numbers from the command line.
#pragma once

#include <cstdint>

struct table_params {
  std::int16_t maxsine;
  std::int16_t count;
  std::int16_t offset;
};

// Which entries are written: entries first .. first + entries - 1 of the
// formula, within two turns (first + entries <= 2 * count).
struct table_span {
  int first;
  int entries;
};

// The table without --start or --entries: one turn, or no entry at all for a
// count below zero.
inline table_span whole_turn(const table_params &params) {
  return {0, params.count > 0 ? params.count : 0};
}

inline constexpr std::int16_t DEFAULT_MAXSINE = 56;
inline constexpr std::int16_t DEFAULT_COUNT = 256;
inline constexpr std::int16_t DEFAULT_OFFSET = 0;

// The tables are defined with this constant for one turn, not with 2 pi.
inline constexpr double FULL_TURN = 6.28318;
