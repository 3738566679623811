// SPDX-License-Identifier: MIT
// The values of a table, as it prints them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "params.hpp"
#include "render.hpp"

// Entries come in blocks of at most this many, so that a writer holds one
// block, never the table.
inline constexpr int ENTRY_BLOCK = 256;

// Entry i of the constant turn by the definition's steps, before it is
// rendered; 0 <= i < 2 * count (the second turn is what the formula gives
// there, not the first again).
double table_entry(const table_params &params, int i);

// Entry i as it prints, by the exact steps of its turn.
printed_value exact_entry(const table_params &params, int i);

// The quick estimate of entries first .. first + n - 1 of the constant turn,
// before rounding: off table_entry by less than estimate_bound (derived in
// entries.cpp). Needs 0 < n <= ENTRY_BLOCK, 0 <= first and
// first + n <= 2 * count.
void estimated_entries(const table_params &params, int first, int n, double *out);
double estimate_bound(const table_params &params);
// The bound for every table of 16-bit numbers.
inline constexpr double ESTIMATE_BOUND = 8e-9;

// How close an estimate may come to a rounding boundary before its entry
// takes the exact steps: to zero, which decides the sign, and to a half,
// which decides the whole number. Each margin stands well above the bound.
struct estimate_margins {
  double zero;
  double half;
};
inline constexpr estimate_margins ESTIMATE_MARGINS{4e-8, 4e-8};

// The margins of a table: ESTIMATE_MARGINS for 16-bit numbers, wider for
// wider ones.
estimate_margins margins_for(const table_params &params);

// Entries first .. first + n - 1 as they print: each the rounding of its
// exact value, however it is reached. Needs 0 < n <= ENTRY_BLOCK, 0 <= first
// and first + n <= 2 * count.
void printed_entries(const table_params &params, int first, int n, printed_value *out);

// The same with the given margins on the constant turn. Only the tests pass
// other margins, to show that the boundary corpus catches an estimate
// trusted too close to a boundary.
void printed_entries(const table_params &params, int first, int n, printed_value *out,
                     estimate_margins margins);

// A run of entries that print the same value.
struct printed_run {
  printed_value value;
  int count;
};

// Entries first .. first + n - 1 as they print, as runs of equal values, the
// same as printed_entries gives: returns how many runs (at most n). Needs
// 0 < n <= ENTRY_BLOCK, 0 <= first and first + n <= 2 * count.
int printed_runs(const table_params &params, int first, int n, printed_run *out);

// Whether a table's values come in runs: they change by less than one an
// entry at their steepest. Where they do, printed_entries walks over the
// runs, and a writer does well to copy a repeated value's text.
bool values_repeat(const table_params &params);

// Every magnitude of the table's values lies below this: each lies within
// the offset plus and minus the amplitude.
inline std::int64_t magnitude_bound(const table_params &params) {
  return std::llabs(params.maxsine) + std::llabs(params.offset) + 1;
}

// How many entries printed_entries has sent to the exact steps so far in
// this process: the benchmarks report it.
std::int64_t exact_path_count();

// Calls each(i, value) for every entry i of span, in order, as it prints:
// the entries are made a block at a time.
template <typename Each>
void for_each_printed(const table_params &params, table_span span, Each each) {
  printed_value block[ENTRY_BLOCK];
  const int last = span.first + span.entries;
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, last - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k)
      each(first + k, block[k]);
  }
}
