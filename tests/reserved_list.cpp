// SPDX-License-Identifier: MIT
// Lists the names a syntax reserves, for tests/asm_labels.sh, one a line:
// "exact NAME" for a name refused as written, "any NAME" for one refused in
// any case, and "exact-prefix NAME" or "any-prefix NAME" for a prefix.
// usage: reserved_list SYNTAX
#include <cstdio>

#include "syntax.hpp"

// The accessors' std::visit throws only for a valueless variant, which no
// syntax's family, constant data, is.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char **argv) {
  const syntax *s = argc == 2 ? find_syntax(argv[1]) : nullptr;
  if (s == nullptr) {
    std::fputs("usage: reserved_list SYNTAX\n", stderr);
    return 2;
  }
  for (const reserved_group &g : reserved_of(*s).groups)
    for (const auto name : g.names)
      std::printf("%s%s %.*s\n", g.any_case ? "any" : "exact", g.prefixes ? "-prefix" : "",
                  static_cast<int>(name.size()), name.data());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
