// SPDX-License-Identifier: MIT
// Time per entry of the table writer, output to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "table.hpp"

namespace {

void write_table(benchmark::State &state) {
  std::FILE *sink = std::fopen("/dev/null", "w");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  const table_params params{127, static_cast<std::int16_t>(state.range(0)), 128};
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    benchmark::DoNotOptimize(emit_table(params, default_format(), sink));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::fclose(sink);
}

} // namespace

BENCHMARK(write_table)->Arg(8)->Arg(256)->Arg(32767);
BENCHMARK_MAIN();
