#include "syntax.hpp"

#include <iterator>

namespace {

// Every value a table can hold: the default syntax checks none.
constexpr std::int32_t ANY_LOW = -65536;
constexpr std::int32_t ANY_HIGH = 65535;

constexpr value_form plain(std::string_view directive, std::int32_t low, std::int32_t high) {
  return {directive, low, high, {}, {}};
}

// TODO(presets): filled in from what each assembler was found to accept.
constexpr syntax SYNTAXES[] = {
    {"default",
     "Motorola 6800, 6809, 68HC11; GNU as for 68HC11 with -M",
     "",
     false,
     {plain("fcb", ANY_LOW, ANY_HIGH), {}},
     {plain("fdb", ANY_LOW, ANY_HIGH), {}}},
};

} // namespace

const syntax *find_syntax(std::string_view name) {
  for (const syntax &s : SYNTAXES)
    if (s.name == name) return &s;
  return nullptr;
}

const syntax &default_syntax() {
  return SYNTAXES[0];
}

std::span<const syntax> all_syntaxes() {
  return {std::begin(SYNTAXES), std::end(SYNTAXES)};
}
