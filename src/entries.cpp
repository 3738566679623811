#include "entries.hpp"

#include <cstdint>

#include "extended.hpp"
#include "sine.hpp"

namespace {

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

} // namespace

double table_entry(const table_params &params, int i) {
  const double angle = extended_angle(i, params.count, FULL_TURN);
  return extended_value(params.maxsine, sine(angle), params.offset);
}

void printed_entries(const table_params &params, int first, int n, printed_value *out) {
  const double step = FULL_TURN / params.count;
  for (int i = first; i < first + n; ++i) {
    const double estimate = params.maxsine * sine(i * step) + params.offset;
    *out++ = round_value(near_boundary(estimate) ? table_entry(params, i) : estimate);
  }
}
