// Formula ids of one reasoning problem and bit sets of ids.
//
// A bit set is an array of words of 63 usable bits: id i is bit i mod 63 of
// word i / 63. Every operation uses the sizes of the last initMisc, so a
// set made before a later initMisc with another size must not be used.
// Operations fail with Invalid_argument("index out of bounds") where they
// would reach outside a set's words (a negative id or one past them, a set
// with fewer words than the current size) or outside arrayNeg.
#pragma once

#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zerl {

// The start-up state: nothing sized yet.
void MiscSolver_init();

}  // namespace zerl

namespace zerl::MiscSolver {

using bitset = std::vector<std::int64_t>;
using FSet = std::set<std::int64_t>;
template <class V>
using FMap = std::map<std::int64_t, V>;

// The solver's tables per id; arrayNeg[i] is the id of the negation of i,
// negative when it has none (read by addBS and addBSc).
extern std::vector<std::int64_t> arrayType;
extern std::vector<std::int64_t> arrayDest1;
extern std::vector<std::int64_t> arrayDest2;
extern std::vector<std::int64_t> arrayNeg;

// Statistics of a search, reset by initMisc.
extern std::int64_t nodecount;
extern std::int64_t pathlength;
extern std::int64_t cacherun;
extern std::int64_t postfixcount;

extern std::int64_t nrFormulae;
// The diamond-like ids lposEX .. hposEX, then the box-like ones.
extern std::int64_t lposEX;
extern std::int64_t hposEX;
extern std::int64_t lposAX;
extern std::int64_t hposAX;
extern std::int64_t bsfalse;
extern std::int64_t bstrue;
extern bitset dummyBS;

// Fixes the sizes of one problem and resets the counters. Assertion
// failures for a size that is not positive or needs too many words.
void initMisc(std::int64_t size, std::int64_t bsf, std::int64_t bst, std::int64_t lex,
              std::int64_t nEX, std::int64_t nAX);

// 1, 2, ... after initMisc; Failure("Id overflow!") at the largest integer.
std::int64_t getNewId();

// Invalid_argument("Array.make") before the first initMisc.
bitset makeEmptyBS();
bitset makeBS();  // holds bstrue
bitset makeSingletonBS(std::int64_t id);
void blitBS(const bitset& src, bitset& dst);
bitset copyBS(const bitset& bs);
void emptyBS(bitset& bs);  // leaves bstrue
// Words from the last down, compared as signed 63-bit integers.
int compareBS(const bitset& a, const bitset& b);
std::int64_t hashBS(const bitset& bs);
bool memBS(const bitset& bs, std::int64_t id);
void remBS(bitset& bs, std::int64_t id);
// Sets the bit; false when it was set already, else whether the negation of
// id is in the set too.
bool addBS(bitset& bs, std::int64_t id);
void addBSNoChk(bitset& bs, std::int64_t id);
// Nothing when id is in b; else adds it to b and a and checks b as addBS.
bool addBSc(bitset& a, bitset& b, std::int64_t id);
bitset unionBSNoChk(const bitset& a, const bitset& b);

// Members ascending; bits at or above nrFormulae are not members.
template <class F>
void iterBS(F&& f, const bitset& bs);
template <class F, class A>
A foldBS(F&& f, const bitset& bs, A acc) {
  iterBS([&](std::int64_t id) { acc = f(id, std::move(acc)); }, bs);
  return acc;
}
// The results, highest id first.
template <class F>
auto mapBS(F&& f, const bitset& bs) {
  std::vector<decltype(f(std::int64_t{}))> out;
  iterBS([&](std::int64_t id) { out.push_back(f(id)); }, bs);
  return std::vector(out.rbegin(), out.rend());
}
template <class P>
bitset filterBS(const bitset& bs, P&& pred) {
  bitset out = makeEmptyBS();
  iterBS([&](std::int64_t id) {
    if (pred(id)) addBSNoChk(out, id);
  }, bs);
  return out;
}
// Asks the predicate of every member, also after a false answer.
template <class P>
bool forallBS(const bitset& bs, P&& pred) {
  bool all = true;
  iterBS([&](std::int64_t id) { all = pred(id) && all; }, bs);
  return all;
}
template <class P>
bool existsBS(const bitset& bs, P&& pred) {
  return !forallBS(bs, [&](std::int64_t id) { return !pred(id); });
}
std::int64_t lengthBS(const bitset& bs);
// a is a proper subset of b.
bool subsetBS(const bitset& a, const bitset& b);
bool subsetEqBS(const bitset& a, const bitset& b);
template <class F>
bitset endoMapBS(F&& f, const bitset& bs) {
  bitset out = makeEmptyBS();
  iterBS([&](std::int64_t id) { addBSNoChk(out, f(id)); }, bs);
  return out;
}
// The smallest member if it is at most hposEX (getPFexclEX: below lposEX),
// searching the words up to the one of hposEX; else -1.
std::int64_t getPFinclEX(const bitset& bs);
std::int64_t getPFexclEX(const bitset& bs);
// The members lposEX .. hposEX, ascending.
std::vector<std::int64_t> mkEXList(const bitset& bs);

// prefix "{ " the texts joined by ", " " }".
template <class F, class T>
std::string exportAsSet(const std::string& prefix, F&& f, const T& value) {
  std::string s = prefix + "{ ";
  bool first = true;
  for (const std::string& item : f(value)) {
    if (!first) s += ", ";
    s += item;
    first = false;
  }
  return s + " }";
}
template <class F>
auto exportFSet(F&& f, const bitset& bs) {
  return mapBS(std::forward<F>(f), bs);
}

namespace detail {
extern std::int64_t bssize;
[[noreturn]] void out_of_bounds();
// Out of bounds unless bs has the words of the current size.
inline void check_words(const bitset& bs) {
  if (static_cast<std::int64_t>(bs.size()) < bssize) out_of_bounds();
}
}  // namespace detail

template <class F>
void iterBS(F&& f, const bitset& bs) {
  detail::check_words(bs);
  for (std::int64_t w = 0; w < detail::bssize; ++w) {
    std::uint64_t bits = static_cast<std::uint64_t>(bs[static_cast<std::size_t>(w)]);
    while (bits != 0) {
      const std::int64_t id = w * 63 + std::countr_zero(bits);
      if (id >= nrFormulae) return;
      f(id);
      bits &= bits - 1;
    }
  }
}

}  // namespace zerl::MiscSolver
