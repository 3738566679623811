// SPDX-License-Identifier: MIT
// The definition's steps done literally in the x87 format: long double with
// a store after every step, so each result is rounded where the definition
// rounds it. Meaningful only where long double is that format (x86).
#pragma once

inline double x87_angle(int i, int count, double turn) {
  volatile long double quotient = static_cast<long double>(i) / count;
  volatile long double product = quotient * static_cast<long double>(turn);
  volatile double angle = product;
  return angle;
}

inline double x87_value(int scale, double s, int offset) {
  volatile long double product = static_cast<long double>(scale) * s;
  volatile long double sum = product + offset;
  volatile double value = sum;
  return value;
}
