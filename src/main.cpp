// SPDX-License-Identifier: MIT
// sinetab: writes a sine look-up table as assembler source.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "comment.hpp"
#include "fit.hpp"
#include "help.hpp"
#include "options.hpp"
#include "output.hpp"
#include "plot.hpp"
#include "table.hpp"

namespace {

constexpr int EXIT_USAGE = 1;
constexpr int EXIT_WRITE_ERROR = 2;

void write_usage(const char *name) {
  std::fprintf(stderr, "usage: %s [maxsine [count [offset]]]\n", name);
}

[[noreturn]] void usage(const char *name) {
  write_usage(name);
  std::exit(EXIT_USAGE);
}

// The name in messages of the program's own: the one it was started under.
const char *shown(const char *name) {
  return *name != '\0' ? name : "sinetab";
}

// What was wrong, the usage, and where to read more. Only a call with options
// gets here: the usage message of a call without them stands alone, as it
// always has.
[[noreturn]] void bad_option(const char *name, const char *problem) {
  std::fprintf(stderr, "%s: %s\n", shown(name), problem);
  write_usage(name);
  std::fprintf(stderr, "Try '%s --help' for more information.\n", shown(name));
  std::exit(EXIT_USAGE);
}

[[noreturn]] void write_failed(const char *name, int error) {
  std::fprintf(stderr, "%s: write error: %s\n", shown(name), std::strerror(error));
  std::exit(EXIT_WRITE_ERROR);
}

// A table meant for a file: the file named and why it could not be written;
// for standard output (no file), a write error.
[[noreturn]] void output_failed(const char *name, const char *file, int error) {
  if (file == nullptr) write_failed(name, error);
  std::fprintf(stderr, "%s: %s: %s\n", shown(name), file, std::strerror(error));
  std::exit(EXIT_WRITE_ERROR);
}

// FILE could be written, but not replaced whole: its directory takes no new file.
[[noreturn]] void open_failed(const char *name, const char *file, const output_file &out,
                              int error) {
  if (!out.directory_refused) output_failed(name, file, error);
  const std::string_view dir = output_directory(out);
  std::fprintf(stderr, "%s: %s: no temporary file can be made in '%.*s': %s\n", shown(name), file,
               static_cast<int>(dir.size()), dir.data(), std::strerror(error));
  std::exit(EXIT_WRITE_ERROR);
}

[[noreturn]] void finish(const char *name) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) write_failed(name, errno);
  std::exit(EXIT_SUCCESS);
}

} // namespace

int main(int argc, char **argv) {
  // A process may be started with no argument vector at all.
  const char *name = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const command_line call = read_command_line(argc, argv);
  // Before the usage message, if there is one: the option read as a number may be why.
  if (call.note[0] != '\0') std::fprintf(stderr, "%s: %s\n", shown(name), call.note);
  switch (call.what) {
  case request::usage:
    usage(name);
  case request::bad_option:
    bad_option(name, call.problem);
  case request::help:
    write_help(stdout, name);
    finish(name);
  case request::version:
    write_version(stdout);
    finish(name);
  case request::table:
    break;
  }

  const value_form *form = form_for(call.params, call.span, *call.assembler, call.words);
  if (form == nullptr) {
    explain_misfit(stderr, shown(name), call.params, call.span, *call.assembler, call.words);
    std::exit(EXIT_USAGE);
  }
  table_format format = format_of(*call.assembler, call.label, *form, call.per_line);
  const comment_line comment = call_comment(*call.assembler, argc, argv);
  if (call.comment) format.heading = text_of(comment);

  // Opened only now that the call is known to be good: a bad call creates nothing.
  output_file out;
  if (!open_output(call.output, out)) open_failed(name, call.output, out, errno);
  // The table is built in large blocks already; a second buffer would only copy it.
  std::setvbuf(out.stream, nullptr, _IONBF, 0);
  const char *file = out.stream != stdout ? call.output : nullptr;
  const plot_format picture{call.label, form, call.words, argc, argv};
  if (call.plot ? !emit_plot(call.params, call.span, picture, out.stream)
                : !emit_table(call.params, call.span, format, out.stream)) {
    abandon_output(out);
    output_failed(name, file, errno);
  }
  if (!commit_output(out)) output_failed(name, file, errno);
  std::exit(EXIT_SUCCESS);
}
