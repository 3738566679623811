// SPDX-License-Identifier: MIT
#include "args.hpp"

std::int16_t atoi16(const char *text) {
  while (*text == ' ' || *text == '\t')
    ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::uint32_t value = 0; // unsigned, so the wrap-around is defined
  for (; *text >= '0' && *text <= '9'; ++text)
    value = value * 10 + static_cast<std::uint32_t>(*text - '0');
  // Unsigned negation wraps modulo 2^32, so "-1" becomes 0xffffffff, whose low 16 bits, 0xffff,
  // read as -1 below.
  if (negative) value = 0 - value;
  const auto low = static_cast<std::int32_t>(value & 0xffff);
  // "40000" is 0x9c40, so it gives 40000 - 65536 = -25536; 32767 stays as it is.
  return static_cast<std::int16_t>(low >= 0x8000 ? low - 0x10000 : low);
}
