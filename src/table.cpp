#include "table.hpp"

#include <algorithm>
#include <string_view>

#include "entries.hpp"
#include "render.hpp"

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

bool emit_table(const table_params &params, std::FILE *out) {
  char buffer[BUFFER_SIZE];
  printed_value block[ENTRY_BLOCK];
  char *end = put(buffer, "sine");
  for (int first = 0; first < params.count; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, params.count - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k) {
      const int i = first + k;
      if (i % VALUES_PER_LINE == 0) {
        if (buffer + BUFFER_SIZE - end < LINE_MAX) {
          if (!write_all(buffer, end, out)) return false;
          end = buffer;
        }
        end = put(end, "\tfcb\t");
      }
      end = render_printed(end, block[k]);
      if (i % VALUES_PER_LINE == VALUES_PER_LINE - 1 || i == params.count - 1)
        *end++ = '\n';
      else
        *end++ = ',';
    }
  }
  return write_all(buffer, end, out);
}
