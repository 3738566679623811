// SPDX-License-Identifier: MIT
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

// The texts put again and again (a line's opening, an operator around a
// value) are copied as one block of this fixed size: a few moves, where a
// copy of their own length would call memcpy. The bytes past the text are
// overwritten by what follows.
constexpr std::size_t TEXT_BLOCK = FORM_TEXT_MAX + 2;

struct fixed_text {
  char text[TEXT_BLOCK];
  std::size_t size;
};

fixed_text fixed(std::string_view text) {
  fixed_text t{};
  t.size = text.copy(t.text, TEXT_BLOCK);
  return t;
}

char *put(char *out, const fixed_text &t) {
  std::memcpy(out, t.text, TEXT_BLOCK);
  return out + t.size;
}

// Every line opens with a tab, the directive and a tab.
fixed_text opening_of(const value_form &form) {
  fixed_text o{};
  o.text[0] = '\t';
  const std::size_t n = form.directive.copy(o.text + 1, TEXT_BLOCK - 2);
  o.text[n + 1] = '\t';
  o.size = n + 2;
  return o;
}

// A negative value inside the form's operator, when it has one.
struct operator_texts {
  fixed_text open, close;
};

bool is_wrapped(printed_value v) {
  return v.negative && v.magnitude != 0;
}

char *put_wrapped(char *out, printed_value v, const operator_texts &op) {
  if (!is_wrapped(v)) return render_printed(out, v);
  return put(render_printed(put(out, op.open), v), op.close);
}

// The length of what put_wrapped writes.
std::size_t wrapped_length(printed_value v, const value_form &form) {
  char text[RENDERED_MAX];
  const auto rendered = static_cast<std::size_t>(render_printed(text, v) - text);
  if (!is_wrapped(v)) return rendered;
  return form.negative_open.size() + rendered + form.negative_close.size();
}

// Room for the longest line of a format: the opening, every value with its
// separator, the blank that a shunned length takes, and the block that the
// last copy may run past its text.
std::size_t line_max(const table_format &format) {
  const std::size_t value =
      format.form.negative_open.size() + RENDERED_MAX + format.form.negative_close.size() + 1;
  return 2 * TEXT_BLOCK + static_cast<std::size_t>(format.per_line) * value + 1;
}

// Ends the line from line_start to end, whose last value is followed by a
// comma, and returns the new end. A line of the length its assembler
// misreads gets a blank before the tab after its directive, where the tab
// hides it (values_start is just past that tab).
char *end_line(const char *line_start, char *values_start, char *end, const line_rules &lines) {
  if (static_cast<std::size_t>(end - 1 - line_start) + LINE_END_BYTES == lines.shunned_bytes) {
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
bool emit_lines(const table_params &params, table_span span, const table_format &format,
                std::FILE *out, char *buffer, char *line_start, char *end) {
  printed_value block[ENTRY_BLOCK];
  const std::size_t room = line_max(format);
  const fixed_text opening = opening_of(format.form);
  const operator_texts op{fixed(format.form.negative_open), fixed(format.form.negative_close)};
  // Every value is followed by a comma; the last of a line becomes its end.
  int column = 0;
  char *values_start = end;
  const int last = span.first + span.entries;
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, last - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k) {
      if (column == 0) {
        if (static_cast<std::size_t>(buffer + BUFFER_SIZE - end) < room) {
          if (!write_all(buffer, end, out)) return false;
          end = line_start = buffer;
        }
        end = put(end, opening);
        values_start = end;
      }
      if constexpr (WRAPS)
        end = put_wrapped(end, block[k], op);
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

// Where the first line of values starts and where its values do: at the
// label, unless it stands on a line of its own.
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

std::size_t longest_line(const table_params &params, table_span span, const table_format &format) {
  const first_line line = first_line_of(format);
  const std::size_t opening = opening_of(format.form).size;
  printed_value block[ENTRY_BLOCK];
  std::size_t longest = 0;
  // The line so far, each value with the comma after it.
  std::size_t length = line.values - line.start;
  int column = 0;
  const auto end_here = [&] {
    const std::size_t written = length - 1;
    const bool shunned = written + LINE_END_BYTES == format.lines.shunned_bytes;
    longest = std::max(longest, written + (shunned ? 1 : 0));
    length = opening;
    column = 0;
  };
  const int last = span.first + span.entries;
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, last - first);
    printed_entries(params, first, n, block);
    for (int k = 0; k < n; ++k) {
      length += wrapped_length(block[k], format.form) + 1;
      if (++column == format.per_line) end_here();
    }
  }
  if (column != 0) end_here();
  return longest;
}

bool emit_table(const table_params &params, table_span span, const table_format &format,
                std::FILE *out) {
  char buffer[BUFFER_SIZE];
  char *end = put(put(put(buffer, format.heading), format.label), format.label_end);
  if (format.label_own_line || (span.entries == 0 && format.lone_label_ends_line)) *end++ = '\n';
  char *const line_start = buffer + format.heading.size() + first_line_of(format).start;
  if (format.form.negative_open.empty())
    return emit_lines<false>(params, span, format, out, buffer, line_start, end);
  return emit_lines<true>(params, span, format, out, buffer, line_start, end);
}
