// SPDX-License-Identifier: MIT
#include "corpus_cases.hpp"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

// A line yields a case only if maxsine, count, offset, entry and text all follow its options;
// blank and comment-only lines fail that extraction and are skipped.
std::vector<corpus_case> read_corpus_cases() {
  std::ifstream in(SINETAB_CORPUS_DIR "/cases.txt");
  std::vector<corpus_case> cases;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    corpus_case c{{}, {}, {}, {}, 0, -1, false, false, -1, {}, number};
    std::string word;
    // The word that ends this loop is already maxsine; a negative one such as -56 has a single
    // dash, so it is not taken for an option.
    while (words >> word && word.starts_with("--")) {
      c.options.push_back(word);
      if (word == "--two-pi" || word == "--half-step") {
        (word == "--two-pi" ? c.two_pi : c.half_step) = true;
        continue;
      }
      std::string value;
      words >> value;
      (word == "--start" ? c.start : c.entries) = std::stoi(value);
      c.options.push_back(value);
    }
    c.maxsine = word;
    std::string entry;
    if (!(words >> c.count >> c.offset >> entry >> c.text)) continue;
    // "-" is tested first because std::stol would throw on it.
    c.entry = entry == "-" ? -1 : std::stol(entry);
    cases.push_back(c);
  }
  return cases;
}

bool fits_16_bits(const corpus_case &c) {
  // The classic algorithms, not std::ranges: the WASI build's libc++ lacks them.
  const std::initializer_list<const std::string *> numbers{&c.maxsine, &c.count, &c.offset};
  return std::all_of(numbers.begin(), numbers.end(), [](const std::string *number) {
    const long long n = std::stoll(*number);
    return n >= -32768 && n <= 32767;
  });
}

std::vector<std::string> arguments_of(const corpus_case &c) {
  std::vector<std::string> args = c.options;
  args.insert(args.end(), {"--", c.maxsine, c.count, c.offset});
  // Without options the "--" is the first element, so erasing begin() removes just that.
  if (c.options.empty() && fits_16_bits(c)) args.erase(args.begin());
  return args;
}

std::string corpus_file(const corpus_case &c) {
  std::string name = SINETAB_CORPUS_DIR "/";
  // Comparing addresses, not text, finds the first number, so equal numbers still get their
  // separator: 56, 56, 0 gives "56_56_0".
  for (const std::string *part : {&c.maxsine, &c.count, &c.offset})
    name.append(part == &c.maxsine ? "" : "_").append(*part);
  for (const std::string &word : c.options) {
    // A word without "--" is the value of the option before it and joins it directly.
    if (!word.starts_with("--")) {
      name.append(word);
      continue;
    }
    name.append("_");
    // Inner dashes go too: "--half-step" adds "_halfstep".
    std::copy_if(word.begin(), word.end(), std::back_inserter(name),
                 [](char ch) { return ch != '-'; });
  }
  return name.append(".txt");
}
