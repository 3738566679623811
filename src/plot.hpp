// SPDX-License-Identifier: MIT
// --plot: a picture of the table, as SVG 1.1, instead of the table. Every
// coordinate is a whole number worked out in integers, so that the same call
// draws the same bytes on every target.
#pragma once

#include <cstdio>
#include <string_view>

#include "params.hpp"
#include "syntax.hpp"

// What the picture shows besides the entries: the label, the form that
// writes them (its range is shaded) and the call, argv[1] .. argv[argc - 1]
// less --plot and --output, as the caption.
struct plot_format {
  std::string_view label;
  const value_form *form;
  int bits; // the entries' width
  int argc;
  const char *const *argv;
};

// The picture is this wide and high, in pixels.
inline constexpr int PLOT_WIDTH = 640;
inline constexpr int PLOT_HEIGHT = 400;

// Writes the picture of the entries of span, its lines ending in LF on every
// target (on Windows, out is in binary mode). Returns false as soon as a
// write fails, with errno set by it.
bool emit_plot(const table_params &params, table_span span, const plot_format &format,
               std::FILE *out);
