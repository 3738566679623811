// SPDX-License-Identifier: MIT
#include "options.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "args.hpp"
#include "c_table.hpp"
#include "data.hpp"
#include "hdl.hpp"
#include "table.hpp"

// "--" and a lowercase letter: no such first argument has ever made a table
// (it reads as a maxsine of 0), so options take nothing away.
bool is_long_option(const char *arg) {
  return arg[0] == '-' && arg[1] == '-' && arg[2] >= 'a' && arg[2] <= 'z';
}

namespace {

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

enum class option_kind {
  syntax,
  label,
  words,
  per_line,
  output,
  help,
  version,
  start,
  entries,
  comment,
  hex,
  origin,
  big_endian,
  header,
  plot,
  bits,
  two_pi,
  half_step,
  include,
  size,
  fill
};

struct known_option {
  std::string_view name;
  bool takes_value;
  char letter; // the short form's letter ("-h"), or '\0' for none
  option_kind kind;
  // What the listing of the syntaxes says of the option, for a form to show
  // beside its field: the value's name as --help writes it, and what it does
  // in plain words.
  std::string_view value_name;
  std::string_view about;
  // The file suffix of what the option makes, where that is not the table
  // its syntax's suffix names (a header is a ".h").
  std::string_view file_suffix;
};

// In the order --help lists them.
constexpr known_option OPTIONS[] = {
    {"syntax", true, '\0', option_kind::syntax, "NAME",
     "The assembler, compiler or memory image the table is written for.", ""},
    {"label", true, '\0', option_kind::label, "NAME",
     "The name the table is given in the source (sine if empty).", ""},
    {"words", false, '\0', option_kind::words, "", "Entries of 16 bits instead of bytes.", ""},
    {"bits", true, '\0', option_kind::bits, "N",
     "The width of each entry in bits, from 2 to 32 (8 if empty).", ""},
    {"two-pi", false, '\0', option_kind::two_pi, "",
     "Sample a true turn of 2 pi, each entry the exact sine rounded, rather than 6.28318.", ""},
    {"half-step", false, '\0', option_kind::half_step, "",
     "Take each entry half a step on, as quarter-wave ROMs do.", ""},
    {"hex", false, '\0', option_kind::hex, "",
     "Write the values in hexadecimal, as this assembler spells it.", ""},
    {"per-line", true, '\0', option_kind::per_line, "N",
     "How many values each line holds (8 if empty).", ""},
    {"start", true, '\0', option_kind::start, "I",
     "The first entry to write, counted from 0 (0 if empty).", ""},
    {"entries", true, '\0', option_kind::entries, "K",
     "How many entries to write, up to two turns (one turn if empty).", ""},
    {"comment", false, '\0', option_kind::comment, "",
     "Begin with a comment naming the tool, its version and the call.", ""},
    {"output", true, '\0', option_kind::output, "FILE", "The file to write the table to.", ""},
    {"header", false, '\0', option_kind::header, "",
     "Write the C header that declares the table, not the table.", ".h"},
    {"include", true, '\0', option_kind::include, "FILE",
     "The header the C table includes, so that the compiler checks the two agree.", ""},
    {"plot", false, '\0', option_kind::plot, "", "Draw the table as a picture instead.", ""},
    {"help", false, 'h', option_kind::help, "", "", ""},
    {"version", false, 'V', option_kind::version, "", "", ""},
    {"origin", true, '\0', option_kind::origin, "ADDRESS",
     "The address of the image's first byte, in decimal or after 0x (0 if empty).", ""},
    {"big-endian", false, '\0', option_kind::big_endian, "", "Store each word high byte first.",
     ""},
    {"size", true, '\0', option_kind::size, "BYTES",
     "Make the image this many bytes long, padded after the table, in decimal or after 0x.", ""},
    {"fill", true, '\0', option_kind::fill, "BYTE",
     "The byte that pads the image up to its size (0xFF if empty, as an erased EPROM holds).", ""},
};

const known_option *find_option(std::string_view name) {
  const auto *o = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                               [&](const known_option &each) { return each.name == name; });
  return o != std::end(OPTIONS) ? o : nullptr;
}

// The option of a short form ("-h"), or nullptr. A short form stands alone:
// its letters are never bundled, and it takes no value.
const known_option *find_short_option(const char *arg) {
  if (arg[0] != '-' || arg[1] == '\0' || arg[1] == '-' || arg[2] != '\0') return nullptr;
  const auto *o = std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                               [&](const known_option &each) { return each.letter == arg[1]; });
  return o != std::end(OPTIONS) ? o : nullptr;
}

// "-h" and "-V" read as a maxsine of 0 too, so they may start the options.
bool is_option(const char *arg) {
  return is_long_option(arg) || find_short_option(arg) != nullptr;
}

bool is_end_of_options(const char *arg) {
  return std::strcmp(arg, "--") == 0;
}

// User text in a message is cut short, so that one line stays one line.
constexpr int SHOWN_MAX = 64;

// A copy of text fit to stand in a one-line message: every control character
// shown as '?', and cut short with "..." after it, so that a cut text never
// looks whole.
struct shown_text {
  char text[SHOWN_MAX + sizeof "..."];
};

shown_text shown(std::string_view text) {
  shown_text s{};
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(SHOWN_MAX));
  for (std::size_t k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    s.text[k] = c < 0x20 || c == 0x7f ? '?' : text[k];
  }
  if (text.size() > n) std::memcpy(&s.text[n], "...", 3);
  return s;
}

template <typename... Args> void refuse(command_line &c, const char *format, Args... args) {
  c.what = request::bad_option;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): a fixed buffer, no allocation
  std::snprintf(c.problem, sizeof c.problem, format, args...);
}

// 1 to PER_LINE_MAX, in plain decimal digits; 0 for anything else.
int read_per_line(const char *text) {
  int n = 0;
  for (; is_digit(*text); ++text) {
    n = n * 10 + (*text - '0');
    if (n > PER_LINE_MAX) return 0;
  }
  return *text == '\0' ? n : 0;
}

unsigned bit_of(option_kind kind) {
  return 1U << static_cast<unsigned>(kind);
}

bool given(const command_line &c, option_kind kind) {
  return (c.given & bit_of(kind)) != 0;
}

// A whole number up to SPAN_MAX in plain decimal digits; -1 for anything else.
int read_span_number(const char *text) {
  if (*text == '\0') return -1;
  int n = 0;
  for (; *text != '\0'; ++text) {
    if (!is_digit(*text)) return -1;
    n = n * 10 + (*text - '0');
    if (n > SPAN_MAX) return -1;
  }
  return n;
}

void read_span_option(command_line &c, const known_option &o, const char *value) {
  const bool start = o.kind == option_kind::start;
  const int low = start ? 0 : 1, high = SPAN_MAX - 1 + low;
  const int n = read_span_number(value);
  c.spanned = true;
  if (n < low || n > high) {
    refuse(c, "--%s takes a whole number from %d to %d, not '%s'", o.name.data(), low, high,
           shown(value).text);
    return;
  }
  (start ? c.span.first : c.span.entries) = n;
}

// Once the count is known: the span lies within two turns of it. Entries not
// asked for are a whole turn's worth.
void check_span(command_line &c) {
  const bool entries_given = given(c, option_kind::entries);
  const int count = c.params.count;
  if (!c.spanned) {
    c.span = whole_turn(c.params);
    return;
  }
  const char *option = entries_given ? "--entries" : "--start";
  if (count < 0) {
    refuse(c, "%s needs a count above 0, not %d", option, count);
    return;
  }
  if (!entries_given) c.span.entries = count;
  if (c.span.first + c.span.entries > 2 * count)
    refuse(c, "%s: entries %d to %d pass the last of two turns of %d, entry %d", option,
           c.span.first, c.span.first + c.span.entries - 1, count, 2 * count - 1);
}

// Whether syntax s has any use for option: the one answer, which both the
// refusals below and the listing of the syntaxes give. A value may still be
// refused where the option serves (a width with no directive, a byte order
// for bytes).
bool takes(const syntax &s, option_kind option) {
  const syntax_takes t = takes(s);
  switch (option) {
  case option_kind::label:
  case option_kind::per_line:
    return t.label;
  case option_kind::hex:
    return hex_notation_of(s) != nullptr;
  case option_kind::comment:
    return !comment_of(s).open.empty();
  case option_kind::header:
  case option_kind::include:
    return t.header;
  case option_kind::origin:
    return t.origin;
  case option_kind::big_endian:
    return t.byte_order;
  case option_kind::size:
  case option_kind::fill:
    return t.size;
  case option_kind::words:
    return container_of(s, 16) != 0;
  case option_kind::syntax:
  case option_kind::output:
  case option_kind::help:
  case option_kind::version:
  case option_kind::start:
  case option_kind::entries:
  case option_kind::plot:
  case option_kind::bits:
  case option_kind::two_pi:
  case option_kind::half_step:
    return true;
  }
  return true;
}

// --comment needs a comment form in the syntax.
void check_comment(command_line &c) {
  const syntax &s = *c.assembler;
  if (c.comment && !takes(s, option_kind::comment))
    refuse(c, "--comment: %.*s has no comments", static_cast<int>(s.name.size()), s.name.data());
}

// --header is for the C syntaxes, and a C array holds at least one entry
// (ISO C has no array of none).
void check_c(command_line &c) {
  const syntax &s = *c.assembler;
  if (c.header && !takes(s, option_kind::header))
    refuse(c, "--header: %.*s writes no header; only the C syntaxes do",
           static_cast<int>(s.name.size()), s.name.data());
  else if (c.span.entries == 0 && takes(s).header)
    refuse(c, "%.*s: a count of %d gives no entry, and a C array needs one",
           static_cast<int>(s.name.size()), s.name.data(), static_cast<int>(c.params.count));
  else if (std::holds_alternative<hdl_text>(s.family) && c.span.entries == 0)
    refuse(c, "%.*s: a count of %d gives no entry, and a table needs one",
           static_cast<int>(s.name.size()), s.name.data(), static_cast<int>(c.params.count));
}

void refuse_syntax(command_line &c, const char *value) {
  char names[256] = "";
  std::size_t used = 0;
  for (const syntax &s : all_syntaxes()) {
    const int n = std::snprintf(names + used, sizeof names - used, "%s%.*s", used == 0 ? "" : ", ",
                                static_cast<int>(s.name.size()), s.name.data());
    if (n < 0 || used + static_cast<std::size_t>(n) >= sizeof names) break;
    used += static_cast<std::size_t>(n);
  }
  refuse(c, "unknown syntax '%s'; the syntaxes are %s", shown(value).text, names);
}

// A picture has no lines of values, no comment line and no declaration:
// the options that shape only those mean nothing to it.
void check_plot(command_line &c) {
  if (!c.plot) return;
  if (given(c, option_kind::per_line))
    refuse(c, "%s", "--per-line has no meaning with --plot: a picture has no lines of values");
  else if (c.comment)
    refuse(c, "%s", "--comment has no meaning with --plot: the picture's caption shows the call");
  else if (c.header)
    refuse(c, "%s", "--header has no meaning with --plot: a picture declares no table");
}

bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c) {
  return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A number from 0 to high, in decimal or in hex after "0x"; false for
// anything else. high is below 2^36, so that no step overflows.
bool read_up_to(const char *text, std::uint64_t high, std::uint64_t &out) {
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) text += 2;
  if (*text == '\0') return false;
  std::uint64_t n = 0;
  for (; *text != '\0'; ++text) {
    if (hex ? !is_hex_digit(*text) : !is_digit(*text)) return false;
    n = n * (hex ? 16 : 10) + static_cast<std::uint64_t>(hex ? hex_value(*text) : *text - '0');
    if (n > high) return false;
  }
  out = n;
  return true;
}

// An address of 32 bits, in decimal or in hex after "0x"; false for anything else.
bool read_address(const char *text, std::uint32_t &address) {
  std::uint64_t n = 0;
  if (!read_up_to(text, 0xFFFFFFFF, n)) return false;
  address = static_cast<std::uint32_t>(n);
  return true;
}

// --size BYTES, 1 to the whole address space; --fill BYTE, 0 to 0xFF.
void read_size(command_line &c, const char *value) {
  if (!read_up_to(value, IMAGE_SIZE_MAX, c.size) || c.size == 0)
    refuse(c, "--size takes a length from 1 to 0x%llX bytes, in decimal or after 0x, not '%s'",
           static_cast<unsigned long long>(IMAGE_SIZE_MAX), shown(value).text);
}

void read_fill(command_line &c, const char *value) {
  std::uint64_t byte = 0;
  if (read_up_to(value, 0xFF, byte))
    c.fill = static_cast<std::uint8_t>(byte);
  else
    refuse(c, "--fill takes a byte from 0 to 0xFF, in decimal or after 0x, not '%s'",
           shown(value).text);
}

// What a name must not hold to stand between the quotes of an #include: the
// quote that would end it, a backslash, which C leaves undefined there, a
// control character, which no line may carry, and the trigraphs C89 and
// C++98 read even there ("?" "?/" is a backslash). Nullptr for a good name.
const char *include_misfit(std::string_view name) {
  constexpr std::string_view TRIGRAPH_ENDS = "=(/)'<!>-";
  for (std::size_t k = 0; k < name.size(); ++k) {
    const auto c = static_cast<unsigned char>(name[k]);
    if (c == '"') return "a quote";
    if (c == '\\') return "a backslash";
    if (c < 0x20 || c == 0x7f) return "a control character";
    if (c == '?' && k + 2 < name.size() && name[k + 1] == '?' &&
        TRIGRAPH_ENDS.find(name[k + 2]) != std::string_view::npos)
      return "a trigraph";
  }
  return nullptr;
}

void read_include(command_line &c, const char *value) {
  c.include = value;
  if (*value == '\0') {
    refuse(c, "%s", "--include needs a header's name, not ''");
  } else if (std::strlen(value) > INCLUDE_NAME_MAX) {
    refuse(c, "--include: '%s' is longer than %d characters", shown(value).text,
           static_cast<int>(INCLUDE_NAME_MAX));
  } else if (const char *misfit = include_misfit(value)) {
    refuse(c, "--include: '%s' cannot stand in #include \"...\": it holds %s", shown(value).text,
           misfit);
  }
}

// --bits N, 2 to 32 in plain digits; --words is 16.
void read_bits(command_line &c, const char *value) {
  int n = 0;
  const char *at = value;
  for (; is_digit(*at) && n <= BITS_MAX; ++at)
    n = n * 10 + (*at - '0');
  if (at == value || *at != '\0' || n < BITS_MIN || n > BITS_MAX) {
    refuse(c, "--bits takes a width from %d to %d, not '%s'", BITS_MIN, BITS_MAX,
           shown(value).text);
    return;
  }
  if (given(c, option_kind::words) && n != 16) {
    refuse(c, "--bits %d is not --words, which is --bits 16", n);
    return;
  }
  c.bits = n;
  c.words = n == 16;
  c.width_given = true;
}

void apply(command_line &c, const known_option &o, const char *value) {
  c.given |= bit_of(o.kind);
  switch (o.kind) {
  case option_kind::syntax:
    c.assembler = find_syntax(value);
    if (c.assembler == nullptr) refuse_syntax(c, value);
    break;
  case option_kind::label:
    c.label = value;
    break;
  case option_kind::words:
    c.words = true;
    if (given(c, option_kind::bits) && c.bits != 16)
      refuse(c, "--words is --bits 16, not --bits %d", c.bits);
    c.bits = 16;
    c.width_given = true;
    break;
  case option_kind::per_line:
    c.per_line = read_per_line(value);
    if (c.per_line == 0)
      refuse(c, "--per-line takes 1 to %d values, not '%s'", PER_LINE_MAX, shown(value).text);
    break;
  case option_kind::output:
    c.output = value;
    // An empty name is no file a redirection could make either.
    if (*value == '\0') refuse(c, "--output needs a file name, not '%s'", value);
    break;
  case option_kind::help:
    c.what = request::help;
    break;
  case option_kind::version:
    c.what = request::version;
    break;
  case option_kind::start:
  case option_kind::entries:
    read_span_option(c, o, value);
    break;
  case option_kind::comment:
    c.comment = true;
    break;
  case option_kind::hex:
    c.hex = true;
    break;
  case option_kind::origin:
    if (!read_address(value, c.origin))
      refuse(c, "--origin takes an address from 0 to 0xFFFFFFFF, in decimal or after 0x, not '%s'",
             shown(value).text);
    break;
  case option_kind::big_endian:
    c.big_endian = true;
    break;
  case option_kind::header:
    c.header = true;
    break;
  case option_kind::plot:
    c.plot = true;
    break;
  case option_kind::bits:
    read_bits(c, value);
    break;
  case option_kind::two_pi:
    c.params.turn = turn_kind::two_pi;
    break;
  case option_kind::half_step:
    c.params.half_step = true;
    break;
  case option_kind::include:
    read_include(c, value);
    break;
  case option_kind::size:
    read_size(c, value);
    break;
  case option_kind::fill:
    read_fill(c, value);
    break;
  }
}

// Reads the option at argv[k], and its value from the next argument when it
// is not given with '='; returns the index of the last argument it used.
int read_option(command_line &c, int argc, const char *const *argv, int k) {
  if (const known_option *o = find_short_option(argv[k])) {
    apply(c, *o, "");
    return k;
  }
  const char *arg = argv[k] + 2;
  const char *equals = std::strchr(arg, '=');
  const std::string_view name(arg, equals != nullptr ? static_cast<std::size_t>(equals - arg)
                                                     : std::strlen(arg));
  const known_option *o = find_option(name);
  if (o == nullptr) {
    refuse(c, "unknown option '--%s'", shown(name).text);
    return k;
  }
  // A flag gets the empty text, which it does not read.
  const char *value = equals != nullptr ? equals + 1 : "";
  if (o->takes_value && equals == nullptr) {
    if (k + 1 >= argc) {
      refuse(c, "--%s needs a value", o->name.data());
      return k;
    }
    value = argv[++k];
  } else if (o->kind == option_kind::help && equals != nullptr &&
             std::strcmp(equals + 1, "syntaxes") == 0) {
    c.what = request::syntaxes;
    return k;
  } else if (!o->takes_value && equals != nullptr) {
    refuse(c, "--%s takes no value", o->name.data());
    return k;
  }
  apply(c, *o, value);
  return k;
}

// The numbers of a call, as the listing of the syntaxes tells them.
struct number_fact {
  std::string_view name;
  int fallback;
  std::string_view about;
};

constexpr number_fact NUMBER_FACTS[] = {
    {"maxsine", DEFAULT_MAXSINE, "How far the wave swings either side of its middle."},
    {"count", DEFAULT_COUNT, "How many entries make one whole turn of the wave."},
    {"offset", DEFAULT_OFFSET, "The middle of the wave, added to every entry."},
};

} // namespace

// Tab-separated lines, for programs: the numbers, each option that shapes a
// table, then each syntax with the options it takes, as the refusals have it.
void write_syntax_listing(std::FILE *out) {
  const auto text = [](std::string_view t) { return static_cast<int>(t.size()); };
  for (const number_fact &n : NUMBER_FACTS)
    std::fprintf(out, "number\t%.*s\t%d\t%.*s\n", text(n.name), n.name.data(), n.fallback,
                 text(n.about), n.about.data());
  for (const known_option &o : OPTIONS)
    if (!o.about.empty())
      std::fprintf(out, "option\t%.*s\t%.*s\t%.*s\t%.*s\n", text(o.name), o.name.data(),
                   text(o.value_name), o.value_name.data(), text(o.file_suffix),
                   o.file_suffix.data(), text(o.about), o.about.data());
  for (const syntax &s : all_syntaxes()) {
    const auto *image = std::get_if<image_format>(&s.family);
    const bool bytes = image != nullptr && !image->text;
    std::fprintf(out, "syntax\t%.*s\t%.*s\t%s\t%.*s\t", text(s.name), s.name.data(),
                 text(s.file_suffix), s.file_suffix.data(), bytes ? "bytes" : "text",
                 text(s.reader), s.reader.data());
    const char *separator = "";
    for (const known_option &o : OPTIONS) {
      if (o.about.empty() || !takes(s, o.kind)) continue;
      std::fprintf(out, "%s%.*s", separator, text(o.name), o.name.data());
      separator = " ";
    }
    std::fputc('\n', out);
  }
}

bool takes_next_value(const char *arg) {
  if (!is_option(arg) || std::strchr(arg, '=') != nullptr) return false;
  const known_option *o = find_option(arg + 2);
  return o != nullptr && o->takes_value;
}

bool is_label(const char *text, const syntax &s) {
  const label_dots dots = label_dots_of(s);
  const auto is_dot = [&](char c, bool first) {
    return c == '.' && (dots == label_dots::anywhere || (!first && dots == label_dots::inside));
  };
  if (!is_letter(text[0]) && text[0] != '_' && !is_dot(text[0], true)) return false;
  std::size_t length = 1;
  for (const char *p = text + 1; *p != '\0'; ++p, ++length)
    if (!is_letter(*p) && !is_digit(*p) && *p != '_' && !is_dot(*p, false)) return false;
  return length <= LABEL_MAX;
}

namespace {

// Reads the options from argv[1] on, up to the first argument that is not
// one or just past "--"; returns the index of the first number. ended tells
// whether "--" ended them.
int read_options(command_line &c, int argc, const char *const *argv, bool &ended) {
  int k = 1;
  for (; k < argc && c.what == request::table; ++k) {
    if (is_end_of_options(argv[k])) {
      ended = true;
      return k + 1;
    }
    if (!is_option(argv[k])) break;
    k = read_option(c, argc, argv, k);
  }
  return k;
}

// The syntaxes of which has holds, as "ihex and srec", for a message.
struct name_list {
  char text[96];
};

template <typename Has> name_list names_where(Has has) {
  name_list list{};
  std::size_t used = 0, found = 0, total = 0;
  for (const syntax &s : all_syntaxes())
    total += has(s) ? 1 : 0;
  for (const syntax &s : all_syntaxes()) {
    if (!has(s)) continue;
    ++found;
    const char *separator = found == 1 ? "" : found == total ? " and " : ", ";
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): a fixed buffer, no allocation
    const int n = std::snprintf(list.text + used, sizeof list.text - used, "%s%.*s", separator,
                                static_cast<int>(s.name.size()), s.name.data());
    if (n < 0 || used + static_cast<std::size_t>(n) >= sizeof list.text) break;
    used += static_cast<std::size_t>(n);
  }
  return list;
}

name_list names_taking(option_kind option) {
  return names_where([&](const syntax &s) { return takes(s, option); });
}

// --bits wider than the syntax's widest directive (--words, where it has
// bytes alone), naming the assemblers that have one that wide.
void refuse_width(command_line &c) {
  const syntax &s = *c.assembler;
  const int length = static_cast<int>(s.name.size());
  const int bits = c.bits;
  const name_list others = names_where([bits](const syntax &o) {
    return container_of(o, bits) != 0 && form_noun(o) == "directive";
  });
  char option[16] = "--words";
  if (!given(c, option_kind::words)) std::snprintf(option, sizeof option, "--bits %d", bits);
  refuse(c, "%s: %.*s has no directive wider than %d bits; %s do", option, length, s.name.data(),
         forms_of(s, 16)[0].directive.empty() ? 8 : 16, others.text);
}

// Options a syntax has no use for are refused, rather than quietly ignored.
void check_uses(command_line &c) {
  const syntax &s = *c.assembler;
  const int length = static_cast<int>(s.name.size());
  const auto unused = [&](option_kind option) { return given(c, option) && !takes(s, option); };
  if (unused(option_kind::label))
    refuse(c, "--label: %.*s has no label", length, s.name.data());
  else if (unused(option_kind::per_line))
    refuse(c, "--per-line: %.*s lays out its values itself", length, s.name.data());
  else if (unused(option_kind::hex))
    refuse(c, "--hex: %.*s writes its values in its own form", length, s.name.data());
  else if (unused(option_kind::origin))
    refuse(c, "--origin: %.*s has no addresses to place; only %s do", length, s.name.data(),
           names_taking(option_kind::origin).text);
  else if (unused(option_kind::big_endian))
    refuse(c, "--big-endian: %.*s has no byte order to choose; only %s do", length, s.name.data(),
           names_taking(option_kind::big_endian).text);
  else if (given(c, option_kind::big_endian) && c.bits <= 8)
    refuse(c, "%s", "--big-endian needs --words: a byte has no byte order");
  else if (container_of(s, c.bits) == 0)
    refuse_width(c);
}

// A data file holds decimal numbers, which neither CSV nor JSON writes in
// hex; a CSV file has no label and a line an entry.
void check_data(command_line &c) {
  const syntax &s = *c.assembler;
  const int length = static_cast<int>(s.name.size());
  const auto *data = std::get_if<data_file>(&s.family);
  if (data == nullptr) return;
  if (given(c, option_kind::hex))
    refuse(c, "--hex: %.*s has no hexadecimal numbers; its values are decimal", length,
           s.name.data());
  else if (given(c, option_kind::label) && !data->labelled)
    refuse(c, "--label: %.*s has no label; its columns are index and value", length, s.name.data());
  else if (given(c, option_kind::per_line) && !data->wraps)
    refuse(c, "--per-line: %.*s writes one entry a line", length, s.name.data());
}

// Once the numbers are known: an image holds an entry at least, as does a
// data file, whose readers expect values. (Whether
// its addresses stay within 32 bits is the writer's to say, as whether its
// values fit.)
void check_image(command_line &c) {
  const syntax &s = *c.assembler;
  if (c.params.count < 0 && takes(s).needs_count)
    refuse(c, "--syntax %.*s needs a count above 0, not %d", static_cast<int>(s.name.size()),
           s.name.data(), static_cast<int>(c.params.count));
}

// --size and --fill, for the images of an EPROM's bytes: the table must fit,
// and the image end within 32-bit addresses.
void check_image_size(command_line &c) {
  const syntax &s = *c.assembler;
  const int length = static_cast<int>(s.name.size());
  if (given(c, option_kind::fill) && !given(c, option_kind::size)) {
    refuse(c, "%s", "--fill needs --size: without it the image ends with the table");
    return;
  }
  if (!given(c, option_kind::size)) return;
  if (!takes(s, option_kind::size)) {
    refuse(c, "--size: %.*s has no length to fill; only %s do", length, s.name.data(),
           names_taking(option_kind::size).text);
    return;
  }
  const std::uint64_t table = static_cast<std::uint64_t>(c.span.entries) * ((c.bits + 7) / 8);
  const auto shown_size = static_cast<unsigned long long>(c.size);
  if (table > c.size)
    refuse(c, "--size %llu: the table is %llu bytes, longer than the image", shown_size,
           static_cast<unsigned long long>(table));
  else if (std::uint64_t{c.origin} + c.size - 1 > 0xFFFFFFFF)
    refuse(c, "--size: the image from 0x%lX to 0x%llX passes the last address of %.*s, 0xFFFFFFFF",
           static_cast<unsigned long>(c.origin),
           static_cast<unsigned long long>(std::uint64_t{c.origin} + c.size - 1), length,
           s.name.data());
}

// --include, for a C table: not for a header, which is what it includes.
void check_include(command_line &c) {
  if (c.include == nullptr) return;
  const syntax &s = *c.assembler;
  if (!takes(s, option_kind::include))
    refuse(c, "--include: %.*s includes no header; only the C syntaxes do",
           static_cast<int>(s.name.size()), s.name.data());
  else if (c.header)
    refuse(c, "%s", "--include has no meaning with --header: a header includes no header");
}

void check_label(command_line &c) {
  const syntax &s = *c.assembler;
  const auto *hdl = std::get_if<hdl_text>(&s.family);
  if (hdl != nullptr && !(is_label(c.label, s) && is_hdl_label(*hdl->language, c.label)))
    refuse(c, "'%s' is not a label for %.*s: %.*s, at most %d characters", shown(c.label).text,
           static_cast<int>(s.name.size()), s.name.data(),
           static_cast<int>(hdl->language->label_rule.size()), hdl->language->label_rule.data(),
           static_cast<int>(LABEL_MAX));
  if (hdl != nullptr || is_label(c.label, s)) return;
  const label_dots dots = label_dots_of(s);
  refuse(c, "'%s' is not a label for %.*s: %s first, then %s, at most %d characters",
         shown(c.label).text, static_cast<int>(c.assembler->name.size()), c.assembler->name.data(),
         dots == label_dots::anywhere ? "a letter, '_' or '.'" : "a letter or '_'",
         dots == label_dots::nowhere ? "letters, digits or '_'" : "letters, digits, '_' or '.'",
         static_cast<int>(LABEL_MAX));
}

void check_reserved(command_line &c) {
  const reserved_group *g = find_reserved(c.label, reserved_of(*c.assembler));
  if (g == nullptr) return;
  refuse(c, "'%s' is reserved for %.*s: %.*s", shown(c.label).text,
         static_cast<int>(c.assembler->name.size()), c.assembler->name.data(),
         static_cast<int>(g->why.size()), g->why.data());
}

// A number of a call with options: an optional sign and decimal digits,
// nothing else, from low to high; false for anything else.
bool read_strict(const char *text, std::int64_t low, std::int64_t high, std::int64_t &out) {
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  if (!is_digit(*text)) return false;
  std::int64_t n = 0;
  for (; is_digit(*text); ++text) {
    n = n * 10 + (*text - '0');
    if (n > VALUE_MAX + 1) return false; // far past every range, and no overflow
  }
  n = negative ? -n : n;
  if (*text != '\0' || n < low || n > high) return false;
  out = n;
  return true;
}

// The numbers of a call with options, as written: each in its range, no
// option after them and no fourth. maxsine 0 or count 0 is no table.
void read_numbers(command_line &c, int argc, const char *const *argv, int k, bool ended) {
  static constexpr const char *NAMES[] = {"maxsine", "count", "offset"};
  std::int64_t values[] = {c.params.maxsine, c.params.count, c.params.offset};
  for (int n = 0; k + n < argc; ++n) {
    const char *arg = argv[k + n];
    if (!ended && (is_option(arg) || is_end_of_options(arg))) {
      refuse(c, "'%s' after the numbers: options come before them", shown(arg).text);
      return;
    }
    if (n == 3) {
      refuse(c, "'%s' is a fourth number: a table takes maxsine, count and offset",
             shown(arg).text);
      return;
    }
    const bool count = n == 1;
    const std::int64_t limit = count ? COUNT_MAX : VALUE_MAX;
    if (!read_strict(arg, -limit, limit, values[n])) {
      if (count)
        refuse(c, "count takes a whole number from 1 to %d (below 0: the label alone), not '%s'",
               static_cast<int>(COUNT_MAX), shown(arg).text);
      else
        refuse(c, "%s takes a whole number from %lld to %lld, not '%s'", NAMES[n],
               static_cast<long long>(-VALUE_MAX), static_cast<long long>(VALUE_MAX),
               shown(arg).text);
      return;
    }
  }
  c.params.maxsine = values[0];
  c.params.count = static_cast<std::int32_t>(values[1]);
  c.params.offset = values[2];
  if (c.params.maxsine == 0)
    refuse(c, "%s", "maxsine 0 makes no wave: every entry would be the offset");
  else if (c.params.count == 0)
    refuse(c, "%s", "count 0 makes a table of no entries");
}

// The numbers of a call without options, as the tool always read them: up
// to three, each to 16 bits; more, or a maxsine or count of 0, is the usage.
void read_plain_numbers(command_line &c, int argc, const char *const *argv) {
  if (argc > 4) {
    c.what = request::usage;
    return;
  }
  if (argc > 1) c.params.maxsine = atoi16(argv[1]);
  if (argc > 2) c.params.count = atoi16(argv[2]);
  if (argc > 3) c.params.offset = atoi16(argv[3]);
  if (c.params.maxsine == 0 || c.params.count == 0) c.what = request::usage;
}

} // namespace

command_line read_command_line(int argc, const char *const *argv) {
  command_line c{.what = request::table,
                 .params = {DEFAULT_MAXSINE, DEFAULT_COUNT, DEFAULT_OFFSET},
                 .assembler = &default_syntax(),
                 .label = "sine",
                 .words = false,
                 .per_line = VALUES_PER_LINE,
                 .output = nullptr,
                 .problem = {},
                 .span = {0, 0},
                 .spanned = false,
                 .comment = false,
                 .hex = false,
                 .origin = 0,
                 .big_endian = false,
                 .given = 0,
                 .header = false,
                 .plot = false,
                 .bits = 8};
  const bool options = argc > 1 && (is_option(argv[1]) || is_end_of_options(argv[1]));
  if (options) {
    bool ended = false;
    const int k = read_options(c, argc, argv, ended);
    // Each check refuses a call only while it is still good: one reason a call.
    for (void (*check)(command_line &) : {check_data, check_uses, check_label, check_reserved})
      if (c.what == request::table) check(c);
    if (c.what == request::table) read_numbers(c, argc, argv, k, ended);
  } else {
    read_plain_numbers(c, argc, argv);
  }
  for (void (*check)(command_line &) :
       {check_span, check_comment, check_image, check_c, check_plot})
    if (c.what == request::table) check(c);
  for (void (*check)(command_line &) : {check_include, check_image_size})
    if (c.what == request::table) check(c);
  return c;
}
