// SPDX-License-Identifier: MIT
#pragma once

// The sine of every entry. The platform's own serves: a sine a few units off
// in its last place prints the same tables as a correctly rounded one.
double sine(double angle);

// The platform's cosine, for the estimate's rotation (entries.cpp).
double cosine(double angle);
