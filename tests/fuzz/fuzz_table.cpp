// Fuzz target: arbitrary argument texts (up to three, each ended by a NUL byte
// but the last; empty input is a call without arguments)
// through argument conversion and the table writer. The checks come from the
// definition, not from the code: conversion against a model computed another
// way, and the table against its layout rules.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "args.hpp"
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

void check_table(const table_params &params, const std::string &out) {
  const std::string label = "sine";
  if (out.compare(0, label.size(), label) != 0) fail("label", out.substr(0, 16));
  if (params.count < 0) {
    if (out != label) fail("a negative count writes the label alone", out.substr(0, 16));
    return;
  }
  const long lines = (params.count + 7) / 8;
  std::size_t at = label.size();
  long values = 0;
  for (long line = 0; line < lines; ++line) {
    if (out.compare(at, 5, "\tfcb\t") != 0) fail("line opening", std::to_string(line));
    at += 5;
    const std::size_t end = out.find('\n', at);
    if (end == std::string::npos) fail("line end", std::to_string(line));
    const std::string body = out.substr(at, end - at);
    long on_line = 0;
    for (std::size_t start = 0;; ++on_line) {
      const std::size_t comma = body.find(',', start);
      const std::string value = body.substr(start, comma - start);
      if (value.empty() || !is_value(value)) fail("value", body);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    ++on_line;
    const long expected = line + 1 < lines ? 8 : params.count - 8 * (lines - 1);
    if (on_line != expected) fail("values on a line", std::to_string(line) + ": " + body);
    values += on_line;
    at = end + 1;
  }
  if (at != out.size()) fail("text after the last line", out.substr(at, 16));
  if (values != params.count) fail("entry count", std::to_string(values));
}

// Room for the largest table: 32767 entries of at most 7 bytes, and line openings.
char output[32767 * 7 + 4096 * 6 + 16];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (std::size_t k = 0; k < size && args.size() < 3; ++k) {
    if (data[k] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[k]);
    }
  }
  if (args.size() < 3 && size > 0 && data[size - 1] != 0)
    args.push_back(current); // unterminated last

  table_params params{DEFAULT_MAXSINE, DEFAULT_COUNT, DEFAULT_OFFSET};
  std::int16_t *fields[] = {&params.maxsine, &params.count, &params.offset};
  for (std::size_t k = 0; k < args.size() && k < 3; ++k) {
    const int converted = atoi16(args[k].c_str());
    if (converted != model_conversion(args[k])) fail("conversion", args[k]);
    *fields[k] = static_cast<std::int16_t>(converted);
  }
  if (params.maxsine == 0 || params.count == 0) return 0; // the usage path

  std::FILE *sink = fmemopen(output, sizeof output, "w");
  if (sink == nullptr) fail("fmemopen", "");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  if (!emit_table(params, default_format(), sink)) fail("write", "");
  const long length = std::ftell(sink);
  std::fclose(sink);
  check_table(params, std::string(output, static_cast<std::size_t>(length)));
  return 0;
}
