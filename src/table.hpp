// The table itself: one fcb line per eight entries of a sampled sine turn.
#pragma once

#include <cstdint>
#include <cstdio>

struct table_params {
  std::int16_t maxsine;
  std::int16_t count;
  std::int16_t offset;
};

inline constexpr std::int16_t DEFAULT_MAXSINE = 56;
inline constexpr std::int16_t DEFAULT_COUNT = 256;
inline constexpr std::int16_t DEFAULT_OFFSET = 0;

// The tables are defined with this constant for one turn, not with 2 pi.
inline constexpr double FULL_TURN = 6.28318;
inline constexpr int VALUES_PER_LINE = 8;

// Entry i of the table, before it is rendered; 0 <= i < count.
double table_entry(const table_params &params, int i);

// Writes the whole table to out; maxsine and count must not be zero. Returns
// false as soon as a write fails, with errno set by it.
bool emit_table(const table_params &params, std::FILE *out);
