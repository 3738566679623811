// SPDX-License-Identifier: MIT
#include "c_table.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "entries.hpp"
#include "render.hpp"
#include "table.hpp"

// Every compiler tried has <stdint.h>, even under C89 with -pedantic and
// C++98. A comment is a C comment: C89 has no "//".
extern const c_layout PLAIN_C{"#include <stdint.h>\n", "", "", "", ""};
// avr-gcc puts a plain const table in RAM (.data); PROGMEM puts it in flash
// (.progmem.data), where a program reads it through avr-libc's macros.
extern const c_layout AVR_FLASH_C{"#include <stdint.h>\n#include <avr/pgmspace.h>\n", " PROGMEM",
                                  "pgm_read_byte", "pgm_read_word", "pgm_read_dword"};

namespace {

constexpr std::size_t BUFFER_SIZE = 16384;

// The text built so far, written out whenever a line might not fit.
struct sink {
  char text[BUFFER_SIZE];
  char *end;
  std::FILE *out;
};

bool flush(sink &s) {
  const auto length = static_cast<std::size_t>(s.end - s.text);
  s.end = s.text;
  return std::fwrite(s.text, 1, length, s.out) == length;
}

// Makes room for size more characters; false when a write fails.
bool room(sink &s, std::size_t size) {
  return static_cast<std::size_t>(s.text + BUFFER_SIZE - s.end) >= size || flush(s);
}

void put(sink &s, std::string_view text) {
  s.end = std::copy(text.begin(), text.end(), s.end);
}

void put_upper(sink &s, std::string_view text) {
  for (const char c : text)
    *s.end++ = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void put_number(sink &s, int n) {
  s.end = render_printed(s.end, {n < 0, static_cast<std::uint32_t>(n < 0 ? -n : n)});
}

// The length's name: the label in capitals, then _LENGTH (SINE_LENGTH).
void put_length_name(sink &s, const c_table_format &f) {
  put_upper(s, f.label);
  put(s, "_LENGTH");
}

// "const int8_t sine[SINE_LENGTH] PROGMEM": the table's declarator, as the
// declaration and the definition both spell it.
void put_declarator(sink &s, const c_table_format &f) {
  put(s, "const ");
  put(s, f.form.directive);
  put(s, " ");
  put(s, f.label);
  put(s, "[");
  put_length_name(s, f);
  put(s, "]");
  put(s, f.layout->placement);
}

// What the table and the header share: the comment lines, the includes, the
// length and the declaration. The declaration has C linkage in C++ too, so
// that a table compiled as either links with a program of either; and in C++
// it gives the definition external linkage, which a namespace-scope const
// would not have without it. Needs no more than the preamble's room.
void put_preamble(sink &s, table_span span, const c_table_format &f) {
  const std::string_view reader = f.width == 32   ? f.layout->read_dwords
                                  : f.width == 16 ? f.layout->read_words
                                                  : f.layout->read_bytes;
  if (!reader.empty()) {
    put(s, "/* In flash: read entry i as (");
    put(s, f.form.directive);
    put(s, ")");
    put(s, reader);
    put(s, "(&");
    put(s, f.label);
    put(s, "[i]). */\n");
  }
  put(s, f.layout->includes);
  put(s, "\n#define ");
  put_length_name(s, f);
  put(s, " ");
  put_number(s, span.entries);
  put(s, "\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\nextern ");
  put_declarator(s, f);
  put(s, ";\n#ifdef __cplusplus\n}\n#endif\n");
}

// In place of the preamble, for a table that includes its header: the
// include, and a check that the header's length is the table's, which a
// header of another call fails, as one with no such length does (#if reads
// an undefined name as 0). Another type or label fails at the definition.
void put_include(sink &s, table_span span, const c_table_format &f) {
  put(s, "#include \"");
  put(s, f.include);
  put(s, "\"\n\n#if ");
  put_length_name(s, f);
  put(s, " != ");
  put_number(s, span.entries);
  put(s, "\n#error \"the header does not declare the ");
  put_number(s, span.entries);
  put(s, " entries of ");
  put(s, f.label);
  put(s, "\"\n#endif\n");
}

// Room for the heading and the preamble: the label appears at most six
// times, the other text is far below the rest; an include's name instead
// at most once.
constexpr std::size_t PREAMBLE_MAX = 1024 + 6 * LABEL_MAX + INCLUDE_NAME_MAX;
static_assert(PREAMBLE_MAX + 256 < BUFFER_SIZE);

// "SINETAB_SINE_H": the include guard, named after the tool so that it
// meets no guard of the program's own headers.
void put_guard(sink &s, const c_table_format &f) {
  put(s, "SINETAB_");
  put_upper(s, f.label);
  put(s, "_H");
}

// A value in hex: the notation's prefix, the type's upper-case digits of its
// two's complement, the suffix.
char *put_hex(char *out, printed_value v, const hex_notation &h, int width) {
  constexpr char DIGITS[] = "0123456789ABCDEF";
  const std::uint64_t u = (v.negative ? 0U - v.magnitude : v.magnitude);
  out = std::copy(h.prefix.begin(), h.prefix.end(), out);
  for (int shift = width - 4; shift >= 0; shift -= 4)
    *out++ = DIGITS[(u >> shift) & 15U];
  return std::copy(h.suffix.begin(), h.suffix.end(), out);
}

// A value in decimal as every compiler and standard takes it quietly: the
// lowest int32_t as an expression, since 2147483648 alone is no int where
// long is 32 bits, and a uint32_t above the int32_t range with a 'u', which
// C90 would otherwise take as unsigned with a word of warning.
char *put_decimal(char *out, printed_value v, bool unsigned_type) {
  if (v.negative && v.magnitude == 2147483648U) {
    constexpr std::string_view LOWEST = "(-2147483647 - 1)";
    return std::copy(LOWEST.begin(), LOWEST.end(), out);
  }
  out = render_printed(out, v);
  if (unsigned_type && v.magnitude > 2147483647U) *out++ = 'u';
  return out;
}

// The longest value: "(-2147483647 - 1)".
constexpr std::size_t C_VALUE_MAX = 17;

// Each value's text is followed by ", "; the last blank of a line becomes
// its end. A value is written at out by the put_value of its kind, which
// returns the text's end; with its separator, it may write up to
// C_TEXT_BLOCK<Values> bytes from out, the size of the block in which a
// run's text is kept and copied.
template <typename Values> constexpr std::size_t C_TEXT_BLOCK = 24;
static_assert(C_VALUE_MAX + 2 <= C_TEXT_BLOCK<void>);

// Decimal magnitudes below 2^31, where neither the lowest int32_t nor the
// 'u' comes in and C and Rust spell a value alike: the digits as words.
struct word_values {};
// A word of four for the sign and two digits, then one of four and one of
// eight (the last four digits, the separator over its zeros); below 10^8, a
// sign and a word of eight, then the separator.
template <> constexpr std::size_t C_TEXT_BLOCK<word_values> = 16;
static_assert(3 + 4 + 8 <= C_TEXT_BLOCK<word_values>);
static_assert(1 + 8 + 2 <= C_TEXT_BLOCK<word_values>);

// Any other table: hex, or decimal with the C literals at the ends of the
// 32-bit range.
struct any_values {
  const array_elements *elements;
};

char *put_value(char *out, printed_value value, any_values any) {
  const array_elements &e = *any.elements;
  const printed_value v{value.negative && value.magnitude != 0, value.magnitude};
  return e.hex != nullptr ? put_hex(out, v, *e.hex, e.width)
         : e.c_literals   ? put_decimal(out, v, e.unsigned_type)
                          : render_printed(out, v);
}

template <typename Values> char *put_element(char *out, printed_value v, Values values) {
  out = put_value(out, v, values);
  out[0] = ',';
  out[1] = ' ';
  return out + 2;
}

// A word value below 10^8 with its separator: out of line, as few of a wide
// table's values are, so that the loop of the wide ones keeps its registers.
[[gnu::noinline]] char *put_narrow_element(char *out, printed_value v) {
  const auto m = static_cast<std::uint32_t>(v.magnitude);
  *out = '-';
  // "-0" is 0 to a compiler too, but a reader would wonder at it.
  out = put_digits(out + static_cast<std::size_t>(v.negative && m != 0), m);
  out[0] = ',';
  out[1] = ' ';
  return out + 2;
}

// A word value with its separator: the wide ones first, where the magnitude
// is no zero to test for, their separator stored with their last digits.
char *put_element(char *out, printed_value v, word_values /*words*/) {
  if (v.magnitude >= 100000000) return put_wide_then(out, v.negative, v.magnitude, ',', ' ');
  return put_narrow_element(out, v);
}

// The text of the value last written, with its separator, kept as a block
// of fixed size where a table's values come in runs: a repeated value is
// then one copy.
template <std::size_t N> struct c_value_text {
  printed_value value;
  std::size_t size;
  char text[N];
};

// The lines being written: the values on the present one so far. The count
// a line holds is kept here, not read through the elements: a store through
// a char * could change those, which would then be read again at every line.
struct c_lines {
  int per_line;
  std::size_t line_max;
  int column;
};

// Where the line's values go next, the text so far ending at end: past the
// tab of a new line, which first writes the text out where the line might
// not fit. Null where that fails. The end is the caller's local pointer
// until it sets s.end: a store through s.end could change s.end itself,
// which would then be read again after every character.
char *line_values(sink &s, const c_lines &l, char *end) {
  if (l.column != 0) return end;
  if (static_cast<std::size_t>(s.text + BUFFER_SIZE - end) < l.line_max) {
    s.end = end;
    if (!flush(s)) return nullptr;
    end = s.text;
  }
  *end = '\t';
  return end + 1;
}

// `here` more values end at end; the line ends where it is full.
void values_put(c_lines &l, char *end, int here) {
  l.column += here;
  if (l.column == l.per_line) {
    end[-1] = '\n';
    l.column = 0;
  }
}

// count values of text, from the start of a line: the first line value by
// value, the others as copies of it, as many as the text has room for.
// Returns the values written, 0 where the write fails.
template <std::size_t N>
int put_lines(sink &s, c_lines &l, const c_value_text<N> &text, int count) {
  char *end = line_values(s, l, s.end);
  if (end == nullptr) return 0;
  char *const start = end - 1;
  const int per_line = l.per_line;
  for (int k = 0; k < per_line; ++k) {
    std::memcpy(end, text.text, N);
    end += text.size;
  }
  values_put(l, end, per_line);
  const int lines = repeat_line(end, static_cast<std::size_t>(end - start), count / per_line - 1,
                                s.text + BUFFER_SIZE);
  s.end = end;
  return (lines + 1) * per_line;
}

// The values, each with its separator, as the lines of the array; returns
// the values on the last line, or -1 where a write failed. REPEATS: where a
// table's values come in runs, they are taken as runs, and a run's text is
// made once and copied as a block of fixed size, whole lines of it as one
// text.
template <bool REPEATS, typename Values>
int put_values(sink &s, const table_params &params, table_span span, const array_elements &e,
               Values values) {
  constexpr std::size_t N = C_TEXT_BLOCK<Values>;
  c_lines l{e.per_line, 2 + static_cast<std::size_t>(e.per_line) * (C_VALUE_MAX + 2) + N, 0};
  // No value has this magnitude: the first one is rendered.
  c_value_text<N> previous{{false, ~std::uint64_t{0}}, 0, {}};
  const int last = span.first + span.entries;
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, last - first);
    if constexpr (REPEATS) {
      printed_run runs[ENTRY_BLOCK];
      const int m = printed_runs(params, first, n, runs);
      for (const printed_run *r = runs; r != runs + m; ++r) {
        const printed_value v = r->value;
        if (!same_value(v, previous.value)) {
          // The block has room for what put_value writes past the text.
          char *const text = put_element(previous.text, v, values);
          previous.value = v;
          previous.size = static_cast<std::size_t>(text - previous.text);
        }
        for (int left = r->count; left > 0;) {
          if (l.column == 0 && left >= 2 * l.per_line) {
            const int written = put_lines(s, l, previous, left);
            if (written == 0) return -1;
            left -= written;
            continue;
          }
          // A line's values at a time.
          char *end = line_values(s, l, s.end);
          if (end == nullptr) return -1;
          const int here = std::min(l.per_line - l.column, left);
          for (int k = 0; k < here; ++k) {
            std::memcpy(end, previous.text, N);
            end += previous.size;
          }
          left -= here;
          values_put(l, end, here);
          s.end = end;
        }
      }
    } else {
      printed_value block[ENTRY_BLOCK];
      printed_entries(params, first, n, block);
      char *end = s.end;
      for (int k = 0; k < n;) {
        end = line_values(s, l, end);
        if (end == nullptr) return -1;
        // A line's values at a time, as many as the line and the block have.
        const int here = std::min(l.per_line - l.column, n - k);
        for (const printed_value *v = block + k, *stop = v + here; v != stop; ++v)
          end = put_element(end, *v, values);
        k += here;
        values_put(l, end, here);
      }
      s.end = end;
    }
  }
  return l.column;
}

// Whether every value of the table is a decimal magnitude below 2^31.
bool words_serve(const table_params &params, const array_elements &e) {
  return e.hex == nullptr && magnitude_bound(params) <= std::int64_t{1} << 31;
}

template <bool REPEATS>
int put_values(sink &s, const table_params &params, table_span span, const array_elements &e) {
  if (words_serve(params, e)) return put_values<REPEATS>(s, params, span, e, word_values{});
  return put_values<REPEATS>(s, params, span, e, any_values{&e});
}

// The elements of span after what s holds, then close, and the whole
// written out. Each value is followed by a comma, the last too: C89, C++98
// and Rust take one before the closing bracket.
bool put_elements(sink &s, const table_params &params, table_span span, const array_elements &e,
                  std::string_view close) {
  const int column = values_repeat(params) ? put_values<true>(s, params, span, e)
                                           : put_values<false>(s, params, span, e);
  if (column < 0 || !room(s, close.size() + 1)) return false;
  // The blank after the last value ends its line.
  if (column != 0) s.end[-1] = '\n';
  put(s, close);
  return flush(s);
}

} // namespace

int c_width_of(const value_form &form) {
  return form.low < -32768 || form.high > 65535 ? 32 : form.low < -128 || form.high > 255 ? 16 : 8;
}

c_table_format c_format_of(const c_source &source, std::string_view label, const value_form &form,
                           int per_line) {
  return {label, source.layout, form, c_width_of(form), per_line};
}

bool emit_c_table(const table_params &params, table_span span, const c_table_format &format,
                  std::FILE *out) {
  sink s; // the text is written before it is read: no 16 KiB to clear
  s.end = s.text;
  s.out = out;
  put(s, format.heading);
  if (format.include.empty())
    put_preamble(s, span, format);
  else
    put_include(s, span, format);
  put(s, "\n");
  put_declarator(s, format);
  put(s, " = {\n");
  const array_elements elements{format.width, format.per_line, format.form.low >= 0, format.hex,
                                true};
  return put_elements(s, params, span, elements, "};\n");
}

bool emit_array(const table_params &params, table_span span, std::span<const std::string_view> head,
                const array_elements &elements, std::string_view close, std::FILE *out) {
  sink s; // the text is written before it is read: no 16 KiB to clear
  s.end = s.text;
  s.out = out;
  for (const std::string_view text : head) {
    if (!room(s, text.size())) return false;
    put(s, text);
  }
  return put_elements(s, params, span, elements, close);
}

bool emit_c_header(table_span span, const c_table_format &format, std::FILE *out) {
  sink s; // the text is written before it is read: no 16 KiB to clear
  s.end = s.text;
  s.out = out;
  put(s, format.heading);
  put(s, "#ifndef ");
  put_guard(s, format);
  put(s, "\n#define ");
  put_guard(s, format);
  put(s, "\n\n");
  put_preamble(s, span, format);
  put(s, "\n#endif\n");
  return flush(s);
}
