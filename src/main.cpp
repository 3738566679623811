// SPDX-License-Identifier: MIT
// sinetab: writes a sine look-up table as assembler source.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <variant>

#include "c_table.hpp"
#include "comment.hpp"
#include "data.hpp"
#include "fit.hpp"
#include "hdl.hpp"
#include "help.hpp"
#include "image.hpp"
#include "layout.hpp"
#include "options.hpp"
#include "output.hpp"
#include "plot.hpp"
#include "rust_table.hpp"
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
// The signal handler holds the address of out's temporary name: out stays
// put, in static storage, which also spares each call clearing its two paths
// (8 KiB) on the stack. A process writes one table.
output_file &open_table(const char *name, const command_line &call) {
  static output_file out;
  if (!open_output(call.output, out)) open_failed(name, call.output, out, errno);
  // The table is built in large blocks already; a second buffer would only copy it.
  std::setvbuf(out.stream, nullptr, _IONBF, 0);
  return out;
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
table_format format_for(const command_line &call, const assembler_text &text,
                        const value_form &form) {
  table_format format = format_of(text, call.label, form, call.per_line);
  if (call.hex) format.hex = hex_of(text, width_of_form(*call.assembler, form));
  return format;
}

// Whether a good call writes a table (or draws it): a form holds its values,
// the table fits its room, and where it is an assembler's text, the
// assembler reads its lines.
bool makes_table(const command_line &call) {
  const syntax &s = *call.assembler;
  const value_form *form =
      form_for(call.params, call.span, s, width_of(call.bits, call.width_given), call.hex);
  if (form == nullptr || bytes_of(s, *form, call.span) > room_of(s, call.origin)) return false;
  const auto *text = std::get_if<assembler_text>(&s.family);
  if (call.plot || text == nullptr) return true;
  return misfit_of(call.params, call.span, format_for(call, *text, *form)) == line_misfit::none;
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
  return !call.width_given && bytes_widen(s) ? width_of_form(s, form) : call.bits;
}

// A hardware description's values, held exactly by its width (signed
// where any is negative) and its integers, or the reason and the end.
value_range hdl_range_or_refuse(const char *name, const command_line &call,
                                const hdl_source &language) {
  const value_range r = range_of(call.params, call.span);
  if (hdl_holds(language, r, call.bits)) return r;
  explain_hdl_misfit(stderr, shown(name), call.assembler->name, language, r, call.bits);
  std::exit(EXIT_USAGE);
}

// The picture of the table the same call writes, with the form it would use.
[[noreturn]] void draw_plot(const char *name, const command_line &call, int argc,
                            const char *const *argv) {
  const value_form &form = form_or_refuse(name, call);
  if (const auto *hdl = std::get_if<hdl_text>(&call.assembler->family))
    hdl_range_or_refuse(name, call, *hdl->language);
  const plot_format picture{call.label, &form, written_bits(call, form), argc, argv};
  output_file &out = open_table(name, call);
  // The same bytes as on every other target: no CR before each line end.
  binary_mode(out.stream);
  written(name, call, out, emit_plot(call.params, call.span, picture, out.stream));
}

// The first line --comment asks for, made only when asked for: most calls
// have none.
comment_line heading_of(const command_line &call, int argc, const char *const *argv) {
  return call.comment ? call_comment(*call.assembler, argc, argv) : comment_line{};
}

// An assembler's table, once its form holds the values and the assembler
// reads its lines.
[[noreturn]] void write_text_call(const char *name, const command_line &call,
                                  const assembler_text &text, int argc, const char *const *argv) {
  const value_form &form = form_or_refuse(name, call);
  const comment_line comment = heading_of(call, argc, argv);
  table_format format = format_for(call, text, form);
  if (misfit_of(call.params, call.span, format) != line_misfit::none) {
    explain_line_misfit(stderr, shown(name), call.params, call.span, format, *call.assembler);
    std::exit(EXIT_USAGE);
  }
  format.heading = text_of(comment);
  // Opened only now that the call is known to be good: a bad call creates nothing.
  output_file &out = open_table(name, call);
  written(name, call, out, emit_table(call.params, call.span, format, out.stream));
}

// A C table, or the header that declares it.
[[noreturn]] void write_c_call(const char *name, const command_line &call, const c_source &source,
                               int argc, const char *const *argv) {
  const value_form &form = form_or_refuse(name, call);
  const comment_line comment = heading_of(call, argc, argv);
  c_table_format format = c_format_of(source, call.label, form, call.per_line);
  format.heading = text_of(comment);
  if (call.include != nullptr) format.include = call.include;
  if (call.hex) format.hex = &source.hex;
  output_file &out = open_table(name, call);
  written(name, call, out,
          call.header ? emit_c_header(call.span, format, out.stream)
                      : emit_c_table(call.params, call.span, format, out.stream));
}

// A CSV or JSON file of the values in decimal.
[[noreturn]] void write_data_call(const char *name, const command_line &call, const data_file &file,
                                  int argc, const char *const *argv) {
  form_or_refuse(name, call);
  const comment_line comment = heading_of(call, argc, argv);
  const data_format format{file.layout, call.label, call.bits, file.wraps ? call.per_line : 1,
                           text_of(comment)};
  output_file &out = open_table(name, call);
  written(name, call, out, emit_data(call.params, call.span, format, out.stream));
}

// Rust's items.
[[noreturn]] void write_rust_call(const char *name, const command_line &call,
                                  const rust_source &source, int argc, const char *const *argv) {
  const value_form &form = form_or_refuse(name, call);
  const comment_line comment = heading_of(call, argc, argv);
  rust_table_format format = rust_format_of(source, call.label, form, call.per_line);
  format.heading = text_of(comment);
  if (call.hex) format.hex = &source.hex;
  output_file &out = open_table(name, call);
  written(name, call, out, emit_rust_table(call.params, call.span, format, out.stream));
}

// A VHDL package or a Verilog module.
[[noreturn]] void write_hdl_call(const char *name, const command_line &call, const hdl_text &text,
                                 int argc, const char *const *argv) {
  form_or_refuse(name, call);
  const value_range range = hdl_range_or_refuse(name, call, *text.language);
  const comment_line comment = heading_of(call, argc, argv);
  const hdl_format format{call.label, text.language,    call.bits, call.per_line,
                          range,      text_of(comment), call.hex};
  output_file &out = open_table(name, call);
  written(name, call, out, emit_hdl(call.params, call.span, format, out.stream));
}

// How an image of the call is laid out, its comment line made in `comment`
// where the call asks for one.
image_layout layout_of(const command_line &call, bool big_endian, comment_line &comment, int argc,
                       const char *const *argv) {
  image_layout layout{call.bits, big_endian, call.origin};
  layout.size = call.size;
  layout.fill = call.fill;
  if (call.comment) {
    comment = call_comment(*call.assembler, argc, argv);
    layout.heading = text_of(comment);
  }
  return layout;
}

// A memory image. Lines of one value each are written as the values are
// made, once the values are known to fit (as an assembler's are); an image
// of bytes is computed first, its bytes checked against the width before
// anything is opened.
[[noreturn]] void write_image_call(const char *name, const command_line &call,
                                   const image_format &form, int argc, const char *const *argv) {
  const syntax &s = *call.assembler;
  const bool big_endian = call.big_endian || !form.byte_order;
  comment_line comment{};
  if (is_line_form(form)) {
    form_or_refuse(name, call);
    const image_layout layout = layout_of(call, big_endian, comment, argc, argv);
    output_file &out = open_table(name, call);
    written(name, call, out, write_lines(form, call.params, call.span, layout, out.stream));
  }
  static image_bytes image;
  fill_image(call.params, call.span, call.bits, big_endian, image);
  const value_form *held = form_holding(s, call.bits, image.range);
  if (held == nullptr) misfit(name, call);
  room_or_refuse(name, call, *held);
  const image_layout layout = layout_of(call, big_endian, comment, argc, argv);
  output_file &out = open_table(name, call);
  if (!form.text) binary_mode(out.stream);
  written(name, call, out, write_image(form, image, layout, out.stream));
}

} // namespace

// std::visit throws only for a variant left valueless by a throwing
// assignment; a syntax's family is constant data, never one.
// NOLINTNEXTLINE(bugprone-exception-escape)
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
  // The one turn from the plan to a writer: each family has its own.
  std::visit(
      family_cases{
          [&](const assembler_text &text) { write_text_call(name, call, text, argc, argv); },
          [&](const c_source &source) { write_c_call(name, call, source, argc, argv); },
          [&](const rust_source &source) { write_rust_call(name, call, source, argc, argv); },
          [&](const hdl_text &text) { write_hdl_call(name, call, text, argc, argv); },
          [&](const image_format &form) { write_image_call(name, call, form, argc, argv); },
          [&](const data_file &file) { write_data_call(name, call, file, argc, argv); }},
      call.assembler->family);
}
