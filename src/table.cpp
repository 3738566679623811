#include "table.hpp"

#include <algorithm>
#include <string_view>

#include "extended.hpp"
#include "render.hpp"
#include "sine.hpp"

namespace {

// Room for the longest line: the opening, eight values, seven commas, the end.
constexpr int LINE_MAX = 5 + VALUES_PER_LINE * (RENDERED_MAX + 1);
constexpr int BUFFER_SIZE = 16384;

char *put(char *out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

// Most entries lie far from a rounding boundary (a half, or zero for the
// sign), and there a plain-double estimate prints the same text as the exact
// steps: the two differ by less than 3e-10 (a few units in the last place of
// the angle and of either sine, times a scale of at most 2^15, plus the
// roundings of the value). Only an estimate this close to a boundary costs
// the exact steps.
constexpr double ESTIMATE_MARGIN = 1e-8;

bool near_boundary(double v) {
  const double magnitude = v < 0 ? -v : v;
  const double fraction = magnitude - static_cast<double>(static_cast<std::int32_t>(magnitude));
  return magnitude < ESTIMATE_MARGIN ||
         (fraction > 0.5 - ESTIMATE_MARGIN && fraction < 0.5 + ESTIMATE_MARGIN);
}

// A value that prints as entry i does; step is FULL_TURN / count.
double printable_entry(const table_params &params, int i, double step) {
  const double estimate = params.maxsine * sine(i * step) + params.offset;
  return near_boundary(estimate) ? table_entry(params, i) : estimate;
}

bool write_all(const char *begin, const char *end, std::FILE *out) {
  const auto length = static_cast<std::size_t>(end - begin);
  return std::fwrite(begin, 1, length, out) == length;
}

} // namespace

double table_entry(const table_params &params, int i) {
  const double angle = extended_angle(i, params.count, FULL_TURN);
  return extended_value(params.maxsine, sine(angle), params.offset);
}

bool emit_table(const table_params &params, std::FILE *out) {
  const double step = FULL_TURN / params.count;
  char buffer[BUFFER_SIZE];
  char *end = put(buffer, "sine");
  int i = 0;
  while (i < params.count) {
    if (buffer + BUFFER_SIZE - end < LINE_MAX) {
      if (!write_all(buffer, end, out)) return false;
      end = buffer;
    }
    end = put(end, "\tfcb\t");
    for (int j = 0; j < VALUES_PER_LINE && i < params.count; ++j, ++i) {
      end = render_value(end, printable_entry(params, i, step));
      if (j != VALUES_PER_LINE - 1 && i != params.count - 1) *end++ = ',';
    }
    *end++ = '\n';
  }
  return write_all(buffer, end, out);
}
