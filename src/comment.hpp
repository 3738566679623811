// SPDX-License-Identifier: MIT
// The first line that --comment writes: this tool, its version and the call,
// in the syntax's comment form, so that a table says how to make it again.
#pragma once

#include <cstddef>
#include <string_view>

#include "syntax.hpp"

// The longest line, its end included: well within every assembler's limit
// for a line. A longer call is cut short and ends with "...".
inline constexpr std::size_t COMMENT_MAX = 240;

struct comment_line {
  char text[COMMENT_MAX];
  std::size_t size;
};

inline std::string_view text_of(const comment_line &line) {
  return {line.text, line.size};
}

// The line for argv[1] .. argv[argc - 1], the option --comment left out.
// Arguments are shown as a shell reads them back, in single quotes where
// needed; a character that an assembler could take for more than comment
// text is shown as '?': a control character, a byte outside ASCII, a
// backslash (avra and NASM join a line that ends in one to the next), a
// quote, and the '*' of "/*" or "*/" (which would end a C comment, or seem
// to open one), and whatever the syntax's comment form names unsafe. s must have
// a comment form.
comment_line call_comment(const syntax &s, int argc, const char *const *argv);
