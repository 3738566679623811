// SPDX-License-Identifier: MIT
// Searches for tables whose printed entries sit on a rounding boundary: where
// a plain-double angle, a plain-double or fused value, printf's "%.0f", or
// skipping the 16-digit step would print something else than the definition;
// or, with "zero", entries within 3e-11 of zero, where the sign that decides
// between "0" and "-0" hangs on the roundings. With "past", the entries of
// the second turn, count to 2 * count - 1, which --start and --entries reach;
// with "ends", only the entries that end the spans of the usual recipes:
// count/4 (a quarter wave's last, a cosine's first), count/2, 3count/4,
// count (the guard entry), 5count/4 - 1 (a sine-and-cosine table's last).
// Test-only and x86-only: the definition's steps are done literally in the
// x87 format (long double, stored after every step), rendered from "%.15e"
// digits. It prints candidates; their expected tables are then written by
// sinetab_model.py, not by this program and never by the product.
//
// build: the test build makes tests/find_boundaries (x86); for the long search,
//   g++ -O3 -march=native -std=c++20 -pthread find_boundaries.cpp -o find_boundaries
// usage: find_boundaries MAX_COUNT [zero] [past|ends] (the corpus came from 12000,
//   then 32767 stopped early; the second turn's cases from 3000 down, stopped
//   early); a full run to 32767 takes about two hours on 15 cores, the zero
//   search to 32767 under a minute

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

// Every scale m (1 <= |m| <= 32768) and whole number n with |m * s - n| below
// NEAR_ZERO: the offset -n then puts the entry that close to zero. Such n / m
// is a convergent of the continued fraction of |s| (the error is far below
// 1 / 2m), so m is a multiple of a convergent's denominator. The fraction is
// taken of |s| scaled to 2^62, close enough for these denominators.
constexpr double NEAR_ZERO = 3e-11;

template <typename Found> void near_whole_products(double s, Found found) {
  const auto scale = static_cast<long double>(std::uint64_t{1} << 62);
  std::uint64_t a = static_cast<std::uint64_t>(std::fabs(s) * scale);
  std::uint64_t b = std::uint64_t{1} << 62;
  long p0 = 0, q0 = 1, p1 = 1, q1 = 0; // convergents k - 2 and k - 1
  while (b != 0) {
    const std::uint64_t term = a / b;
    if (term > 32768) break;
    const long p = static_cast<long>(term) * p1 + p0, q = static_cast<long>(term) * q1 + q0;
    if (q > 32768) break;
    for (long j = 1; j * q <= 32768; ++j) {
      const long double error = static_cast<long double>(j * q) * std::fabs(s) - j * p;
      if (std::fabs(error) >= NEAR_ZERO) break;
      found(static_cast<int>(j * q), static_cast<int>(j * p));
    }
    p0 = p1, q0 = q1, p1 = p, q1 = q;
    const std::uint64_t rest = a % b;
    a = b;
    b = rest;
  }
}

// Entries near zero, each with what a plain-double or fused value prints.
void search_zero(int c, int i, double s, std::mutex &lock) {
  near_whole_products(s, [&](int mm, int n) {
    for (const int m : {mm, -mm}) {
      if (m > 32767) continue;
      const int o = (m < 0) == (s < 0) ? -n : n;
      if (o < -32768 || o > 32767) continue;
      const double v = x87_value(m, s, o);
      volatile double plain_p = m * s;
      volatile double plain_v = plain_p + o;
      const std::string text = render(v), plain = render(plain_v),
                        fused = render(std::fma(m, s, o));
      std::string differs;
      if (plain != text) differs += " plain-value=" + plain;
      if (fused != text) differs += " fused-value=" + fused;
      const std::lock_guard<std::mutex> guard(lock);
      std::printf("%d %d %d entry %d: \"%s\" value %.3g;%s\n", m, c, o, i, text.c_str(), v,
                  differs.c_str());
      std::fflush(stdout);
    }
  });
}

} // namespace

// For every entry of every table up to MAX_COUNT entries, the scales whose
// product with the sine lies within NEAR of a half; for each such scale, the
// offsets whose entry prints differently under one of the alternatives,
// the first for each kind of difference.
int main(int argc, char **argv) {
  if (argc < 2) return 2;
  const int max_count = std::atoi(argv[1]);
  bool zero = false, past = false, ends = false;
  for (int k = 2; k < argc; ++k) {
    const std::string word = argv[k];
    if (word != "zero" && word != "past" && word != "ends") return 2;
    (word == "zero" ? zero : word == "past" ? past : ends) = true;
  }
  constexpr double NEAR = 4e-11;
  std::mutex lock;
  std::atomic<int> next_count{max_count};
  std::vector<std::thread> workers;
  const unsigned n = std::thread::hardware_concurrency();
  for (unsigned w = 0; w < n; ++w) {
    workers.emplace_back([&] {
      std::vector<double> near;
      for (int c; (c = next_count--) >= 1;) {
        // The first turn from entry 1 (entry 0 is the offset itself), the
        // second, or the recipes' ends.
        std::vector<int> entries;
        if (ends) {
          const int recipe_ends[] = {c / 4, c / 2, 3 * c / 4, c, 5 * c / 4 - 1};
          std::copy_if(std::begin(recipe_ends), std::end(recipe_ends), std::back_inserter(entries),
                       [](int i) { return i >= 1; });
          entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        } else {
          for (int i = past ? c : 1; i < (past ? 2 * c : c); ++i)
            entries.push_back(i);
        }
        for (const int i : entries) {
          const double s = std::sin(x87_angle(i, c, TURN));
          if (zero) {
            search_zero(c, i, s, lock);
            continue;
          }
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
