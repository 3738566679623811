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
#include <string>
#include <vector>

#include "comment.hpp"
#include "fit.hpp"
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

void check_table(long entries, const table_format &format, const std::string &out) {
  const std::string label = std::string(format.label) + std::string(format.label_end);
  if (out.compare(0, label.size(), label) != 0) fail("label", out.substr(0, 16));
  if (entries == 0) {
    const bool line_end = format.label_own_line || format.lone_label_ends_line;
    if (out != label + (line_end ? "\n" : ""))
      fail("a negative count writes the label alone", out.substr(0, 16));
    return;
  }
  const std::string opening = "\t" + std::string(format.form.directive) + "\t";
  const long per_line = format.per_line;
  const long lines = (entries + per_line - 1) / per_line;
  std::size_t at = label.size() + (format.label_own_line ? 1 : 0);
  if (format.label_own_line && out[label.size()] != '\n') fail("the label's own line", "");
  long values = 0, low = 65535, high = -65536;
  for (long line = 0; line < lines; ++line) {
    if (out.compare(at, opening.size(), opening) != 0) fail("line opening", std::to_string(line));
    at += opening.size();
    const std::size_t end = out.find('\n', at);
    if (end == std::string::npos) fail("line end", std::to_string(line));
    const std::string body = out.substr(at, end - at);
    long on_line = 0;
    for (std::size_t start = 0;; ++on_line) {
      const std::size_t comma = body.find(',', start);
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
    values += on_line;
    at = end + 1;
  }
  if (at != out.size()) fail("text after the last line", out.substr(at, 16));
  if (values != entries) fail("entry count", std::to_string(values));
  // Outside the default syntax, a byte keeps values at most 255 apart, a word 65535.
  const bool checked = format.form.low > -65536;
  const long widest = format.form.high > 255 ? 65535 : 255;
  if (checked && high - low > widest) fail("values too far apart for the width", out.substr(0, 32));
}

// Room for the largest table: 32767 entries one a line, each inside an operator.
char output[1 << 20];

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
        call.spanned || call.comment)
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
  const value_form *form = form_for(call.params, span, *call.assembler, call.words);
  if (form == nullptr) return 0; // refused: nothing is written
  table_format format = format_of(*call.assembler, call.label, *form, call.per_line);
  const comment_line comment = call_comment(*call.assembler, argc, argv.data());
  if (call.comment) format.heading = text_of(comment);
  std::FILE *sink = fmemopen(output, sizeof output, "w");
  if (sink == nullptr) fail("fmemopen", "");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  if (!emit_table(call.params, span, format, sink)) fail("write", "");
  const long length = std::ftell(sink);
  std::fclose(sink);
  const std::string out(output, static_cast<std::size_t>(length));
  const std::size_t body = call.comment ? check_heading(*call.assembler, out) : 0;
  check_table(span.entries, format, out.substr(body));
  if (call.plot) check_plot(call, span, *form, argc, argv.data());
  return 0;
}
