// SPDX-License-Identifier: MIT
#include "plot.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "entries.hpp"
#include "fit.hpp"
#include "options.hpp"

namespace {

// The frame of the steps, inside the picture: room on the left for the
// values, above for the caption, below for the indices and the key.
constexpr int LEFT = 72;
constexpr int RIGHT = PLOT_WIDTH - 24;
constexpr int TOP = 56;
constexpr int BOTTOM = PLOT_HEIGHT - 72;
constexpr int FRAME_WIDTH = RIGHT - LEFT;
constexpr int FRAME_HEIGHT = BOTTOM - TOP;

// A caption longer than this is cut short with "...", so that it stays
// within the picture's width.
constexpr std::size_t CAPTION_MAX = 84;

// The picture goes out in blocks, as the table does.
struct svg_writer {
  std::FILE *out;
  char buffer[8192];
  std::size_t used;
  bool failed;
};

void flush(svg_writer &w) {
  if (!w.failed && w.used > 0 && std::fwrite(w.buffer, 1, w.used, w.out) != w.used) w.failed = true;
  w.used = 0;
}

void put(svg_writer &w, std::string_view text) {
  while (!text.empty()) {
    if (w.used == sizeof w.buffer) flush(w);
    const std::size_t n = std::min(text.size(), sizeof w.buffer - w.used);
    std::memcpy(w.buffer + w.used, text.data(), n);
    w.used += n;
    text.remove_prefix(n);
  }
}

void put_number(svg_writer &w, std::int64_t n) {
  char digits[24];
  char *end = digits + sizeof digits;
  char *at = end;
  const bool negative = n < 0;
  std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  do {
    *--at = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (negative) *--at = '-';
  put(w, {at, static_cast<std::size_t>(end - at)});
}

// Text as XML character data or an attribute's value: the five markup
// characters escaped, and every byte outside printable ASCII shown as '?',
// so that the picture is well-formed UTF-8 whatever the call held.
void put_text(svg_writer &w, std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '&')
      put(w, "&amp;");
    else if (c == '<')
      put(w, "&lt;");
    else if (c == '>')
      put(w, "&gt;");
    else if (c == '"')
      put(w, "&quot;");
    else if (u < 0x20 || u >= 0x7f)
      put(w, "?");
    else
      put(w, {&c, 1});
  }
}

// An element's opening with its numeric attributes, left open for the
// attributes of text and the end that follow.
struct attribute {
  std::string_view name;
  std::int64_t value;
};

void open_element(svg_writer &w, std::string_view tag,
                  std::initializer_list<attribute> attributes) {
  put(w, "<");
  put(w, tag);
  for (const attribute &a : attributes) {
    put(w, " ");
    put(w, a.name);
    put(w, "=\"");
    put_number(w, a.value);
    put(w, "\"");
  }
}

// The caption: the call that writes the table pictured, in a fixed buffer.
struct caption_text {
  char text[CAPTION_MAX + 1];
  std::size_t size;
  bool cut;
};

void append(caption_text &c, std::string_view text) {
  const std::size_t room = CAPTION_MAX - c.size;
  if (text.size() > room) c.cut = true;
  const std::size_t n = std::min(text.size(), room);
  std::memcpy(c.text + c.size, text.data(), n);
  c.size += n;
}

bool plain_word(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           std::strchr("-_./=:,+@%", ch) != nullptr;
  });
}

// An argument as a shell reads it back: in single quotes unless it is a
// plain word (a quote inside shows as '?').
void append_argument(caption_text &c, std::string_view arg) {
  append(c, " ");
  if (plain_word(arg)) {
    append(c, arg);
    return;
  }
  append(c, "'");
  for (const char ch : arg)
    append(c, ch == '\'' ? std::string_view("?") : std::string_view(&ch, 1));
  append(c, "'");
}

// "sinetab" and the arguments, less --plot and --output FILE among the
// options: the call that writes this table, wherever the picture went.
caption_text caption_of(int argc, const char *const *argv) {
  caption_text c{};
  append(c, "sinetab");
  for_each_argument(argc, argv, [&](const char *arg, const char *value, bool option) {
    const std::string_view a(arg);
    if (option && (a == "--plot" || a == "--output" || a.starts_with("--output="))) return true;
    append_argument(c, a);
    if (value != nullptr) append_argument(c, value);
    return true;
  });
  return c;
}

// A step between marks on an axis: 1, 2 or 5 times a power of ten, the
// smallest that puts at most `most` steps across span.
std::int64_t axis_step(std::int64_t span, std::int64_t most) {
  std::int64_t scale = 1;
  while (5 * scale * most < span)
    scale *= 10;
  if (scale * most >= span) return scale;
  return 2 * scale * most >= span ? 2 * scale : 5 * scale;
}

std::int64_t floor_to(std::int64_t v, std::int64_t step) {
  const std::int64_t q = v / step;
  return (v % step != 0 && v < 0 ? q - 1 : q) * step;
}

std::int64_t ceil_to(std::int64_t v, std::int64_t step) {
  return -floor_to(-v, step);
}

// The values the frame spans, from low at the bottom to high at the top.
struct value_axis {
  std::int64_t low;
  std::int64_t high;
  std::int64_t step;
};

// Room for the entries, and for the ends of the form's range where they are
// near enough to be seen beside them.
value_axis axis_of(value_range r, const value_form &form) {
  std::int64_t low = r.low, high = r.high;
  const std::int64_t near = std::max<std::int64_t>(high - low, 1);
  if (form.low >= low - near) low = std::min<std::int64_t>(low, form.low);
  if (form.high <= high + near) high = std::max<std::int64_t>(high, form.high);
  if (low == high) {
    --low;
    ++high;
  }
  const std::int64_t step = axis_step(high - low, 5);
  return {floor_to(low, step), ceil_to(high, step), step};
}

// Rounded to the nearest pixel, halves up; every term is whole and the
// numerator never negative.
int y_of(std::int64_t v, const value_axis &a) {
  const std::int64_t span = a.high - a.low;
  return BOTTOM - static_cast<int>(((v - a.low) * FRAME_HEIGHT * 2 + span) / (span * 2));
}

// The left edge of entry k of n; x_of(n, n) is the frame's right edge.
int x_of(std::int64_t k, std::int64_t n) {
  return LEFT + static_cast<int>(k * FRAME_WIDTH / n);
}

void put_value_axis(svg_writer &w, const value_axis &a) {
  put(w, "<g font-size=\"12\" text-anchor=\"end\" fill=\"#333\">\n");
  for (std::int64_t v = a.low; v <= a.high; v += a.step) {
    const int y = y_of(v, a);
    open_element(w, "line", {{"x1", LEFT - 4}, {"y1", y}, {"x2", RIGHT}, {"y2", y}});
    put(w, v == 0 ? " stroke=\"#888\"/>\n" : " stroke=\"#ddd\"/>\n");
    open_element(w, "text", {{"x", LEFT - 8}, {"y", y + 4}});
    put(w, ">");
    put_number(w, v);
    put(w, "</text>\n");
  }
  put(w, "</g>\n");
}

// Marks at the entries' indices, the first entry written at the left edge.
void put_index_axis(svg_writer &w, table_span span) {
  const std::int64_t n = std::max(span.entries, 1);
  const std::int64_t step = axis_step(n, 8);
  put(w, "<g font-size=\"12\" text-anchor=\"middle\" fill=\"#333\">\n");
  for (std::int64_t k = 0; k <= n; k += step) {
    const int x = x_of(k, n);
    open_element(w, "line", {{"x1", x}, {"y1", BOTTOM}, {"x2", x}, {"y2", BOTTOM + 4}});
    put(w, " stroke=\"#333\"/>\n");
    open_element(w, "text", {{"x", x}, {"y", BOTTOM + 18}});
    put(w, ">");
    put_number(w, span.first + k);
    put(w, "</text>\n");
  }
  put(w, "</g>\n");
}

// The entries that start in one pixel column: one, or several where the
// table has more entries than the frame has columns.
struct column {
  int x;
  std::int64_t first, low, high, last;
  bool outside;
  std::int64_t outside_low, outside_high;
};

struct step_paths {
  svg_writer *w;
  const value_axis *axis;
  std::int64_t n;
  std::int64_t held_low, held_high;
  bool started;
  int y; // where the steps' path is now
};

void vertical_to(step_paths &p, int y) {
  if (y == p.y) return;
  put(*p.w, "V");
  put_number(*p.w, y);
  p.y = y;
}

// The steps through one column: across to it at the last level, then up and
// down to every level its entries reach, ending at its last.
void put_column_steps(step_paths &p, const column &c) {
  const int first = y_of(c.first, *p.axis);
  if (!p.started) {
    put(*p.w, "M");
    put_number(*p.w, c.x);
    put(*p.w, " ");
    put_number(*p.w, first);
    p.started = true;
    p.y = first;
  } else {
    put(*p.w, "H");
    put_number(*p.w, c.x);
    vertical_to(p, first);
  }
  if (c.low != c.high) {
    vertical_to(p, y_of(c.first - c.low < c.high - c.first ? c.low : c.high, *p.axis));
    vertical_to(p, y_of(c.first - c.low < c.high - c.first ? c.high : c.low, *p.axis));
  }
  vertical_to(p, y_of(c.last, *p.axis));
}

// The entries of a column outside the form's range, drawn again over the
// steps: a step of its own, or where the column holds several entries, a
// stroke from the lowest to the highest.
void put_column_marks(svg_writer &w, const column &c, int end, const value_axis &a) {
  if (!c.outside) return;
  put(w, "M");
  put_number(w, c.x);
  put(w, " ");
  put_number(w, y_of(c.outside_low, a));
  if (c.outside_low == c.outside_high && end > c.x) {
    put(w, "H");
    put_number(w, end);
  } else {
    put(w, "V");
    put_number(w, y_of(c.outside_high, a));
  }
}

template <typename Each>
void for_each_column(const table_params &params, table_span span, const step_paths &p, Each each) {
  column c{};
  bool open = false;
  for_each_printed(params, span, [&](int i, printed_value value) {
    const std::int64_t v = signed_value(value);
    const int x = x_of(i - span.first, p.n);
    if (!open || x != c.x) {
      if (open) each(c, x);
      c = {x, v, v, v, v, false, 0, 0};
      open = true;
    }
    c.low = std::min(c.low, v);
    c.high = std::max(c.high, v);
    c.last = v;
    if (v < p.held_low || v > p.held_high) {
      c.outside_low = c.outside ? std::min(c.outside_low, v) : v;
      c.outside_high = c.outside ? std::max(c.outside_high, v) : v;
      c.outside = true;
    }
  });
  if (open) each(c, RIGHT);
}

void put_shade(svg_writer &w, const value_axis &a, const value_form &form) {
  const std::int64_t low = std::max<std::int64_t>(form.low, a.low);
  const std::int64_t high = std::min<std::int64_t>(form.high, a.high);
  if (low > high) return;
  const int top = y_of(high, a), bottom = y_of(low, a);
  open_element(
      w, "rect",
      {{"x", LEFT}, {"y", top}, {"width", FRAME_WIDTH}, {"height", std::max(bottom - top, 1)}});
  put(w, " fill=\"#dbeafe\"/>\n");
}

void put_caption(svg_writer &w, const plot_format &f, table_span span) {
  const caption_text c = caption_of(f.argc, f.argv);
  open_element(w, "text", {{"x", LEFT}, {"y", 22}});
  put(w, R"( font-size="15" font-weight="bold">)");
  put_text(w, f.label);
  put(w, ": ");
  put_number(w, span.entries);
  put(w, span.entries == 1 ? " entry, " : " entries, ");
  char width[16];
  std::snprintf(width, sizeof width, "%d-bit", f.bits);
  put_text(w, width);
  put(w, ", written with ");
  put_text(w, f.form->directive);
  put(w, "</text>\n");
  open_element(w, "text", {{"x", LEFT}, {"y", 42}});
  put(w, R"( font-size="13" font-family="monospace">)");
  put_text(w, {c.text, c.size});
  if (c.cut) put(w, "...");
  put(w, "</text>\n");
}

void put_key(svg_writer &w, const value_form &form, bool any_outside) {
  put(w, "<g font-size=\"12\" fill=\"#333\">\n");
  open_element(w, "rect", {{"x", LEFT}, {"y", PLOT_HEIGHT - 30}, {"width", 14}, {"height", 10}});
  put(w, " fill=\"#dbeafe\" stroke=\"#93c5fd\"/>\n");
  open_element(w, "text", {{"x", LEFT + 20}, {"y", PLOT_HEIGHT - 21}});
  put(w, ">what ");
  put_text(w, form.directive);
  put(w, " holds as it stands: ");
  put_number(w, form.low);
  put(w, " to ");
  put_number(w, form.high);
  put(w, "</text>\n");
  if (any_outside) {
    open_element(
        w, "line",
        {{"x1", LEFT}, {"y1", PLOT_HEIGHT - 8}, {"x2", LEFT + 14}, {"y2", PLOT_HEIGHT - 8}});
    put(w, " stroke=\"#dc2626\" stroke-width=\"3\"/>\n");
    open_element(w, "text", {{"x", LEFT + 20}, {"y", PLOT_HEIGHT - 4}});
    put(w, ">entries outside it, written as ");
    put_text(w, form.negative_open);
    put(w, "value");
    put_text(w, form.negative_close);
    put(w, "</text>\n");
  }
  put(w, "</g>\n");
}

} // namespace

bool emit_plot(const table_params &params, table_span span, const plot_format &format,
               std::FILE *out) {
  svg_writer w{out, {}, 0, false};
  const value_form &form = *format.form;
  const value_range r = span.entries > 0 ? range_of(params, span) : value_range{0, 0};
  const value_axis axis = axis_of(r, form);
  const bool any_outside = span.entries > 0 && (r.low < form.low || r.high > form.high);

  put(w, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  put_number(w, PLOT_WIDTH);
  put(w, "\" height=\"");
  put_number(w, PLOT_HEIGHT);
  put(w, "\" viewBox=\"0 0 ");
  put_number(w, PLOT_WIDTH);
  put(w, " ");
  put_number(w, PLOT_HEIGHT);
  put(w, "\" font-family=\"sans-serif\">\n<title>");
  put_text(w, format.label);
  put(w, "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
  put_caption(w, format, span);
  put_shade(w, axis, form);
  put_value_axis(w, axis);
  put_index_axis(w, span);

  step_paths steps{&w, &axis, std::max(span.entries, 1), form.low, form.high, false, 0};
  if (span.entries > 0) {
    put(w, R"(<path fill="none" stroke="#1d4ed8" stroke-width="1.5" d=")");
    for_each_column(params, span, steps, [&](const column &c, int) { put_column_steps(steps, c); });
    put(w, "H");
    put_number(w, RIGHT);
    put(w, "\"/>\n");
  }
  if (any_outside) {
    put(w, R"(<path fill="none" stroke="#dc2626" stroke-width="3" stroke-linecap="square" d=")");
    for_each_column(params, span, steps,
                    [&](const column &c, int end) { put_column_marks(w, c, end, axis); });
    put(w, "\"/>\n");
  }
  open_element(w, "rect",
               {{"x", LEFT}, {"y", TOP}, {"width", FRAME_WIDTH}, {"height", FRAME_HEIGHT}});
  put(w, " fill=\"none\" stroke=\"#333\"/>\n");
  put_key(w, form, any_outside);
  put(w, "</svg>\n");
  flush(w);
  return !w.failed;
}
