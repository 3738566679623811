// SPDX-License-Identifier: MIT
#include "entries.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "exact_sine.hpp"
#include "extended.hpp"
#include "sine.hpp"

namespace {

// Where entry i lies on its turn, as the quotient p / d: i / count, or
// (2i + 1) / (2 count) half a step on.
struct phase {
  std::int64_t p;
  std::int64_t d;
};

phase phase_of(const table_params &params, int i) {
  if (params.half_step) return {2 * std::int64_t{i} + 1, 2 * std::int64_t{params.count}};
  return {i, params.count};
}

quarter_point point_of(const table_params &params, int i) {
  const phase at = phase_of(params, i);
  return reduce_turn(static_cast<std::uint32_t>(at.p), static_cast<std::uint32_t>(at.d));
}

} // namespace

double table_entry(const table_params &params, int i) {
  const phase at = phase_of(params, i);
  const double angle = extended_angle(at.p, at.d, FULL_TURN);
  return extended_value(params.maxsine, sine(angle), params.offset);
}

printed_value exact_entry(const table_params &params, int i) {
  if (params.turn == turn_kind::constant) return round_value(table_entry(params, i));
  return printed_of(rounded_on_turn(point_of(params, i), params.maxsine, params.offset));
}

namespace {

// The estimate takes entry i0 + k of a run from the sine and cosine of the
// run's first angle, scaled (below), and the rotation by k steps:
// M sin a0 cos b_k + M cos a0 sin b_k + offset. No entry waits on the one
// before, so the loop over a run is a few multiplies and adds an entry that
// the compiler vectorises. The rotations by 0 .. SEED_EVERY - 1 steps are
// made once per table (rotations_for). Its distance from table_entry, with
// u = 2^-53, angles below 4pi (two turns, as far as a span reaches), the
// platform's sine and cosine within 2u of the true ones (one unit in the
// last place), and k < L = SEED_EVERY:
//
// For 16-bit numbers the rotation by k steps is the one by k - 1 steps
// turned on by one step, from the platform's sine and cosine of one step:
// - the angle it stands for: the seed (first or first + 1/2) * step has two
//   roundings (step and the product), at most 2u * 4pi; k times step's own
//   rounding is at most u * 4pi; the rotation (step_cos, step_sin), each
//   part within 2u, turns by at most 4u * step more than step, k times 4u *
//   4pi at most. The exact steps' angle lies within (u + 2^-63) * 4pi of the
//   true one. All told 8.1u * 4pi = 1.2e-14, and the sine moves no more than
//   its angle;
// - the length: that rotation also scales by at most 1 + 2u, (L - 1) * 2u in
//   all, and the seed's sine and cosine are within 2u each, 3e-16;
// - the roundings: each turn rounds two products and a sum in each
//   component, at most 2u(|s| + |c|) <= 2u * sqrt 2 each, 4u as a vector; a
//   rotation carries earlier errors along without growing them (its scale is
//   counted above), so L - 1 turns add at most (L - 1) * 4u;
// - the exact steps' sine of their angle is itself within u, 1e-16.
// The rotated sine so lies within 1.25e-14 + (L - 1) * 6.7e-16 of the exact
// steps' one: 1.9e-13 for L = 256, times |maxsine| <= 32768 that is 6.3e-9.
// The form rounds the scaled seed, both products and their sum, u * |M|
// each (|sin a0 cos b| + |cos a0 sin b| <= 1), the sum with the offset and
// the exact value's own roundings u * (|maxsine| + |offset|) each: below
// 3e-11 in all. ESTIMATE_BOUND of 8e-9 covers all, the margins of 4e-8 lie
// five times above it, and the tests find errors below 6e-10 in practice.
//
// Wider numbers take each rotation from the platform's sine and cosine of
// b_k = k * step itself, so that the error no longer grows with k:
// - the angle: step's rounding, (i0 + k) times, at most u * 4pi; the
//   products a0 and b_k round by at most u * (a0 + b_k) <= u * 4pi; the exact
//   steps' own (u + 2^-63) * 4pi: below 3.001u * 4pi = 4.19e-15 in all;
// - the four platform values within 2u each move the form by at most
//   2u (|cos b| + |sin b|) + 2u (|sin a0| + |cos a0|) <= 4 sqrt 2 u, 6.3e-16;
// - the exact steps' sine within u, 1.1e-16:
// WIDE_SINE_ERROR of 5e-15 takes the three. The roundings of the form and
// of the exact value, as above, come to u * (4 |maxsine| + 2 |offset|) and
// their own slack; estimate_bound allows 6u * (|maxsine| + |offset|).
constexpr int SEED_EVERY = 256;
constexpr double WIDE_SINE_ERROR = 5e-15;
static_assert(ESTIMATE_MARGINS.zero > 3 * ESTIMATE_BOUND &&
              ESTIMATE_MARGINS.half > 3 * ESTIMATE_BOUND);

constexpr double U = 0x1p-53;

bool is_wide(const table_params &params) {
  return std::llabs(params.maxsine) > 32768 || std::llabs(params.offset) > 32768;
}

// How many entries an estimate runs from its seed; on the true turn a wide
// table seeds every entry (entries.cpp's true turn, below).
int seed_every(const table_params &params) {
  return params.turn == turn_kind::two_pi && is_wide(params) ? 1 : SEED_EVERY;
}

// The estimate runs on the sine and cosine already scaled to the value's
// fixed point, maxsine * 2^fraction (decision_for, below): scaling by a
// power of two is exact, the product by maxsine rounds once at the seed
// (where an estimate of the plain sine rounds its product at every entry),
// and the rotation is linear, so each error above scales with it and the
// bound stands. An entry is then one sum away from its fixed-point value.
struct scaled_seed {
  double s, c;   // scale * sine and scale * cosine at the run's first entry
  double offset; // offset * 2^fraction
};

// The rotations by 0 .. SEED_EVERY - 1 steps of a table's turn, made once
// for its count: each block of a writer asks again.
enum class rotation_kind : std::uint8_t { turned, direct, none };

// Aligned to two doubles, so that no pair of them that a block's loop reads
// as one crosses a cache line.
struct rotations {
  turn_kind turn;
  rotation_kind kind;
  std::int32_t count;
  alignas(16) double sine[SEED_EVERY];
  alignas(16) double cosine[SEED_EVERY];
};

// The correctly rounded sine and cosine of the true turn's step, for its
// rotations; the constant turn's step takes the platform's.
struct step_rotation {
  double sine, cosine;
};

step_rotation step_of(const table_params &params) {
  if (params.turn == turn_kind::two_pi) {
    const auto d = static_cast<std::uint32_t>(params.count);
    return {sine_on_turn(reduce_turn(1, d)), sine_on_turn(reduce_turn(1, d, true))};
  }
  const double step = FULL_TURN / params.count;
  return {platform_sine(step), platform_cosine(step)};
}

void make_rotations(rotations &j, const table_params &params) {
  j.sine[0] = 0.0;
  j.cosine[0] = 1.0;
  if (j.kind == rotation_kind::none) return;
  if (j.kind == rotation_kind::direct) {
    const double step = FULL_TURN / params.count;
    for (int k = 1; k < SEED_EVERY; ++k) {
      j.sine[k] = platform_sine(k * step);
      j.cosine[k] = platform_cosine(k * step);
    }
    return;
  }
  const step_rotation by = step_of(params);
  for (int k = 1; k < SEED_EVERY; ++k) {
    j.sine[k] = j.sine[k - 1] * by.cosine + j.cosine[k - 1] * by.sine;
    j.cosine[k] = j.cosine[k - 1] * by.cosine - j.sine[k - 1] * by.sine;
  }
}

const rotations &rotations_for(const table_params &params) {
  static rotations j{turn_kind::constant, rotation_kind::none, 0, {}, {}};
  rotation_kind kind = is_wide(params) ? rotation_kind::direct : rotation_kind::turned;
  if (seed_every(params) == 1) kind = rotation_kind::none;
  if (j.count == params.count && j.turn == params.turn && j.kind == kind) return j;
  j.turn = params.turn;
  j.kind = kind;
  j.count = params.count;
  make_rotations(j, params);
  return j;
}

// Entry k of a run, in fixed point before truncation.
double estimate_at(const scaled_seed &r, const rotations &j, int k) {
  return r.s * j.cosine[k] + r.c * j.sine[k] + r.offset;
}

// Entries 0 .. m - 1 of a run, each on its own: a plain loop over arrays.
void estimate_run(const scaled_seed &r, const rotations &j, int m, double *out) {
  const double s = r.s, c = r.c, offset = r.offset;
  for (int k = 0; k < m; ++k)
    out[k] = s * j.cosine[k] + c * j.sine[k] + offset;
}

// The constant turn's seed at entry i: the platform's sine and cosine of
// its angle, i (or i + 1/2) steps on.
scaled_seed constant_seed(const table_params &params, int i, double scale, double offset) {
  const double step = FULL_TURN / params.count;
  const double angle = (i + (params.half_step ? 0.5 : 0.0)) * step;
  return {scale * platform_sine(angle), scale * platform_cosine(angle), offset};
}

} // namespace

namespace {

// Past a million the 16th significant digit is coarser than 1e-10: the
// decimal step of the rendering may move a value by up to 5e-7 below 1e10,
// and the half margin takes that in too.
constexpr double DECIMAL_STEP_WIDE = 1e-6;

// The estimate's magnitude in fixed point with `fraction` bits (32, fewer
// where the values are wide): scaling by a power of two is exact and every
// value lies below 2^(51 - fraction), so it fits in an integer and in the
// 52 bits of a double's fraction (decide_block); the truncation drops less
// than one unit, and the limits round each margin up to a whole unit, so
// that all within a margin of a boundary is still caught.
struct fixed_scale {
  int fraction;
  double one;
};

fixed_scale scale_for(const table_params &params) {
  const auto largest = static_cast<std::uint64_t>(magnitude_bound(params));
  const int fraction = std::min(32, 51 - static_cast<int>(std::bit_width(largest)));
  return {fraction, std::ldexp(1.0, fraction)};
}

std::uint64_t fixed_limit(double margin, const fixed_scale &scale) {
  return static_cast<std::uint64_t>(std::ceil(margin * scale.one));
}

// How an estimate is decided: within a margin of a boundary it takes the
// exact steps, else it rounds as the exact value does. The constant turn has
// two kinds of boundary, zero (whose side decides between "0" and "-0") and
// the halves; the true turn prints no "-0" and has halves alone. Every
// boundary is a multiple of one half, and `near` is the wider limit and one
// unit more (a negative estimate truncates toward zero, up where its
// magnitude goes down): an estimate farther than that from every multiple
// of a half is decided by one test, the rest by the two limits on its
// magnitude (decided_near_grid).
struct decision {
  fixed_scale scale;
  std::uint64_t zero_limit, half_limit, half, fraction_mask, near;
};

decision decision_made(const table_params &params, estimate_margins margins) {
  const fixed_scale scale = scale_for(params);
  const bool constant = params.turn == turn_kind::constant;
  const std::uint64_t zero_limit = constant ? fixed_limit(margins.zero, scale) : 0;
  const std::uint64_t half_limit = fixed_limit(margins.half, scale);
  return {scale,
          zero_limit,
          half_limit,
          std::uint64_t{1} << (scale.fraction - 1),
          (std::uint64_t{1} << scale.fraction) - 1,
          std::max(zero_limit, half_limit) + 1};
}

// The decision of a table's numbers, made once: each block of a writer
// asks again.
decision decision_for(const table_params &params, estimate_margins margins) {
  struct made {
    std::int64_t maxsine, offset;
    turn_kind turn;
    estimate_margins margins;
    decision d;
  };
  static made last{0, 0, turn_kind::constant, {-1, -1}, {}};
  if (last.maxsine != params.maxsine || last.offset != params.offset || last.turn != params.turn ||
      last.margins.zero != margins.zero || last.margins.half != margins.half)
    last = {params.maxsine, params.offset, params.turn, margins, decision_made(params, margins)};
  return last.d;
}

// How many entries took the exact steps, for the benchmarks to report.
std::int64_t exact_path_taken = 0;

// An estimate t (in fixed point) that lies near a multiple of one half: the
// readable decision on its magnitude. Within the zero limit of zero or the
// half limit of a half it takes the exact steps; else (near a whole number
// other than zero) it rounds as the exact value does.
template <bool ZERO_HAS_SIGN>
printed_value decided_near_grid(const table_params &params, int i, std::int64_t t,
                                const decision &d) {
  const auto fixed = static_cast<std::uint64_t>(t < 0 ? -t : t);
  const std::uint64_t fraction = fixed & d.fraction_mask;
  // Unsigned wrap-around makes each test one comparison: the magnitude
  // below the zero margin, the fraction within the half margin of a half.
  const bool near_zero = fixed < d.zero_limit;
  const bool near_half = fraction - (d.half - d.half_limit) < 2 * d.half_limit;
  if (near_zero || near_half) {
    ++exact_path_taken;
    return exact_entry(params, i);
  }
  const std::uint64_t whole = (fixed + d.half) >> d.scale.fraction;
  return {t < 0 && (ZERO_HAS_SIGN || whole != 0), whole};
}

// On the true turn each estimate starts from the sine and cosine of the
// exact point, reduced by the wave's symmetry and summed by the series in
// doubles (exact_sine.cpp), within SINE_ESTIMATE_ERROR each, and turns on by
// rotations made from the correctly rounded sine and cosine of one step, as
// the constant turn's 16-bit ones are. From the seed's 1.2e-14 as a vector,
// each turn of the rotation adds at most 1.5u for the step's own rounding
// (in angle and length alike) and 4u for its arithmetic, and the form's
// products and their sum 2u: within 256 steps of the seed, below 1.7e-13,
// and TRUE_TURN_ERROR allows 2e-13. Wide amplitudes take every entry from
// its own seed, within SINE_ESTIMATE_ERROR. The value maxsine * s + offset
// adds one rounding each of the product and the sum, u * (2 |maxsine| +
// |offset|).
constexpr double TRUE_TURN_ERROR = 2e-13;

// The true turn's seed at entry i. Half a step on, the turn is over 2 count
// and a step is 2 of those, whose rotation is that of one over count.
scaled_seed true_seed(const table_params &params, int i, double scale, double offset) {
  const phase at = phase_of(params, i);
  const auto p = static_cast<std::uint32_t>(at.p);
  const auto d = static_cast<std::uint32_t>(at.d);
  const double inverse_d = 1.0 / static_cast<double>(d);
  const double s = estimated_on_turn(reduce_turn(p, d), inverse_d);
  if (seed_every(params) == 1) return {scale * s, 0.0, offset};
  const double c = estimated_on_turn(reduce_turn(p, d, true), inverse_d);
  return {scale * s, scale * c, offset};
}

// Calls run(seeded, m, seed) for each run of m entries first + seeded
// onward, seeded afresh wherever the estimate has run its length; the seed
// is scaled by 2^fraction.
template <typename Run>
void for_each_run(const table_params &params, int first, int n, const fixed_scale &scale, Run run) {
  const double maxsine = static_cast<double>(params.maxsine) * scale.one;
  const double offset = static_cast<double>(params.offset) * scale.one;
  const bool constant = params.turn == turn_kind::constant;
  const int every = seed_every(params);
  for (int seeded = 0; seeded < n; seeded += every) {
    const int i = first + seeded;
    run(seeded, std::min(every, n - seeded),
        constant ? constant_seed(params, i, maxsine, offset)
                 : true_seed(params, i, maxsine, offset));
  }
}

// Where the values change seldom, most entries need not be estimated at
// all. Every step of the exact steps keeps the order of its input: the
// angle's quotient and product round monotonically, the correctly rounded
// sine rises or falls with the true one, as do the value's product, sum and
// rounding. So between two crests of the wave (where the sine turns) the
// printed values are monotone in the entry (-0 below 0), and where two
// entries print the same value, every entry between them prints it too.
// The walk below so jumps on to the entry just before the estimate is
// predicted to cross its next rounding boundary, decides the entry it lands
// on, and fills those it passed where that entry prints the value it left;
// then it steps by one across the boundary and decides as decide_run does.
// Every entry it lands on or steps to is estimated by the same form from
// the run's seed, so each stands within the bound above however it was
// reached.

// The crests lie at the angles pi/2 + k pi: at entry (k + 1/2) q - h, where
// q is half a turn in entries (count, times 2 pi over the turn, halved) and
// h is 1/2 half a step on, 0 else. A jump must keep CREST_CLEARANCE of an
// entry from every crest: the entries' angles lie within 2u * 4 pi of the
// true ones, below 1e-9 of a step even at a million entries, and q's own
// roundings move a crest by less than 2e-9 of an entry.
constexpr double CREST_CLEARANCE = 1.0 / 64;

// The last entry a jump from entry i may reach: the last before the first
// crest beyond i - CREST_CLEARANCE, less the clearance (below i where that
// crest lies too near i itself).
int last_before_crest(const table_params &params, int i) {
  const double turn = params.turn == turn_kind::constant ? FULL_TURN : 2 * std::numbers::pi;
  const double q = params.count * (std::numbers::pi / turn);
  const double h = params.half_step ? 0.5 : 0.0;
  const double k = std::ceil((i - CREST_CLEARANCE + h) / q - 0.5);
  const double crest = (k + 0.5) * q - h;
  return static_cast<int>(std::ceil(crest - CREST_CLEARANCE)) - 1;
}

// The value that fixed-point estimate t (not near a multiple of a half)
// prints, as decide_run rounds it.
template <bool ZERO_HAS_SIGN> printed_value rounded_far(std::int64_t t, const decision &d) {
  const std::int64_t whole = (t + static_cast<std::int64_t>(d.half)) >> d.scale.fraction;
  const auto magnitude = static_cast<std::uint64_t>(whole < 0 ? -whole : whole);
  return {(ZERO_HAS_SIGN ? t : whole) < 0, magnitude};
}

std::int64_t fixed_of(double e) {
  return static_cast<std::int64_t>(e);
}

bool near_grid(std::int64_t t, const decision &d) {
  return ((static_cast<std::uint64_t>(t) + d.near) & (d.half - 1)) < 2 * d.near;
}

template <bool ZERO_HAS_SIGN>
printed_value decided(const table_params &params, int i, std::int64_t t, const decision &d) {
  return near_grid(t, d) ? decided_near_grid<ZERO_HAS_SIGN>(params, i, t, d)
                         : rounded_far<ZERO_HAS_SIGN>(t, d);
}

// Entries 0 .. m - 1 of a run, estimated and decided in loops with no
// branch, that the compiler vectorises: returns which of its chunks of
// FLAG_CHUNK entries hold one that lies near a multiple of a half, where
// decide_run takes over. ZERO_HAS_SIGN: the constant turn's, where "-0" is
// printed. Adding 2^52 + near (a whole number, so exact as a double) to |x|
// (below 2^51, scale_for, so that the sum stays below 2^53) leaves the
// double whose last bit is one unit: its fraction bits are z + near, z being
// |x| rounded to the nearest unit, as a whole number, where decided
// truncates. Either lies within one unit of |x|, and `near` takes that unit:
// a rounding z at least `near` from every multiple of a half leaves |x| more
// than either limit from each, so z rounds as the exact value does, the
// same whole number as rounded_far gives (and, off zero, x's sign). On x87
// the sum may first round to 64 bits and then to the double that bit_cast
// reads: still within one unit.
constexpr double UNIT_AT_52 = 0x1p52;
constexpr std::uint64_t BITS_AT_52 = std::bit_cast<std::uint64_t>(UNIT_AT_52);
constexpr int FLAG_CHUNK = 64;
static_assert(SEED_EVERY / FLAG_CHUNK <= 32);

struct block_decision {
  double lift; // 2^52 + near
  std::uint64_t grid_mask, twice_near;
  std::uint64_t whole_less_bits; // half - near - BITS_AT_52: z + half from the bits
  int fraction;
};

block_decision block_decision_of(const decision &d) {
  return {std::bit_cast<double>(BITS_AT_52 + d.near), d.half - 1, 2 * d.near,
          d.half - d.near - BITS_AT_52, d.scale.fraction};
}

// Whether the rounding z of an estimate lies within `near` of a multiple of
// a half, as the top bit: the grid test without a comparison, from the
// bits of z + near (rounded_bits), where those of 2^52 vanish under the mask.
std::uint64_t near_flag(std::uint64_t bits, const block_decision &b) {
  return (bits & b.grid_mask) - b.twice_near;
}

// The bits of |x| + 2^52 + near: z + near plus those of 2^52, which lie
// above the 52 bits of the fraction, so that a mask of fewer bits sees
// z + near.
std::uint64_t rounded_bits(double x, const block_decision &b) {
  return std::bit_cast<std::uint64_t>(std::fabs(x) + b.lift);
}

// Where a printed_value is two words, the sign's byte first (the padding
// after it zero) and then the magnitude, an entry is stored as those two
// words, which the compiler pairs into one vector store; elsewhere (the
// magnitude aligned to 4 bytes on 32-bit x86) field by field.
constexpr bool TWO_WORDS = sizeof(printed_value) == 16 && offsetof(printed_value, magnitude) == 8 &&
                           std::bit_cast<unsigned char>(true) == 1;
constexpr std::uint64_t SIGN_WORD_SHIFT = std::endian::native == std::endian::little ? 0 : 56;

void store_value(printed_value *at, std::uint64_t negative, std::uint64_t magnitude) {
  if constexpr (TWO_WORDS) {
    const std::uint64_t sign_word = negative << SIGN_WORD_SHIFT;
    auto *bytes = reinterpret_cast<unsigned char *>(at);
    std::memcpy(bytes, &sign_word, 8);
    std::memcpy(bytes + 8, &magnitude, 8);
  } else {
    *at = {negative != 0, magnitude};
  }
}

// Entries k .. end - 1: whether any lies near the grid, as the top bit.
// OFFSET: whether the sum with the offset is made at all. Without it an
// estimate of -0 is not turned into +0, but |x| = 0 lies near the grid,
// and decide_flagged decides it again from the whole form.
template <bool ZERO_HAS_SIGN, bool OFFSET>
std::uint64_t decide_chunk(const scaled_seed &r, const rotations &j, int k, int end,
                           printed_value *out, const block_decision &b) {
  const double s = r.s, c = r.c, offset = r.offset;
  std::uint64_t flagged = 0;
#pragma GCC unroll 2
  for (; k < end; ++k) {
    double x = s * j.cosine[k] + c * j.sine[k];
    if constexpr (OFFSET) x += offset;
    const std::uint64_t bits = rounded_bits(x, b);
    flagged |= near_flag(bits, b);
    const std::uint64_t whole = (bits + b.whole_less_bits) >> b.fraction;
    // Where no "-0" is printed the sign is of the whole number: |x| rounds
    // to 0 only below one half.
    const std::uint64_t sign = std::bit_cast<std::uint64_t>(x) >> 63;
    const std::uint64_t negative = ZERO_HAS_SIGN ? sign : sign & ((0 - whole) >> 63);
    store_value(out + k, negative, whole);
  }
  return flagged;
}

// Chunk by chunk, so that a flag sends FLAG_CHUNK entries to decide_flagged
// rather than the whole run.
template <bool ZERO_HAS_SIGN, bool OFFSET>
std::uint32_t decide_block(const scaled_seed &r, const rotations &j, int m, printed_value *out,
                           const block_decision &b) {
  std::uint32_t flagged = 0;
  int k = 0, chunk = 0;
  for (; k + FLAG_CHUNK <= m; k += FLAG_CHUNK, ++chunk) {
    const std::uint64_t near = decide_chunk<ZERO_HAS_SIGN, OFFSET>(r, j, k, k + FLAG_CHUNK, out, b);
    flagged |= static_cast<std::uint32_t>(near >> 63) << chunk;
  }
  if (k < m) {
    const std::uint64_t near = decide_chunk<ZERO_HAS_SIGN, OFFSET>(r, j, k, m, out, b);
    flagged |= static_cast<std::uint32_t>(near >> 63) << chunk;
  }
  return flagged;
}

// The entries of the chunks that decide_block flags, decided one by one.
template <bool ZERO_HAS_SIGN>
void decide_flagged(const table_params &params, int first, const scaled_seed &r, const rotations &j,
                    int m, printed_value *out, const decision &d, const block_decision &b,
                    std::uint32_t flagged) {
  for (; flagged != 0; flagged &= flagged - 1) {
    const int start = std::countr_zero(flagged) * FLAG_CHUNK;
    for (int k = start, end = std::min(m, start + FLAG_CHUNK); k < end; ++k) {
      const double x = estimate_at(r, j, k);
      if ((near_flag(rounded_bits(x, b), b) >> 63) == 0) continue;
      const std::int64_t t = fixed_of(x);
      out[k] = near_grid(t, d) ? decided_near_grid<ZERO_HAS_SIGN>(params, first + k, t, d)
                               : rounded_far<ZERO_HAS_SIGN>(t, d);
    }
  }
}

template <bool ZERO_HAS_SIGN>
void decide_run(const table_params &params, int first, const scaled_seed &r, const rotations &j,
                int m, printed_value *out, const decision &d) {
  const block_decision b = block_decision_of(d);
  const std::uint32_t flagged = r.offset == 0 ? decide_block<ZERO_HAS_SIGN, false>(r, j, m, out, b)
                                              : decide_block<ZERO_HAS_SIGN, true>(r, j, m, out, b);
  if (flagged != 0) decide_flagged<ZERO_HAS_SIGN>(params, first, r, j, m, out, d, b, flagged);
}

// The fixed-point estimates that decided turns into one value without the
// exact steps, or a part of them: lo .. hi, with the same bounds as
// doubles for the prediction. A value w is the rounding of every t within
// half less `near` of w * 2^fraction; of those, the ones near w * 2^fraction
// itself (a multiple of a half, so near the grid) lie far from every half
// and, for w other than 0, from zero, and decided_near_grid gives them w
// too. Where "-0" is printed, 0 and -0 each take the side of zero away from
// the zero margin. NO_CELL holds no estimate (each lies below 2^51 in
// magnitude).
struct value_cell {
  std::int64_t lo, hi;
  double low, high;
};

template <bool ZERO_HAS_SIGN> value_cell cell_of(printed_value v, const decision &d) {
  const std::int64_t centre = signed_value(v) * (std::int64_t{1} << d.scale.fraction);
  const auto reach = static_cast<std::int64_t>(d.half - d.near - 1);
  std::int64_t lo = centre - reach;
  std::int64_t hi = centre + reach;
  if (ZERO_HAS_SIGN && v.magnitude == 0) {
    const auto near = static_cast<std::int64_t>(d.near);
    lo = v.negative ? -reach : near;
    hi = v.negative ? -near : reach;
  }
  return {lo, hi, static_cast<double>(lo), static_cast<double>(hi)};
}

constexpr value_cell NO_CELL{INT64_MIN, INT64_MIN, 0, 0};

// In unsigned arithmetic, where the distances wrap around instead of
// overflowing: NO_CELL's lo is the lowest 64-bit number.
bool in_cell(std::int64_t t, const value_cell &cell) {
  const auto lo = static_cast<std::uint64_t>(cell.lo);
  return static_cast<std::uint64_t>(t) - lo <= static_cast<std::uint64_t>(cell.hi) - lo;
}

// The form of one run of the estimate (estimate_at) in locals, with the
// sine of one step w, so that the stores of a run's values leave them in
// registers.
struct run_form {
  double s, c, offset, w, w2;
  const double *sine, *cosine;
};

double estimate_of(const run_form &f, int k) {
  return f.s * f.cosine[k] + f.c * f.sine[k] + f.offset;
}

// How far to jump from entry k of a run, whose estimate is e (in fixed
// point): to the last entry before the estimate leaves the cell of its
// value, or `room` where it does not reach that far. The sine's slope
// c * w and bend -(e - offset) * w^2 there (w = sin step) give the crossing
// to second order: x0 = ahead / slope, then again at the slope half way
// there, ahead / (slope + bend * x0 / 2), here with both sides multiplied
// by the slope so that one division, not two in a row, stands in the
// walk's path. Only the speed rests on it: a landing that misses is tried
// again at half the length.
int predicted_length(const run_form &f, int k, double e, int room, const value_cell &cell) {
  const double slope = (f.c * f.cosine[k] - f.s * f.sine[k]) * f.w;
  const double ahead = (slope > 0 ? cell.high : cell.low) - e;
  const double bend = (f.offset - e) * f.w2;
  // Falls through where the slope is gone before the edge, where e already
  // lies outside the cell (an entry decided near a boundary), and for a
  // zero or a NaN of no slope at all.
  const double x = ahead * slope / (slope * slope + bend * ahead / 2);
  return x > 0 && x < room ? static_cast<int>(x) : room;
}

// Where the walk stands: the value of the run it is in and its cell, how
// many entries so far print it, and the last entry before the next crest.
struct walk_state {
  printed_value current;
  value_cell cell;
  int count;
  int crest_last;
};

// One run of the estimate, walked: entries first .. first + n - 1, carried
// on from `at`. Calls emit(value, count) for each run of equal values that
// ends, in order. An entry whose estimate lies in the current value's cell
// prints it; any other is decided.
template <bool ZERO_HAS_SIGN, typename Emit>
void walk_run(const table_params &params, int first, int n, const decision &d, const scaled_seed &r,
              const rotations &j, walk_state &at, Emit emit) {
  walk_state now = at;
  const double w = j.sine[1];
  const run_form f{r.s, r.c, r.offset, w, w * w, j.sine, j.cosine};
  const auto join = [&](int i, std::int64_t t) {
    if (in_cell(t, now.cell)) {
      ++now.count;
      return;
    }
    const printed_value v = decided<ZERO_HAS_SIGN>(params, i, t, d);
    if (now.count > 0 && same_value(v, now.current)) {
      ++now.count;
      return;
    }
    if (now.count > 0) emit(now.current, now.count);
    now.current = v;
    now.cell = cell_of<ZERO_HAS_SIGN>(v, d);
    now.count = 1;
  };
  double e = estimate_of(f, 0);
  join(first, fixed_of(e));
  // The last entry of the run a jump may reach, before the next crest.
  int stop = std::min(n - 1, now.crest_last - first);
  for (int k = 0; k + 1 < n;) {
    if (first + k > now.crest_last) {
      now.crest_last = last_before_crest(params, first + k);
      stop = std::min(n - 1, now.crest_last - first);
    }
    const int room = stop - k;
    if (room >= 2) {
      for (int length = predicted_length(f, k, e, room, now.cell); length > 1; length /= 2) {
        const double landed = estimate_of(f, k + length);
        if (!in_cell(fixed_of(landed), now.cell)) continue;
        now.count += length;
        k += length;
        e = landed;
        break;
      }
      if (k + 1 == n) break;
    }
    ++k;
    e = estimate_of(f, k);
    join(first + k, fixed_of(e));
  }
  at = now;
}

double bound_on_turn(const table_params &params) {
  const auto maxsine = static_cast<double>(std::llabs(params.maxsine));
  const auto offset = static_cast<double>(std::llabs(params.offset));
  const double sine_error = seed_every(params) > 1 ? TRUE_TURN_ERROR : SINE_ESTIMATE_ERROR;
  return maxsine * sine_error + U * (2 * maxsine + offset);
}

} // namespace

estimate_margins margins_for(const table_params &params) {
  if (params.turn == turn_kind::two_pi) {
    const double margin = 2 * bound_on_turn(params);
    return {margin, margin};
  }
  if (!is_wide(params)) return ESTIMATE_MARGINS;
  const double bound = 5 * estimate_bound(params);
  const auto largest = static_cast<double>(std::llabs(params.maxsine) + std::llabs(params.offset));
  return {bound, bound + (largest >= 1e6 ? DECIMAL_STEP_WIDE : 0)};
}

namespace {

bool walks(const table_params &params) {
  return values_repeat(params) && seed_every(params) > 1;
}

// The walk over entries first .. first + n - 1 of a table of the constant
// turn (CONSTANT) or the true one, emit(value, count) for each run of equal
// values.
template <bool CONSTANT, typename Emit>
void walk_turn(const table_params &params, int first, int n, const decision &d, Emit emit) {
  walk_state at{{false, 0}, NO_CELL, 0, -1};
  const rotations &j = rotations_for(params);
  for_each_run(params, first, n, d.scale, [&](int seeded, int m, const scaled_seed &r) {
    walk_run<CONSTANT>(params, first + seeded, m, d, r, j, at, emit);
  });
  emit(at.current, at.count);
}

template <typename Emit>
void walk(const table_params &params, int first, int n, const decision &d, Emit emit) {
  if (params.turn == turn_kind::constant)
    walk_turn<true>(params, first, n, d, emit);
  else
    walk_turn<false>(params, first, n, d, emit);
}

// On the true turn the wave's symmetry holds exactly in the printed values
// too, since the exact steps reduce each point by it before they compute
// (reduce_turn): entries mirrored about a crest print the same, and entries
// half a turn apart are offset + maxsine * s and offset - maxsine * s, which
// round to v and 2 offset - v wherever the value is no exact half (a half
// rounds away from zero, which 2 offset - v does not follow once the offset
// moves zero; at offset 0 it does). Where the values walk on an even count,
// the entries of the first quarter are so walked once and kept as runs, and
// every other quarter of both turns is read from them, forwards or
// backwards, opposite or not. In the first quarter the sine is a half
// exactly at a twelfth of the turn alone (Niven), where an odd maxsine
// makes the value a half: such a table, with an offset, walks as it stands.
bool halves_on_quarter(const table_params &params) {
  if (params.maxsine % 2 == 0 || params.offset == 0) return false;
  // count / 12, or (2i + 1) / (2 count) = 1/12 half a step on.
  return params.half_step ? params.count % 12 == 6 : params.count % 12 == 0;
}

bool mirrors(const table_params &params) {
  return params.turn == turn_kind::two_pi && walks(params) && params.count % 2 == 0 &&
         !halves_on_quarter(params);
}

// The piece of the wave that entry i lies on: the first entry of the first
// quarter it reads (base), whether the piece reads up from there or down,
// whether its values are the opposite, and how many entries it has from i.
struct wave_piece {
  int base;
  bool rising;
  bool opposite;
  int length;
};

wave_piece piece_of(const table_params &params, int i) {
  const int half = params.count / 2;
  int j = i % params.count;
  const bool opposite = j >= half;
  if (opposite) j -= half;
  // The crest lies at the quarter: on entry half / 2, or half a step on
  // between (half - 1) / 2 and the entry after it, which mirrors it.
  const int crest = params.half_step ? (half - 1) / 2 : half / 2;
  if (j <= crest) return {j, true, opposite, crest - j + 1};
  return {(params.half_step ? half - 1 : half) - j, false, opposite, half - j};
}

// The first quarter's runs, base entries 0 .. entries - 1, as far as they
// have been walked for the table: a few thousand runs hold the quarter of
// any table of amplitude below that (one run a value, the quarter being
// monotone); a table with more stops keeping them there. A value is kept as
// its rise from the offset towards the crest, offset + maxsine: the sine is
// not negative there, and rounding keeps the value between the two, so the
// rise is at most |maxsine| and takes 32 bits, half the pages a whole value
// would.
constexpr int QUARTER_RUNS = 4096;

struct quarter_runs {
  table_params params;
  estimate_margins margins;
  int entries;
  int runs;
  bool full;
  std::uint32_t rise[QUARTER_RUNS];
  int end[QUARTER_RUNS]; // one past the run's last base entry
};

// The rise of value v from the offset towards the crest; more than
// |maxsine| for a value beyond the two (which the walk makes none of).
std::uint64_t rise_of(const table_params &params, std::int64_t v) {
  const std::int64_t rise = params.maxsine < 0 ? params.offset - v : v - params.offset;
  return rise < 0 ? std::uint64_t{UINT64_MAX} : static_cast<std::uint64_t>(rise);
}

quarter_runs &quarter_for(const table_params &params, estimate_margins margins) {
  static quarter_runs q{};
  const table_params &p = q.params;
  if (p.maxsine != params.maxsine || p.count != params.count || p.offset != params.offset ||
      p.turn != params.turn || p.half_step != params.half_step || q.margins.zero != margins.zero ||
      q.margins.half != margins.half) {
    q.params = params;
    q.margins = margins;
    q.entries = q.runs = 0;
    q.full = false;
  }
  return q;
}

// Walks the base entries on to `top`; false where the runs would not fit,
// which keeps those that do.
bool extend(quarter_runs &q, int top, const decision &d) {
  if (q.full) return false;
  const auto most = static_cast<std::uint64_t>(std::llabs(q.params.maxsine));
  walk_turn<false>(q.params, q.entries, top - q.entries, d, [&](printed_value v, int count) {
    const std::uint64_t rise = rise_of(q.params, signed_value(v));
    if (q.full) return;
    if (q.runs > 0 && q.rise[q.runs - 1] == rise) {
      q.end[q.runs - 1] += count;
      return;
    }
    if (q.runs == QUARTER_RUNS || rise > most) {
      q.full = true;
      return;
    }
    q.rise[q.runs] = static_cast<std::uint32_t>(rise);
    q.end[q.runs] = (q.runs > 0 ? q.end[q.runs - 1] : 0) + count;
    ++q.runs;
  });
  q.entries = q.runs > 0 ? q.end[q.runs - 1] : 0;
  return !q.full;
}

// Base entries low .. high of the kept runs, each run's part of them as
// put(value, count), upwards or downwards, opposite or not.
template <typename Put>
void read_quarter(const quarter_runs &q, int low, int high, bool rising, bool opposite, Put put) {
  // The value and its opposite about the offset, towards the crest or away.
  const std::int64_t offset = q.params.offset;
  const std::int64_t toward = (q.params.maxsine < 0) == opposite ? 1 : -1;
  const auto run_value = [&](int r) {
    return printed_of(offset + toward * static_cast<std::int64_t>(q.rise[r]));
  };
  const int *const ends = q.end;
  int r = static_cast<int>(std::upper_bound(ends, ends + q.runs, rising ? low : high) - ends);
  if (rising) {
    for (int at = low; at <= high; ++r) {
      const int stop = std::min(ends[r], high + 1);
      put(run_value(r), stop - at);
      at = stop;
    }
    return;
  }
  for (int at = high; at >= low; --r) {
    const int start = std::max(r > 0 ? ends[r - 1] : 0, low);
    put(run_value(r), at - start + 1);
    at = start - 1;
  }
}

// The walk over entries first .. first + n - 1 on a mirrored table, piece
// by piece: from the kept quarter where it holds the piece or is walked on
// to it, else walked as it stands (a span that starts past the quarter).
// Two pieces meet at a crest or at zero with the same value on both sides
// at times: emit then has one run given in two parts.
template <typename Emit>
void mirrored_walk(const table_params &params, int first, int n, const decision &d,
                   estimate_margins margins, Emit emit) {
  quarter_runs &q = quarter_for(params, margins);
  for (int i = first, last = first + n; i < last;) {
    const wave_piece piece = piece_of(params, i);
    const int length = std::min(piece.length, last - i);
    const int low = piece.rising ? piece.base : piece.base - length + 1;
    const int high = piece.rising ? piece.base + length - 1 : piece.base;
    if (high < q.entries || (low <= q.entries && extend(q, high + 1, d)))
      read_quarter(q, low, high, piece.rising, piece.opposite, emit);
    else
      walk_turn<false>(params, i, length, d, emit);
    i += length;
  }
}

} // namespace

void printed_entries(const table_params &params, int first, int n, printed_value *out,
                     estimate_margins margins) {
  const decision d = decision_for(params, margins);
  if (walks(params)) {
    const auto fill = [&](printed_value v, int count) { out = std::fill_n(out, count, v); };
    if (mirrors(params))
      mirrored_walk(params, first, n, d, margins, fill);
    else
      walk(params, first, n, d, fill);
    return;
  }
  const bool constant = params.turn == turn_kind::constant;
  const rotations &j = rotations_for(params);
  for_each_run(params, first, n, d.scale, [&](int seeded, int m, const scaled_seed &r) {
    if (constant)
      decide_run<true>(params, first + seeded, r, j, m, out + seeded, d);
    else
      decide_run<false>(params, first + seeded, r, j, m, out + seeded, d);
  });
}

int printed_runs(const table_params &params, int first, int n, printed_run *out) {
  int runs = 0;
  // count more entries of value v: the last run's, where it has that value.
  const auto join = [&](printed_value v, int count) {
    if (runs > 0 && same_value(out[runs - 1].value, v))
      out[runs - 1].count += count;
    else
      out[runs++] = {v, count};
  };
  if (walks(params)) {
    const estimate_margins margins = margins_for(params);
    const decision d = decision_for(params, margins);
    if (mirrors(params))
      // Two pieces of the wave may meet inside one run: the second part
      // joins the first.
      mirrored_walk(params, first, n, d, margins, join);
    else
      // The walk's runs are whole already.
      walk(params, first, n, d, [&](printed_value v, int count) { out[runs++] = {v, count}; });
    return runs;
  }
  printed_value block[ENTRY_BLOCK];
  printed_entries(params, first, n, block);
  for (int k = 0; k < n; ++k)
    join(block[k], 1);
  return runs;
}

void printed_entries(const table_params &params, int first, int n, printed_value *out) {
  printed_entries(params, first, n, out, margins_for(params));
}

bool values_repeat(const table_params &params) {
  const double steepest = std::fabs(static_cast<double>(params.maxsine)) * FULL_TURN / params.count;
  return steepest < 1;
}

std::int64_t exact_path_count() {
  return exact_path_taken;
}

double estimate_bound(const table_params &params) {
  if (params.turn == turn_kind::two_pi) return bound_on_turn(params);
  if (!is_wide(params)) return ESTIMATE_BOUND;
  const auto maxsine = static_cast<double>(std::llabs(params.maxsine));
  const auto offset = static_cast<double>(std::llabs(params.offset));
  return maxsine * WIDE_SINE_ERROR + 6 * U * (maxsine + offset);
}

void estimated_entries(const table_params &params, int first, int n, double *out) {
  const fixed_scale scale = scale_for(params);
  const rotations &j = rotations_for(params);
  for_each_run(params, first, n, scale, [&](int seeded, int m, const scaled_seed &r) {
    estimate_run(r, j, m, out + seeded);
    for (int k = 0; k < m; ++k)
      out[seeded + k] /= scale.one;
  });
}
