// SPDX-License-Identifier: MIT
// Time per entry of the table writer, output to /dev/null.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <variant>

#include "c_table.hpp"
#include "entries.hpp"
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

// A memory image, from the values to the last byte: for bytes, the one pass
// that computes the values into the image's bytes, then the form's spelling;
// for lines, the lines as the values are made.
void write_image_of(benchmark::State &state, const char *name) {
  std::FILE *sink = std::fopen("/dev/null", "w");
  std::setvbuf(sink, nullptr, _IONBF, 0);
  const table_params params{127, static_cast<std::int16_t>(state.range(0)), 128};
  const auto &form = std::get<image_format>(find_syntax(name)->family);
  const image_layout layout{8, false, 0};
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    if (is_line_form(form)) {
      benchmark::DoNotOptimize(write_lines(form, params, whole_turn(params), layout, sink));
      continue;
    }
    fill_image(params, whole_turn(params), 8, false, image);
    benchmark::DoNotOptimize(write_image(form, image, layout, sink));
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
  const auto &form = std::get<image_format>(find_syntax("mem")->family);
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    benchmark::DoNotOptimize(
        write_lines(form, params, whole_turn(params), image_layout{12, true, 0}, sink));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::fclose(sink);
}

// The values alone, a whole turn a pass, and how many entries of a pass take
// the exact steps (the counter exact_entries).
void values_of(benchmark::State &state, table_params params) {
  printed_value block[ENTRY_BLOCK];
  const std::int64_t before = exact_path_count();
  for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop idiom
    for (int first = 0; first < params.count; first += ENTRY_BLOCK) {
      printed_entries(params, first, std::min(ENTRY_BLOCK, params.count - first), block);
      benchmark::DoNotOptimize(block);
    }
  }
  state.SetItemsProcessed(state.iterations() * params.count);
  state.counters["exact_entries"] =
      static_cast<double>(exact_path_count() - before) / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(values_of, default, table_params{56, 256, 0});
BENCHMARK_CAPTURE(values_of, t4096, table_params{127, 4096, 128});
BENCHMARK_CAPTURE(values_of, largest, table_params{127, 32767, 128});
BENCHMARK_CAPTURE(values_of, checked, table_params{-100, 32767, 0});
BENCHMARK_CAPTURE(values_of, c32, table_params{2147483647, 65536, 0});
BENCHMARK_CAPTURE(values_of, dds12, table_params{2047, 65536, 2048, turn_kind::two_pi, true});
BENCHMARK_CAPTURE(values_of, words, table_params{32767, 32767, 0});
BENCHMARK_CAPTURE(values_of, avr_c, table_params{127, 16383, 128});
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
