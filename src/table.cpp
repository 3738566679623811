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
      end = render_value(end, table_entry(params, i));
      if (j != VALUES_PER_LINE - 1 && i != params.count - 1) *end++ = ',';
    }
    *end++ = '\n';
  }
  return write_all(buffer, end, out);
}
