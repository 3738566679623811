// SPDX-License-Identifier: MIT
// Fuzz target: arbitrary argument vectors through the command line, the
// choice of directive and every writer. The checks come from the definition,
// not from the code: the reading of a call, the values, the widths and the
// spellings against models computed another way, and each table against its
// layout rules.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "c_table.hpp"
#include "comment.hpp"
#include "entries.hpp"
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

// ---------------------------------------------------------------------------
// Reading a call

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

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Decimal digits alone, at least one, of a value from 0 to limit; the value
// stops growing once past the limit, so that no length overflows it.
bool digits_up_to(std::string_view text, std::int64_t limit, std::int64_t &out) {
  if (text.empty()) return false;
  std::int64_t n = 0;
  for (const char c : text) {
    if (!is_digit(c)) return false;
    if (n <= limit) n = n * 10 + (c - '0');
  }
  if (n > limit) return false;
  out = n;
  return true;
}

// A number of a call with options: an optional sign, then decimal digits and
// nothing else, of magnitude at most limit.
bool strict_number(std::string_view text, std::int64_t limit, std::int64_t &out) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  std::int64_t n = 0;
  if (!digits_up_to(text, limit, n)) return false;
  out = negative ? -n : n;
  return true;
}

// A whole number from low to high in plain digits.
bool plain_number(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t &out) {
  return digits_up_to(text, high, out) && out >= low;
}

// An address: decimal, or hex digits of either case after "0x" or "0X"; at
// most 32 bits.
bool address_of(std::string_view text, std::uint32_t &out) {
  std::uint64_t n = 0;
  const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) text.remove_prefix(2);
  if (text.empty()) return false;
  for (const char c : text) {
    const int d = is_digit(c)                   ? c - '0'
                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                : -1;
    if (d < 0 || (!hex && d > 9)) return false;
    n = n * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
    if (n > 0xFFFFFFFF) return false;
  }
  out = static_cast<std::uint32_t>(n);
  return true;
}

bool is_long_option_text(std::string_view a) {
  return a.size() > 2 && a[0] == '-' && a[1] == '-' && a[2] >= 'a' && a[2] <= 'z';
}

// What starts a call with options, and what may not follow its numbers.
bool is_option_text(std::string_view a) {
  return is_long_option_text(a) || a == "-h" || a == "-V";
}

// What each syntax's reader has, as its manuals say: comments, directives of
// 24 and 32 bits, and for images the addresses and the byte order.
enum class family { assembler, c, image };

struct syntax_model {
  std::string_view name;
  family kind;
  bool comments;
  bool has24;
  bool has32;
  bool origin;     // a loader's records, placed at an address
  bool byte_order; // bytes of a wider value, in an order to choose
};

constexpr syntax_model SYNTAX_MODELS[] = {
    {"default", family::assembler, true, false, true, false, false},
    {"ca65", family::assembler, true, true, true, false, false},
    {"acme", family::assembler, true, true, true, false, false},
    {"64tass", family::assembler, true, true, true, false, false},
    {"dasm", family::assembler, true, false, true, false, false},
    {"z80", family::assembler, true, false, false, false, false},
    {"nasm", family::assembler, true, false, true, false, false},
    {"avra", family::assembler, true, false, false, false, false},
    {"gas", family::assembler, true, false, true, false, false},
    {"sdas", family::assembler, true, false, false, false, false},
    {"c", family::c, true, false, true, false, false},
    {"avr-c", family::c, true, false, true, false, false},
    {"binary", family::image, false, true, true, false, true},
    {"ihex", family::image, false, true, true, true, true},
    {"srec", family::image, false, true, true, true, true},
    {"mem", family::image, true, true, true, false, false},
    {"mif", family::image, true, true, true, false, false},
    {"coe", family::image, true, true, true, false, false},
};

const syntax_model *syntax_named(std::string_view name) {
  const auto *m = std::find_if(std::begin(SYNTAX_MODELS), std::end(SYNTAX_MODELS),
                               [&](const syntax_model &each) { return each.name == name; });
  return m != std::end(SYNTAX_MODELS) ? m : nullptr;
}

// The narrowest directive width of at least `bits` bits the reader has; 0
// for none.
int model_container(const syntax_model &m, int bits) {
  if (bits <= 8) return 8;
  if (bits <= 16) return 16;
  if (bits <= 24 && m.has24) return 24;
  return m.has32 ? 32 : 0;
}

// How many bits each directive stores, by its assembler's manual.
struct directive_width {
  std::string_view directive;
  int bits;
};

constexpr directive_width DIRECTIVE_WIDTHS[] = {
    {"fcb", 8},       {"fdb", 16},      {"fqb", 32},    {".byte", 8},    {".word", 16},
    {".faraddr", 24}, {".dword", 32},   {"!byte", 8},   {"!word", 16},   {"!24", 24},
    {"!32", 32},      {".char", 8},     {".sint", 16},  {".long", 24},   {".lint", 24},
    {".dint", 32},    {"dc.b", 8},      {"dc.w", 16},   {"dc.l", 32},    {"db", 8},
    {"dw", 16},       {"dd", 32},       {".db", 8},     {".dw", 16},     {".2byte", 16},
    {".4byte", 32},   {"int8_t", 8},    {"uint8_t", 8}, {"int16_t", 16}, {"uint16_t", 16},
    {"int32_t", 32},  {"uint32_t", 32},
};

int directive_bits(std::string_view directive) {
  const auto *d =
      std::find_if(std::begin(DIRECTIVE_WIDTHS), std::end(DIRECTIVE_WIDTHS),
                   [&](const directive_width &each) { return each.directive == directive; });
  if (d != std::end(DIRECTIVE_WIDTHS)) return d->bits;
  fail("a directive of no known width", std::string(directive));
}

// The options of a call with options, read by their own rules: where the
// numbers start and what each option set. A refusal while reading them, or
// --help or --version, means no table (stopped); `unclear` marks a call the
// rules leave open (a --bits 16 then another width), of which only a table's
// fields are checked.
struct call_model {
  bool stopped = false;
  bool unclear = false;
  std::size_t numbers_at = 0;
  bool ended = false; // by "--"
  const syntax_model *syntax = &SYNTAX_MODELS[0];
  int bits = 8;
  bool width_given = false;
  bool words = false;
  bool start_given = false;
  bool entries_given = false;
  std::int64_t start = 0;
  std::int64_t entries = 0;
  bool origin_given = false;
  std::uint32_t origin = 0;
  bool big_endian = false;
  bool hex = false;
  bool comment = false;
  bool header = false;
  bool plot = false;
  bool per_line_given = false;
  bool label_given = false;
  bool two_pi = false;
  bool half_step = false;
};

constexpr std::string_view VALUE_OPTIONS[] = {"syntax", "label",   "per-line", "output",
                                              "start",  "entries", "origin",   "bits"};
constexpr std::string_view FLAG_OPTIONS[] = {"words",     "help",      "version", "comment",
                                             "hex",       "header",    "plot",    "two-pi",
                                             "half-step", "big-endian"};

template <std::size_t N> bool among(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Whether a --syntax of args names a syntax the program has and this
// model has not.
bool names_unmodelled_syntax(const std::vector<std::string> &args) {
  constexpr std::string_view EQUALS = "--syntax=";
  const auto unmodelled = [](std::string_view name) {
    return find_syntax(name) != nullptr && syntax_named(name) == nullptr;
  };
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view a = args[k];
    if (a == "--syntax" && k + 1 < args.size() && unmodelled(args[k + 1])) return true;
    if (a.substr(0, EQUALS.size()) == EQUALS && unmodelled(a.substr(EQUALS.size()))) return true;
  }
  return false;
}

// One option with its value; false where it ends the reading of options.
bool apply_option(call_model &m, std::string_view name, std::string_view value) {
  std::int64_t n = 0;
  if (name == "syntax") {
    m.syntax = syntax_named(value);
    if (m.syntax == nullptr) m.stopped = true;
  }
  if (name == "label") m.label_given = true;
  if (name == "output" && value.empty()) m.stopped = true;
  if (name == "per-line") {
    m.per_line_given = true;
    if (!plain_number(value, 1, PER_LINE_MAX, n)) m.stopped = true;
  }
  if (name == "start") {
    m.start_given = true;
    if (!plain_number(value, 0, 2097151, m.start)) m.stopped = true;
  }
  if (name == "entries") {
    m.entries_given = true;
    if (!plain_number(value, 1, 2097152, m.entries)) m.stopped = true;
  }
  if (name == "origin") {
    m.origin_given = true;
    if (!address_of(value, m.origin)) m.stopped = true;
  }
  if (name == "bits") {
    if (!plain_number(value, 2, 32, n) || (m.words && n != 16)) {
      m.stopped = true;
    } else {
      // --words is --bits 16; a width after a --bits 16 is a call the
      // rules leave open.
      if (m.width_given && m.bits == 16 && n != 16) m.unclear = true;
      m.bits = static_cast<int>(n);
      m.width_given = true;
    }
  }
  if (name == "words") {
    if (m.width_given && m.bits != 16) m.stopped = true;
    m.words = m.width_given = true;
    m.bits = 16;
  }
  if (name == "help" || name == "version") m.stopped = true;
  m.comment = m.comment || name == "comment";
  m.hex = m.hex || name == "hex";
  m.header = m.header || name == "header";
  m.plot = m.plot || name == "plot";
  m.two_pi = m.two_pi || name == "two-pi";
  m.half_step = m.half_step || name == "half-step";
  m.big_endian = m.big_endian || name == "big-endian";
  return !m.stopped;
}

call_model read_model(const std::vector<std::string> &args) {
  call_model m;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view a = args[k];
    if (a == "--") {
      m.ended = true;
      m.numbers_at = k + 1;
      return m;
    }
    if (!is_option_text(a)) {
      m.numbers_at = k;
      return m;
    }
    if (a == "-h" || a == "-V") {
      m.stopped = true;
      return m;
    }
    const std::string_view body = a.substr(2);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    std::string_view value;
    if (among(VALUE_OPTIONS, name)) {
      if (equals != std::string_view::npos) {
        value = body.substr(equals + 1);
      } else if (k + 1 < args.size()) {
        value = args[++k];
      } else {
        m.stopped = true; // a value missing
        return m;
      }
    } else if (!among(FLAG_OPTIONS, name) || equals != std::string_view::npos) {
      m.stopped = true; // no such option, or a value for a flag
      return m;
    }
    if (!apply_option(m, name, value)) return m;
  }
  m.numbers_at = args.size();
  return m;
}

// What the options refuse before any number is read, once they are all read.
bool uses_refused(const call_model &m) {
  const syntax_model &s = *m.syntax;
  const bool image = s.kind == family::image;
  return (image && (m.label_given || m.per_line_given || m.hex)) || (m.origin_given && !s.origin) ||
         (m.big_endian && (!s.byte_order || m.bits <= 8)) || model_container(s, m.bits) == 0;
}

struct numbers_model {
  bool valid = true;
  std::int64_t maxsine = 56;
  std::int64_t count = 256;
  std::int64_t offset = 0;
};

// The numbers of a call with options: at most three, each by the strict
// reading and within its range, no option among them unless "--" came
// before, and neither maxsine nor count 0.
numbers_model numbers_of(const std::vector<std::string> &args, const call_model &m) {
  numbers_model n;
  std::int64_t *fields[] = {&n.maxsine, &n.count, &n.offset};
  for (std::size_t k = m.numbers_at; k < args.size(); ++k) {
    const std::size_t at = k - m.numbers_at;
    const std::string &a = args[k];
    if (at == 3 || (!m.ended && (is_option_text(a) || a == "--"))) n.valid = false;
    const std::int64_t limit = at == 1 ? 1048576 : 4294967295;
    if (at < 3 && !strict_number(a, limit, *fields[at])) n.valid = false;
  }
  if (n.maxsine == 0 || n.count == 0) n.valid = false;
  return n;
}

// The span a call asks for: one turn, or the entries of --start and
// --entries within two.
table_span span_of(const call_model &m, std::int64_t count) {
  const bool spanned = m.start_given || m.entries_given;
  const std::int64_t entries = m.entries_given ? m.entries
                               : spanned       ? count
                                               : std::max<std::int64_t>(count, 0);
  return {static_cast<int>(m.start), static_cast<int>(entries)};
}

// What the numbers refuse, with the options: a span past two turns or of a
// count below 1, an image's addresses past 32 bits, a C array of none, and
// the options that need a syntax or a kind of output they lack.
bool after_numbers_ok(const call_model &m, const numbers_model &n) {
  const syntax_model &s = *m.syntax;
  const bool spanned = m.start_given || m.entries_given;
  const table_span span = span_of(m, n.count);
  if (spanned && (n.count < 0 || span.first + std::int64_t{span.entries} > 2 * n.count))
    return false;
  if (m.comment && !s.comments) return false;
  if (s.kind == family::image) {
    if (n.count < 0) return false;
    const std::int64_t last =
        std::int64_t{m.origin} + std::int64_t{span.entries} * ((m.bits + 7) / 8) - 1;
    if (s.origin && last > 0xFFFFFFFF) return false;
  }
  if (m.header && s.kind != family::c) return false;
  if (s.kind == family::c && span.entries == 0) return false;
  if (m.plot && (m.per_line_given || m.comment)) return false;
  return true;
}

command_line read_args(const std::vector<std::string> &args) {
  std::vector<const char *> argv{"sinetab"};
  std::transform(args.begin(), args.end(), std::back_inserter(argv),
                 [](const std::string &a) { return a.c_str(); });
  argv.push_back(nullptr);
  return read_command_line(static_cast<int>(argv.size()) - 1, argv.data());
}

// ---------------------------------------------------------------------------
// The values

constexpr std::int64_t VALUES_MAX = 2 * 4294967295LL;

// The entries of a span as the tool prints them, in order.
struct entry_values {
  std::vector<std::int64_t> v;
  std::vector<bool> minus_zero; // printed "-0"
  std::int64_t low = 0;
  std::int64_t high = 0;
};

// Entry i by the definition, in long double: maxsine times the sine of the
// angle i / count of a turn (i + 1/2 a step on), plus offset. The turn is
// 6.28318, or 2 pi on the true turn.
long double model_value(const table_params &p, int i) {
  constexpr long double PI = 3.141592653589793238462643383279502884L;
  const long double turn = p.turn == turn_kind::two_pi ? 2 * PI : 6.28318L;
  const long double at = static_cast<long double>(i) + (p.half_step ? 0.5L : 0.0L);
  // Less than two turns: taken to within an eighth of a turn of a multiple of
  // pi/2 here, where the error is far below the slack, the sine is quick.
  const long double x = at / static_cast<long double>(p.count) * turn;
  const int quarters = static_cast<int>(x / (PI / 2) + 0.5L); // x is not negative
  const long double r = x - quarters * (PI / 2);
  const long double sine = quarters % 2 == 0 ? std::sin(r) : std::cos(r);
  return static_cast<long double>(p.maxsine) * (quarters % 4 < 2 ? sine : -sine) +
         static_cast<long double>(p.offset);
}

// Every value is the rounding of its entry, a half either way where the
// entry lies that close to one; within the offset and the amplitude; and
// "-0" only where a negative entry rounds to zero, never on the true turn.
entry_values values_of(const table_params &p, table_span span) {
  entry_values e;
  e.v.reserve(static_cast<std::size_t>(span.entries));
  const long double slack =
      1e-13L * static_cast<long double>(std::llabs(p.maxsine) + std::llabs(p.offset) + 1);
  for_each_printed(p, span, [&](int i, printed_value pv) {
    if (pv.magnitude > static_cast<std::uint64_t>(VALUES_MAX)) fail("a value too large", "");
    const auto magnitude = static_cast<std::int64_t>(pv.magnitude);
    const std::int64_t v = pv.negative ? -magnitude : magnitude;
    const long double y = model_value(p, i);
    const auto at = [&] { return std::to_string(i) + ": " + std::to_string(v); };
    if (std::fabs(static_cast<long double>(v) - y) > 0.5L + slack)
      fail("a value that is not its entry rounded", at());
    if (v < p.offset - std::llabs(p.maxsine) || v > p.offset + std::llabs(p.maxsine))
      fail("a value past the offset and amplitude", at());
    const bool minus_zero = pv.negative && pv.magnitude == 0;
    if (minus_zero && (p.turn == turn_kind::two_pi || y > slack || y < -0.5L - slack))
      fail("a -0", at());
    if (v == 0 && !pv.negative && y < -slack && p.turn == turn_kind::constant)
      fail("a negative entry that rounds to 0 without its sign", at());
    if (e.v.empty()) e.low = e.high = v;
    e.low = std::min(e.low, v);
    e.high = std::max(e.high, v);
    e.v.push_back(v);
    e.minus_zero.push_back(minus_zero);
  });
  if (e.v.size() != static_cast<std::size_t>(span.entries)) fail("entry count", "");
  return e;
}

std::int64_t top_of(int bits) {
  return (std::int64_t{1} << bits) - 1;
}

// Values of N bits lie at most 2^N - 1 apart and none above 2^N - 1.
bool fits_bits(const entry_values &e, int bits) {
  return e.v.empty() || (e.high - e.low <= top_of(bits) && e.high <= top_of(bits));
}

// A value modulo 2^bits, as the bits store it.
std::uint64_t modulo_bits(std::int64_t v, int bits) {
  return static_cast<std::uint64_t>(v) & static_cast<std::uint64_t>(top_of(bits));
}

std::string decimal(const entry_values &e, std::size_t k) {
  return e.minus_zero[k] ? "-0" : std::to_string(e.v[k]);
}

std::string hex_digits(std::uint64_t u, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int k = digits - 1; k >= 0; --k, u >>= 4)
    text[static_cast<std::size_t>(k)] = "0123456789ABCDEF"[u & 15];
  return text;
}

// ---------------------------------------------------------------------------
// The form chosen

bool holds(const value_form &f, const entry_values &e) {
  const bool through_operator = !f.negative_open.empty() && e.low >= f.operator_low;
  return !f.directive.empty() && (e.low >= f.low || through_operator) && e.high <= f.high;
}

// An assembler's form, by the rules: the directives of the narrowest width
// of at least N bits it has, tried in order; the first that holds every
// value writes them, where N bits tell them apart. The default syntax checks
// nothing. In hex, the first directive that takes every value of its width
// unsigned, for values that fit N bits.
const value_form *expected_form(const syntax &s, const syntax_model &m, int bits, bool hex,
                                const entry_values &e) {
  const int container = model_container(m, bits);
  const forms_of_a_width &forms = forms_of(s, container);
  if (hex) {
    const auto *u = std::find_if(std::begin(forms), std::end(forms), [&](const value_form &f) {
      return !f.directive.empty() && f.low <= 0 && f.high >= top_of(container);
    });
    if (u == std::end(forms)) fail("no unsigned form for hex", std::string(m.name));
    return fits_bits(e, bits) ? u : nullptr;
  }
  if (m.name == "default" || e.v.empty()) return &forms[0];
  if (!fits_bits(e, bits)) return nullptr;
  const auto *f = std::find_if(std::begin(forms), std::end(forms),
                               [&](const value_form &each) { return holds(each, e); });
  return f != std::end(forms) ? f : nullptr;
}

// A C table's type: of the exact-width types of the width asked for, the
// signed one if it holds the values, else the unsigned one; without a width,
// the narrowest of 8, 16 and 32 bits that holds them. Hex takes the unsigned
// types alone. Empty for none.
std::string expected_c_type(bool width_given, int bits, bool hex, const entry_values &e,
                            int &width) {
  const int asked = bits <= 8 ? 8 : bits <= 16 ? 16 : 32;
  for (const int w : {8, 16, 32}) {
    width = w;
    if (width_given ? w != asked : !fits_bits(e, w)) continue;
    if (width_given && !fits_bits(e, bits)) break;
    const std::string n = std::to_string(w);
    const std::int64_t half = std::int64_t{1} << (w - 1);
    if (!hex && e.low >= -half && e.high < half) return "int" + n + "_t";
    if (hex || (e.low >= 0 && e.high <= top_of(w))) return "uint" + n + "_t";
  }
  width = 0;
  return "";
}

// ---------------------------------------------------------------------------
// Writing

// Everything write puts on a stream.
template <typename Write> std::string captured(Write write) {
  char *text = nullptr;
  std::size_t size = 0;
  std::FILE *sink = open_memstream(&text, &size);
  if (sink == nullptr) fail("open_memstream", "");
  const bool done = write(sink);
  std::fclose(sink);
  std::string out(text, size);
  std::free(text);
  if (!done) fail("write", "");
  return out;
}

// A message of the tool's: one line.
void check_one_line(const std::string &text, const char *what) {
  if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) fail(what, text);
}

// The first line --comment writes: the syntax's comment around printable
// text with no backslash and no comment end, within its length.
std::size_t check_heading(const syntax &s, const std::string &out) {
  const std::size_t end = out.find('\n');
  if (end == std::string::npos || end + 1 > COMMENT_MAX) fail("comment line length", "");
  const std::string line = out.substr(0, end);
  const std::string open(comment_of(s).open), close(comment_of(s).close);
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

// How an assembler table spells value k: in decimal as it stands, a negative
// one inside the form's operator where it has one ("-0" needs none); in hex
// the notation's prefix, the container's digits of the value's residue, a '0'
// first where the notation needs one before a letter, the suffix.
std::string asm_spelling(const entry_values &e, std::size_t k, const value_form &form,
                         const hex_notation *hex, int container) {
  if (hex != nullptr) {
    const std::string digits = hex_digits(modulo_bits(e.v[k], container), container / 4);
    const bool lead = hex->letter_lead && digits[0] >= 'A';
    return std::string(hex->prefix) + (lead ? "0" : "") + digits + std::string(hex->suffix);
  }
  if (e.v[k] < 0 && !form.negative_open.empty())
    return std::string(form.negative_open) + decimal(e, k) + std::string(form.negative_close);
  return decimal(e, k);
}

// An assembler table: the label, lines of the chosen directive, per_line
// values a line, each value spelled as its model says, lines of a length
// the assembler reads.
void check_table(const entry_values &e, const table_format &format, const std::string &out,
                 const hex_notation *hex, int container) {
  const std::size_t entries = e.v.size();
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
  const std::size_t per_line = static_cast<std::size_t>(format.per_line);
  const std::size_t lines = (entries + per_line - 1) / per_line;
  std::size_t at = label.size() + (format.label_own_line ? 1 : 0);
  if (format.label_own_line && out[label.size()] != '\n') fail("the label's own line", "");
  std::size_t values = 0;
  for (std::size_t line = 0; line < lines; ++line) {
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
    const std::string_view body(out.data() + at, end - at);
    std::size_t on_line = 0;
    for (std::size_t start = 0;; ++on_line) {
      const std::size_t comma = body.find(',', start);
      const std::string_view field = body.substr(start, comma - start);
      const std::size_t k = values + on_line;
      if (k >= entries) fail("more values than entries", std::string(body));
      if (field != asm_spelling(e, k, format.form, hex, container))
        fail("a value spelled otherwise", std::string(field) + " for " + decimal(e, k));
      // Below the form's own range only through its operator, and no lower
      // than the operator takes.
      const value_form &f = format.form;
      const bool below = e.v[k] < f.low && (f.negative_open.empty() || e.v[k] < f.operator_low);
      if (hex == nullptr && (below || e.v[k] > f.high))
        fail("a value the form does not hold", std::string(field));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    ++on_line;
    const std::size_t expected = line + 1 < lines ? per_line : entries - per_line * (lines - 1);
    if (on_line != expected) fail("values on a line", std::to_string(line));
    if (format.form.pads_odd_lines && line + 1 < lines && on_line % 2 != 0)
      fail("an odd line the assembler pads before the last", std::to_string(line));
    values += on_line;
    at = end + 1;
  }
  if (at != out.size()) fail("text after the last line", out.substr(at, 16));
  if (values != entries) fail("entry count", std::to_string(values));
}

std::string upper(std::string_view text) {
  std::string u(text);
  std::transform(u.begin(), u.end(), u.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return u;
}

// How a C table spells value k: "0x" and the type's digits of its residue in
// hex; in decimal the number, never "-0", the lowest int32_t as an
// expression (2147483648 alone is no int where long is 32 bits), a uint32_t
// above the int32_t range with a 'u'.
std::string c_spelling(const entry_values &e, std::size_t k, const std::string &type, int width,
                       bool hex) {
  const std::int64_t v = e.v[k];
  if (hex) return "0x" + hex_digits(modulo_bits(v, width), width / 4);
  if (v == -2147483648LL) return "(-2147483647 - 1)";
  const bool u = type[0] == 'u' && v > 2147483647LL;
  return std::to_string(v) + (u ? "u" : "");
}

// A C table: the length defined as the entries written, the definition of
// the model's type, per_line values a line each followed by a comma, each
// spelled as its model says.
void check_c_table(const entry_values &e, const c_table_format &format, const std::string &type,
                   int width, const std::string &out) {
  const std::size_t entries = e.v.size();
  const std::string label(format.label);
  const std::string length = upper(format.label) + "_LENGTH";
  if (out.find("#define " + length + " " + std::to_string(entries) + "\n") == std::string::npos)
    fail("the length", length);
  const std::string opening = "\nconst " + type + " " + label + "[" + length + "]" +
                              std::string(format.layout->placement) + " = {\n";
  std::size_t at = out.find(opening);
  if (at == std::string::npos) fail("the definition", opening);
  at += opening.size();
  std::size_t values = 0;
  while (out.compare(at, 3, "};\n") != 0) {
    const std::size_t end = out.find('\n', at);
    if (out[at] != '\t' || end == std::string::npos) fail("a line of values", out.substr(at, 16));
    const std::string body = out.substr(at + 1, end - at - 1);
    std::size_t on_line = 0;
    for (std::size_t start = 0; start < body.size(); ++on_line) {
      const std::size_t comma = body.find(',', start);
      if (comma == std::string::npos) fail("a value without its comma", body);
      const std::string value = body.substr(start, comma - start);
      const std::size_t k = values + on_line;
      if (k >= entries) fail("more values than entries", body);
      if (value != c_spelling(e, k, type, width, format.hex != nullptr))
        fail("a C value spelled otherwise", value + " for " + decimal(e, k));
      start = comma + 1;
      if (start < body.size() && body[start++] != ' ') fail("values apart", body);
    }
    if (on_line !=
        std::min<std::size_t>(static_cast<std::size_t>(format.per_line), entries - values))
      fail("values on a line", body);
    values += on_line;
    at = end + 1;
  }
  if (at + 3 != out.size()) fail("text after the table", out.substr(at));
  if (values != entries) fail("entry count", std::to_string(values));
}

// The header: an include guard around the declaration the table makes.
void check_c_header(const c_table_format &format, const std::string &type, const std::string &out) {
  const std::string guard = "SINETAB_" + upper(format.label) + "_H";
  if (out.rfind("#ifndef " + guard + "\n#define " + guard + "\n", 0) != 0)
    fail("the include guard", out.substr(0, 32));
  const std::string declaration = "\nextern const " + type + " " + std::string(format.label) + "[" +
                                  upper(format.label) + "_LENGTH]" +
                                  std::string(format.layout->placement) + ";\n";
  if (out.find(declaration) == std::string::npos) fail("the declaration", declaration);
  if (out.size() < 8 || out.compare(out.size() - 8, 8, "\n#endif\n") != 0)
    fail("the guard's end", "");
}

// ---------------------------------------------------------------------------
// Images read back

std::uint64_t hex_field(const std::string &text, std::size_t at, std::size_t digits,
                        const char *what) {
  if (at + digits > text.size()) fail(what, "cut short");
  std::uint64_t v = 0;
  for (std::size_t k = at; k < at + digits; ++k) {
    const char c = text[k];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) fail(what, "not an upper-case hex digit: " + text.substr(at, digits));
    v = v * 16 + static_cast<std::uint64_t>(d);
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

// The bytes of a record's hex digits from at on.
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
// address, checksums, the count of data records in S5 (S6 once it passes
// 0xFFFF), the matching end last.
std::vector<std::uint8_t> read_srec(const std::string &text, std::uint32_t origin,
                                    std::size_t size) {
  std::vector<std::uint8_t> bytes;
  const std::vector<std::string> lines = image_lines(text, "srec");
  const std::uint64_t highest = origin + size - 1;
  const int address_bytes = highest <= 0xFFFF ? 2 : highest <= 0xFFFFFF ? 3 : 4;
  const char data = static_cast<char>('1' + address_bytes - 2);
  const char end = static_cast<char>('9' - (address_bytes - 2));
  const std::size_t records = (size + 15) / 16;
  const char count_type = records <= 0xFFFF ? '5' : '6';
  if (lines.size() < 4 || lines[0].rfind("S0", 0) != 0) fail("srec: no header", "");
  std::size_t seen = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string &line = lines[k];
    if (line.size() < 2 || line[0] != 'S') fail("srec: a record without 'S'", line);
    const std::vector<unsigned> b = record_bytes(line, 2, "srec");
    const unsigned sum = std::accumulate(b.begin(), b.end(), 0U);
    if (b.empty() || b[0] + 1 != b.size() || sum % 256 != 255)
      fail("srec: count or checksum", line);
    const char type = line[1];
    const int width = type == data || type == end ? address_bytes : type == '6' ? 3 : 2;
    std::uint64_t address = 0;
    for (int j = 1; j <= width && j < static_cast<int>(b.size()); ++j)
      address = address << 8 | b[static_cast<std::size_t>(j)];
    if (type == '0' && k == 0) continue;
    if (type == data && k + 2 < lines.size()) {
      if (address != origin + bytes.size() || b.size() - 2 - static_cast<std::size_t>(width) > 16)
        fail("srec: a data record out of place", line);
      for (std::size_t j = 1 + static_cast<std::size_t>(width); j + 1 < b.size(); ++j)
        bytes.push_back(static_cast<std::uint8_t>(b[j]));
      ++seen;
    } else if (type == count_type && k + 2 == lines.size()) {
      if (address != seen || seen != records || b.size() != static_cast<std::size_t>(width) + 2)
        fail("srec: the count", line);
    } else if (type == end && k + 1 == lines.size()) {
      return bytes;
    } else {
      fail("srec: an unexpected record", line);
    }
  }
  fail("srec: no end record", "");
}

// The values of a memory file's lines: hex digits of the width, as
// $readmemh reads them.
std::vector<std::uint64_t> read_mem(const std::vector<std::string> &lines, std::size_t digits) {
  std::vector<std::uint64_t> values;
  for (const std::string &line : lines) {
    if (line.size() != digits) fail("mem: not a value of the width", line);
    values.push_back(hex_field(line, 0, digits, "mem"));
  }
  return values;
}

// A MIF: WIDTH in bits and DEPTH, both radixes, then "address : value;",
// the addresses in four hex digits, or as many as the last needs rounded up
// to whole bytes.
std::vector<std::uint64_t> read_mif(const std::vector<std::string> &lines, std::size_t digits,
                                    int bits) {
  const std::size_t depth = lines.size() < 9 ? 0 : lines.size() - 8;
  std::size_t address_digits = 4;
  while (depth > 0 && address_digits < 16 && (depth - 1) >> (4 * address_digits) != 0)
    address_digits += 2;
  const std::string header = "WIDTH=" + std::to_string(bits) + ";";
  if (depth == 0 || lines[0] != header || lines[1] != "DEPTH=" + std::to_string(depth) + ";" ||
      !lines[2].empty() || lines[3] != "ADDRESS_RADIX=HEX;" || lines[4] != "DATA_RADIX=HEX;" ||
      !lines[5].empty() || lines[6] != "CONTENT BEGIN" || lines.back() != "END;")
    fail("mif: the header or the end", lines.empty() ? "" : lines[0]);
  std::vector<std::uint64_t> values;
  for (std::size_t k = 0; k < depth; ++k) {
    const std::string &line = lines[7 + k];
    const std::size_t a = address_digits;
    if (line.size() != 5 + a + digits || line[0] != '\t' || line.substr(1 + a, 3) != " : " ||
        line.back() != ';' || hex_field(line, 1, a, "mif") != k)
      fail("mif: not the next address : value", line);
    values.push_back(hex_field(line, 4 + a, digits, "mif"));
  }
  return values;
}

std::vector<std::uint64_t> read_coe(const std::vector<std::string> &lines, std::size_t digits) {
  if (lines.size() < 3 || lines[0] != "memory_initialization_radix=16;" ||
      lines[1] != "memory_initialization_vector=")
    fail("coe: the header", lines.empty() ? "" : lines[0]);
  std::vector<std::uint64_t> values;
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const std::string &line = lines[k];
    const char end = k + 1 == lines.size() ? ';' : ',';
    if (line.size() != digits + 1 || line.back() != end) fail("coe: not a value and its end", line);
    values.push_back(hex_field(line, 0, digits, "coe"));
  }
  return values;
}

// Every image parses back, by the rules of its form, to the values: each
// modulo 2^N, in ceil(N/8) bytes low byte first (high first with
// --big-endian), or in ceil(N/4) hex digits in a memory file.
void check_image(const command_line &call, const entry_values &e, const std::string &out) {
  const auto &form = std::get<image_format>(call.assembler->family);
  const int bits = call.bits;
  const std::size_t size = static_cast<std::size_t>(bits + 7) / 8;
  std::vector<std::uint64_t> expected;
  std::vector<std::uint8_t> bytes;
  for (const std::int64_t v : e.v) {
    const std::uint64_t u = modulo_bits(v, bits);
    expected.push_back(u);
    for (std::size_t b = 0; b < size; ++b) {
      const std::size_t shift = 8 * (call.big_endian ? size - 1 - b : b);
      bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    }
  }
  std::string body = out;
  if (call.comment) body = out.substr(check_heading(*call.assembler, out));
  const std::size_t digits = static_cast<std::size_t>(bits + 3) / 4;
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
    if (read_mif(image_lines(body, "mif"), digits, bits) != expected) fail("mif: the values", "");
    break;
  case image_kind::coe:
    if (read_coe(image_lines(body, "coe"), digits) != expected) fail("coe: the values", "");
    break;
  }
}

// The picture of any call is one SVG document of printable ASCII lines:
// whatever the call held, its caption cannot break the markup's bytes.
void check_plot(const command_line &call, const value_form &form, int bits, int argc,
                const char *const *argv) {
  const plot_format picture{call.label, &form, bits, argc, argv};
  const std::string svg =
      captured([&](std::FILE *sink) { return emit_plot(call.params, call.span, picture, sink); });
  if (!svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ") ||
      !svg.ends_with("</svg>\n"))
    fail("a picture that is not one SVG document", svg.substr(0, 60));
  for (const char c : svg)
    if ((c < 0x20 && c != '\n') || c == 0x7f || static_cast<unsigned char>(c) >= 0x80)
      fail("a picture with a byte outside printable ASCII", "");
}

// Tables past these sizes are read and their form chosen, but not written:
// each input stays quick. An image of this many bytes still needs S6.
constexpr std::size_t TEXT_ENTRIES_MAX = std::size_t{1} << 16;
constexpr std::size_t IMAGE_BYTES_CHECKED = std::size_t{5} << 18;

std::string form_name(const value_form *f) {
  return f == nullptr ? "none" : std::string(f->directive);
}

// An image: its values in N bits, by the N-bit rule alone.
void check_image_call(const command_line &call, const entry_values &e, int argc,
                      const char *const *argv) {
  const syntax &s = *call.assembler;
  const std::size_t n = e.v.size();
  // Images have no label and no lines of directives; every one holds an
  // entry, within the 32-bit addresses where it has addresses.
  const auto &form = std::get<image_format>(s.family);
  if (n < 1 || takes(s).label || call.per_line != VALUES_PER_LINE) fail("an image's call", "");
  const bool big_endian = call.big_endian || !form.byte_order;
  static image_bytes image;
  fill_image(call.params, call.span, call.bits, big_endian, image);
  if (image.range.low != e.low || image.range.high != e.high) fail("the image's range", "");
  const bool held = form_holding(s, call.bits, image.range) != nullptr;
  if (held != fits_bits(e, call.bits)) fail("the image's N-bit rule", std::to_string(call.bits));
  if (!held) {
    check_one_line(captured([&](std::FILE *err) {
                     const width_request width = width_of(call.bits, call.width_given);
                     explain_misfit(err, "sinetab", call.params, call.span, s, width,
                                    advise_misfit(call.params, call.span, s, width));
                     return true;
                   }),
                   "the image's misfit");
    return;
  }
  if (image.size != n * ((static_cast<std::size_t>(call.bits) + 7) / 8))
    fail("the image's size", std::to_string(image.size));
  if (image.size > IMAGE_BYTES_CHECKED) return;
  image_layout layout{call.bits, big_endian, call.origin};
  comment_line comment{};
  if (call.comment) {
    comment = call_comment(s, argc, argv);
    layout.heading = text_of(comment);
  }
  check_image(call, e, captured([&](std::FILE *out) {
                return is_line_form(form) ? write_lines(form, call.params, call.span, layout, out)
                                          : write_image(form, image, layout, out);
              }));
}

// A call the tool reads as a table: the values, the form chosen for them and
// what each writer makes of it.
void check_written(const command_line &call, const syntax_model &m, int argc,
                   const char *const *argv) {
  const syntax &s = *call.assembler;
  const table_span span = call.span;
  const entry_values e = values_of(call.params, span);
  const std::size_t n = e.v.size();

  // Today's table writes every value as it is.
  if (n <= TEXT_ENTRIES_MAX) {
    table_format plain = default_format();
    plain.per_line = PER_LINE_MAX;
    check_table(e, plain,
                captured([&](std::FILE *out) { return emit_table(call.params, span, plain, out); }),
                nullptr, 8);
  }
  if (m.kind == family::image && !call.plot) {
    check_image_call(call, e, argc, argv);
    return;
  }

  // The form: the model's, by its rules.
  const width_request width = width_of(call.bits, call.width_given);
  const value_form *form = form_for(call.params, span, s, width, call.hex);
  int written_bits = call.bits;
  int container = model_container(m, call.bits);
  std::string c_type;
  if (m.kind == family::c) {
    c_type = expected_c_type(call.width_given, call.bits, call.hex, e, container);
    if ((form == nullptr) != c_type.empty() || (form != nullptr && form->directive != c_type))
      fail("not the type of the model", form_name(form) + " for " + c_type);
    if (!call.width_given) written_bits = container;
  } else {
    const value_form *expected = expected_form(s, m, call.bits, call.hex, e);
    if (form != expected)
      fail("not the form of the model", form_name(form) + " for " + form_name(expected));
  }
  if (form == nullptr) {
    // Refused: nothing is written, and one line says why.
    check_one_line(captured([&](std::FILE *err) {
                     explain_misfit(err, "sinetab", call.params, span, s, width,
                                    advise_misfit(call.params, span, s, width, call.hex));
                     return true;
                   }),
                   "the misfit");
    return;
  }
  if (m.kind != family::image && directive_bits(form->directive) != container)
    fail("a directive of another width", std::string(form->directive));
  if (m.name != "default" && !fits_bits(e, written_bits))
    fail("values that N bits do not tell apart", std::to_string(written_bits));

  if (call.plot) {
    // A picture instead of the table, of any syntax, with the form it would use.
    if (n <= TEXT_ENTRIES_MAX) check_plot(call, *form, written_bits, argc, argv);
    return;
  }
  if (n > TEXT_ENTRIES_MAX) return;
  comment_line comment{};
  if (call.comment) comment = call_comment(s, argc, argv);
  const std::string_view heading = call.comment ? text_of(comment) : std::string_view{};

  if (m.kind == family::c) {
    const auto &source = std::get<c_source>(s.family);
    c_table_format c_format = c_format_of(source, call.label, *form, call.per_line);
    c_format.heading = heading;
    if (call.hex) c_format.hex = &source.hex;
    const std::string out = captured([&](std::FILE *sink) {
      return call.header ? emit_c_header(span, c_format, sink)
                         : emit_c_table(call.params, span, c_format, sink);
    });
    const std::size_t body = call.comment ? check_heading(s, out) : 0;
    if (call.header)
      check_c_header(c_format, c_type, out.substr(body));
    else
      check_c_table(e, c_format, c_type, container, out.substr(body));
    return;
  }

  const auto &text = std::get<assembler_text>(s.family);
  table_format format = format_of(text, call.label, *form, call.per_line);
  if (call.hex) format.hex = hex_of(text, width_of_form(s, *form));
  if (misfit_of(call.params, span, format) != line_misfit::none) {
    // Refused too: lines the assembler would misread.
    check_one_line(captured([&](std::FILE *err) {
                     explain_line_misfit(err, "sinetab", call.params, span, format, s);
                     return true;
                   }),
                   "the line misfit");
    return;
  }
  format.heading = heading;
  const std::string out =
      captured([&](std::FILE *sink) { return emit_table(call.params, span, format, sink); });
  const std::size_t body = call.comment ? check_heading(s, out) : 0;
  check_table(e, format, out.substr(body), call.hex ? &text.hex : nullptr, container);
}

// A call that starts with no option reads as it always has: up to three
// numbers of 16 bits, the usage for more or for a maxsine or count of 0,
// and today's table.
void check_plain_call(const std::vector<std::string> &args, const command_line &call) {
  if (args.size() > 3) {
    if (call.what != request::usage) fail("more than three arguments", "");
    return;
  }
  int numbers[] = {DEFAULT_MAXSINE, DEFAULT_COUNT, DEFAULT_OFFSET};
  for (std::size_t k = 0; k < args.size(); ++k)
    numbers[k] = model_conversion(args[k]);
  const table_params model{numbers[0], numbers[1], numbers[2]};
  const table_params &p = call.params;
  if (p.maxsine != model.maxsine || p.count != model.count || p.offset != model.offset)
    fail("conversion", args.empty() ? "" : args[0]);
  const bool bad = model.maxsine == 0 || model.count == 0;
  if (bad != (call.what == request::usage)) fail("usage", "");
  if (bad) return;
  if (call.assembler != &default_syntax() || call.per_line != VALUES_PER_LINE || call.words ||
      call.spanned || call.comment || call.hex || call.bits != 8 || call.width_given ||
      p.turn != turn_kind::constant || p.half_step || call.plot || call.header)
    fail("a call without options changed the table", "");
  if (call.span.first != 0 || call.span.entries != (model.count > 0 ? model.count : 0))
    fail("the span of a call without options", "");
}

// A call with options: the result its own reading gives.
void check_option_call(const std::vector<std::string> &args, const command_line &call) {
  const call_model m = read_model(args);
  if (m.stopped) {
    if (call.what == request::table) fail("a table from a call its options refuse", "");
    return;
  }
  const numbers_model n = numbers_of(args, m);
  // Whether the options let the numbers be read: the same options before a
  // maxsine of 0 and before one that is no number are refused for what
  // each number is only if the numbers are read.
  std::vector<std::string> options(args.begin(),
                                   args.begin() + static_cast<std::ptrdiff_t>(m.numbers_at));
  if (m.ended) options.pop_back();
  options.emplace_back("--");
  std::vector<std::string> zero = options, word = options;
  zero.emplace_back("0");
  word.emplace_back("x");
  const command_line by_zero = read_args(zero), by_word = read_args(word);
  const bool numbers_read = by_zero.what == request::bad_option &&
                            by_word.what == request::bad_option &&
                            std::strcmp(by_zero.problem, by_word.problem) != 0;
  if (numbers_read && uses_refused(m)) fail("options read that their syntax or width refuses", "");
  // Without --label (whose names are the syntaxes' own), every refusal
  // before the numbers is one of the model's.
  if (!numbers_read && !m.label_given && !m.unclear && !uses_refused(m))
    fail("good options refused", by_zero.problem);
  if (!numbers_read) {
    if (call.what != by_zero.what ||
        (call.what == request::bad_option && std::strcmp(call.problem, by_zero.problem) != 0))
      fail("a call refused otherwise than its options", call.problem);
    return;
  }
  if (!m.unclear) {
    const bool table = n.valid && after_numbers_ok(m, n);
    if (table != (call.what == request::table))
      fail(table ? "a good call refused" : "a bad call taken", call.problem);
    if (!table && call.what != request::bad_option) fail("a refusal without its line", "");
  }
  if (call.what != request::table) return;
  // The fields of the table, as the model read them.
  const table_params &p = call.params;
  const table_span span = span_of(m, n.count);
  if (!n.valid || p.maxsine != n.maxsine || p.count != n.count || p.offset != n.offset)
    fail("the numbers", std::to_string(p.maxsine) + " " + std::to_string(p.count) + " " +
                            std::to_string(p.offset));
  if ((p.turn == turn_kind::two_pi) != m.two_pi || p.half_step != m.half_step)
    fail("the turn or the step", "");
  if (call.bits != m.bits || call.width_given != m.width_given) fail("the width", "");
  if (call.span.first != span.first || call.span.entries != span.entries ||
      call.spanned != (m.start_given || m.entries_given))
    fail("span", std::to_string(call.span.first) + " " + std::to_string(call.span.entries));
  if (call.assembler->name != m.syntax->name || call.hex != m.hex || call.comment != m.comment ||
      call.header != m.header || call.plot != m.plot || call.big_endian != m.big_endian ||
      call.origin != m.origin)
    fail("an option's field", "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The input is an argument vector: texts ended by NUL bytes, the last one
  // perhaps not; empty input is a call without arguments.
  constexpr std::size_t ARGS_MAX = 12;
  std::vector<std::string> args;
  std::string current;
  for (std::size_t k = 0; k < size && args.size() < ARGS_MAX; ++k) {
    if (data[k] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[k]);
    }
  }
  if (args.size() < ARGS_MAX && size > 0 && data[size - 1] != 0) args.push_back(current);
  std::vector<const char *> argv{"sinetab"};
  std::transform(args.begin(), args.end(), std::back_inserter(argv),
                 [](const std::string &a) { return a.c_str(); });
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;

  // The syntaxes written after this model (rust, vhdl, verilog, gpasm, csv,
  // json) are proven by their own tests, with their readers: a call that
  // names one is read, as every call is, but holds the model to nothing.
  const command_line call = read_command_line(argc, argv.data());
  if (names_unmodelled_syntax(args)) return 0;
  const std::string first = args.empty() ? "" : args[0];
  if (first == "-h" || first == "-V") {
    if (call.what != (first == "-h" ? request::help : request::version))
      fail("a short option", first);
    return 0;
  }
  if (call.what == request::bad_option && std::strchr(call.problem, '\n') != nullptr)
    fail("a problem on more than one line", call.problem);
  if (is_option_text(first) || first == "--")
    check_option_call(args, call);
  else
    check_plain_call(args, call);
  if (call.what != request::table) return 0;

  const syntax_model *m = syntax_named(call.assembler->name);
  if (m == nullptr) fail("a syntax of no model", std::string(call.assembler->name));
  check_written(call, *m, argc, argv.data());
  return 0;
}
