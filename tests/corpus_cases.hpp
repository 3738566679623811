// SPDX-License-Identifier: MIT
// The cases of tests/corpus/cases.txt: a call, its expected table's file,
// and one entry with the text the definition gives for it.
#pragma once

#include <string>
#include <vector>

struct corpus_case {
  std::vector<std::string> options; // --start I, --entries K, --two-pi, --half-step, as given
  std::string maxsine, count, offset;
  int start;      // the first entry written (0 without --start)
  int entries;    // how many are written (-1 without --entries: count)
  bool two_pi;    // the full turn is 2 pi, the value the true one
  bool half_step; // entry i taken at i + 1/2
  long entry;     // an entry of the formula, or -1 when the case checks none
  std::string text;
  int line;
};

std::vector<corpus_case> read_corpus_cases();

// Whether the numbers lie where a call without options reads them as they
// are (16-bit signed).
bool fits_16_bits(const corpus_case &c);

// The call's arguments: its options, then its numbers; a case without
// options whose numbers fit 16 bits is called without "--", as ever.
std::vector<std::string> arguments_of(const corpus_case &c);

// The expected table's file: the numbers joined by '_', then each option
// without its dashes, with its value ("_start256_entries16_twopi").
std::string corpus_file(const corpus_case &c);
