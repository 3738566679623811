// SPDX-License-Identifier: MIT
// Time per entry of the table writer, output to /dev/null.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <variant>

#include "c_table.hpp"
#include "image.hpp"
#include "syntax.hpp"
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

image_bytes image;

// A memory image, from the values to the last byte: the one pass that
// computes the values into the image's bytes, then the form's spelling.
void write_image_of(benchmark::State &state, const char *name) {
  std::FILE *sink = std::fopen("/dev/null", "w");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  const table_params params{127, static_cast<std::int16_t>(state.range(0)), 128};
  const syntax &s = *find_syntax(name);
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    fill_image(params, whole_turn(params), 8, false, image);
    benchmark::DoNotOptimize(
        write_image(std::get<image_format>(s.family), image, image_layout{8, false, 0}, sink));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::fclose(sink);
}

} // namespace

// The wide tables: a 32-bit C table, and a 12-bit memory file on the true
// turn half a step on, as a DDS ROM is.
void write_c32(benchmark::State &state) {
  std::FILE *sink = std::fopen("/dev/null", "w");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  const syntax &s = *find_syntax("c");
  const table_params params{2147483647, static_cast<std::int32_t>(state.range(0)), 0};
  const value_form &form = forms_of(s).quads[0];
  const c_table_format format =
      c_format_of(std::get<c_source>(s.family), "sine", form, VALUES_PER_LINE);
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    benchmark::DoNotOptimize(emit_c_table(params, whole_turn(params), format, sink));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::fclose(sink);
}

void write_dds12(benchmark::State &state) {
  std::FILE *sink = std::fopen("/dev/null", "w");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  const table_params params{2047, static_cast<std::int32_t>(state.range(0)), 2048,
                            turn_kind::two_pi, true};
  const syntax &s = *find_syntax("mem");
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    fill_image(params, whole_turn(params), 12, false, image);
    benchmark::DoNotOptimize(
        write_image(std::get<image_format>(s.family), image, image_layout{12, false, 0}, sink));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::fclose(sink);
}

BENCHMARK(write_table)->Arg(8)->Arg(256)->Arg(32767);
BENCHMARK(write_c32)->Arg(65536);
BENCHMARK(write_dds12)->Arg(65536);
BENCHMARK_CAPTURE(write_image_of, binary, "binary")->Arg(256)->Arg(32767);
BENCHMARK_CAPTURE(write_image_of, ihex, "ihex")->Arg(256)->Arg(32767);
BENCHMARK_CAPTURE(write_image_of, srec, "srec")->Arg(256)->Arg(32767);
BENCHMARK_CAPTURE(write_image_of, mem, "mem")->Arg(256)->Arg(32767);
BENCHMARK_CAPTURE(write_image_of, mif, "mif")->Arg(256)->Arg(32767);
BENCHMARK_CAPTURE(write_image_of, coe, "coe")->Arg(256)->Arg(32767);
BENCHMARK_MAIN();
