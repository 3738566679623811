// SPDX-License-Identifier: MIT
#include "comment.hpp"

#include <algorithm>
#include <cstring>

#include "options.hpp"

namespace {

constexpr std::string_view CUT = " ...";

// Characters a shell reads as they stand in a word.
bool plain_in_shell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr("_-.,/=+:@%^", c) != nullptr;
}

bool needs_quotes(std::string_view arg) {
  return arg.empty() || !std::all_of(arg.begin(), arg.end(), plain_in_shell);
}

// What may stand in a comment: printable ASCII but for the backslash and
// the quote that would end the argument's quotes.
bool shown_as_is(char c) {
  return c >= 0x20 && c < 0x7f && c != '\\' && c != '\'';
}

// The text being built; what would not fit before the line's close is left out.
struct line_builder {
  char *at;
  char *end;
  bool full;
};

void put(line_builder &b, char c) {
  if (b.at == b.end)
    b.full = true;
  else
    *b.at++ = c;
}

void put(line_builder &b, std::string_view text) {
  for (const char c : text)
    put(b, c);
}

void put_argument(line_builder &b, std::string_view arg, std::string_view unsafe) {
  const bool quoted = needs_quotes(arg);
  if (quoted) put(b, '\'');
  for (std::size_t k = 0; k < arg.size(); ++k) {
    const char c = arg[k];
    const bool comment_mark =
        c == '*' && ((k > 0 && arg[k - 1] == '/') || (k + 1 < arg.size() && arg[k + 1] == '/'));
    const bool shown = shown_as_is(c) && !comment_mark && unsafe.find(c) == std::string_view::npos;
    put(b, shown ? c : '?');
  }
  if (quoted) put(b, '\'');
}

} // namespace

comment_line call_comment(const syntax &s, int argc, const char *const *argv) {
  const comment_form &form = comment_of(s);
  comment_line line{};
  const std::size_t tail = CUT.size() + form.close.size() + 1; // and the line end
  line_builder b{line.text, line.text + COMMENT_MAX - tail, false};
  put(b, form.open);
  put(b, "sinetab " SINETAB_VERSION);
  for_each_argument(argc, argv, [&](const char *arg, const char *value, bool option) {
    if (option && std::string_view(arg) == "--comment") return true;
    put(b, ' ');
    put_argument(b, arg, form.unsafe);
    if (value != nullptr) {
      put(b, ' ');
      put_argument(b, value, form.unsafe); // a value, which is no option
    }
    return !b.full;
  });
  char *end = b.at;
  if (b.full) end = std::copy(CUT.begin(), CUT.end(), end);
  end = std::copy(form.close.begin(), form.close.end(), end);
  *end++ = '\n';
  line.size = static_cast<std::size_t>(end - line.text);
  return line;
}
