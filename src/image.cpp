// SPDX-License-Identifier: MIT
#include "image.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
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

} // namespace

namespace {

// fill_image with the value's size and byte order as constants. The range
// starts at the first value; each later one widens it.
template <std::size_t SIZE, bool BIG>
void fill_bytes(const table_params &params, table_span span, int bits, image_bytes &out) {
  // Its own loop rather than for_each_printed: the bytes are stored through
  // a pointer that a callback would have to reload after every store.
  printed_value block[ENTRY_BLOCK];
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  std::uint8_t *at = out.bytes;
  std::int64_t low = 0, high = 0;
  const int last = span.first + span.entries;
  if (values_repeat(params)) {
    // In runs of equal values, as most tables' come: a run's bytes are
    // made once.
    printed_run runs[ENTRY_BLOCK];
    for (int first = span.first; first < last; first += ENTRY_BLOCK) {
      const int m = printed_runs(params, first, std::min(ENTRY_BLOCK, last - first), runs);
      if (first == span.first) low = high = signed_value(runs[0].value);
      for (const printed_run *r = runs; r != runs + m; ++r) {
        const std::int64_t v = signed_value(r->value);
        low = std::min(low, v);
        high = std::max(high, v);
        const std::uint64_t u = static_cast<std::uint64_t>(v) & mask;
        std::uint8_t bytes[SIZE] = {};
        for (std::size_t b = 0; b < SIZE; ++b)
          bytes[BIG ? SIZE - 1 - b : b] = static_cast<std::uint8_t>(u >> (8 * b));
        for (int k = 0; k < r->count; ++k, at += SIZE)
          std::memcpy(at, bytes, SIZE);
      }
    }
    out.size = static_cast<std::size_t>(at - out.bytes);
    out.range = {low, high};
    return;
  }
  for (int first = span.first; first < last; first += ENTRY_BLOCK) {
    const int n = std::min(ENTRY_BLOCK, last - first);
    printed_entries(params, first, n, block);
    if (first == span.first) low = high = signed_value(block[0]);
    for (int k = 0; k < n; ++k) {
      const std::int64_t v = signed_value(block[k]);
      low = std::min(low, v);
      high = std::max(high, v);
      // Conversion to an unsigned type is modulo its range.
      const std::uint64_t u = static_cast<std::uint64_t>(v) & mask;
      for (std::size_t b = 0; b < SIZE; ++b)
        at[BIG ? SIZE - 1 - b : b] = static_cast<std::uint8_t>(u >> (8 * b));
      at += SIZE;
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

void put_hex(text_out &t, std::uint8_t byte) {
  std::memcpy(t.end, &HEX_PAIRS[std::size_t{2} * byte], 2);
  t.end += 2;
}

// The records of a loader's format sum their bytes for the checksum.
struct record {
  text_out &t;
  unsigned sum;
};

void put_byte(record &r, std::uint8_t byte) {
  put_hex(r.t, byte);
  r.sum += byte;
}

// Through a local pointer and sum: a store through t.end could change
// t.end itself, which would then be read again after every character.
void put_bytes(record &r, const std::uint8_t *bytes, std::size_t n) {
  char *at = r.t.end;
  unsigned sum = r.sum;
  for (std::size_t k = 0; k < n; ++k, at += 2) {
    std::memcpy(at, &HEX_PAIRS[std::size_t{2} * bytes[k]], 2);
    sum += bytes[k];
  }
  r.t.end = at;
  r.sum = sum;
}

// Intel HEX: ':', the count, a 16-bit address, the type, the data, and the
// byte that brings the sum to zero.
constexpr std::size_t RECORD_DATA = 16;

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
  *t.end++ = ':';
  record r{t, 0};
  put_byte(r, static_cast<std::uint8_t>(n));
  put_byte(r, static_cast<std::uint8_t>(address >> 8));
  put_byte(r, static_cast<std::uint8_t>(address));
  put_byte(r, type);
  put_bytes(r, data, n);
  put_hex(t, static_cast<std::uint8_t>(0x100 - (r.sum & 0xFF)));
  *t.end++ = '\n';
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
  *t.end++ = 'S';
  *t.end++ = type;
  record r{t, 0};
  put_byte(r, static_cast<std::uint8_t>(static_cast<std::size_t>(address_bytes) + n + 1));
  for (int k = address_bytes - 1; k >= 0; --k)
    put_byte(r, static_cast<std::uint8_t>(address >> (8 * k)));
  put_bytes(r, data, n);
  put_hex(t, static_cast<std::uint8_t>(~r.sum));
  *t.end++ = '\n';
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

// Value k of the image, as the memory file's word of its width: SIZE bytes.
template <std::size_t SIZE>
std::uint64_t value_at(const image_bytes &image, const image_layout &layout, std::size_t k) {
  const std::uint8_t *at = image.bytes + k * SIZE;
  std::uint64_t value = 0;
  for (std::size_t b = 0; b < SIZE; ++b)
    value |= std::uint64_t{at[layout.big_endian ? SIZE - 1 - b : b]} << (8 * b);
  return value;
}

// Calls f with the hex digits a value of `bits` bits takes, as a constant.
template <typename F> auto with_digits(int bits, F f) {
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

// The value in DIGITS hex digits, as many as its bits take and no more: a
// reader of a memory that narrow warns at a digit too many.
template <int DIGITS> void put_value(text_out &t, std::uint64_t value) {
  for (int k = DIGITS - 1; k >= 0; --k)
    t.end[DIGITS - 1 - k] = HEX_DIGITS[(value >> (4 * k)) & 15];
  t.end += DIGITS;
}

// Calls each(k, put) for every value k of the image, in order, where put()
// writes the value's digits.
template <typename Each>
bool for_each_value(text_out &t, const image_bytes &image, const image_layout &layout, Each each) {
  return with_digits(layout.bits, [&](auto digits) {
    constexpr std::size_t SIZE = (4 * digits() + 7) / 8;
    const std::size_t n = image.size / SIZE;
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint64_t value = value_at<SIZE>(image, layout, k);
      if (!each(k, [&] { put_value<digits()>(t, value); })) return false;
    }
    return true;
  });
}

std::size_t values_of(const image_bytes &image, const image_layout &layout) {
  return image.size / bytes_per_value(layout.bits);
}

// One value a line, as $readmemh reads it: hex digits of the memory's width.
// The readable definition; write_mem takes it for values wider than 16 bits.
bool write_mem_by_value(text_out &t, const image_bytes &image, const image_layout &layout) {
  const bool written = for_each_value(t, image, layout, [&](std::size_t, auto put_digits) {
    if (!make_room(t)) return false;
    put_digits();
    *t.end++ = '\n';
    return true;
  });
  return written && finish(t);
}

// A narrow value's DIGITS hex digits (1 to 4) at `at`, two at a time.
template <int DIGITS> void put_narrow(char *at, unsigned value) {
  if constexpr (DIGITS % 2 == 1) {
    at[0] = HEX_DIGITS[value >> (4 * DIGITS - 4)];
    if constexpr (DIGITS == 3) std::memcpy(at + 1, &HEX_PAIRS[std::size_t{2} * (value & 255)], 2);
  } else {
    if constexpr (DIGITS == 4) std::memcpy(at, &HEX_PAIRS[std::size_t{2} * (value >> 8)], 2);
    std::memcpy(at + DIGITS - 2, &HEX_PAIRS[std::size_t{2} * (value & 255)], 2);
  }
}

// Calls line(at, k, value) for every value k of up to 16 bits (SIZE bytes
// each), which writes the line at `at` (at most LINE characters) and returns
// its end; as many lines at a time as the buffer takes, through a local
// pointer: a store through t.end could change t.end itself, which the
// compiler would then reload after every character.
template <std::size_t SIZE, bool BIG, std::size_t LINE, typename Line>
bool for_each_narrow(text_out &t, const image_bytes &image, Line line) {
  const std::uint8_t *from = image.bytes;
  const std::size_t n = image.size / SIZE;
  for (std::size_t k = 0; k < n;) {
    auto room = static_cast<std::size_t>(t.buffer + BUFFER_SIZE - t.end) / LINE;
    if (room == 0) {
      if (!write_all(t.buffer, t.end, t.out)) return false;
      t.end = t.buffer;
      room = BUFFER_SIZE / LINE;
    }
    const std::size_t end = k + std::min(room, n - k);
    char *at = t.end;
    for (; k < end; ++k, from += SIZE) {
      const unsigned value = SIZE == 1 ? from[0]
                             : BIG     ? unsigned{from[0]} << 8 | from[1]
                                       : unsigned{from[1]} << 8 | from[0];
      at = line(at, k, value);
    }
    t.end = at;
  }
  return true;
}

// Calls f(digits, big) with the digits of values of `bits` <= 16 bits and
// their byte order as constants.
template <typename F> bool with_narrow(int bits, bool big_endian, F f) {
  return with_digits(bits, [&](auto digits) {
    if constexpr (digits() <= 4) {
      return big_endian ? f(digits, std::true_type{}) : f(digits, std::false_type{});
    } else {
      return false;
    }
  });
}

bool write_mem(text_out &t, const image_bytes &image, const image_layout &layout) {
  if (layout.bits > 16) return write_mem_by_value(t, image, layout);
  return with_narrow(layout.bits, layout.big_endian, [&](auto digits, auto big) {
    constexpr std::size_t SIZE = digits() > 2 ? 2 : 1;
    return for_each_narrow<SIZE, big(), digits() + 1>(
               t, image,
               [digits](char *at, std::size_t, unsigned value) {
                 put_narrow<digits()>(at, value);
                 at[digits()] = '\n';
                 return at + digits() + 1;
               }) &&
           finish(t);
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

// The width and depth, both radixes, then "address : value;" for every
// address between CONTENT BEGIN and END, in four hex digits or as many (an
// even count) as the last address needs.
bool write_mif(text_out &t, const image_bytes &image, const image_layout &layout) {
  const std::size_t n = values_of(image, layout);
  int address_digits = 4;
  while ((n - 1) >> (4 * address_digits) != 0)
    address_digits += 2;
  put(t, "WIDTH=");
  put_decimal(t, static_cast<std::size_t>(layout.bits));
  put(t, ";\nDEPTH=");
  put_decimal(t, n);
  put(t, ";\n\nADDRESS_RADIX=HEX;\nDATA_RADIX=HEX;\n\nCONTENT BEGIN\n");
  const auto narrow = [&](auto digits, auto big) {
    constexpr std::size_t SIZE = digits() > 2 ? 2 : 1;
    const int top = 4 * address_digits - 8;
    return for_each_narrow<SIZE, big(), 24>(
        t, image, [digits, top](char *at, std::size_t k, unsigned value) {
          *at++ = '\t';
          if (top == 8) {
            // Four digits, as nearly every image has: no loop.
            std::memcpy(at, &HEX_PAIRS[2 * ((k >> 8) & 255)], 2);
            std::memcpy(at + 2, &HEX_PAIRS[2 * (k & 255)], 2);
            at += 4;
          } else {
            for (int shift = top; shift >= 0; shift -= 8, at += 2)
              std::memcpy(at, &HEX_PAIRS[2 * ((k >> shift) & 255)], 2);
          }
          at[0] = ' ';
          at[1] = ':';
          at[2] = ' ';
          put_narrow<digits()>(at + 3, value);
          at[3 + digits()] = ';';
          at[4 + digits()] = '\n';
          return at + 5 + digits();
        });
  };
  const bool written = layout.bits <= 16
                           ? with_narrow(layout.bits, layout.big_endian, narrow)
                           : for_each_value(t, image, layout, [&](std::size_t k, auto put_digits) {
                               if (!make_room(t)) return false;
                               *t.end++ = '\t';
                               // An even count of digits: a byte's two at a time.
                               for (int shift = 4 * address_digits - 8; shift >= 0; shift -= 8)
                                 put_hex(t, static_cast<std::uint8_t>(k >> shift));
                               put(t, " : ");
                               put_digits();
                               put(t, ";\n");
                               return true;
                             });
  if (!written || !make_room(t)) return false;
  put(t, "END;\n");
  return finish(t);
}

// The radix, then the vector: values separated by commas, one a line, the
// last ended by ';'.
bool write_coe(text_out &t, const image_bytes &image, const image_layout &layout) {
  const std::size_t n = values_of(image, layout);
  put(t, "memory_initialization_radix=16;\nmemory_initialization_vector=\n");
  const auto narrow = [&](auto digits, auto big) {
    constexpr std::size_t SIZE = digits() > 2 ? 2 : 1;
    return for_each_narrow<SIZE, big(), digits() + 2>(
        t, image, [digits, n](char *at, std::size_t k, unsigned value) {
          put_narrow<digits()>(at, value);
          at[digits()] = k + 1 < n ? ',' : ';';
          at[digits() + 1] = '\n';
          return at + digits() + 2;
        });
  };
  if (layout.bits <= 16) return with_narrow(layout.bits, layout.big_endian, narrow) && finish(t);
  const bool written = for_each_value(t, image, layout, [&](std::size_t k, auto put_digits) {
    if (!make_room(t)) return false;
    put_digits();
    *t.end++ = k + 1 < n ? ',' : ';';
    *t.end++ = '\n';
    return true;
  });
  return written && finish(t);
}

// The table's bytes, then the fill up to the image's length, a block at a time.
bool write_binary(const image_bytes &image, const image_layout &layout, std::FILE *out) {
  if (std::fwrite(image.bytes, 1, image.size, out) != image.size) return false;
  std::uint8_t fill[BUFFER_SIZE];
  std::fill(std::begin(fill), std::end(fill), layout.fill);
  for (std::uint64_t left = length_of(image, layout) - image.size; left > 0;) {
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
  switch (form.kind) {
  case image_kind::ihex:
    return write_ihex(t, image, layout);
  case image_kind::srec:
    return write_srec(t, image, layout);
  case image_kind::mem:
    return write_mem(t, image, layout);
  case image_kind::mif:
    return write_mif(t, image, layout);
  case image_kind::coe:
    return write_coe(t, image, layout);
  case image_kind::binary:
    break;
  }
  return finish(t);
}
