// SPDX-License-Identifier: MIT
#include "corpus_cases.hpp"

#include <fstream>
#include <sstream>

std::vector<corpus_case> read_corpus_cases() {
  std::ifstream in(SINETAB_CORPUS_DIR "/cases.txt");
  std::vector<corpus_case> cases;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    corpus_case c{{}, {}, {}, {}, 0, -1, -1, {}, number};
    std::string word;
    while (words >> word && word.starts_with("--")) {
      std::string value;
      words >> value;
      (word == "--start" ? c.start : c.entries) = std::stoi(value);
      c.options.insert(c.options.end(), {word, value});
    }
    c.maxsine = word;
    std::string entry;
    if (!(words >> c.count >> c.offset >> entry >> c.text)) continue;
    c.entry = entry == "-" ? -1 : std::stol(entry);
    cases.push_back(c);
  }
  return cases;
}

std::vector<std::string> arguments_of(const corpus_case &c) {
  std::vector<std::string> args = c.options;
  args.insert(args.end(), {"--", c.maxsine, c.count, c.offset});
  if (c.options.empty()) args.erase(args.begin()); // a call without options, as ever
  return args;
}

std::string corpus_file(const corpus_case &c) {
  std::string name = SINETAB_CORPUS_DIR "/";
  for (const std::string *part : {&c.maxsine, &c.count, &c.offset})
    name.append(part == &c.maxsine ? "" : "_").append(*part);
  for (std::size_t k = 0; k + 1 < c.options.size(); k += 2)
    name.append("_").append(c.options[k], 2).append(c.options[k + 1]);
  return name.append(".txt");
}
