#include "table.hpp"

#include <algorithm>
#include <cstring>

#include "entries.hpp"
#include "render.hpp"

namespace {

constexpr std::size_t BUFFER_SIZE = 16384;

char *put(char *out, std::string_view text) {
  return std::copy(text.begin(), text.end(), out);
}

bool write_all(const char *begin, const char *end, std::FILE *out) {
  const auto length = static_cast<std::size_t>(end - begin);
  return std::fwrite(begin, 1, length, out) == length;
}

bool is_wrapped(printed_value v) {
  return v.negative && v.magnitude != 0;
}

// A negative value inside the form's operator, when it has one.
char *put_wrapped(char *out, printed_value v, const value_form &form) {
  if (!is_wrapped(v)) return render_printed(out, v);
  out = put(out, form.negative_open);
  return put(render_printed(out, v), form.negative_close);
}

// The length of what put_wrapped writes.
std::size_t wrapped_length(printed_value v, const value_form &form) {
  char text[RENDERED_MAX];
  const auto rendered = static_cast<std::size_t>(render_printed(text, v) - text);
  if (!is_wrapped(v)) return rendered;
  return form.negative_open.size() + rendered + form.negative_close.size();
}

// Every line opens with a tab, the directive and a tab, copied as one block
// of this fixed size (a few moves, where a copy of its own length would call
// memcpy); the bytes past the opening are overwritten by the values.
constexpr std::size_t OPENING_BLOCK = 16;

struct line_opening {
  char text[OPENING_BLOCK];
  std::size_t size;
};

line_opening opening_of(const value_form &form) {
  line_opening o{};
  o.text[0] = '\t';
  const std::size_t n = form.directive.copy(o.text + 1, OPENING_BLOCK - 2);
  o.text[n + 1] = '\t';
  o.size = n + 2;
  return o;
}

// Room for the longest line of a format: the opening's block, every value
// with its separator, and the blank that a shunned length takes.
std::size_t line_max(const table_format &format) {
  const std::size_t value =
      format.form.negative_open.size() + RENDERED_MAX + format.form.negative_close.size() + 1;
  return OPENING_BLOCK + static_cast<std::size_t>(format.per_line) * value + 1;
}

// Ends the line from line_start to end, whose last value is followed by a
// comma, and returns the new end. A line of the length its assembler
// misreads gets a blank before the tab after its directive, where the tab
// hides it (values_start is just past that tab).
char *end_line(const char *line_start, char *values_start, char *end, const line_rules &lines) {
  if (static_cast<std::size_t>(end - 1 - line_start) == lines.shunned_length) {
    std::memmove(values_start, values_start - 1, static_cast<std::size_t>(end - values_start));
    values_start[-1] = ' ';
    ++end;
  }
  end[-1] = '\n';
  return end;
}

} // namespace

table_format format_of(const syntax &s, std::string_view label, const value_form &form,
                       int per_line) {
  return {label, s.label_end, s.label_own_line, s.lone_label_ends_line, form, per_line, s.lines};
}

table_format default_format() {
  return format_of(default_syntax(), "sine", default_syntax().bytes[0], VALUES_PER_LINE);
}

namespace {

// The table's lines; with WRAPS, negative values go inside the form's
// operator. A template so that tables without one test nothing per value.
// line_start is where the first line starts: at the label, unless the
// label stands on a line of its own.
template <bool WRAPS>
bool emit_lines(const table_params &params, const table_format &format, std::FILE *out,
                char *buffer, char *line_start, char *end) {
  printed_value block[ENTRY_BLOCK];
  const std::size_t room = line_max(format);
  const line_opening opening = opening_of(format.form);
  // Every value is followed by a comma; the last of a line becomes its end.
  int column = 0;
  char *values_start = end;
  for (int first = 0; first < params.count; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, params.count - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k) {
      if (column == 0) {
        if (static_cast<std::size_t>(buffer + BUFFER_SIZE - end) < room) {
          if (!write_all(buffer, end, out)) return false;
          end = line_start = buffer;
        }
        std::memcpy(end, opening.text, OPENING_BLOCK);
        end += opening.size;
        values_start = end;
      }
      if constexpr (WRAPS)
        end = put_wrapped(end, block[k], format.form);
      else
        end = render_printed(end, block[k]);
      *end++ = ',';
      if (++column == format.per_line) {
        end = line_start = end_line(line_start, values_start, end, format.lines);
        column = 0;
      }
    }
  }
  if (column != 0) end = end_line(line_start, values_start, end, format.lines);
  return write_all(buffer, end, out);
}

// Where the first line starts and where its values do: at the label, unless
// it stands on a line of its own.
struct first_line {
  std::size_t start;
  std::size_t values;
};

first_line first_line_of(const table_format &format) {
  const std::size_t label = format.label.size() + format.label_end.size();
  const std::size_t opening = opening_of(format.form).size;
  if (format.label_own_line) return {label + 1, label + 1 + opening};
  return {0, label + opening};
}

} // namespace

std::size_t longest_line(const table_params &params, const table_format &format) {
  const first_line line = first_line_of(format);
  const std::size_t opening = opening_of(format.form).size;
  printed_value block[ENTRY_BLOCK];
  std::size_t longest = 0;
  // The line so far, each value with the comma after it.
  std::size_t length = line.values - line.start;
  int column = 0;
  const auto end_here = [&] {
    const std::size_t written = length - 1;
    longest = std::max(longest, written + (written == format.lines.shunned_length ? 1 : 0));
    length = opening;
    column = 0;
  };
  for (int first = 0; first < params.count; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, params.count - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k) {
      length += wrapped_length(block[k], format.form) + 1;
      if (++column == format.per_line) end_here();
    }
  }
  if (column != 0) end_here();
  return longest;
}

bool emit_table(const table_params &params, const table_format &format, std::FILE *out) {
  char buffer[BUFFER_SIZE];
  char *end = put(put(buffer, format.label), format.label_end);
  if (format.label_own_line || (params.count <= 0 && format.lone_label_ends_line)) *end++ = '\n';
  char *const line_start = buffer + first_line_of(format).start;
  if (format.form.negative_open.empty())
    return emit_lines<false>(params, format, out, buffer, line_start, end);
  return emit_lines<true>(params, format, out, buffer, line_start, end);
}
