#include "sine.hpp"

#include <cmath>

double sine(double angle) {
  return std::sin(angle);
}
