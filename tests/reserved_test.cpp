// SPDX-License-Identifier: MIT
// The reserved names are found by binary search, so each list must be sorted,
// and a list matched in any case must be in lower case; a name must also be
// one the syntax could take as a label at all, or it could never be reached.
// Which names are reserved is proven with the assemblers (asm_labels.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "options.hpp"
#include "syntax.hpp"

namespace {

TEST(Reserved, ListsAreSortedAndReachable) {
  for (const syntax &s : all_syntaxes()) {
    SCOPED_TRACE(std::string(s.name));
    for (const reserved_group &g : reserved_of(s).groups) {
      EXPECT_FALSE(g.names.empty());
      EXPECT_TRUE(std::adjacent_find(g.names.begin(), g.names.end(),
                                     [](auto a, auto b) { return a >= b; }) == g.names.end())
          << g.why << ": not in strict order";
      for (const auto name : g.names) {
        EXPECT_TRUE(!g.any_case || std::none_of(name.begin(), name.end(), [](char c) {
          return c >= 'A' && c <= 'Z';
        })) << name;
        const std::string label(name);
        EXPECT_TRUE(is_label(label.c_str(), s)) << name;
        EXPECT_EQ(find_reserved(name, reserved_of(s)), &g) << name << ": found in another group";
      }
    }
  }
}

// A made-up record, so that each rule is seen apart from the data.
constexpr std::string_view WORDS[] = {"a", "ld", "ldir", "x_1"};
constexpr std::string_view MACROS[] = {"FILE", "LINE"};
constexpr std::string_view PREFIXES[] = {"._", "__"};
constexpr reserved_group GROUPS[] = {{"a word", true, false, WORDS},
                                     {"a macro", false, false, MACROS},
                                     {"a prefix", false, true, PREFIXES}};
constexpr reserved_names NAMES{GROUPS};

TEST(Reserved, EachGroupMatchesByItsRule) {
  struct match {
    std::string_view label;
    const reserved_group *group;
  };
  const match cases[] = {
      {"a", &GROUPS[0]},    {"A", &GROUPS[0]},    {"ld", &GROUPS[0]},  {"Ld", &GROUPS[0]},
      {"lD", &GROUPS[0]},   {"LDIR", &GROUPS[0]}, {"X_1", &GROUPS[0]}, {"FILE", &GROUPS[1]},
      {"LINE", &GROUPS[1]}, {"__", &GROUPS[2]},   {"__x", &GROUPS[2]}, {"._Y", &GROUPS[2]},
      {"b", nullptr},       {"ldi", nullptr},     {"ldirx", nullptr},  {"ld1", nullptr},
      {"_ld", nullptr},     {"file", nullptr},    {"File", nullptr},   {"_", nullptr},
      {"_x_", nullptr},     {".x", nullptr},      {"", nullptr},       {"aa", nullptr},
  };
  for (const auto &c : cases)
    EXPECT_EQ(find_reserved(c.label, NAMES), c.group) << c.label;
  EXPECT_EQ(find_reserved("ld", reserved_names{}), nullptr);
}

} // namespace
