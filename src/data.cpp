// SPDX-License-Identifier: MIT
#include "data.hpp"

#include <cstring>

#include "comment.hpp"
#include "entries.hpp"
#include "render.hpp"
#include "table.hpp"

// One header line naming the two columns, then a line an entry. The line end
// is the platform's, which CSV readers take either way.
extern const data_form CSV_DATA{.head = "index,value\n",
                                .members = false,
                                .indexed = true,
                                .first_lead = "",
                                .lead = "",
                                .line_lead = "",
                                .index_end = ",",
                                .entry_end = "\n",
                                .tail = ""};
// One object, a member a line as JSON printers indent it, the values an
// array of --per-line numbers a line.
extern const data_form JSON_DATA{.head = "{\n",
                                 .members = true,
                                 .indexed = false,
                                 .first_lead = "\n    ",
                                 .lead = ", ",
                                 .line_lead = ",\n    ",
                                 .index_end = "",
                                 .entry_end = "",
                                 .tail = "\n  ]\n}\n"};

namespace {

constexpr std::size_t TEXT_SIZE = 16384;
// Room for one entry: its lead, an index below 2^21, a value of a sign and
// eleven digits, and what ends it, with some to spare.
constexpr std::size_t ENTRY_ROOM = 64;

// The text not yet written, which goes out whenever the next piece might
// not fit.
struct pending {
  char text[TEXT_SIZE];
  std::size_t used;
  std::FILE *out;
};

bool drain(pending &p) {
  const std::size_t n = p.used;
  p.used = 0;
  return std::fwrite(p.text, 1, n, p.out) == n;
}

bool make_room(pending &p, std::size_t size) {
  return TEXT_SIZE - p.used >= size || drain(p);
}

// Pieces no longer than the room make_room was asked for.
void append(pending &p, std::string_view text) {
  std::memcpy(p.text + p.used, text.data(), text.size());
  p.used += text.size();
}

void append_number(pending &p, std::int64_t n) {
  const char *end = render_printed(p.text + p.used, printed_of(n));
  p.used = static_cast<std::size_t>(end - p.text);
}

// text as a JSON string, quotes included: a quote, a backslash and a control
// character escaped. (A label holds none of them today.)
void append_json_string(pending &p, std::string_view text) {
  constexpr char HEX[] = "0123456789abcdef";
  append(p, "\"");
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      const char escaped[] = {'\\', c};
      append(p, {escaped, 2});
    } else if (u < 0x20) {
      const char escaped[] = {'\\', 'u', '0', '0', HEX[u >> 4], HEX[u & 15U]};
      append(p, {escaped, sizeof escaped});
    } else {
      append(p, {&c, 1});
    }
  }
  append(p, "\"");
}

// The object's members before the values, and the array's opening.
void append_members(pending &p, table_span span, const data_format &f, std::int32_t count) {
  append(p, "  \"label\": ");
  append_json_string(p, f.label);
  append(p, ",\n  \"count\": ");
  append_number(p, count);
  append(p, ",\n  \"start\": ");
  append_number(p, span.first);
  append(p, ",\n  \"bits\": ");
  append_number(p, f.bits);
  append(p, ",\n  \"values\": [");
}

// The head, the heading (at most COMMENT_MAX) and the members (a label of
// up to six characters a character) fit the empty text with room to spare.
static_assert(256 + COMMENT_MAX + 6 * LABEL_MAX + ENTRY_ROOM < TEXT_SIZE);

} // namespace

bool emit_data(const table_params &params, table_span span, const data_format &format,
               std::FILE *out) {
  pending p{{}, 0, out};
  const data_form &form = *format.form;
  append(p, form.head);
  append(p, format.heading);
  if (form.members) append_members(p, span, format, params.count);
  const int per_line = format.per_line;
  bool written = true;
  for_each_printed(params, span, [&](int i, printed_value v) {
    written = written && make_room(p, ENTRY_ROOM);
    if (!written) return;
    const int k = i - span.first;
    append(p, k == 0 ? form.first_lead : k % per_line == 0 ? form.line_lead : form.lead);
    if (form.indexed) {
      append_number(p, i);
      append(p, form.index_end);
    }
    // "-0" is 0 to every reader, but a person would wonder at it.
    append_number(p, signed_value(v));
    append(p, form.entry_end);
  });
  if (!written || !make_room(p, form.tail.size())) return false;
  append(p, form.tail);
  return drain(p);
}
