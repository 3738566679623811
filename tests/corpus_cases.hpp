// SPDX-License-Identifier: MIT
// The cases of tests/corpus/cases.txt: a call, its expected table's file,
// and one entry with the text the definition gives for it.
#pragma once

#include <string>
#include <vector>

struct corpus_case {
  std::vector<std::string> options; // --start I, --entries K, as given
  std::string maxsine, count, offset;
  int start;   // the first entry written (0 without --start)
  int entries; // how many are written (-1 without --entries: count)
  long entry;  // an entry of the formula, or -1 when the case checks none
  std::string text;
  int line;
};

std::vector<corpus_case> read_corpus_cases();

// The call's arguments: its options, then its numbers.
std::vector<std::string> arguments_of(const corpus_case &c);

// The expected table's file: the numbers joined by '_', then each option
// with its value ("_start256_entries16").
std::string corpus_file(const corpus_case &c);
