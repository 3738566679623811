// SPDX-License-Identifier: MIT
// Fuzz target: arbitrary argument vectors through the command line, the
// choice of directive and the table writer. The checks come from the
// definition, not from the code: conversion against a model computed another
// way, and the table against its layout rules.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "c_table.hpp"
#include "comment.hpp"
#include "fit.hpp"
#include "image.hpp"
#include "layout.hpp"
#include "options.hpp"
#include "plot.hpp"
#include "table.hpp"

namespace {

[[noreturn]] void fail(const char *what, const std::string &detail) {
  std::fprintf(stderr, "property broken: %s: %s\n", what, detail.c_str());
  std::abort();
}

// The signed decimal number that the sign-and-digit prefix denotes, of any
// length, reduced modulo 2^16 to a signed 16-bit value. Digits are weighed
// from the right with powers of ten modulo 2^16.
int model_conversion(const std::string &text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return 0;
  bool negative = false;
  if (text[at] == '-' || text[at] == '+') negative = text[at++] == '-';
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9')
    ++end;
  long residue = 0, weight = 1;
  for (std::size_t k = end; k > at; --k) {
    residue = (residue + (text[k - 1] - '0') * weight) % 65536;
    weight = weight * 10 % 65536;
  }
  if (negative) residue = (65536 - residue) % 65536;
  return residue >= 32768 ? static_cast<int>(residue - 65536) : static_cast<int>(residue);
}

bool is_value(const std::string &text) {
  std::size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size() || text.find_first_not_of("0123456789", at) != std::string::npos)
    return false;
  if (text[at] == '0' && text.size() > at + 1) return false; // no leading zeros
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return v >= -65536 && v <= 65535;
}

// A value as written: the number itself, or a negative one inside the form's
// operator.
std::string unwrapped(const std::string &field, const value_form &form, bool &through_operator) {
  through_operator = false;
  const std::string open(form.negative_open), close(form.negative_close);
  if (!open.empty() && field.compare(0, open.size(), open) == 0 && field.size() > open.size() &&
      field.compare(field.size() - close.size(), close.size(), close) == 0) {
    const std::string inner = field.substr(open.size(), field.size() - open.size() - close.size());
    if (inner.empty() || inner[0] != '-' || inner == "-0")
      fail("operator around a non-negative", field);
    through_operator = true;
    return inner;
  }
  if (!open.empty() && field[0] == '-' && field != "-0")
    fail("a negative without its operator", field);
  return field;
}

// A value --hex writes, read back: the notation's prefix, exactly `digits`
// upper-case hex digits, led by a '0' exactly where the notation needs one
// before a letter digit, the suffix; -1 where the text breaks these rules.
long read_hex(const std::string &field, const hex_notation &h, int digits) {
  const std::string prefix(h.prefix), suffix(h.suffix);
  if (field.size() < prefix.size() + suffix.size() ||
      field.compare(0, prefix.size(), prefix) != 0 ||
      field.compare(field.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  std::string body = field.substr(prefix.size(), field.size() - prefix.size() - suffix.size());
  const bool led = body.size() == static_cast<std::size_t>(digits) + 1 && body[0] == '0';
  if (led) body.erase(0, 1);
  if (body.size() != static_cast<std::size_t>(digits) ||
      body.find_first_not_of("0123456789ABCDEF") != std::string::npos)
    return -1;
  if (led != (h.letter_lead && body[0] >= 'A')) return -1;
  return std::strtol(body.c_str(), nullptr, 16);
}

// The first line --comment writes: the syntax's comment around printable
// text with no backslash and no comment end, within its length.
std::size_t check_heading(const syntax &s, const std::string &out) {
  const std::size_t end = out.find('\n');
  if (end == std::string::npos || end + 1 > COMMENT_MAX) fail("comment line length", "");
  const std::string line = out.substr(0, end);
  const std::string open(s.comment_open), close(s.comment_close);
  if (line.compare(0, open.size(), open) != 0 || line.size() < open.size() + close.size() ||
      line.compare(line.size() - close.size(), close.size(), close) != 0)
    fail("comment form", line);
  const std::string inner = line.substr(open.size(), line.size() - open.size() - close.size());
  if (inner.compare(0, 8, "sinetab ") != 0) fail("comment names the tool", line);
  for (const char c : inner)
    if (c < 0x20 || c > 0x7e || c == '\\') fail("a character no comment should hold", line);
  if (inner.find("*/") != std::string::npos || inner.find("/*") != std::string::npos)
    fail("a comment mark inside the comment", line);
  return end + 1;
}

// With --hex, decimal holds the values in order (from the default syntax,
// which writes every table); each hex value must be its residue.
void check_table(long entries, const table_format &format, const std::string &out,
                 const std::vector<long> &decimal = {}) {
  const std::string label = std::string(format.label) + std::string(format.label_end);
  if (out.compare(0, label.size(), label) != 0) fail("label", out.substr(0, 16));
  if (entries == 0) {
    const bool line_end = format.label_own_line || format.lone_label_ends_line;
    if (out != label + (line_end ? "\n" : ""))
      fail("a negative count writes the label alone", out.substr(0, 16));
    return;
  }
  const std::string opening = "\t" + std::string(format.form.directive) + "\t";
  // A line of the length its assembler misreads has a blank before the tab.
  const std::string padded = "\t" + std::string(format.form.directive) + " \t";
  const long per_line = format.per_line;
  const long lines = (entries + per_line - 1) / per_line;
  std::size_t at = label.size() + (format.label_own_line ? 1 : 0);
  if (format.label_own_line && out[label.size()] != '\n') fail("the label's own line", "");
  long values = 0, low = 65535, high = -65536;
  for (long line = 0; line < lines; ++line) {
    const std::size_t begin = line == 0 && !format.label_own_line ? 0 : at;
    const bool blank = out.compare(at, padded.size(), padded) == 0;
    if (!blank && out.compare(at, opening.size(), opening) != 0)
      fail("line opening", std::to_string(line));
    at += blank ? padded.size() : opening.size();
    const std::size_t end = out.find('\n', at);
    if (end == std::string::npos) fail("line end", std::to_string(line));
    const std::size_t length = end - begin;
    const std::size_t bytes = length + LINE_END_BYTES;
    // A blank only where it lengthens a line of the shunned size, which no
    // line then has; a line may be one byte longer without it.
    if ((blank && bytes != format.lines.shunned_bytes + 1) || bytes == format.lines.shunned_bytes)
      fail("a line of the length the assembler misreads", std::to_string(line));
    if (format.lines.max_length != 0 && length > format.lines.max_length)
      fail("a line longer than the assembler reads", std::to_string(line));
    const std::string body = out.substr(at, end - at);
    long on_line = 0;
    for (std::size_t start = 0;; ++on_line) {
      const std::size_t comma = body.find(',', start);
      if (format.hex.digits != 0) {
        const long top = format.hex.digits == 2 ? 255 : 65535;
        const long residue =
            read_hex(body.substr(start, comma - start), format.hex.notation, format.hex.digits);
        const long v = decimal.at(static_cast<std::size_t>(values + on_line));
        if (residue < 0) fail("hex value", body);
        if (residue != ((v % (top + 1)) + top + 1) % (top + 1)) fail("hex residue", body);
        if (format.form.low > 0 || format.form.high < top) fail("a form that is not unsigned", "");
        if (comma == std::string::npos) break;
        start = comma + 1;
        continue;
      }
      bool through_operator = false;
      const std::string value =
          unwrapped(body.substr(start, comma - start), format.form, through_operator);
      if (value.empty() || !is_value(value)) fail("value", body);
      const long v = std::strtol(value.c_str(), nullptr, 10);
      if ((v < format.form.low && !through_operator) || v > format.form.high)
        fail("a value the form does not hold", value);
      low = std::min(low, v);
      high = std::max(high, v);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    ++on_line;
    const long expected = line + 1 < lines ? per_line : entries - per_line * (lines - 1);
    if (on_line != expected) fail("values on a line", std::to_string(line) + ": " + body);
    if (format.form.pads_odd_lines && line + 1 < lines && on_line % 2 != 0)
      fail("an odd line the assembler pads before the last", std::to_string(line));
    values += on_line;
    at = end + 1;
  }
  if (at != out.size()) fail("text after the last line", out.substr(at, 16));
  if (values != entries) fail("entry count", std::to_string(values));
  // Outside the default syntax, a byte keeps values at most 255 apart, a word 65535.
  const bool checked = format.form.low > -65536 && format.hex.digits == 0;
  const long widest = format.form.high > 255 ? 65535 : 255;
  if (checked && high - low > widest) fail("values too far apart for the width", out.substr(0, 32));
}

std::string upper(std::string_view text) {
  std::string u(text);
  std::transform(u.begin(), u.end(), u.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return u;
}

// A C table: the length defined as the entries written, the definition of
// the form's type, per_line values a line each followed by a comma, the
// values within the type, and the type the narrowest that holds them.
void check_c_table(long entries, const c_table_format &format, bool words, const std::string &out) {
  const std::string label(format.label), type(format.form.directive);
  const std::string length = upper(format.label) + "_LENGTH";
  if (out.find("#define " + length + " " + std::to_string(entries) + "\n") == std::string::npos)
    fail("the length", length);
  const std::string opening = "\nconst " + type + " " + label + "[" + length + "]" +
                              std::string(format.layout->placement) + " = {\n";
  std::size_t at = out.find(opening);
  if (at == std::string::npos) fail("the definition", opening);
  at += opening.size();
  long values = 0, low = 65535, high = -65536;
  while (out.compare(at, 3, "};\n") != 0) {
    const std::size_t end = out.find('\n', at);
    if (out[at] != '\t' || end == std::string::npos) fail("a line of values", out.substr(at, 16));
    const std::string body = out.substr(at + 1, end - at - 1);
    long on_line = 0;
    for (std::size_t start = 0; start < body.size(); ++on_line) {
      const std::size_t comma = body.find(',', start);
      if (comma == std::string::npos) fail("a value without its comma", body);
      const std::string value = body.substr(start, comma - start);
      // In hex: 0x and the type's digits, upper case; no sign, so no "-0".
      const std::size_t digits = type == "uint16_t" ? 4 : 2;
      if (format.hex != nullptr
              ? value.size() != 2 + digits || value.compare(0, 2, "0x") != 0 ||
                    value.find_first_not_of("0123456789ABCDEF", 2) != std::string::npos
              : !is_value(value) || value == "-0")
        fail("value", value);
      const long v = std::strtol(value.c_str() + (format.hex != nullptr ? 2 : 0), nullptr,
                                 format.hex != nullptr ? 16 : 10);
      if (v < format.form.low || v > format.form.high)
        fail("a value the type does not hold", value);
      low = std::min(low, v);
      high = std::max(high, v);
      start = comma + 1;
      if (start < body.size() && body[start++] != ' ') fail("values apart", body);
    }
    if (on_line != std::min<long>(format.per_line, entries - values))
      fail("values on a line", body);
    values += on_line;
    at = end + 1;
  }
  if (at + 3 != out.size()) fail("text after the table", out.substr(at));
  if (values != entries) fail("entry count", std::to_string(values));
  // In hex an unsigned type: the residues of the bytes, or of words.
  if (format.hex != nullptr) {
    if (type != "uint8_t" && type != "uint16_t") fail("a signed type in hex", type);
    return;
  }
  // The first of int8_t, uint8_t, int16_t, uint16_t that holds them; 16 bits with words.
  std::string narrowest = "uint16_t";
  if (low >= -32768 && high <= 32767) narrowest = "int16_t";
  if (!words && low >= 0 && high <= 255) narrowest = "uint8_t";
  if (!words && low >= -128 && high <= 127) narrowest = "int8_t";
  if (type != narrowest) fail("not the narrowest type", type);
}

// The header: an include guard around the declaration the table makes.
void check_c_header(const c_table_format &format, const std::string &out) {
  const std::string guard = "SINETAB_" + upper(format.label) + "_H";
  if (out.rfind("#ifndef " + guard + "\n#define " + guard + "\n", 0) != 0)
    fail("the include guard", out.substr(0, 32));
  const std::string declaration = "\nextern const " + std::string(format.form.directive) + " " +
                                  std::string(format.label) + "[" + upper(format.label) +
                                  "_LENGTH]" + std::string(format.layout->placement) + ";\n";
  if (out.find(declaration) == std::string::npos) fail("the declaration", declaration);
  if (out.size() < 8 || out.compare(out.size() - 8, 8, "\n#endif\n") != 0)
    fail("the guard's end", "");
}

// Room for the largest table: 32767 entries one a line, each inside an operator.
char output[1 << 20];

std::string written(const table_params &params, table_span span, const table_format &format) {
  std::FILE *sink = fmemopen(output, sizeof output, "w");
  if (sink == nullptr) fail("fmemopen", "");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  if (!emit_table(params, span, format, sink)) fail("write", "");
  const long length = std::ftell(sink);
  std::fclose(sink);
  return {output, static_cast<std::size_t>(length)};
}

// The values of the entries of span as the default syntax writes them, in
// order, checked as its decimal ones are.
std::vector<long> decimal_values(const table_params &params, table_span span) {
  table_format format = default_format();
  format.per_line = PER_LINE_MAX;
  const std::string out = written(params, span, format);
  check_table(span.entries, format, out);
  std::vector<long> values;
  for (std::size_t at = 0; (at = out.find("\tfcb\t", at)) != std::string::npos;) {
    at += 5;
    for (;;) {
      char *end = nullptr;
      values.push_back(std::strtol(out.c_str() + at, &end, 10));
      at = static_cast<std::size_t>(end - out.c_str());
      if (out[at] != ',') break;
      ++at;
    }
  }
  if (values.size() != static_cast<std::size_t>(span.entries)) fail("decimal values", "");
  return values;
}

// What a table's text holds: its values, in order, as whole numbers.
std::vector<long> table_values(const std::string &table) {
  std::vector<long> values;
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t tab = table.find('\t', table.find('\t', at) + 1);
    const std::size_t end = table.find('\n', at);
    for (std::size_t start = tab + 1; start < end;) {
      const std::size_t comma = std::min(table.find(',', start), end);
      values.push_back(std::strtol(table.c_str() + start, nullptr, 10));
      start = comma + 1;
    }
    at = end + 1;
  }
  return values;
}

long hex_field(const std::string &text, std::size_t at, std::size_t digits, const char *what) {
  if (at + digits > text.size()) fail(what, "cut short");
  long v = 0;
  for (std::size_t k = at; k < at + digits; ++k) {
    const char c = text[k];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) fail(what, "not an upper-case hex digit: " + text.substr(at, digits));
    v = v * 16 + d;
  }
  return v;
}

std::vector<std::string> image_lines(const std::string &text, const char *what) {
  if (!text.empty() && text.back() != '\n') fail(what, "the last line has no end");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The bytes of a record's hex digits from at on, with their sum.
std::vector<unsigned> record_bytes(const std::string &line, std::size_t at, const char *what) {
  if ((line.size() - at) % 2 != 0) fail(what, "an odd number of digits: " + line);
  std::vector<unsigned> bytes;
  for (; at < line.size(); at += 2)
    bytes.push_back(static_cast<unsigned>(hex_field(line, at, 2, what)));
  return bytes;
}

// Intel HEX read back: each record's count and checksum, the upper address
// bits from type 04, data at its addresses, and the end record last.
std::vector<std::uint8_t> read_ihex(const std::string &text, std::uint32_t origin) {
  std::vector<std::uint8_t> bytes;
  const std::vector<std::string> lines = image_lines(text, "ihex");
  std::uint64_t base = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string &line = lines[k];
    if (line.empty() || line[0] != ':') fail("ihex: a record without ':'", line);
    const std::vector<unsigned> b = record_bytes(line, 1, "ihex");
    const unsigned sum = std::accumulate(b.begin(), b.end(), 0U);
    if (b.size() < 5 || b[0] + 5 != b.size() || sum % 256 != 0)
      fail("ihex: count or checksum", line);
    const unsigned type = b[3];
    const std::uint64_t address = base + (b[1] << 8 | b[2]);
    if (type == 4 && b[0] == 2) {
      base = std::uint64_t{b[4] << 8 | b[5]} << 16;
    } else if (type == 0) {
      if (address != origin + bytes.size() || b[0] == 0 || b[0] > 16)
        fail("ihex: a data record out of place", line);
      if ((address & 0xFFFF) + b[0] > 0x10000) fail("ihex: a record past a 64 KiB block", line);
      for (std::size_t j = 4; j + 1 < b.size(); ++j)
        bytes.push_back(static_cast<std::uint8_t>(b[j]));
    } else if (type == 1 && b[0] == 0 && k + 1 == lines.size()) {
      return bytes;
    } else {
      fail("ihex: an unexpected record", line);
    }
  }
  fail("ihex: no end record", "");
}

// S-records read back: the header first, one data type by the highest
// address, checksums, the count of data records, the matching end last.
std::vector<std::uint8_t> read_srec(const std::string &text, std::uint32_t origin,
                                    std::size_t size) {
  std::vector<std::uint8_t> bytes;
  const std::vector<std::string> lines = image_lines(text, "srec");
  const std::uint64_t highest = origin + size - 1;
  const int address_bytes = highest <= 0xFFFF ? 2 : highest <= 0xFFFFFF ? 3 : 4;
  const char data = static_cast<char>('1' + address_bytes - 2);
  const char end = static_cast<char>('9' - (address_bytes - 2));
  if (lines.size() < 4 || lines[0].rfind("S0", 0) != 0) fail("srec: no header", "");
  std::size_t records = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string &line = lines[k];
    if (line.size() < 2 || line[0] != 'S') fail("srec: a record without 'S'", line);
    const std::vector<unsigned> b = record_bytes(line, 2, "srec");
    const unsigned sum = std::accumulate(b.begin(), b.end(), 0U);
    if (b.empty() || b[0] + 1 != b.size() || sum % 256 != 255)
      fail("srec: count or checksum", line);
    const char type = line[1];
    const int width = type == data || type == end ? address_bytes : 2;
    std::uint64_t address = 0;
    for (int j = 1; j <= width && j < static_cast<int>(b.size()); ++j)
      address = address << 8 | b[static_cast<std::size_t>(j)];
    if (type == '0' && k == 0) continue;
    if (type == data) {
      if (address != origin + bytes.size() || b.size() - 2 - static_cast<std::size_t>(width) > 16)
        fail("srec: a data record out of place", line);
      for (std::size_t j = 1 + static_cast<std::size_t>(width); j + 1 < b.size(); ++j)
        bytes.push_back(static_cast<std::uint8_t>(b[j]));
      ++records;
    } else if (type == '5' && k + 2 == lines.size()) {
      if (address != records) fail("srec: the count", line);
    } else if (type == end && k + 1 == lines.size()) {
      return bytes;
    } else {
      fail("srec: an unexpected record", line);
    }
  }
  fail("srec: no end record", "");
}

// The values of a memory file's lines: "// " comments aside, hex digits of
// the width, as $readmemh reads them.
std::vector<long> read_mem(const std::vector<std::string> &lines, std::size_t digits) {
  std::vector<long> values;
  for (const std::string &line : lines) {
    if (line.size() != digits) fail("mem: not a value of the width", line);
    values.push_back(hex_field(line, 0, digits, "mem"));
  }
  return values;
}

std::vector<long> read_mif(const std::vector<std::string> &lines, std::size_t digits) {
  const std::size_t depth = lines.size() < 9 ? 0 : lines.size() - 8;
  const std::string header = std::string("WIDTH=") + (digits == 4 ? "16" : "8") + ";";
  if (depth == 0 || lines[0] != header || lines[1] != "DEPTH=" + std::to_string(depth) + ";" ||
      !lines[2].empty() || lines[3] != "ADDRESS_RADIX=HEX;" || lines[4] != "DATA_RADIX=HEX;" ||
      !lines[5].empty() || lines[6] != "CONTENT BEGIN" || lines.back() != "END;")
    fail("mif: the header or the end", lines.empty() ? "" : lines[0]);
  std::vector<long> values;
  for (std::size_t k = 0; k < depth; ++k) {
    const std::string &line = lines[7 + k];
    if (line.size() != 9 + digits || line[0] != '\t' || line.substr(5, 3) != " : " ||
        line.back() != ';' || hex_field(line, 1, 4, "mif") != static_cast<long>(k))
      fail("mif: not the next address : value", line);
    values.push_back(hex_field(line, 8, digits, "mif"));
  }
  return values;
}

std::vector<long> read_coe(const std::vector<std::string> &lines, std::size_t digits) {
  if (lines.size() < 3 || lines[0] != "memory_initialization_radix=16;" ||
      lines[1] != "memory_initialization_vector=")
    fail("coe: the header", lines.empty() ? "" : lines[0]);
  std::vector<long> values;
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const std::string &line = lines[k];
    const char end = k + 1 == lines.size() ? ';' : ',';
    if (line.size() != digits + 1 || line.back() != end) fail("coe: not a value and its end", line);
    values.push_back(hex_field(line, 0, digits, "coe"));
  }
  return values;
}

// Every image parses back, by the rules of its form, to the table: the
// default syntax's values, modulo the width, in the byte order asked for.
void check_image(const command_line &call, const std::string &out) {
  const image_format &form = *call.assembler->image;
  std::FILE *sink = fmemopen(output, sizeof output, "w");
  if (sink == nullptr) fail("fmemopen", "");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  table_format plain = default_format();
  plain.per_line = PER_LINE_MAX;
  if (!emit_table(call.params, call.span, plain, sink)) fail("write", "");
  const long length = std::ftell(sink);
  std::fclose(sink);
  const std::vector<long> values =
      table_values(std::string(output, static_cast<std::size_t>(length)));
  if (values.size() != static_cast<std::size_t>(call.span.entries)) fail("the default table", "");
  const long modulus = call.words ? 65536 : 256;
  std::vector<long> expected;
  std::vector<std::uint8_t> bytes;
  for (const long v : values) {
    const long m = (v % modulus + modulus) % modulus;
    expected.push_back(m);
    const auto low = static_cast<std::uint8_t>(m & 255), high = static_cast<std::uint8_t>(m >> 8);
    if (!call.words) {
      bytes.push_back(low);
    } else {
      bytes.push_back(call.big_endian ? high : low);
      bytes.push_back(call.big_endian ? low : high);
    }
  }
  std::string body = out;
  if (call.comment) body = out.substr(check_heading(*call.assembler, out));
  const std::size_t digits = call.words ? 4 : 2;
  switch (form.kind) {
  case image_kind::binary:
    if (body != std::string(bytes.begin(), bytes.end())) fail("binary: the bytes", "");
    break;
  case image_kind::ihex:
    if (read_ihex(body, call.origin) != bytes) fail("ihex: the bytes", "");
    break;
  case image_kind::srec:
    if (read_srec(body, call.origin, bytes.size()) != bytes) fail("srec: the bytes", "");
    break;
  case image_kind::mem:
    if (read_mem(image_lines(body, "mem"), digits) != expected) fail("mem: the values", "");
    break;
  case image_kind::mif:
    if (read_mif(image_lines(body, "mif"), digits) != expected) fail("mif: the values", "");
    break;
  case image_kind::coe:
    if (read_coe(image_lines(body, "coe"), digits) != expected) fail("coe: the values", "");
    break;
  }
}

// The picture of any call is one SVG document of printable ASCII lines:
// whatever the call held, its caption cannot break the markup's bytes.
void check_plot(const command_line &call, table_span span, const value_form &form, int argc,
                const char *const *argv) {
  std::FILE *sink = fmemopen(output, sizeof output, "w");
  if (sink == nullptr) fail("fmemopen", "");
  const plot_format picture{call.label, &form, call.words, argc, argv};
  if (!emit_plot(call.params, span, picture, sink)) fail("write", "the picture");
  const long length = std::ftell(sink);
  std::fclose(sink);
  const std::string svg(output, static_cast<std::size_t>(length));
  if (!svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ") ||
      !svg.ends_with("</svg>\n"))
    fail("a picture that is not one SVG document", svg.substr(0, 60));
  for (const char c : svg)
    if ((c < 0x20 && c != '\n') || c == 0x7f || static_cast<unsigned char>(c) >= 0x80)
      fail("a picture with a byte outside printable ASCII", "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The input is an argument vector: texts ended by NUL bytes, the last one
  // perhaps not; empty input is a call without arguments.
  std::vector<std::string> args;
  std::string current;
  for (std::size_t k = 0; k < size && args.size() < 8; ++k) {
    if (data[k] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[k]);
    }
  }
  if (args.size() < 8 && size > 0 && data[size - 1] != 0) args.push_back(current);
  std::vector<const char *> argv{"sinetab"};
  std::transform(args.begin(), args.end(), std::back_inserter(argv),
                 [](const std::string &a) { return a.c_str(); });
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;

  const command_line call = read_command_line(argc, argv.data());
  const std::string first = args.empty() ? "" : args[0];
  const bool long_option =
      first.size() > 2 && first[0] == '-' && first[1] == '-' && first[2] >= 'a' && first[2] <= 'z';
  if (first == "-h" || first == "-V") {
    if (call.what != (first == "-h" ? request::help : request::version))
      fail("a short option", first);
    return 0;
  }
  if (!long_option) {
    // Every call that starts with no option reads as it always has: up to
    // three numbers. So do the numbers after a leading "--", which reads no
    // option either.
    const std::size_t from = first == "--" ? 1 : 0;
    if (args.size() - from > 3) {
      if (call.what != request::usage) fail("more than three arguments", "");
      return 0;
    }
    table_params model{DEFAULT_MAXSINE, DEFAULT_COUNT, DEFAULT_OFFSET};
    std::int16_t *fields[] = {&model.maxsine, &model.count, &model.offset};
    for (std::size_t k = from; k < args.size(); ++k)
      *fields[k - from] = static_cast<std::int16_t>(model_conversion(args[k]));
    const table_params &p = call.params;
    if (p.maxsine != model.maxsine || p.count != model.count || p.offset != model.offset)
      fail("conversion", first);
    const bool bad = model.maxsine == 0 || model.count == 0;
    if (bad != (call.what == request::usage)) fail("usage", "");
    if (call.assembler != &default_syntax() || call.per_line != VALUES_PER_LINE || call.words ||
        call.spanned || call.comment || call.hex)
      fail("a call without options changed the table", "");
    // Nothing but the usage message, if that, goes to standard error.
    if (call.note[0] != '\0') fail("a note for a call without options", call.note);
  }
  if (std::strchr(call.note, '\n') != nullptr) fail("a note on more than one line", call.note);
  if (call.what == request::bad_option && std::strchr(call.problem, '\n') != nullptr)
    fail("a problem on more than one line", call.problem);
  if (call.what != request::table) return 0;

  // Any span asked for lies within two turns; without one, the whole turn.
  const table_span span = call.span;
  const int count = call.params.count;
  if (call.spanned ? span.first < 0 || span.entries < 1 || span.first + span.entries > 2 * count
                   : span.first != 0 || span.entries != (count > 0 ? count : 0))
    fail("span", std::to_string(span.first) + " " + std::to_string(span.entries));
  if (call.plot) {
    // A picture instead of the table, of any syntax, with the form it would use.
    const value_form *drawn = form_for(call.params, span, *call.assembler, call.words, call.hex);
    if (drawn != nullptr) check_plot(call, span, *drawn, argc, argv.data());
    return 0;
  }
  if (call.assembler->image != nullptr) {
    // Images have no label and no lines of directives; every one holds an
    // entry, within the 32-bit addresses where it has addresses.
    if (span.entries < 1 || call.assembler->label_end != "" || call.per_line != VALUES_PER_LINE)
      fail("an image's call", "");
    const bool big_endian = call.big_endian || !call.assembler->image->byte_order;
    static image_bytes image;
    fill_image(call.params, span, call.words, big_endian, image);
    if (form_holding(*call.assembler, call.words, image.range) == nullptr) return 0;
    if (image.range.high - image.range.low > (call.words ? 65535 : 255))
      fail("values too far apart for the width", "");
    image_layout layout{call.words, big_endian, call.origin};
    const comment_line comment = call_comment(*call.assembler, argc, argv.data());
    if (call.comment) layout.heading = text_of(comment);
    std::FILE *sink = fmemopen(output, sizeof output, "w");
    if (sink == nullptr) fail("fmemopen", "");
    std::setvbuf(sink, nullptr, _IONBF, 0);
    if (!write_image(*call.assembler->image, image, layout, sink)) fail("write", "");
    const long length = std::ftell(sink);
    std::fclose(sink);
    check_image(call, std::string(output, static_cast<std::size_t>(length)));
    return 0;
  }
  const value_form *form = form_for(call.params, span, *call.assembler, call.words, call.hex);
  const std::vector<long> decimal =
      call.hex ? decimal_values(call.params, span) : std::vector<long>{};
  if (call.hex) {
    // Residues tell values apart at most a width's top apart, none above it.
    // A syntax whose bytes widen (C) takes words where no byte holds them.
    const long top = call.words || call.assembler->bytes_widen ? 65535 : 255;
    const auto [low, high] = std::minmax_element(decimal.begin(), decimal.end());
    const bool held = decimal.empty() || (*high - *low <= top && *high <= top);
    if (held != (form != nullptr)) fail("the hex range rule", std::to_string(decimal.size()));
  }
  if (form == nullptr) return 0; // refused: nothing is written
  table_format format = format_of(*call.assembler, call.label, *form, call.per_line);
  if (call.hex) format.hex = hex_of(*call.assembler, call.words);
  const comment_line comment = call_comment(*call.assembler, argc, argv.data());
  if (call.comment) format.heading = text_of(comment);
  if (call.assembler->c_family != nullptr) {
    c_table_format c_format = c_format_of(*call.assembler, call.label, *form, call.per_line);
    c_format.heading = format.heading;
    if (call.hex) c_format.hex = &call.assembler->hex;
    if (span.entries == 0) fail("a C table of no entries", "");
    std::FILE *sink = fmemopen(output, sizeof output, "w");
    if (sink == nullptr) fail("fmemopen", "");
    std::setvbuf(sink, nullptr, _IONBF, 0);
    const bool done = call.header ? emit_c_header(span, c_format, sink)
                                  : emit_c_table(call.params, span, c_format, sink);
    if (!done) fail("write", "");
    const long length = std::ftell(sink);
    std::fclose(sink);
    const std::string out(output, static_cast<std::size_t>(length));
    const std::size_t body = call.comment ? check_heading(*call.assembler, out) : 0;
    if (call.header)
      check_c_header(c_format, out.substr(body));
    else
      check_c_table(span.entries, c_format, call.words, out.substr(body));
    return 0;
  }
  if (misfit_of(call.params, span, format) != line_misfit::none) return 0; // refused too
  const std::string out = written(call.params, span, format);
  const std::size_t body = call.comment ? check_heading(*call.assembler, out) : 0;
  check_table(span.entries, format, out.substr(body), decimal);
  return 0;
}
