// SPDX-License-Identifier: MIT
#pragma once

// The sine of the definition's steps: the double nearest the true sine,
// decided in integers (exact_sine.hpp), so that every target prints the same
// entries however wide the values.
double sine(double angle);

// The platform's own sine and cosine, which only seed the quick estimate of
// the entries (entries.cpp): its bound allows them a unit in the last place.
double platform_sine(double angle);
double platform_cosine(double angle);
