// How the tool writes one value: the whole number of its 16-significant-digit
// decimal, halves away from zero, with the sign of the value ("-0" included).
#pragma once

#include <cstdint>

// A value as the table prints it: the sign, kept even for zero, and the
// whole number. |v| < 1e6 gives a magnitude of at most 1000000.
// (cppcheck reads a header alone, where no member is used.)
struct printed_value {
  bool negative; // cppcheck-suppress unusedStructMember
  std::uint32_t magnitude;
};

// Longest text render_printed writes: a sign and seven digits.
inline constexpr int RENDERED_MAX = 8;

// The whole number v prints as. Needs |v| < 1e6. Zero of either sign is "0".
printed_value round_value(double v);

// Writes "-" for a negative value, then the digits; returns the end of the text.
char *render_printed(char *out, printed_value p);

// round_value, then render_printed.
char *render_value(char *out, double v);
