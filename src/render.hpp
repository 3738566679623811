// How the tool writes one value: the whole number of its 16-significant-digit
// decimal, halves away from zero, with the sign of the value ("-0" included).
#pragma once

// Longest text render_value writes: a sign and seven digits.
inline constexpr int RENDERED_MAX = 8;

// Writes v at out, returns the end of the text. Needs |v| < 1e6.
char *render_value(char *out, double v);
