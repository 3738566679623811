// The values of a table, as it prints them.
#pragma once

#include "params.hpp"
#include "render.hpp"

// Entries come in blocks of at most this many, so that a writer holds one
// block, never the table.
inline constexpr int ENTRY_BLOCK = 64;

// Entry i by the definition's steps, before it is rendered; 0 <= i < count.
double table_entry(const table_params &params, int i);

// Entries first .. first + n - 1 as they print: each the rounding of
// table_entry, however it is reached. Needs 0 < n <= ENTRY_BLOCK and
// first + n <= count.
void printed_entries(const table_params &params, int first, int n, printed_value *out);
