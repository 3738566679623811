// Searches for tables whose printed entries sit on a rounding boundary: where
// a plain-double angle, a plain-double or fused value, printf's "%.0f", or
// skipping the 16-digit step would print something else than the definition.
// Test-only and x86-only: the definition's steps are done literally in the
// x87 format (long double, stored after every step), rendered from "%.15e"
// digits. It prints candidates; their expected tables are then written by
// sinetab_model.py, not by this program and never by the product.
//
// build: the test build makes tests/find_boundaries (x86); for the long search,
//   g++ -O3 -march=native -std=c++20 -pthread find_boundaries.cpp -o find_boundaries
// usage: find_boundaries MAX_COUNT (the corpus came from 12000, then 32767 stopped
//   early); a full run to 32767 takes about two hours on 15 cores

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "x87_steps.hpp"

namespace {

const double TURN = 6.28318;

// The definition's rendering, from 16 significant digits.
std::string render(double v) {
  if (v == 0) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.15e", std::fabs(v));
  const int exp10 = std::atoi(text + 18);
  std::string digits;
  for (const char *c = text; *c != 'e'; ++c)
    if (*c != '.') digits += *c;
  long whole = 0;
  if (exp10 >= -1) {
    for (int k = 0; k <= exp10; ++k)
      whole = whole * 10 + (digits[k] - '0');
    if (digits[exp10 + 1] >= '5') ++whole;
  }
  std::string out = v < 0 ? "-" : "";
  return out += std::to_string(whole);
}

// Halves up on the exact binary value, skipping the 16-digit step.
std::string render_binary(double v) {
  if (v == 0) return "0";
  const double mag = std::fabs(v);
  const double whole = std::floor(mag) + (mag - std::floor(mag) >= 0.5 ? 1 : 0);
  std::string out = v < 0 ? "-" : "";
  return out += std::to_string(static_cast<long>(whole));
}

std::string render_printf(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%1.0f", v);
  return text;
}

constexpr std::array<const char *, 5> KINDS = {"plain-angle", "plain-value", "fused-value",
                                               "printf", "binary-half"};

} // namespace

// For every entry of every table up to MAX_COUNT entries, the scales whose
// product with the sine lies within NEAR of a half; for each such scale, the
// offsets whose entry prints differently under one of the alternatives,
// the first for each kind of difference.
int main(int argc, char **argv) {
  if (argc != 2) return 2;
  const int max_count = std::atoi(argv[1]);
  constexpr double NEAR = 4e-11;
  std::mutex lock;
  std::atomic<int> next_count{max_count};
  std::vector<std::thread> workers;
  const unsigned n = std::thread::hardware_concurrency();
  for (unsigned w = 0; w < n; ++w) {
    workers.emplace_back([&] {
      std::vector<double> near;
      for (int c; (c = next_count--) >= 1;) {
        for (int i = 1; i < c; ++i) {
          const double s = std::sin(x87_angle(i, c, TURN));
          for (int m = 1; m <= 32768; ++m) {
            const double p = m * s;
            const double f = p - std::floor(p);
            if (std::fabs(f - 0.5) < NEAR) near.push_back(m);
          }
          for (const double mm : near) {
            for (const int m : {static_cast<int>(mm), -static_cast<int>(mm)}) {
              if (m > 32767) continue;
              // Offsets in a scattered order; one case per kind of difference.
              std::array<bool, KINDS.size()> seen{};
              for (int k = 0; k < 65536; ++k) {
                const int o = static_cast<int>((k * 40503L) % 65536) - 32768;
                const double v = x87_value(m, s, o);
                const std::string text = render(v);
                volatile double plain_q = static_cast<double>(i) / c;
                volatile double plain_a = plain_q * TURN;
                volatile double plain_p = m * s;
                volatile double plain_v = plain_p + o;
                const std::string other[KINDS.size()] = {render(x87_value(m, std::sin(plain_a), o)),
                                                         render(plain_v), render(std::fma(m, s, o)),
                                                         render_printf(v), render_binary(v)};
                std::string differs;
                bool fresh = false;
                for (std::size_t d = 0; d < KINDS.size(); ++d) {
                  if (other[d] == text) continue;
                  differs += std::string(" ") + KINDS[d] + "=" + other[d];
                  fresh = fresh || !seen[d];
                  seen[d] = true;
                }
                if (!fresh) continue;
                std::lock_guard<std::mutex> guard(lock);
                std::printf("%d %d %d entry %d: \"%s\" value %.17g;%s\n", m, c, o, i, text.c_str(),
                            v, differs.c_str());
                std::fflush(stdout);
              }
            }
          }
          near.clear();
        }
      }
    });
  }
  for (auto &t : workers)
    t.join();
}
