// SPDX-License-Identifier: MIT
// A WASI program starts in '/', whatever directory its caller is in. The
// runner (cmake/wasi-run.mjs, or the web page's) passes that directory as PWD,
// and the program moves there before main, so that a relative name such as
// --output sine.s means what it means in the caller's shell.
#include <cstdlib>

#include <unistd.h>

namespace {

bool start_where_called() {
  const char *dir = std::getenv("PWD");
  return dir != nullptr && *dir == '/' && chdir(dir) == 0;
}

[[maybe_unused]] const bool started_where_called = start_where_called();

} // namespace
