// SPDX-License-Identifier: MIT
// For comparison only: the table written the obvious way, with long double
// arithmetic and one printf("%1.0f%s") per value. Its numbers are not the
// tool's (printf rounds halves to even); it measures the cost of that road.
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  const long double turn = 6.28318;
  const int maxsine = argc > 1 ? std::atoi(argv[1]) : 56;
  const int count = argc > 2 ? std::atoi(argv[2]) : 256;
  const int offset = argc > 3 ? std::atoi(argv[3]) : 0;
  std::printf("sine");
  for (int i = 0; i < count;) {
    std::printf("\tfcb\t");
    for (int j = 0; j < 8 && i < count; ++j, ++i) {
      const auto angle = static_cast<double>(i / static_cast<long double>(count) * turn);
      const auto value =
          static_cast<double>(maxsine * static_cast<long double>(std::sin(angle)) + offset);
      std::printf("%1.0f%s", value, j == 7 || i == count - 1 ? "" : ",");
    }
    std::printf("\n");
  }
  return 0;
}
