/*
 * Keeps the global tables, counters and sizes of one reasoning problem and implements bit sets of
 * formula ids over them. initMisc must run first, because it fixes nrFormulae, the word count and
 * the id ranges that every set operation reads. MiscSolver_init returns all of these to an unsized
 * state. addBS and addBSc also read arrayNeg, reporting when an id and its negation both end up in
 * a set.
 */
#include "MiscSolver.hpp"

#include <algorithm>

#include "runtime/conv.hpp"
#include "runtime/error.hpp"

namespace zerl::MiscSolver {

std::vector<std::int64_t> arrayType;
std::vector<std::int64_t> arrayDest1;
std::vector<std::int64_t> arrayDest2;
std::vector<std::int64_t> arrayNeg;
std::int64_t nodecount;
std::int64_t pathlength;
std::int64_t cacherun;
std::int64_t postfixcount;
std::int64_t nrFormulae;
std::int64_t lposEX;
std::int64_t hposEX;
std::int64_t lposAX;
std::int64_t hposAX;
std::int64_t bsfalse;
std::int64_t bstrue;
bitset dummyBS;

namespace detail {
std::int64_t bssize;

void out_of_bounds() { throw InvalidArgument("index out of bounds"); }
}  // namespace detail

namespace {

using detail::bssize;
using detail::check_words;
using detail::out_of_bounds;
std::int64_t idcount;
std::int64_t idxPF;  // the word of hposEX
std::int64_t bsindex;

// Words hold bits 0 .. 62; bit 62 is the sign of the 63-bit value.
constexpr std::uint64_t kWordBits = (std::uint64_t{1} << 63) - 1;

// The index of the word of id in bs; out of bounds for a negative id or
// one past the set's words.
std::size_t word_of(const bitset& bs, std::int64_t id) {
  // A negative id becomes a huge unsigned value, so its word index fails the size check below.
  const std::uint64_t w = static_cast<std::uint64_t>(id) / 63;
  if (w >= bs.size()) out_of_bounds();
  return static_cast<std::size_t>(w);
}
// The bit of id in its word; only for an id that word_of has accepted.
std::int64_t bit_of(std::int64_t id) { return std::int64_t{1} << (id % 63); }

// The members of the last word's bits below nrFormulae.
std::int64_t member_mask(std::int64_t w) {
  // Example: nrFormulae 70 gives word 0 all 63 bits, while word 1 has last 7 and mask 127.
  const std::int64_t last = nrFormulae - w * 63;
  return last >= 63 ? static_cast<std::int64_t>(kWordBits) : (std::int64_t{1} << last) - 1;
}

// The smallest member, searching words 0 .. idxPF, if it is at most bound.
// Out of bounds when the search runs past the set's words.
std::int64_t first_member_upto(const bitset& bs, std::int64_t bound) {
  // With idxPF at -1 (no diamond ids) the loop is skipped and -1 results.
  const std::int64_t last = std::min(idxPF, static_cast<std::int64_t>(bs.size()) - 1);
  for (std::int64_t w = 0; w <= last; ++w) {
    const auto bits = static_cast<std::uint64_t>(bs[static_cast<std::size_t>(w)]);
    if (bits == 0) continue;
    const std::int64_t id = w * 63 + std::countr_zero(bits);
    // Only the first nonzero word matters: its lowest bit is the smallest member, and a larger one
    // fails the bound without searching further.
    return id <= bound ? id : -1;
  }
  // Reached only when every scanned word was zero; a set with fewer words than idxPF's word is
  // then out of bounds.
  if (last < idxPF) out_of_bounds();
  return -1;
}

}  // namespace

}  // namespace zerl::MiscSolver

namespace zerl {

void MiscSolver_init() {
  using namespace MiscSolver;
  arrayType.clear();
  arrayDest1.clear();
  arrayDest2.clear();
  arrayNeg.clear();
  nodecount = pathlength = cacherun = postfixcount = 0;
  // -1 marks every size as unset; makeEmptyBS refuses to build a set while bssize stays negative.
  nrFormulae = lposEX = hposEX = lposAX = hposAX = bsfalse = bstrue = -1;
  dummyBS.clear();
  idcount = 0;
  idxPF = bssize = bsindex = -1;
}

}  // namespace zerl

namespace zerl::MiscSolver {

void initMisc(std::int64_t size, std::int64_t bsf, std::int64_t bst, std::int64_t lex,
              std::int64_t nEX, std::int64_t nAX) {
  if (size <= 0) throw AssertFailure("src/MiscSolver", 480, 2);
  nrFormulae = size;
  // Ceiling of size over 63: 63 formulae need one word, 64 need two.
  bssize = (size - 1) / 63 + 1;
  if (bssize > kMaxArrayLength) throw AssertFailure("src/MiscSolver", 483, 2);
  bsindex = bssize - 1;
  bsfalse = bsf;
  bstrue = bst;
  lposEX = lex;
  hposEX = lex + nEX - 1;
  // The word holding the last diamond id bounds the prefix search; lex 0 with nEX 0 gives hposEX
  // -1, so no word is searched.
  idxPF = hposEX >= 0 ? hposEX / 63 : -1;
  lposAX = hposEX + 1;
  hposAX = lposAX + nAX - 1;
  nodecount = pathlength = idcount = cacherun = postfixcount = 0;
}

std::int64_t getNewId() {
  // Checks before incrementing so the counter never overflows; ids start at 1 because initMisc
  // resets idcount to 0.
  if (idcount == kMaxInt) throw Failure("Id overflow!");
  return ++idcount;
}

bitset makeEmptyBS() {
  if (bssize < 0) throw InvalidArgument("Array.make");
  return bitset(static_cast<std::size_t>(bssize), 0);
}

bitset makeBS() {
  bitset bs = makeEmptyBS();
  addBSNoChk(bs, bstrue);
  return bs;
}

bitset makeSingletonBS(std::int64_t id) {
  bitset bs = makeEmptyBS();
  addBSNoChk(bs, id);
  return bs;
}

void blitBS(const bitset& src, bitset& dst) {
  check_words(src);
  check_words(dst);
  for (std::int64_t w = 0; w < bssize; ++w) dst[static_cast<std::size_t>(w)] = src[static_cast<std::size_t>(w)];
}

bitset copyBS(const bitset& bs) { return bs; }

void emptyBS(bitset& bs) {
  check_words(bs);
  for (std::int64_t w = 0; w < bssize; ++w) bs[static_cast<std::size_t>(w)] = 0;
  addBSNoChk(bs, bstrue);
}

int compareBS(const bitset& a, const bitset& b) {
  check_words(a);
  check_words(b);
  for (std::int64_t w = bsindex; w >= 0; --w) {
    const std::int64_t x = wrap_int(static_cast<std::uint64_t>(a[static_cast<std::size_t>(w)]));
    const std::int64_t y = wrap_int(static_cast<std::uint64_t>(b[static_cast<std::size_t>(w)]));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::int64_t hashBS(const bitset& bs) {
  check_words(bs);
  // One-at-a-time over the words, in 63-bit arithmetic.
  std::uint64_t h = 0;
  for (std::int64_t w = bsindex; w >= 0; --w) {
    h = (h + static_cast<std::uint64_t>(bs[static_cast<std::size_t>(w)])) & kWordBits;
    h = (h + (h << 10)) & kWordBits;
    h ^= h >> 6;
  }
  // After all words are folded, three final steps mix the value again, and wrap_int turns the
  // 63-bit pattern into a signed result.
  h = (h + (h << 3)) & kWordBits;
  h ^= h >> 11;
  h = (h + (h << 15)) & kWordBits;
  return wrap_int(h);
}

bool memBS(const bitset& bs, std::int64_t id) {
  const std::size_t w = word_of(bs, id);
  return (bs[w] & bit_of(id)) != 0;
}

void remBS(bitset& bs, std::int64_t id) {
  const std::size_t w = word_of(bs, id);
  bs[w] &= ~bit_of(id);
}

void addBSNoChk(bitset& bs, std::int64_t id) {
  const std::size_t w = word_of(bs, id);
  bs[w] |= bit_of(id);
}

bool addBS(bitset& bs, std::int64_t id) {
  // An id already present reports no clash, even if its negation is in the set.
  if (memBS(bs, id)) return false;
  addBSNoChk(bs, id);
  // id is not negative once its bit is set.
  if (static_cast<std::size_t>(id) >= arrayNeg.size()) out_of_bounds();
  // A negative entry, or one at or beyond nrFormulae, means there is no negation to look for and
  // hence no clash.
  const std::int64_t n = arrayNeg[static_cast<std::size_t>(id)];
  return 0 <= n && n < nrFormulae && memBS(bs, n);
}

bool addBSc(bitset& a, bitset& b, std::int64_t id) {
  // Membership is tested in b only; a receives the bit whenever b lacks it.
  if (memBS(b, id)) return false;
  addBSNoChk(a, id);
  return addBS(b, id);
}

bitset unionBSNoChk(const bitset& a, const bitset& b) {
  check_words(a);
  check_words(b);
  // Every word up to bsindex is overwritten, so the bstrue bit from makeBS survives only if a or b
  // holds it.
  bitset out = makeBS();
  for (std::int64_t w = 0; w <= bsindex; ++w) {
    const auto i = static_cast<std::size_t>(w);
    out[i] = a[i] | b[i];
  }
  return out;
}

std::int64_t lengthBS(const bitset& bs) {
  check_words(bs);
  std::int64_t n = 0;
  for (std::int64_t w = 0; w < bssize; ++w) {
    const std::int64_t bits = bs[static_cast<std::size_t>(w)] & member_mask(w);
    n += std::popcount(static_cast<std::uint64_t>(bits));
  }
  return n;
}

bool subsetEqBS(const bitset& a, const bitset& b) {
  check_words(a);
  check_words(b);
  for (std::int64_t w = 0; w < bssize; ++w) {
    const auto i = static_cast<std::size_t>(w);
    if ((a[i] & ~b[i] & member_mask(w)) != 0) return false;
  }
  return true;
}

bool subsetBS(const bitset& a, const bitset& b) { return subsetEqBS(a, b) && lengthBS(a) < lengthBS(b); }

std::int64_t getPFinclEX(const bitset& bs) { return first_member_upto(bs, hposEX); }

// This bound accepts only ids below the diamond range, though the scan still covers the words up
// to hposEX's.
std::int64_t getPFexclEX(const bitset& bs) { return first_member_upto(bs, lposEX - 1); }

std::vector<std::int64_t> mkEXList(const bitset& bs) {
  std::vector<std::int64_t> out;
  for (std::int64_t id = lposEX; id <= hposEX; ++id) {
    if (memBS(bs, id)) out.push_back(id);
  }
  return out;
}

}  // namespace zerl::MiscSolver
