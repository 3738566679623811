// SPDX-License-Identifier: MIT
// Every refusal that names what would fit is taken at its word: each offset,
// width, per-line, origin, count, --entries or syntax it offers is put into
// the call, which must then write a table. The refusals' own wording is
// checked where each is tested; here, that what they offer works.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cli_expect.hpp"
#include "run_program.hpp"

namespace {

// A call as options and its three numbers: maxsine, count, offset.
struct call {
  std::vector<std::string> options;
  std::array<std::string, 3> numbers;
};

std::vector<std::string> args_of(const call &c) {
  std::vector<std::string> args = c.options;
  args.emplace_back("--");
  args.insert(args.end(), c.numbers.begin(), c.numbers.end());
  return args;
}

// Takes the option name, and its value where it has one, out of options.
void drop(std::vector<std::string> &options, const std::string &name, bool takes_value) {
  const auto at = std::find(options.begin(), options.end(), name);
  if (at != options.end()) options.erase(at, at + (takes_value ? 2 : 1));
}

void set(std::vector<std::string> &options, const std::string &name, const std::string &value) {
  drop(options, name, true);
  options.insert(options.end(), {name, value});
}

bool starts(const std::string &text, const std::string &prefix) {
  return text.rfind(prefix, 0) == 0;
}

// What a message offers: the clauses after its last "; ", each ending
// " fits", or a list of syntaxes ending " do".
std::vector<std::string> offers(const std::string &line) {
  const auto last = line.rfind("; ");
  if (last == std::string::npos) return {};
  std::string rest = line.substr(last + 2);
  std::vector<std::string> found;
  for (const std::string separator : {", and so does ", ", ", " and "}) {
    for (auto at = rest.find(separator); at != std::string::npos; at = rest.find(separator)) {
      found.push_back(rest.substr(0, at));
      rest.erase(0, at + separator.size());
    }
  }
  found.push_back(rest);
  for (auto &f : found) {
    if (starts(f, "only ")) f.erase(0, 5);
    for (const std::string end : {" fits", " do"})
      if (f.ends_with(end)) f.erase(f.size() - end.size());
  }
  return found;
}

// The call with one offer taken; false for an offer this test cannot read.
bool with_offer(call &c, const std::string &offer) {
  const auto value = offer.substr(offer.rfind(' ') + 1);
  if (starts(offer, "an offset of ")) {
    c.numbers[2] = value;
  } else if (starts(offer, "a count of ")) {
    c.numbers[1] = value;
  } else if (starts(offer, "an origin of ")) {
    set(c.options, "--origin", value);
  } else if (offer == "--words") {
    drop(c.options, "--bits", true);
    drop(c.options, "--words", false);
    c.options.emplace_back("--words");
  } else if (starts(offer, "--bits ")) {
    drop(c.options, "--words", false);
    set(c.options, "--bits", value);
  } else if (starts(offer, "--per-line ") || starts(offer, "--entries ")) {
    set(c.options, offer.substr(0, offer.find(' ')), value);
  } else if (offer.find(' ') == std::string::npos && !offer.empty()) {
    set(c.options, "--syntax", offer); // a syntax that has what the call asks for
  } else {
    return false;
  }
  return true;
}

TEST(Suggestions, EachOneOfferedWritesATable) {
  const call cases[] = {
      // No directive holds the values: an offset, --words, --bits N.
      {{"--syntax", "nasm"}, {"200", "4", "100"}},
      {{"--syntax", "ca65"}, {"127", "8", "200"}},
      {{"--syntax", "ca65", "--two-pi"}, {"127", "8", "200"}},
      {{"--syntax", "gas", "--words"}, {"-32768", "4", "0"}},
      {{"--syntax", "ca65"}, {"100000", "8", "0"}},
      {{"--syntax", "ca65", "--bits", "12"}, {"2047", "8", "2049"}},
      {{"--syntax", "nasm", "--bits", "12"}, {"2047", "8", "2049"}},
      {{"--syntax", "ca65", "--half-step"}, {"127", "8", "200"}},
      {{"--syntax", "64tass", "--bits", "24"}, {"8388607", "64", "8388609"}},
      {{"--hex", "--syntax", "ca65"}, {"127", "8", "200"}},
      {{"--hex", "--words"}, {"-32768", "4", "-32768"}},
      {{"--syntax", "coe"}, {"127", "8", "129"}},
      {{"--syntax", "mem", "--words"}, {"-32768", "4", "-32768"}},
      {{"--syntax", "binary", "--bits", "4"}, {"7", "16", "9"}},
      {{"--syntax", "c", "--words"}, {"127", "8", "-32768"}},
      {{"--syntax", "c", "--words", "--hex"}, {"-32768", "4", "-32768"}},
      {{"--syntax", "avr-c", "--words"}, {"127", "4000", "-32768"}},
      {{"--syntax", "avr-c", "--words"}, {"127", "10000", "-32768"}},
      // An image below the top address: what a wider image would pass is not offered.
      {{"--syntax", "ihex", "--origin", "0xFFFFFF00"}, {"127", "200", "129"}},
      {{"--syntax", "srec", "--words", "--origin", "0xFFFFFE00"}, {"-32768", "100", "-32768"}},
      // Nor a width whose lines the assembler would not read.
      {{"--syntax", "dasm", "--per-line", "56", "--words"}, {"1000000", "64", "-2000000"}},
      // Lines the assembler misreads: a --per-line.
      {{"--syntax", "dasm", "--per-line", "64"}, {"1", "64", "-20000"}},
      {{"--syntax", "dasm", "--per-line", "64", "--bits", "23"}, {"1000000", "64", "-2000000"}},
      {{"--syntax", "avra", "--per-line", "3"}, {"56", "9", "0"}},
      {{"--syntax", "avra", "--per-line", "1"}, {"56", "2", "0"}},
      // An image past the top address: an origin.
      {{"--syntax", "ihex", "--origin", "0xFFFFFF01"}, {"127", "256", "128"}},
      {{"--syntax", "srec", "--words", "--origin", "0xffffff01"}, {"127", "128", "128"}},
      {{"--syntax", "srec", "--bits", "24", "--origin", "0xFFFFFFFF"}, {"100", "1", "0"}},
      // An avr-c array over 32767 bytes: a count, or --entries.
      {{"--syntax", "avr-c", "--words"}, {"1000", "16384", "0"}},
      {{"--syntax", "avr-c"}, {"200", "16384", "0"}},
      {{"--syntax", "avr-c", "--half-step", "--two-pi"}, {"200", "16385", "0"}},
      {{"--syntax", "avr-c"}, {"100000", "8192", "0"}},
      {{"--syntax", "avr-c", "--header"}, {"100000", "1048576", "0"}},
      {{"--syntax", "avr-c", "--entries", "32768"}, {"100", "32767", "128"}},
      {{"--syntax", "avr-c", "--start", "3", "--words"}, {"10", "20000", "0"}},
      // An option the syntax has no use for: the syntaxes that have it.
      {{"--syntax", "z80", "--bits", "24"}, {"100", "8", "0"}},
      {{"--syntax", "mif", "--origin", "16"}, {"100", "8", "0"}},
      {{"--syntax", "mem", "--words", "--big-endian"}, {"100", "8", "0"}},
  };
  for (const auto &c : cases) {
    const run_result refused = run_sinetab(args_of(c));
    SCOPED_TRACE(call_of(args_of(c)));
    ASSERT_EQ(refused.status, 1);
    ASSERT_EQ(refused.out, "");
    const std::string line = refused.err.substr(0, refused.err.find_first_of("\r\n"));
    const std::vector<std::string> offered = offers(line);
    EXPECT_FALSE(offered.empty()) << line;
    for (const auto &offer : offered) {
      call taken = c;
      ASSERT_TRUE(with_offer(taken, offer)) << "an offer not read: '" << offer << "' in " << line;
      const run_result r = run_sinetab(args_of(taken));
      EXPECT_EQ(r.status, 0) << call_of(args_of(taken)) << "(offered: " << offer << ")\n" << r.err;
      EXPECT_NE(r.out, "") << call_of(args_of(taken));
    }
  }
}

// Refusals where nothing offered would work offer nothing: -200..200 needs
// words, whose 400 bytes would pass the top address; --bits 21 would make
// lines of 581 characters, of which DASM reads 512.
TEST(Suggestions, NoneWhereNoneWorks) {
  const call cases[] = {
      {{"--syntax", "ihex", "--origin", "0xFFFFFF00"}, {"200", "200", "0"}},
      {{"--syntax", "srec", "--origin", "0xFFFFFF80", "--bits", "8"}, {"200", "100", "0"}},
      {{"--syntax", "dasm", "--per-line", "64", "--words"}, {"1000000", "64", "-2000000"}},
  };
  for (const auto &c : cases) {
    const run_result refused = run_sinetab(args_of(c));
    SCOPED_TRACE(call_of(args_of(c)));
    EXPECT_EQ(refused.status, 1);
    const std::string line = refused.err.substr(0, refused.err.find_first_of("\r\n"));
    EXPECT_NE(line.find("the values run from"), std::string::npos) << line;
    EXPECT_TRUE(offers(line).empty()) << line;
  }
}

} // namespace
