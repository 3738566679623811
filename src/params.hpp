// SPDX-License-Identifier: MIT
// What a table is made of: the three numbers from the command line, and the
// turn they are sampled on.
#pragma once

#include <cstdint>

// The turn a table samples: the constant 6.28318 by the definition's exact
// steps, or 2 pi itself, each entry the true value rounded.
enum class turn_kind : std::uint8_t { constant, two_pi };

// maxsine and offset from -VALUE_MAX to VALUE_MAX, count up to COUNT_MAX
// (below 1, a table of no entries). The call of three numbers alone reads
// them as 16-bit numbers, as the tool always has.
struct table_params {
  std::int64_t maxsine;
  std::int32_t count;
  std::int64_t offset;
  turn_kind turn = turn_kind::constant;
  bool half_step = false; // entry i taken at i + 1/2
};

inline constexpr std::int64_t VALUE_MAX = 4294967295;
inline constexpr std::int32_t COUNT_MAX = 1048576;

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
