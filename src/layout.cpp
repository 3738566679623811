// SPDX-License-Identifier: MIT
#include "layout.hpp"

namespace {

// No line of the format can be longer than this.
std::size_t line_bound(const table_format &format) {
  // The sum may exceed the real longest line but must never fall short of it: too_long skips
  // measuring whenever this bound is within the limit.
  const std::size_t label = format.label.size() + format.label_end.size();
  // A tab on either side of the directive, and the blank of a shunned length.
  return label + format.form.directive.size() + 3 +
         static_cast<std::size_t>(format.per_line) * value_max(format);
}

bool too_long(const table_params &params, table_span span, const table_format &format) {
  const std::size_t max = format.lines.max_length;
  // A maximum of 0 means no limit. The cheap bound is tested before longest_line, which needs the
  // table's parameters and span.
  return max != 0 && line_bound(format) > max && longest_line(params, span, format) > max;
}

// With 3 per line, 7 entries make lines of 3, 3 and 1, so padding would shift later values; 3
// entries make one line, with nothing after it to move.
bool odd_before_last(table_span span, const table_format &format) {
  return format.form.pads_odd_lines && format.per_line % 2 != 0 && span.entries > format.per_line;
}

// The per-line nearest below format's that fits, or else above it; 0 for none.
int fitting_per_line(const table_params &params, table_span span, table_format format) {
  const int asked = format.per_line;
  // Tries both sides at each distance, the lower first: from 5 the order is 4, 6, 3, 7. The format
  // is a copy, so the caller's per_line stays as it was.
  for (int step = 1; step < PER_LINE_MAX; ++step) {
    for (const int candidate : {asked - step, asked + step}) {
      if (candidate < 1 || candidate > PER_LINE_MAX) continue;
      format.per_line = candidate;
      if (misfit_of(params, span, format) == line_misfit::none) return candidate;
    }
  }
  return 0;
}

} // namespace

// An odd count is reported ahead of excess length when both apply, and no values are measured for
// it.
line_misfit misfit_of(const table_params &params, table_span span, const table_format &format) {
  if (span.entries == 0) return line_misfit::none;
  if (odd_before_last(span, format)) return line_misfit::odd_values;
  if (too_long(params, span, format)) return line_misfit::too_long;
  return line_misfit::none;
}

void explain_line_misfit(std::FILE *err, const char *name, const table_params &params,
                         table_span span, const table_format &format, const syntax &s) {
  const auto syntax_name = static_cast<int>(s.name.size());
  // Call this only after misfit_of has found a misfit, as any result but odd_values is worded as a
  // line too long.
  if (misfit_of(params, span, format) == line_misfit::odd_values)
    std::fprintf(err,
                 "%s: --per-line %d puts an odd number of values on a %.*s line, which %.*s pads "
                 "with a zero byte, moving every value after it",
                 name, format.per_line, static_cast<int>(format.form.directive.size()),
                 format.form.directive.data(), syntax_name, s.name.data());
  else
    std::fprintf(err,
                 "%s: --per-line %d makes a line of %zu characters, and %.*s reads at most %zu",
                 name, format.per_line, longest_line(params, span, format), syntax_name,
                 s.name.data(), format.lines.max_length);
  const int fits = fitting_per_line(params, span, format);
  if (fits != 0) std::fprintf(err, "; --per-line %d fits", fits);
  std::fputc('\n', err);
}
