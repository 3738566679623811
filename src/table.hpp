// The table itself: one fcb line per eight entries of a sampled sine turn.
#pragma once

#include <cstdio>

#include "params.hpp"

inline constexpr int VALUES_PER_LINE = 8;

// Writes the whole table to out; maxsine and count must not be zero. Returns
// false as soon as a write fails, with errno set by it.
bool emit_table(const table_params &params, std::FILE *out);
