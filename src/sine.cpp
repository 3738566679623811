// SPDX-License-Identifier: MIT
#include "sine.hpp"

#include <cmath>

#include "exact_sine.hpp"

// Forwards angles in radians: sine to correct_sine, the platform pair to the standard library.
double sine(double angle) {
  return correct_sine(angle);
}

double platform_sine(double angle) {
  return std::sin(angle);
}

double platform_cosine(double angle) {
  return std::cos(angle);
}
