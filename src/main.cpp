// SPDX-License-Identifier: MIT
// sinetab: writes a sine look-up table as assembler source.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "c_table.hpp"
#include "comment.hpp"
#include "fit.hpp"
#include "help.hpp"
#include "image.hpp"
#include "layout.hpp"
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

// Opened only once the call is known to be good: a bad call creates nothing.
// The signal handler holds the address of out's temporary name: out stays put.
void open_table(const char *name, const command_line &call, output_file &out) {
  if (!open_output(call.output, out)) open_failed(name, call.output, out, errno);
  // The table is built in large blocks already; a second buffer would only copy it.
  std::setvbuf(out.stream, nullptr, _IONBF, 0);
}

[[noreturn]] void written(const char *name, const command_line &call, output_file &out, bool done) {
  const char *file = out.stream != stdout ? call.output : nullptr;
  if (!done) {
    abandon_output(out);
    output_failed(name, file, errno);
  }
  if (!commit_output(out)) output_failed(name, file, errno);
  std::exit(EXIT_SUCCESS);
}

// The table in form takes no more bytes than its syntax has room for (an
// image below the top address, an array its compiler builds), or the reason
// and the end.
void room_or_refuse(const char *name, const command_line &call, const value_form &form) {
  const syntax &s = *call.assembler;
  if (bytes_of(s, form, call.span) <= room_of(s, call.origin)) return;
  explain_oversize(stderr, shown(name), call.params, call.span, call.spanned, s, form,
                   width_of(call.bits, call.width_given), call.hex, call.origin);
  std::exit(EXIT_USAGE);
}

// The lines of an assembler's table in form.
table_format format_for(const command_line &call, const value_form &form) {
  table_format format = format_of(*call.assembler, call.label, form, call.per_line);
  if (call.hex) format.hex = hex_of(*call.assembler, width_of_form(*call.assembler, form));
  return format;
}

// Whether a good call writes a table (or draws it): a form holds its values,
// the table fits its room, and its assembler reads its lines.
bool makes_table(const command_line &call) {
  const syntax &s = *call.assembler;
  const value_form *form =
      form_for(call.params, call.span, s, width_of(call.bits, call.width_given), call.hex);
  if (form == nullptr || bytes_of(s, *form, call.span) > room_of(s, call.origin)) return false;
  if (call.plot || s.image != nullptr || s.c_family != nullptr) return true;
  return misfit_of(call.params, call.span, format_for(call, *form)) == line_misfit::none;
}

// What would fit, kept only where the call with it writes a table.
[[noreturn]] void misfit(const char *name, const command_line &call) {
  const width_request width = width_of(call.bits, call.width_given);
  const syntax &s = *call.assembler;
  misfit_advice advice = advise_misfit(call.params, call.span, s, width, call.hex);
  command_line with = call;
  with.params.offset = advice.offset;
  advice.offset_fits = advice.offset_fits && makes_table(with);
  with = call;
  with.bits = advice.wider;
  with.words = advice.wider == 16;
  with.width_given = true;
  if (advice.wider != 0 && !makes_table(with)) advice.wider = 0;
  explain_misfit(stderr, shown(name), call.params, call.span, s, width, advice);
  std::exit(EXIT_USAGE);
}

// The form that holds the call's values and fits its room, or the reason
// none does and the end.
const value_form &form_or_refuse(const char *name, const command_line &call) {
  const value_form *form = form_for(call.params, call.span, *call.assembler,
                                    width_of(call.bits, call.width_given), call.hex);
  if (form == nullptr) misfit(name, call);
  room_or_refuse(name, call, *form);
  return *form;
}

// The width the entries are written at: what was asked for, or what a C
// table widened to.
int written_bits(const command_line &call, const value_form &form) {
  const syntax &s = *call.assembler;
  return !call.width_given && s.bytes_widen ? width_of_form(s, form) : call.bits;
}

// The picture of the table the same call writes, with the form it would use.
[[noreturn]] void draw_plot(const char *name, const command_line &call, int argc,
                            const char *const *argv) {
  const value_form &form = form_or_refuse(name, call);
  const plot_format picture{call.label, &form, written_bits(call, form), argc, argv};
  output_file out;
  open_table(name, call, out);
  // The same bytes as on every other target: no CR before each line end.
  binary_mode(out.stream);
  written(name, call, out, emit_plot(call.params, call.span, picture, out.stream));
}

// A C table, or the header that declares it.
[[noreturn]] void write_c_call(const char *name, const command_line &call, const value_form &form,
                               std::string_view heading) {
  c_table_format format = c_format_of(*call.assembler, call.label, form, call.per_line);
  format.heading = heading;
  if (call.include != nullptr) format.include = call.include;
  if (call.hex) format.hex = &call.assembler->hex;
  output_file out;
  open_table(name, call, out);
  written(name, call, out,
          call.header ? emit_c_header(call.span, format, out.stream)
                      : emit_c_table(call.params, call.span, format, out.stream));
}

// A memory image: the values computed once, into the image's bytes, which
// are checked against the width before anything is opened.
[[noreturn]] void write_image_call(const char *name, const command_line &call, int argc,
                                   const char *const *argv) {
  const syntax &s = *call.assembler;
  const bool big_endian = call.big_endian || !s.image->byte_order;
  static image_bytes image;
  fill_image(call.params, call.span, call.bits, big_endian, image);
  const value_form *form = form_holding(s, call.bits, image.range);
  if (form == nullptr) misfit(name, call);
  room_or_refuse(name, call, *form);
  image_layout layout{call.bits, big_endian, call.origin};
  layout.size = call.size;
  layout.fill = call.fill;
  comment_line comment{};
  if (call.comment) {
    comment = call_comment(s, argc, argv);
    layout.heading = text_of(comment);
  }
  output_file out;
  open_table(name, call, out);
  if (!s.image->text) binary_mode(out.stream);
  written(name, call, out, write_image(*s.image, image, layout, out.stream));
}

} // namespace

int main(int argc, char **argv) {
  // A process may be started with no argument vector at all.
  const char *name = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  const command_line call = read_command_line(argc, argv);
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
  case request::syntaxes:
    write_syntax_listing(stdout);
    finish(name);
  case request::table:
    break;
  }

  if (call.plot) draw_plot(name, call, argc, argv);
  if (call.assembler->image != nullptr) write_image_call(name, call, argc, argv);
  const value_form &form = form_or_refuse(name, call);
  // Made only when asked for: most calls have no first line.
  const comment_line comment =
      call.comment ? call_comment(*call.assembler, argc, argv) : comment_line{};
  const std::string_view heading = text_of(comment);
  if (call.assembler->c_family != nullptr) write_c_call(name, call, form, heading);
  table_format format = format_for(call, form);
  if (misfit_of(call.params, call.span, format) != line_misfit::none) {
    explain_line_misfit(stderr, shown(name), call.params, call.span, format, *call.assembler);
    std::exit(EXIT_USAGE);
  }
  format.heading = heading;

  // Opened only now that the call is known to be good: a bad call creates nothing.
  output_file out;
  open_table(name, call, out);
  written(name, call, out, emit_table(call.params, call.span, format, out.stream));
}
