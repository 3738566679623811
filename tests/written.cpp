// SPDX-License-Identifier: MIT
#include "written.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#ifdef _WIN32
#include <process.h>
#endif

namespace {

// WASI has no tmpfile; a table in memory is as good (the largest, of 32767
// entries, is well under the buffer), and unlike a named file it is no other
// test's.
std::FILE *scratch_stream() {
#ifdef __wasi__
  static char buffer[1 << 20];
  return fmemopen(buffer, sizeof buffer, "w+");
#elif defined(_WIN32)
  // Wine's tmpfile names its files by a count of each process's own, so that
  // tests run at once can share one: a name of this process's own instead,
  // removed when closed ('D').
  static int made = 0;
  char name[64];
  std::snprintf(name, sizeof name, "sinetab-written-%d-%d", _getpid(), made++);
  return std::fopen(name, "w+bD");
#else
  return std::tmpfile();
#endif
}

} // namespace

std::string written(const table_params &params, table_span span, const table_format &format) {
  std::FILE *f = scratch_stream();
  EXPECT_TRUE(emit_table(params, span, format, f));
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;)
    text += static_cast<char>(c);
  std::fclose(f);
  return text;
}
