// sinetab: writes a sine look-up table as assembler source.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "args.hpp"
#include "table.hpp"

namespace {

constexpr int EXIT_USAGE = 1;
constexpr int EXIT_WRITE_ERROR = 2;

[[noreturn]] void usage(const char *name) {
  std::fprintf(stderr, "usage: %s [maxsine [count [offset]]]\n", name);
  std::exit(EXIT_USAGE);
}

[[noreturn]] void write_failed(const char *name, int error) {
  std::fprintf(stderr, "%s: write error: %s\n", *name != '\0' ? name : "sinetab",
               std::strerror(error));
  std::exit(EXIT_WRITE_ERROR);
}

} // namespace

int main(int argc, char **argv) {
  // A process may be started with no argument vector at all.
  const char *name = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  table_params params{DEFAULT_MAXSINE, DEFAULT_COUNT, DEFAULT_OFFSET};
  if (argc > 4) usage(name);
  if (argc > 1) params.maxsine = atoi16(argv[1]);
  if (argc > 2) params.count = atoi16(argv[2]);
  if (argc > 3) params.offset = atoi16(argv[3]);
  if (params.maxsine == 0) usage(name);
  if (params.count == 0) usage(name);

  // The table is built in large blocks already; a second buffer would only copy it.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!emit_table(params, stdout) || std::fflush(stdout) != 0) write_failed(name, errno);
  std::exit(EXIT_SUCCESS);
}
