// SPDX-License-Identifier: MIT
#include "image.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <numeric>
#include <type_traits>

#include "entries.hpp"

namespace {

// Calls f with the bytes a value of `bits` bits takes, as a constant, so
// that the loops over a value's bytes unroll.
template <typename F> auto with_value_size(int bits, F f) {
  switch (bytes_per_value(bits)) {
  case 1:
    return f(std::integral_constant<std::size_t, 1>{});
  case 2:
    return f(std::integral_constant<std::size_t, 2>{});
  case 3:
    return f(std::integral_constant<std::size_t, 3>{});
  default:
    return f(std::integral_constant<std::size_t, 4>{});
  }
}

// A word's bytes the other way round.
constexpr std::uint64_t byte_swapped(std::uint64_t x) {
#if defined(__GNUC__)
  return __builtin_bswap64(x);
#else
  x = (x & 0x00FF00FF00FF00FF) << 8 | (x >> 8 & 0x00FF00FF00FF00FF);
  x = (x & 0x0000FFFF0000FFFF) << 16 | (x >> 16 & 0x0000FFFF0000FFFF);
  return x << 32 | x >> 32;
#endif
}

// Whether a value of 2 or 4 bytes in the given order is the machine's word.
constexpr bool native_order(bool big) {
  return big == (std::endian::native == std::endian::big);
}

// The low SIZE bytes of u at `at`, in the given byte order: 2 or 4 stored as
// one word, turned round where the machine's order is the other.
template <std::size_t SIZE, bool BIG> void store_value(std::uint8_t *at, std::uint64_t u) {
  if constexpr (SIZE == 2 || SIZE == 4) {
    if constexpr (!native_order(BIG)) u = byte_swapped(u) >> (64 - 8 * SIZE);
    const auto word = static_cast<std::conditional_t<SIZE == 2, std::uint16_t, std::uint32_t>>(u);
    std::memcpy(at, &word, SIZE);
  } else {
    for (std::size_t b = 0; b < SIZE; ++b)
      at[BIG ? SIZE - 1 - b : b] = static_cast<std::uint8_t>(u >> (8 * b));
  }
}

} // namespace

namespace {

// The value whose low SIZE bytes (1, 2 or 4) are u as the machine's word of
// SIZE bytes in the given byte order: its bytes in memory are the value's.
template <std::size_t SIZE, bool BIG> auto unit_of(std::uint64_t u) {
  static_assert(SIZE == 1 || SIZE == 2 || SIZE == 4);
  using unit = std::conditional_t<SIZE == 1, std::uint8_t,
                                  std::conditional_t<SIZE == 2, std::uint16_t, std::uint32_t>>;
  auto word = static_cast<unit>(u);
  if constexpr (SIZE == 2 && !native_order(BIG)) word = static_cast<unit>(word << 8 | word >> 8);
  if constexpr (SIZE == 4 && !native_order(BIG)) word = static_cast<unit>(byte_swapped(word) >> 32);
  return word;
}

// Stores word in every lane of the 16 bytes at `to`, which the compiler makes
// one broadcast.
template <typename Unit> void broadcast(void *to, Unit word) {
  Unit lanes[16 / sizeof(Unit)];
  std::fill(std::begin(lanes), std::end(lanes), word);
  std::memcpy(to, lanes, 16);
}

// count (at least 1) copies of the value whose low SIZE bytes are u at `at`;
// returns their end. 16 bytes at a time (15 for 3-byte values, five of them),
// the first without a test, as most runs of a table in runs take no more: up
// to 15 bytes past the end are written, which the next run overwrites
// (image_bytes has room for them).
template <std::size_t SIZE, bool BIG>
std::uint8_t *put_run(std::uint8_t *at, std::uint64_t u, std::size_t count) {
  std::uint8_t *const end = at + count * SIZE;
  std::uint8_t chunk[16];
  std::size_t stride = 16;
  if constexpr (SIZE == 3) {
    stride = 15;
    for (std::size_t j = 0; j < 15; j += 3)
      store_value<3, BIG>(chunk + j, u);
    chunk[15] = 0;
  } else {
    broadcast(chunk, unit_of<SIZE, BIG>(u));
  }
  std::memcpy(at, chunk, 16);
  if (count * SIZE > stride) {
    std::uint8_t *copy = at + stride;
    do {
      std::memcpy(copy, chunk, 16);
      copy += stride;
    } while (copy < end);
  }
  return end;
}

// fill_image with the value's size and byte order as constants. The range
// starts at the first value; each later one widens it.
template <std::size_t SIZE, bool BIG>
void fill_bytes(const table_params &params, table_span span, int bits, image_bytes &out) {
  // Its own loop rather than for_each_printed: the bytes are stored through
  // a pointer that a callback would have to reload after every store.
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  std::uint8_t *at = out.bytes;
  std::int64_t low = 0, high = 0;
  const int last = span.first + span.entries;
  if (values_repeat(params)) {
    printed_run runs[ENTRY_BLOCK];
    for (int first = span.first; first < last; first += ENTRY_BLOCK) {
      const int m = printed_runs(params, first, std::min(ENTRY_BLOCK, last - first), runs);
      if (first == span.first) low = high = signed_value(runs[0].value);
      for (const printed_run *r = runs; r != runs + m; ++r) {
        const std::int64_t v = signed_value(r->value);
        low = std::min(low, v);
        high = std::max(high, v);
        // Conversion to an unsigned type is modulo its range.
        at = put_run<SIZE, BIG>(at, static_cast<std::uint64_t>(v) & mask,
                                static_cast<std::size_t>(r->count));
      }
    }
  } else {
    printed_value block[ENTRY_BLOCK];
    for (int first = span.first; first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      printed_entries(params, first, n, block);
      if (first == span.first) low = high = signed_value(block[0]);
      for (int k = 0; k < n; ++k) {
        const std::int64_t v = signed_value(block[k]);
        low = std::min(low, v);
        high = std::max(high, v);
        // Conversion to an unsigned type is modulo its range.
        store_value<SIZE, BIG>(at, static_cast<std::uint64_t>(v) & mask);
        at += SIZE;
      }
    }
  }
  out.size = static_cast<std::size_t>(at - out.bytes);
  out.range = {low, high};
}

} // namespace

void fill_image(const table_params &params, table_span span, int bits, bool big_endian,
                image_bytes &out) {
  with_value_size(bits, [&](auto size) {
    if (big_endian)
      fill_bytes<size(), true>(params, span, bits, out);
    else
      fill_bytes<size(), false>(params, span, bits, out);
  });
}

namespace {

constexpr std::size_t BUFFER_SIZE = 16384;
// Room for the longest line of any form: an S3 record of 16 bytes is 47
// characters with its end, a MIF line of 32 bits 27.
constexpr std::size_t LINE_ROOM = 64;

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// "00" to "FF", two hex digits each.
constexpr auto HEX_PAIRS = [] {
  std::array<char, 512> pairs{};
  for (std::size_t b = 0; b < 256; ++b) {
    pairs[2 * b] = HEX_DIGITS[b >> 4];
    pairs[2 * b + 1] = HEX_DIGITS[b & 15];
  }
  return pairs;
}();

// The text being written, in one buffer that goes out whenever it could not
// take another line.
struct text_out {
  char *buffer; // BUFFER_SIZE bytes
  char *end;
  std::FILE *out;
};

bool write_all(const char *begin, const char *end, std::FILE *out) {
  const auto length = static_cast<std::size_t>(end - begin);
  return std::fwrite(begin, 1, length, out) == length;
}

bool make_room(text_out &t) {
  if (static_cast<std::size_t>(t.buffer + BUFFER_SIZE - t.end) >= LINE_ROOM) return true;
  const bool done = write_all(t.buffer, t.end, t.out);
  t.end = t.buffer;
  return done;
}

bool finish(text_out &t) {
  return write_all(t.buffer, t.end, t.out);
}

void put(text_out &t, std::string_view text) {
  t.end = std::copy(text.begin(), text.end(), t.end);
}

// The sum of 16 bytes, 8 at a time: each word's bytes split into four lanes
// of 16 bits (two bytes each, at most 4 * 255 with the other word's), which
// one multiplication adds into its top lane (at most 16 * 255: no carry
// leaves a lane).
unsigned sum_of_16(const std::uint8_t *bytes) {
  constexpr std::uint64_t EVEN = 0x00FF00FF00FF00FF;
  std::uint64_t first = 0, second = 0;
  std::memcpy(&first, bytes, 8);
  std::memcpy(&second, bytes + 8, 8);
  const std::uint64_t lanes =
      (first & EVEN) + (first >> 8 & EVEN) + (second & EVEN) + (second >> 8 & EVEN);
  return static_cast<unsigned>((lanes * 0x0001000100010001) >> 48);
}

// A full record's data bytes: their count is a constant, so that the loops
// over them unroll.
constexpr std::size_t RECORD_DATA = 16;

// The sum of n bytes, which the records of a loader's format check.
unsigned sum_of(const std::uint8_t *bytes, std::size_t n) {
  if (n == RECORD_DATA) return sum_of_16(bytes);
  unsigned sum = 0;
  for (std::size_t k = 0; k < n; ++k)
    sum += bytes[k];
  return sum;
}

// The hex pairs of n bytes at `at`; returns their end.
char *put_pairs(char *at, const std::uint8_t *bytes, std::size_t n) {
  if (n == RECORD_DATA) {
    for (std::size_t k = 0; k < RECORD_DATA; ++k)
      std::memcpy(at + 2 * k, &HEX_PAIRS[std::size_t{2} * bytes[k]], 2);
    return at + 2 * RECORD_DATA;
  }
  for (std::size_t k = 0; k < n; ++k, at += 2)
    std::memcpy(at, &HEX_PAIRS[std::size_t{2} * bytes[k]], 2);
  return at;
}

// A record's bytes in hex pairs: its head of H bytes, but for the last
// `unused` (which are 0, and whose pairs the data then overwrite), then its
// data; then the byte check(sum) and the line's end. Through a local
// pointer: a store through t.end could change t.end itself, which would then
// be read again after every character.
template <std::size_t H, typename Check>
void put_record(text_out &t, std::size_t skip, const std::uint8_t (&head)[H], std::size_t unused,
                const std::uint8_t *data, std::size_t n, Check check) {
  const unsigned sum = std::accumulate(std::begin(head), std::end(head), 0U);
  const std::uint8_t last = check(sum + sum_of(data, n));
  char *at = t.end + skip;
  for (std::size_t k = 0; k < H; ++k)
    std::memcpy(at + 2 * k, &HEX_PAIRS[std::size_t{2} * head[k]], 2);
  at = put_pairs(at + 2 * (H - unused), data, n);
  std::memcpy(at, &HEX_PAIRS[std::size_t{2} * last], 2);
  at[2] = '\n';
  t.end = at + 3;
}

// Intel HEX: ':', the count, a 16-bit address, the type, the data, and the
// byte that brings the sum to zero.

// The image's length: the table's bytes, then the fill up to --size.
std::uint64_t length_of(const image_bytes &image, const image_layout &layout) {
  return layout.size != 0 ? layout.size : image.size;
}

// The n bytes (at most a record's) of the image from at: the table's where
// they lie within it, else copied into spare with the fill after the table.
const std::uint8_t *bytes_at(const image_bytes &image, const image_layout &layout, std::uint64_t at,
                             std::size_t n, std::uint8_t *spare) {
  if (at + n <= image.size) return image.bytes + at;
  for (std::size_t k = 0; k < n; ++k)
    spare[k] = at + k < image.size ? image.bytes[at + k] : layout.fill;
  return spare;
}

void ihex_record(text_out &t, std::size_t n, std::uint32_t address, std::uint8_t type,
                 const std::uint8_t *data) {
  const std::uint8_t head[] = {static_cast<std::uint8_t>(n),
                               static_cast<std::uint8_t>(address >> 8),
                               static_cast<std::uint8_t>(address), type};
  t.end[0] = ':';
  put_record(t, 1, head, 0, data, n,
             [](unsigned sum) { return static_cast<std::uint8_t>(0x100 - (sum & 0xFF)); });
}

// Records hold 16-bit addresses: an extended linear address record gives the
// upper 16 bits wherever they change, and no record runs past a 64 KiB block.
bool write_ihex(text_out &t, const image_bytes &image, const image_layout &layout) {
  constexpr std::uint8_t DATA = 0, END = 1, LINEAR = 4;
  std::uint32_t upper = 0;
  const std::uint64_t length = length_of(image, layout);
  std::uint8_t spare[RECORD_DATA];
  for (std::uint64_t at = 0; at < length;) {
    if (!make_room(t)) return false;
    const auto address = static_cast<std::uint32_t>(layout.origin + at);
    if (address >> 16 != upper) {
      upper = address >> 16;
      const std::uint8_t bits[] = {static_cast<std::uint8_t>(upper >> 8),
                                   static_cast<std::uint8_t>(upper)};
      ihex_record(t, 2, 0, LINEAR, bits);
    }
    const std::uint64_t block_left = 0x10000 - (address & 0xFFFF);
    const auto n =
        static_cast<std::size_t>(std::min({std::uint64_t{RECORD_DATA}, length - at, block_left}));
    ihex_record(t, n, address & 0xFFFF, DATA, bytes_at(image, layout, at, n, spare));
    at += n;
  }
  if (!make_room(t)) return false;
  ihex_record(t, 0, 0, END, nullptr);
  return finish(t);
}

// An S-record: 'S', the type, the count of the bytes that follow, the address
// in address_bytes bytes, the data, and the ones' complement of their sum.
void srec_record(text_out &t, char type, std::uint32_t address, int address_bytes,
                 const std::uint8_t *data, std::size_t n) {
  std::uint8_t head[5] = {
      static_cast<std::uint8_t>(static_cast<std::size_t>(address_bytes) + n + 1)};
  for (int k = 0; k < address_bytes; ++k)
    head[1 + k] = static_cast<std::uint8_t>(address >> (8 * (address_bytes - 1 - k)));
  t.end[0] = 'S';
  t.end[1] = type;
  put_record(t, 2, head, 4 - static_cast<std::size_t>(address_bytes), data, n,
             [](unsigned sum) { return static_cast<std::uint8_t>(~sum); });
}

// S1, S2 or S3 data records by the highest address, closed by S9, S8 or S7;
// the header names the tool, and S5 counts the data records (S6 where the
// count needs 24 bits; none where it needs more, as only an image of --size
// above 256 MiB does: the count is the one record a reader may go without).
bool write_srec(text_out &t, const image_bytes &image, const image_layout &layout) {
  const std::uint64_t length = length_of(image, layout);
  const auto highest = static_cast<std::uint32_t>(layout.origin + length - 1);
  const int address_bytes = highest <= 0xFFFF ? 2 : highest <= 0xFFFFFF ? 3 : 4;
  const char data_type = static_cast<char>('1' + address_bytes - 2);
  const char end_type = static_cast<char>('9' - (address_bytes - 2));
  constexpr std::uint8_t HEADER[] = {'s', 'i', 'n', 'e', 't', 'a', 'b'};
  srec_record(t, '0', 0, 2, HEADER, sizeof HEADER);
  std::uint64_t records = 0;
  std::uint8_t spare[RECORD_DATA];
  for (std::uint64_t at = 0; at < length; at += RECORD_DATA) {
    if (!make_room(t)) return false;
    const auto n = static_cast<std::size_t>(std::min(std::uint64_t{RECORD_DATA}, length - at));
    srec_record(t, data_type, static_cast<std::uint32_t>(layout.origin + at), address_bytes,
                bytes_at(image, layout, at, n, spare), n);
    ++records;
  }
  if (!make_room(t)) return false;
  if (records <= 0xFFFF)
    srec_record(t, '5', static_cast<std::uint32_t>(records), 2, nullptr, 0);
  else if (records <= 0xFFFFFF)
    srec_record(t, '6', static_cast<std::uint32_t>(records), 3, nullptr, 0);
  srec_record(t, end_type, 0, address_bytes, nullptr, 0);
  return finish(t);
}

// The value u < 2^(4 * DIGITS) in DIGITS hex digits at `at`, as many as its
// bits take and no more: a reader of a memory that narrow warns at a digit
// too many. Its bytes from the top, a pair of digits each, but for a top
// byte below 16 where the count is odd, which takes one.
template <int DIGITS> void put_digits(char *at, std::uint64_t u) {
  constexpr int SIZE = (DIGITS + 1) / 2;
  for (int j = 0; j < SIZE; ++j) {
    const auto byte = static_cast<std::uint8_t>(u >> (8 * (SIZE - 1 - j)));
    if (DIGITS % 2 == 1 && j == 0) {
      *at++ = HEX_DIGITS[byte];
    } else {
      std::memcpy(at, &HEX_PAIRS[std::size_t{2} * byte], 2);
      at += 2;
    }
  }
}

// The value v prints as, modulo 2^bits (mask = 2^bits - 1): what a line of
// a memory file spells.
std::uint64_t residue(printed_value v, std::uint64_t mask) {
  // Conversion to an unsigned type is modulo its range.
  return static_cast<std::uint64_t>(signed_value(v)) & mask;
}

// Writes past a line that the buffer must have room for: a model's copy.
constexpr std::size_t LINE_SLACK = 32;

// No part of a line differs within a run.
struct same_lines {};
constexpr same_lines SAME;

// How many of `left` lines of LINE characters go at `at` before limit, the
// end of the buffer's room for them: as many as fit, after writing the
// buffer out (`at` back at its start) where none does. 0 where that fails.
template <std::size_t LINE>
std::size_t lines_at(text_out &t, char *&at, const char *limit, std::size_t left) {
  if (left * LINE <= static_cast<std::size_t>(limit - at)) [[likely]]
    return left;
  std::size_t n = static_cast<std::size_t>(limit - at) / LINE;
  if (n == 0) {
    if (!write_all(t.buffer, at, t.out)) return 0;
    at = t.buffer;
    n = std::min(left, static_cast<std::size_t>(limit - at) / LINE);
  }
  return n;
}

// A chunk of 16 bytes holding a line of LINE characters as often as it
// fits, one after the other: copies of it STRIDE bytes apart make lines.
template <std::size_t LINE> constexpr std::size_t STRIDE = 16 / LINE *LINE;

// Turns the line in model's first LINE characters into such a chunk, in
// model's first 16: the line as a word, stored a line apart where it is no
// more than a word (each store's tail overwritten by the next), else the
// one line that a chunk holds. model must have 24 bytes, written before.
template <std::size_t LINE> void make_chunk(char *model) {
  if constexpr (LINE == 2 || LINE == 4 || LINE == 8) {
    using unit = std::conditional_t<LINE == 2, std::uint16_t,
                                    std::conditional_t<LINE == 4, std::uint32_t, std::uint64_t>>;
    unit word = 0;
    std::memcpy(&word, model, LINE);
    broadcast(model, word);
  } else if constexpr (LINE < 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, model, 8);
    for (std::size_t j = LINE; j < STRIDE<LINE>; j += LINE)
      std::memcpy(model + j, &word, 8);
  }
}

// Copies of chunk from `at` on, STRIDE bytes apart, over length bytes (at
// least 1); returns their end. Two copies a step, the first two with no
// test, which most runs take no more than: up to STRIDE + 15 bytes (at most
// 31) past the end are written.
template <std::size_t LINE> char *put_chunks(char *at, const char *chunk, std::size_t length) {
  std::memcpy(at, chunk, 16);
  std::memcpy(at + STRIDE<LINE>, chunk, 16);
  if (length > 2 * STRIDE<LINE>) {
    char *copy = at + 2 * STRIDE<LINE>;
    do {
      std::memcpy(copy, chunk, 16);
      std::memcpy(copy + STRIDE<LINE>, chunk, 16);
      copy += 2 * STRIDE<LINE>;
    } while (copy < at + length);
  }
  return at + length;
}

// The lines of a block's runs, which differ in nothing within a run (nor
// with the line's number): each run's from its chunk, made from
// line(model, 0, u) of its value u: where the run fits before limit, as most
// do, in one put_chunks; else those that fit, the buffer written, and on.
template <std::size_t LINE, typename Line>
bool same_lines_of_runs(text_out &t, const printed_run *runs, int m, std::uint64_t mask,
                        Line line) {
  static_assert(2 * STRIDE<LINE> <= LINE_SLACK && 16 <= LINE_SLACK);
  // Room for a line's word past a chunk's last line; written once, so that
  // the bytes past a line that a word reads are never indeterminate.
  char model[16 + 8] = {};
  const char *const limit = t.buffer + BUFFER_SIZE - LINE_SLACK;
  char *at = t.end;
  for (const printed_run *r = runs; r != runs + m; ++r) {
    line(model, 0, residue(r->value, mask));
    make_chunk<LINE>(model);
    const auto count = static_cast<std::size_t>(r->count);
    if (count * LINE <= static_cast<std::size_t>(limit - at)) [[likely]] {
      at = put_chunks<LINE>(at, model, count * LINE);
      continue;
    }
    for (std::size_t left = count; left > 0;) {
      const std::size_t n = lines_at<LINE>(t, at, limit, left);
      if (n == 0) return false;
      at = put_chunks<LINE>(at, model, n * LINE);
      left -= n;
    }
  }
  t.end = at;
  return true;
}

// The lines of a block's runs, from line k on: a run's line is made once, as
// a model whose first COPY bytes (at least a line) are copied for each entry
// of the run, and then fix(at, k) writes what differs in line k (the
// address's last pair); fix.start(model, k) writes into the model what
// changes only every Fix::SEGMENT lines (the rest of the address), for the
// lines from k. The lines that fit before limit need no test, as a run's
// lines mostly do; a run that does not is cut where the buffer goes out.
template <std::size_t LINE, std::size_t COPY, typename Line, typename Fix>
bool fixed_lines_of_runs(text_out &t, const printed_run *runs, int m, std::size_t k,
                         std::uint64_t mask, Line line, Fix fix) {
  static_assert(COPY <= LINE_SLACK);
  char model[COPY + LINE_SLACK];
  const char *const limit = t.buffer + BUFFER_SIZE - LINE_SLACK;
  char *at = t.end;
  for (const printed_run *r = runs; r != runs + m; ++r) {
    line(model, k, residue(r->value, mask));
    for (auto left = static_cast<std::size_t>(r->count); left > 0;) {
      const std::size_t n = lines_at<LINE>(t, at, limit, left);
      if (n == 0) return false;
      left -= n;
      for (const std::size_t end = k + n; k < end;) {
        fix.start(model, k);
        for (const std::size_t stop = std::min(end, (k | (Fix::SEGMENT - 1)) + 1); k < stop;
             ++k, at += LINE) {
          std::memcpy(at, model, COPY);
          fix(at, k);
        }
      }
    }
  }
  t.end = at;
  return true;
}

// The lines of a block's n values, from line k on, each made on its own.
template <std::size_t LINE, typename Line>
bool lines_of_values(text_out &t, const printed_value *values, int n, std::size_t k,
                     std::uint64_t mask, Line line) {
  const char *const limit = t.buffer + BUFFER_SIZE - LINE_SLACK;
  char *at = t.end;
  for (int j = 0; j < n;) {
    const std::size_t lines = lines_at<LINE>(t, at, limit, static_cast<std::size_t>(n - j));
    if (lines == 0) return false;
    for (const int stop = j + static_cast<int>(lines); j < stop; ++j, ++k)
      at = line(at, k, residue(values[j], mask));
  }
  t.end = at;
  return true;
}

// The lines of a memory file, one for each entry of span, as the entries
// are made a block at a time: line(at, k, u) writes line k, of the value u
// (modulo 2^bits): LINE characters (and at most LINE_SLACK more to be
// overwritten), and returns its end; as many lines at a time as the buffer
// takes, through a local pointer (a store through t.end could change t.end
// itself, which the compiler would then reload after every character).
// Where the values come in runs, a run's line is made once: lines the same
// within a run go to same_lines_of_runs, others to fixed_lines_of_runs.
template <std::size_t LINE, std::size_t COPY, typename Line, typename Fix>
bool for_each_line(text_out &t, const table_params &params, table_span span, int bits, Line line,
                   Fix fix) {
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  const int last = span.first + span.entries;
  if (!values_repeat(params)) {
    printed_value block[ENTRY_BLOCK];
    for (int first = span.first; first < last; first += ENTRY_BLOCK) {
      const int n = std::min(ENTRY_BLOCK, last - first);
      printed_entries(params, first, n, block);
      const auto k = static_cast<std::size_t>(first - span.first);
      if (!lines_of_values<LINE>(t, block, n, k, mask, line)) return false;
    }
    return true;
  }
  printed_run runs[ENTRY_BLOCK];
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int m = printed_runs(params, first, std::min(ENTRY_BLOCK, last - first), runs);
    const auto k = static_cast<std::size_t>(first - span.first);
    bool done = false;
    if constexpr (std::is_same_v<Fix, same_lines>)
      done = same_lines_of_runs<LINE>(t, runs, m, mask, line);
    else
      done = fixed_lines_of_runs<LINE, COPY>(t, runs, m, k, mask, line, fix);
    if (!done) return false;
  }
  return true;
}

// Calls f with the hex digits a value of `bits` bits takes, as a constant.
template <typename F> bool with_digits(int bits, F f) {
  switch ((bits + 3) / 4) {
  case 1:
    return f(std::integral_constant<int, 1>{});
  case 2:
    return f(std::integral_constant<int, 2>{});
  case 3:
    return f(std::integral_constant<int, 3>{});
  case 4:
    return f(std::integral_constant<int, 4>{});
  case 5:
    return f(std::integral_constant<int, 5>{});
  case 6:
    return f(std::integral_constant<int, 6>{});
  case 7:
    return f(std::integral_constant<int, 7>{});
  default:
    return f(std::integral_constant<int, 8>{});
  }
}

// The lines of a table of span: one value a line, its hex digits, then the
// characters END.
template <char... END>
bool put_value_lines(text_out &t, const table_params &params, table_span span, int bits) {
  return with_digits(bits, [&](auto digits) {
    constexpr int D = digits();
    constexpr std::size_t LINE = D + sizeof...(END);
    return for_each_line<LINE, 16>(
        t, params, span, bits,
        [](char *at, std::size_t, std::uint64_t u) {
          put_digits<D>(at, u);
          char *end = at + D;
          ((*end++ = END), ...);
          return end;
        },
        SAME);
  });
}

void put_decimal(text_out &t, std::size_t n) {
  char digits[24];
  char *at = digits + sizeof digits;
  do {
    *--at = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  put(t, {at, static_cast<std::size_t>(digits + sizeof digits - at)});
}

// The address k of a MIF line in A hex digits (an even count) at `at`.
template <int A> void put_address(char *at, std::size_t k) {
  for (int shift = 4 * A - 8; shift >= 0; shift -= 8, at += 2)
    std::memcpy(at, &HEX_PAIRS[2 * ((k >> shift) & 255)], 2);
}

// A MIF line's address within a run: its last pair for each line, the rest
// in the model.
template <int A> struct mif_address {
  static constexpr std::size_t SEGMENT = 256;
  void start(char *model, std::size_t k) const { put_address<A>(model + 1, k); }
  void operator()(char *at, std::size_t k) const {
    std::memcpy(at + A - 1, &HEX_PAIRS[2 * (k & 255)], 2);
  }
};

// MIF lines of A address digits and D value digits.
template <int A, int D>
bool put_mif_lines(text_out &t, const table_params &params, table_span span, int bits) {
  constexpr std::size_t LINE = 1 + A + 3 + D + 2;
  constexpr std::size_t COPY = LINE <= 16 ? 16 : 32;
  const auto line = [](char *at, std::size_t k, std::uint64_t u) {
    at[0] = '\t';
    put_address<A>(at + 1, k);
    at[1 + A] = ' ';
    at[2 + A] = ':';
    at[3 + A] = ' ';
    put_digits<D>(at + 4 + A, u);
    at[4 + A + D] = ';';
    at[5 + A + D] = '\n';
    return at + LINE;
  };
  return for_each_line<LINE, COPY>(t, params, span, bits, line, mif_address<A>{});
}

// One value a line, as $readmemh reads it: hex digits of the memory's width.
bool write_mem(text_out &t, const table_params &params, table_span span, int bits) {
  return put_value_lines<'\n'>(t, params, span, bits) && finish(t);
}

// The width and depth, both radixes, then "address : value;" for every
// address between CONTENT BEGIN and END, in four hex digits or as many (an
// even count) as the last address needs.
bool write_mif(text_out &t, const table_params &params, table_span span, int bits) {
  const auto n = static_cast<std::size_t>(span.entries);
  int address_digits = 4;
  while ((n - 1) >> (4 * address_digits) != 0)
    address_digits += 2;
  put(t, "WIDTH=");
  put_decimal(t, static_cast<std::size_t>(bits));
  put(t, ";\nDEPTH=");
  put_decimal(t, n);
  put(t, ";\n\nADDRESS_RADIX=HEX;\nDATA_RADIX=HEX;\n\nCONTENT BEGIN\n");
  const bool written = with_digits(bits, [&](auto digits) {
    switch (address_digits) {
    case 4:
      return put_mif_lines<4, digits()>(t, params, span, bits);
    case 6:
      return put_mif_lines<6, digits()>(t, params, span, bits);
    default:
      return put_mif_lines<8, digits()>(t, params, span, bits);
    }
  });
  if (!written || !make_room(t)) return false;
  put(t, "END;\n");
  return finish(t);
}

// The radix, then the vector: values separated by commas, one a line, the
// last ended by ';' (which replaces its comma, still in the buffer).
bool write_coe(text_out &t, const table_params &params, table_span span, int bits) {
  put(t, "memory_initialization_radix=16;\nmemory_initialization_vector=\n");
  if (!put_value_lines<',', '\n'>(t, params, span, bits)) return false;
  t.end[-2] = ';';
  return finish(t);
}

// The table's bytes, then the fill up to the image's length, a block at a time.
bool write_binary(const image_bytes &image, const image_layout &layout, std::FILE *out) {
  if (std::fwrite(image.bytes, 1, image.size, out) != image.size) return false;
  std::uint64_t left = length_of(image, layout) - image.size;
  if (left == 0) return true;
  std::uint8_t fill[BUFFER_SIZE];
  std::fill(std::begin(fill), std::end(fill), layout.fill);
  while (left > 0) {
    const auto n = static_cast<std::size_t>(std::min(std::uint64_t{BUFFER_SIZE}, left));
    if (std::fwrite(fill, 1, n, out) != n) return false;
    left -= n;
  }
  return true;
}

} // namespace

bool write_image(const image_format &form, const image_bytes &image, const image_layout &layout,
                 std::FILE *out) {
  if (!form.text) return write_binary(image, layout, out);
  char buffer[BUFFER_SIZE];
  text_out t{buffer, buffer, out};
  put(t, layout.heading);
  return form.kind == image_kind::ihex ? write_ihex(t, image, layout)
                                       : write_srec(t, image, layout);
}

bool write_lines(const image_format &form, const table_params &params, table_span span,
                 const image_layout &layout, std::FILE *out) {
  char buffer[BUFFER_SIZE];
  text_out t{buffer, buffer, out};
  put(t, layout.heading);
  switch (form.kind) {
  case image_kind::mif:
    return write_mif(t, params, span, layout.bits);
  case image_kind::coe:
    return write_coe(t, params, span, layout.bits);
  default:
    return write_mem(t, params, span, layout.bits);
  }
}
