// SPDX-License-Identifier: MIT
// --hex: each value is its residue modulo 256 (or 65536) in two (or four)
// upper-case hex digits inside the syntax's notation, written with the first
// form that takes every residue. Here both the choice and the text are
// worked out again from every entry by the exact steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "entries.hpp"
#include "fit.hpp"
#include "render.hpp"
#include "table.hpp"
#include "written.hpp"

namespace {

std::int32_t exact_value(const table_params &params, int i) {
  const printed_value p = round_value(table_entry(params, i));
  const auto magnitude = static_cast<std::int32_t>(p.magnitude);
  return p.negative ? -magnitude : magnitude;
}

// A byte or a word tells its residues apart: the values are held when they
// are at most its top apart and none is above it (a value past the top
// would read back as a smaller one); any syntax, the default one too.
const value_form *expected_form(const syntax &s, const table_params &params, table_span span,
                                bool words) {
  const std::int32_t top = words ? 65535 : 255;
  const value_form(&forms)[FORMS_MAX] = words ? forms_of(s).words : forms_of(s).bytes;
  const auto *f = std::find_if(std::begin(forms), std::end(forms), [&](const value_form &each) {
    return !each.directive.empty() && each.low <= 0 && each.high >= top;
  });
  std::int32_t low = 65535, high = -65536;
  for (int i = span.first; i < span.first + span.entries; ++i) {
    low = std::min(low, exact_value(params, i));
    high = std::max(high, exact_value(params, i));
  }
  // A syntax of bytes alone (gpasm) has no word form at all.
  if (f == std::end(forms)) return nullptr;
  return span.entries == 0 || (high - low <= top && high <= top) ? f : nullptr;
}

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1; // lower case is not what the tool writes
}

// The residue a value's text spells, or -1 where the text breaks the rules:
// the prefix, exactly `digits` digits, a '0' before them exactly where the
// notation needs one before a letter, the suffix.
long read_hex(const std::string &text, const hex_notation &h, int digits) {
  const std::string prefix(h.prefix), suffix(h.suffix);
  if (text.compare(0, prefix.size(), prefix) != 0 || text.size() < prefix.size() + suffix.size() ||
      text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  std::string body = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  const bool led = body.size() == static_cast<std::size_t>(digits) + 1 && body[0] == '0';
  if (led) body.erase(0, 1);
  if (body.size() != static_cast<std::size_t>(digits)) return -1;
  long v = 0;
  for (const char c : body) {
    if (digit_value(c) < 0) return -1;
    v = v * 16 + digit_value(c);
  }
  if (led != (h.letter_lead && digit_value(body[0]) >= 10)) return -1;
  return v;
}

// The text of an assembler; for another family, the lines the assembler
// writer makes of its forms in its notation (an image, which has none, in
// the default one), with no label end and no rule of lines.
assembler_text text_like(const syntax &s) {
  if (const auto *text = std::get_if<assembler_text>(&s.family)) return *text;
  const hex_notation *notation = hex_notation_of(s);
  return {.forms = forms_of(s), .hex = notation != nullptr ? *notation : assembler_text{}.hex};
}

// Every value of the table read back, line by line, against the exact
// entries; each line opens with the form's directive.
void expect_hex_table(const syntax &s, const table_params &params, table_span span, bool words,
                      int per_line) {
  // A syntax whose bytes widen (C) takes its words where no byte form holds.
  if (!words && bytes_widen(s) && expected_form(s, params, span, false) == nullptr) words = true;
  const value_form *form = form_for(params, span, s, {words ? 16 : 8, !words}, true);
  ASSERT_EQ(form, expected_form(s, params, span, words));
  if (form == nullptr) return;
  const assembler_text like = text_like(s);
  table_format format = format_of(like, "sine", *form, per_line);
  format.hex = hex_of(like, words ? 16 : 8);
  const std::string text = written(params, span, format);
  const std::string head =
      "sine" + std::string(format.label_end) + (format.label_own_line ? "\n" : "");
  ASSERT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 32);
  std::string opening = "\t";
  opening.append(form->directive).append("\t");
  const long modulus = words ? 65536 : 256;
  int i = span.first;
  std::size_t at = head.size();
  while (at < text.size()) {
    ASSERT_EQ(text.compare(at, opening.size(), opening), 0) << text.substr(at, 32);
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(at + opening.size(), end - at - opening.size());
    int on_line = 0;
    for (std::size_t from = 0;; ++on_line) {
      const std::size_t comma = line.find(',', from);
      const std::string value = line.substr(from, comma - from);
      const long expected = ((exact_value(params, i) % modulus) + modulus) % modulus;
      ASSERT_EQ(read_hex(value, like.hex, words ? 4 : 2), expected)
          << std::string(s.name) << " entry " << i << ": " << value;
      ++i;
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    EXPECT_TRUE(on_line + 1 == per_line || i == span.first + span.entries) << line;
    at = end + 1;
  }
  EXPECT_EQ(i, span.first + span.entries);
}

// Tables at the edges of the residues: 0..254, 1..255, -1..253, -128..72,
// -10..200 (which only residues hold), 2..256 and -100..200 (refused); in
// words 0..65534, -1..65533, -32768..32766, -65535..-1, -65536..0 and
// -1..65535 (the last two refused).
TEST(Hex, EverySyntaxWritesTheResidues) {
  struct hex_case {
    table_params params;
    bool words;
  };
  const hex_case cases[] = {
      {{127, 8, 127}, false},        {{127, 8, 128}, false},      {{127, 8, 126}, false},
      {{100, 8, -28}, false},        {{105, 8, 95}, false},       {{127, 8, 129}, false},
      {{150, 8, 50}, false},         {{56, 256, 0}, false},       {{1, 12, 0}, false},
      {{32767, 8, 32767}, true},     {{32767, 8, 32766}, true},   {{32767, 8, -1}, true},
      {{32767, 8, -32768}, true},    {{-32768, 4, -32768}, true}, {{-32768, 8, 32767}, true},
      {{-20000, 256, -10000}, true},
  };
  for (const syntax &s : all_syntaxes())
    for (const auto &c : cases)
      expect_hex_table(s, c.params, whole_turn(c.params), c.words, 8);
}

// Random tables and spans, amplitudes and offsets near the ends of a byte
// and of a word as often as anywhere else.
TEST(Hex, RandomTablesAndSpans) {
  std::mt19937 random(1313);
  const int amplitudes[] = {1, 56, 100, 127, 128, 200, 255, 32767, 32768};
  const int offsets[] = {0, 1, -1, 127, 128, 129, -128, 255, 32767, -32768};
  const auto syntaxes = all_syntaxes();
  for (int n = 0; n < 300; ++n) {
    const int count = std::uniform_int_distribution<int>(1, 1200)(random);
    const int amplitude = amplitudes[random() % std::size(amplitudes)];
    const int maxsine = random() % 2 == 0 ? std::min(amplitude, 32767) : -amplitude;
    const int offset =
        offsets[random() % std::size(offsets)] + std::uniform_int_distribution<int>(-2, 2)(random);
    const table_params params{static_cast<std::int16_t>(maxsine), static_cast<std::int16_t>(count),
                              static_cast<std::int16_t>(std::clamp(offset, -32768, 32767))};
    const int first = std::uniform_int_distribution<int>(0, 2 * count - 1)(random);
    const int entries = std::uniform_int_distribution<int>(1, 2 * count - first)(random);
    const syntax &s = syntaxes[static_cast<std::size_t>(n) % syntaxes.size()];
    const int per_line = std::uniform_int_distribution<int>(1, PER_LINE_MAX)(random);
    expect_hex_table(s, params, n % 2 == 0 ? whole_turn(params) : table_span{first, entries},
                     n % 3 == 0, per_line);
  }
}

// Lines laid out by hand from the definition's values of 127 8 0, which are
// 0,90,127,90,0,-90,-127,-90 (-90 is 166, $A6; -127 is 129, $81).
TEST(Hex, TheNotationOfEachAssembler) {
  const table_params params{127, 8, 0};
  const struct {
    const char *syntax;
    const char *line;
  } cases[] = {
      {"default", "sine\tfcb\t$00,$5A,$7F,$5A,$00,$A6,$81,$A6\n"},
      {"64tass", "sine\t.byte\t$00,$5A,$7F,$5A,$00,$A6,$81,$A6\n"},
      {"z80", "sine:\tdb\t00h,5Ah,7Fh,5Ah,00h,0A6h,81h,0A6h\n"},
      {"nasm", "sine:\tdb\t0x00,0x5A,0x7F,0x5A,0x00,0xA6,0x81,0xA6\n"},
      {"gas", "sine:\t.byte\t0x00,0x5A,0x7F,0x5A,0x00,0xA6,0x81,0xA6\n"},
  };
  for (const auto &c : cases) {
    const syntax &s = *find_syntax(c.syntax);
    const value_form *form = form_for(params, s, {8, true}, true);
    ASSERT_NE(form, nullptr) << c.syntax;
    const auto &text = std::get<assembler_text>(s.family);
    table_format format = format_of(text, "sine", *form, 8);
    format.hex = hex_of(text, 8);
    EXPECT_EQ(written(params, whole_turn(params), format), c.line);
  }
}

} // namespace
