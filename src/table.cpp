// SPDX-License-Identifier: MIT
#include "table.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <variant>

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
// value, a hex prefix) are copied as one block of a fixed size N: a few
// moves, where a copy of their own length would call memcpy. The bytes past
// the text are overwritten by what follows.
template <std::size_t N> struct fixed_text {
  char text[N];
  std::size_t size;
};

template <std::size_t N> fixed_text<N> fixed(std::string_view text) {
  fixed_text<N> t{};
  t.size = text.copy(t.text, N);
  return t;
}

template <std::size_t N> char *put(char *out, const fixed_text<N> &t) {
  std::memcpy(out, t.text, N);
  return out + t.size;
}

// A line's opening or an operator's text.
constexpr std::size_t TEXT_BLOCK = FORM_TEXT_MAX + 2;
using form_text = fixed_text<TEXT_BLOCK>;
// A hex value's prefix or suffix.
using hex_affix = fixed_text<HEX_AFFIX_MAX>;

// Every line opens with a tab, the directive and a tab.
form_text opening_of(const value_form &form) {
  form_text o{};
  o.text[0] = '\t';
  const std::size_t n = form.directive.copy(o.text + 1, TEXT_BLOCK - 2);
  o.text[n + 1] = '\t';
  o.size = n + 2;
  return o;
}

// A negative value inside the form's operator, when it has one.
struct operator_texts {
  form_text open, close;
};

bool is_wrapped(printed_value v) {
  return v.negative && v.magnitude != 0;
}

char *put_wrapped(char *out, printed_value v, const operator_texts &op) {
  if (!is_wrapped(v)) return render_printed(out, v);
  return put(render_printed(put(out, op.open), v), op.close);
}

// Each kind of table writes one value at out with its own put_value,
// returning the text's end: decimal as it stands, decimal with an operator
// around a negative value, or hex.
struct plain_values {};

char *put_value(char *out, printed_value v, const plain_values & /*plain*/) {
  return render_printed(out, v);
}

// The same for a table whose magnitudes all lie below 2^32: the digits as
// words, which may write up to ten bytes past the sign.
struct word_values {};

char *put_value(char *out, printed_value v, const word_values & /*words*/) {
  *out = '-';
  out += static_cast<std::size_t>(v.negative);
  return put_ten_digits(out, static_cast<std::uint32_t>(v.magnitude));
}

// The same for a table whose magnitudes all lie below 10^5, SIGNED where a
// value may be negative: five digits at most, as one word.
template <bool SIGNED> struct five_values {};

template <bool SIGNED>
char *put_value(char *out, printed_value v, const five_values<SIGNED> & /*five*/) {
  if constexpr (SIGNED) {
    *out = '-';
    out += static_cast<std::size_t>(v.negative);
  }
  return put_five_digits(out, v.magnitude);
}

char *put_value(char *out, printed_value v, const operator_texts &op) {
  return put_wrapped(out, v, op);
}

// Decimal behind a prefix that makes the assembler read it so, after the
// sign, inside the form's operator where it has one (no text where not).
struct prefixed_values {
  hex_affix prefix;
  operator_texts op;
};

char *put_value(char *out, printed_value v, const prefixed_values &d) {
  const bool wrapped = is_wrapped(v);
  if (wrapped) out = put(out, d.op.open);
  if (v.negative) *out++ = '-';
  out = render_printed(put(out, d.prefix), {false, v.magnitude});
  return wrapped ? put(out, d.op.close) : out;
}

// "00" to "FF", two characters each.
constexpr auto HEX_PAIRS = [] {
  constexpr char digit[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (std::size_t n = 0; n < 256; ++n) {
    pairs[2 * n] = digit[n >> 4];
    pairs[2 * n + 1] = digit[n & 15];
  }
  return pairs;
}();

// Two's complement in DIGITS hex digits: the value modulo 16^DIGITS. The '0'
// a leading letter digit may need is always stored and kept or not, so that
// no branch depends on the value.
template <int DIGITS> struct hex_values {
  static_assert(DIGITS == 2 || DIGITS == 4 || DIGITS == 6 || DIGITS == 8);
  hex_affix prefix, suffix;
  bool letter_lead;
};

template <int DIGITS> char *put_value(char *out, printed_value v, const hex_values<DIGITS> &h) {
  constexpr std::uint64_t MASK = (std::uint64_t{1} << (4 * DIGITS)) - 1;
  const std::uint64_t u = (v.negative ? 0U - v.magnitude : v.magnitude) & MASK;
  out = put(out, h.prefix);
  *out = '0';
  out += static_cast<std::size_t>(h.letter_lead && u >> (4 * DIGITS - 4) >= 10);
  // Two digits at a time, the highest first.
  for (int shift = 4 * DIGITS - 8; shift >= 0; shift -= 8) {
    std::memcpy(out, &HEX_PAIRS[std::size_t{2} * ((u >> shift) & 0xFF)], 2);
    out += 2;
  }
  return put(out, h.suffix);
}

// The length of what put_value writes, written aside: every text it copies
// as a block fits.
template <typename Values> std::size_t value_length(printed_value v, const Values &values) {
  char text[2 * TEXT_BLOCK + RENDERED_MAX];
  return static_cast<std::size_t>(put_value(text, v, values) - text);
}

// The text of the value last written, with the comma after it, kept as a
// block of N bytes: a table has few distinct values, in runs, so that most
// values are one fixed-size copy of the text before. N holds the longest
// text of its kind of value (the operator's form around the longest number,
// or the hex digits with their affixes, or the number alone).
template <std::size_t N> struct value_text {
  printed_value value;
  char text[N];
  std::size_t size;
};

template <typename Values> constexpr std::size_t TEXT_OF = 16;
template <> constexpr std::size_t TEXT_OF<operator_texts> = 48;
static_assert(RENDERED_MAX + 1 <= TEXT_OF<plain_values>);
static_assert(2 * HEX_AFFIX_MAX + 1 + 8 + 1 <= TEXT_OF<hex_values<8>>);
static_assert(2 * FORM_TEXT_MAX + RENDERED_MAX + 1 <= TEXT_OF<operator_texts>);

template <typename Values, std::size_t N = TEXT_OF<Values>>
char *put_cached(char *out, printed_value v, const Values &values, value_text<N> &last) {
  if (!same_value(v, last.value)) {
    // Rendered aside: the fixed-size copies of put_value may run past the text.
    char text[N + 2 * TEXT_BLOCK];
    char *const end = put_value(text, v, values);
    *end = ',';
    last.value = v;
    last.size = static_cast<std::size_t>(end + 1 - text);
    std::memcpy(last.text, text, N);
  }
  std::memcpy(out, last.text, N);
  return out + last.size;
}

// Room for the longest line of a format: the opening, every value with its
// separator, the blank that a shunned length takes, and the block that the
// last copy may run past its text.
std::size_t line_max(const table_format &format) {
  return 2 * TEXT_BLOCK + static_cast<std::size_t>(format.per_line) * value_max(format) + 1 +
         TEXT_OF<operator_texts>;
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

std::size_t value_max(const table_format &format) {
  const std::size_t hex = HEX_AFFIX_MAX + 1 + static_cast<std::size_t>(format.hex.digits) +
                          HEX_AFFIX_MAX; // a '0' before a letter digit
  const std::size_t decimal = format.form.negative_open.size() + format.decimal_prefix.size() +
                              RENDERED_MAX + format.form.negative_close.size();
  return (format.hex.digits != 0 ? hex : decimal) + 1;
}

table_format format_of(const assembler_text &text, std::string_view label, const value_form &form,
                       int per_line) {
  table_format f{label, text.label_end, text.label_own_line, text.lone_label_ends_line,
                 form,  per_line,       text.lines};
  f.decimal_prefix = text.decimal_prefix;
  return f;
}

table_format default_format() {
  const auto &text = std::get<assembler_text>(default_syntax().family);
  return format_of(text, "sine", text.forms.bytes[0], VALUES_PER_LINE);
}

namespace {

// The table's lines, each value written by the put_value of its kind. A
// template so that each kind of table tests nothing per value. line_start
// is where the first line starts: at the label, unless the label stands on a
// line of its own.
// The lines being written: where the present one starts, where its values
// do, its end, and the values on it so far.
struct lines_out {
  char *buffer; // BUFFER_SIZE bytes
  char *line_start, *values_start, *end;
  int column;
};

// Where the next value starts: past the line's opening where it is the first
// on its line, which first writes the buffer out where the line might not
// fit. Null where the write fails.
inline char *value_start(lines_out &l, const form_text &opening, std::size_t room, std::FILE *out) {
  if (l.column == 0) {
    if (static_cast<std::size_t>(l.buffer + BUFFER_SIZE - l.end) < room) {
      if (!write_all(l.buffer, l.end, out)) return nullptr;
      l.end = l.line_start = l.buffer;
    }
    l.end = put(l.end, opening);
    l.values_start = l.end;
  }
  return l.end;
}

// `here` more values are on the line, which ends where it is full.
inline void values_put(lines_out &l, int here, int per_line, const line_rules &lines) {
  l.column += here;
  if (l.column == per_line) {
    l.end = l.line_start = end_line(l.line_start, l.values_start, l.end, lines);
    l.column = 0;
  }
}

inline void values_put(lines_out &l, int here, const table_format &format) {
  values_put(l, here, format.per_line, format.lines);
}

// count values of text (count at least two lines' worth), from the start of
// a line that is not the label's: the first line value by value, the others
// as copies of it, as many as the buffer has room for. Returns the values
// written, 0 where a write fails.
template <std::size_t N>
int put_lines(lines_out &l, const form_text &opening, std::size_t room, const value_text<N> &text,
              int count, const table_format &format, std::FILE *out) {
  char *at = value_start(l, opening, room, out);
  if (at == nullptr) return 0;
  char *const start = l.values_start - opening.size;
  const int per_line = format.per_line;
  for (int k = 0; k < per_line; ++k) {
    std::memcpy(at, text.text, N);
    at += text.size;
  }
  l.end = at;
  values_put(l, per_line, format);
  const int lines = repeat_line(l.end, static_cast<std::size_t>(l.end - start),
                                count / per_line - 1, l.buffer + BUFFER_SIZE);
  l.line_start = l.end;
  return (lines + 1) * per_line;
}

// REPEATS: the table's values come in runs: they are taken as runs, and a
// run's text is made once and copied as a block of fixed size, whole lines
// of it as one text.
template <bool REPEATS, typename Values>
bool emit_lines(const table_params &params, table_span span, const table_format &format,
                const Values &values, std::FILE *out, lines_out l) {
  const std::size_t room = line_max(format);
  const form_text opening = opening_of(format.form);
  // Every value is followed by a comma; the last of a line becomes its end.
  const int last = span.first + span.entries;
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, last - first);
    if constexpr (REPEATS) {
      printed_run runs[ENTRY_BLOCK];
      const int m = printed_runs(params, first, n, runs);
      // No value has this magnitude: the first one is rendered.
      value_text<TEXT_OF<Values>> text{{false, ~std::uint64_t{0}}, {}, 0};
      for (const printed_run *r = runs; r != runs + m; ++r) {
        for (int left = r->count; left > 0;) {
          if (l.column == 0 && left >= 2 * format.per_line && l.line_start == l.end) {
            // The run's text into `text`, rendered where the value is new.
            char scratch[TEXT_OF<Values>];
            put_cached(scratch, r->value, values, text);
            const int written = put_lines(l, opening, room, text, left, format, out);
            if (written == 0) return false;
            left -= written;
            continue;
          }
          char *at = value_start(l, opening, room, out);
          if (at == nullptr) return false;
          // A line's values at a time, as many as the line and the run have.
          const int here = std::min(format.per_line - l.column, left);
          at = put_cached(at, r->value, values, text);
          for (int k = 1; k < here; ++k) {
            std::memcpy(at, text.text, TEXT_OF<Values>);
            at += text.size;
          }
          l.end = at;
          left -= here;
          values_put(l, here, format);
        }
      }
    } else {
      printed_value block[ENTRY_BLOCK];
      printed_entries(params, first, n, block);
      // What a line needs, copied: a store through a char * could change
      // the format, which would then be read again at every line.
      const int per_line = format.per_line;
      const line_rules lines = format.lines;
      for (int k = 0; k < n;) {
        char *at = value_start(l, opening, room, out);
        if (at == nullptr) return false;
        // A line's values at a time, as many as the line and the block have.
        const int here = std::min(per_line - l.column, n - k);
        for (const printed_value *v = block + k, *stop = v + here; v != stop; ++v) {
          at = put_value(at, *v, values);
          *at++ = ',';
        }
        l.end = at;
        k += here;
        values_put(l, here, per_line, lines);
      }
    }
  }
  if (l.column != 0) l.end = end_line(l.line_start, l.values_start, l.end, format.lines);
  return write_all(l.buffer, l.end, out);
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

// Whether no value prints a sign: each is offset + maxsine * sin with
// |sin| <= 1, never below zero where the offset is at least the amplitude,
// and only a value below zero prints one ("-0" included).
bool none_negative(const table_params &params) {
  return params.offset >= std::llabs(params.maxsine);
}

// Calls f with the plain decimal values of a table, as words where its
// magnitudes allow. Five digits without a branch on the length pay where
// each value is rendered and most have five (values in runs render one a
// run; shorter ones take put_digits' few cases for less).
template <typename F> auto with_plain_values(const table_params &params, bool each, F &&f) {
  const std::int64_t bound = magnitude_bound(params);
  if (each && bound > 10000 && bound <= 100000)
    return none_negative(params) ? f(five_values<false>{}) : f(five_values<true>{});
  return bound <= std::int64_t{1} << 32 ? f(word_values{}) : f(plain_values{});
}

// Calls f with the values of format as their put_value kind takes them.
template <typename F>
auto with_values(const table_params &params, const table_format &format, bool each, F &&f) {
  const hex_notation &h = format.hex.notation;
  if (format.hex.digits == 2)
    return f(hex_values<2>{fixed<HEX_AFFIX_MAX>(h.prefix), fixed<HEX_AFFIX_MAX>(h.suffix),
                           h.letter_lead});
  if (format.hex.digits == 4)
    return f(hex_values<4>{fixed<HEX_AFFIX_MAX>(h.prefix), fixed<HEX_AFFIX_MAX>(h.suffix),
                           h.letter_lead});
  if (format.hex.digits == 6)
    return f(hex_values<6>{fixed<HEX_AFFIX_MAX>(h.prefix), fixed<HEX_AFFIX_MAX>(h.suffix),
                           h.letter_lead});
  if (format.hex.digits == 8)
    return f(hex_values<8>{fixed<HEX_AFFIX_MAX>(h.prefix), fixed<HEX_AFFIX_MAX>(h.suffix),
                           h.letter_lead});
  const operator_texts op{fixed<TEXT_BLOCK>(format.form.negative_open),
                          fixed<TEXT_BLOCK>(format.form.negative_close)};
  if (!format.decimal_prefix.empty())
    return f(prefixed_values{fixed<HEX_AFFIX_MAX>(format.decimal_prefix), op});
  if (format.form.negative_open.empty()) return with_plain_values(params, each, f);
  return f(op);
}

template <typename Values>
std::size_t longest_line_of(const table_params &params, table_span span, const table_format &format,
                            const Values &values) {
  const first_line line = first_line_of(format);
  const std::size_t opening = opening_of(format.form).size;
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
  for_each_printed(params, span, [&](int /*i*/, printed_value p) {
    length += value_length(p, values) + 1;
    if (++column == format.per_line) end_here();
  });
  if (column != 0) end_here();
  return longest;
}

} // namespace

std::size_t longest_line(const table_params &params, table_span span, const table_format &format) {
  return with_values(params, format, false, [&](const auto &values) {
    return longest_line_of(params, span, format, values);
  });
}

bool emit_table(const table_params &params, table_span span, const table_format &format,
                std::FILE *out) {
  char buffer[BUFFER_SIZE];
  char *end = put(put(put(buffer, format.heading), format.label), format.label_end);
  if (format.label_own_line || (span.entries == 0 && format.lone_label_ends_line)) *end++ = '\n';
  char *const line_start = buffer + format.heading.size() + first_line_of(format).start;
  const lines_out lines{buffer, line_start, end, end, 0};
  if (values_repeat(params))
    return with_values(params, format, false, [&](const auto &values) {
      return emit_lines<true>(params, span, format, values, out, lines);
    });
  return with_values(params, format, true, [&](const auto &values) {
    return emit_lines<false>(params, span, format, values, out, lines);
  });
}

hex_spelling hex_of(const assembler_text &text, int container) {
  return {text.hex, container / 4};
}
