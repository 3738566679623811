// SPDX-License-Identifier: MIT
#include "sine.hpp"

#include <cmath>

double sine(double angle) {
  return std::sin(angle);
}

double cosine(double angle) {
  return std::cos(angle);
}
