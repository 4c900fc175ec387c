// Random formulas and programs by size or by depth, built from weighted
// lists of constructors that the caller supplies, and the weighted-list
// helpers. Every choice draws from the process-wide random state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "genAndCompTimed.hpp"
#include "runtime/random.hpp"

namespace zerl::GenAndComp {

// Items with integer weights; an item is drawn with probability
// proportional to its weight.
template <class T>
using weighted = std::vector<std::pair<T, std::int64_t>>;

template <class T>
std::int64_t addPrios(const weighted<T>& list) {
  std::int64_t sum = 0;
  for (const auto& [item, w] : list) sum += w;
  return sum;
}

// The first item whose running sum of weights exceeds r.
template <class T>
const T& getConst(std::int64_t r, const weighted<T>& list) {
  std::int64_t sum = 0;
  for (const auto& [item, w] : list) {
    sum += w;
    if (sum > r) return item;
  }
  throw Failure("Should not happen. It's a bug.");
}

// The atoms mkAtom(prefix + i) for i below n, each with `weight` and each
// preceded by its negation when `negate` is given, then the extra items
// with weight 1. Without extra items at least one atom is made.
template <class F>
weighted<F> genLiterals(const std::vector<F>& extra, const std::function<F(const F&)>& negate, std::int64_t weight,
                        const std::function<F(const std::string&)>& mkAtom, const std::string& prefix,
                        std::int64_t n) {
  const std::int64_t count = std::max<std::int64_t>(n, extra.empty() ? 1 : 0);
  weighted<F> list;
  for (std::int64_t i = 0; i < count; ++i) {
    F atom = mkAtom(prefix + std::to_string(i));
    if (negate) list.emplace_back(negate(atom), weight);
    list.emplace_back(std::move(atom), weight);
  }
  for (const F& e : extra) list.emplace_back(e, 1);
  return list;
}

// k elements of the list, 1 <= k <= its length: while it is longer, one
// element at a random position is dropped and the rest reversed.
template <class T>
std::vector<T> chooseK(std::int64_t k, std::vector<T> list) {
  if (k < 1 || k > static_cast<std::int64_t>(list.size())) throw AssertFailure(kSource, 206, 2);
  while (static_cast<std::int64_t>(list.size()) > k) {
    const auto drop = static_cast<std::size_t>(random_int(static_cast<std::int64_t>(list.size())));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(drop));
    std::reverse(list.begin(), list.end());
  }
  return list;
}

// The eight weighted lists of a generator of formulas F and programs P.
template <class F, class P>
struct GeneratorLists {
  weighted<F> consts;
  weighted<std::function<F(const F&)>> unaries;
  weighted<std::function<F(const F&, const F&)>> binaries;
  weighted<std::function<F(const P&, const F&)>> progForms;
  weighted<P> progConsts;
  weighted<std::function<P(const P&)>> progUnaries;
  weighted<std::function<P(const F&)>> tests;
  weighted<std::function<P(const P&, const P&)>> progBinaries;
};

template <class F, class P>
using generatorPair = std::pair<std::function<F(std::int64_t)>, std::function<P(std::int64_t)>>;

namespace detail {

// Which of up to three lists a weighted draw falls into, and the draw
// within it; a list that is not allowed weighs 0.
struct Pick {
  int list;
  std::int64_t r;
};
inline Pick pick3(std::int64_t w0, std::int64_t w1, std::int64_t w2) {
  const std::int64_t r = random_int(w0 + w1 + w2);
  if (r < w0) return {0, r};
  if (r < w0 + w1) return {1, r - w0};
  return {2, r - w0 - w1};
}

template <class F, class P>
struct BySize {
  GeneratorLists<F, P> l;
  bool atomicPrograms;

  F formula(std::int64_t s) const {
    if (s < 1) throw Failure("size of formula must be positive");
    if (s == 1) return getConst(random_int(addPrios(l.consts)), l.consts);
    const Pick p = pick3(addPrios(l.unaries), s == 2 ? 0 : addPrios(l.binaries),
                         s == 2 && !atomicPrograms ? 0 : addPrios(l.progForms));
    if (p.list == 0) return getConst(p.r, l.unaries)(formula(s - 1));
    if (p.list == 1) {
      const auto& c = getConst(p.r, l.binaries);
      const std::int64_t s1 = 1 + random_int(s - 2);
      F left = formula(s1);
      return c(left, formula(s - s1 - 1));
    }
    const auto& c = getConst(p.r, l.progForms);
    if (atomicPrograms) {
      P prog = program(1);
      return c(prog, formula(s - 1));
    }
    const std::int64_t ps = 1 + random_int(s - 2);
    P prog = program(ps);
    return c(prog, formula(s - ps - 1));
  }

  P program(std::int64_t s) const {
    if (s < 1) throw Failure("size of formula must be positive");
    if (s == 1) return getConst(random_int(addPrios(l.progConsts)), l.progConsts);
    const Pick p = pick3(addPrios(l.progUnaries), addPrios(l.tests), s == 2 ? 0 : addPrios(l.progBinaries));
    if (p.list == 0) return getConst(p.r, l.progUnaries)(program(s - 1));
    if (p.list == 1) return getConst(p.r, l.tests)(formula(s - 1));
    const auto& c = getConst(p.r, l.progBinaries);
    const std::int64_t s1 = 1 + random_int(s - 2);
    P left = program(s1);
    return c(left, program(s - s1 - 1));
  }
};

template <class F, class P>
struct ByDepth {
  GeneratorLists<F, P> l;
  bool atomicPrograms;

  F formula(std::int64_t d) const {
    if (d <= 0) return getConst(random_int(addPrios(l.consts)), l.consts);
    const Pick p = pick3(addPrios(l.unaries), addPrios(l.binaries), addPrios(l.progForms));
    if (p.list == 0) return getConst(p.r, l.unaries)(formula(d - 1));
    if (p.list == 1) {
      F left = formula(d - 1);
      return getConst(p.r, l.binaries)(left, formula(d - 1));
    }
    P prog = program(atomicPrograms ? 0 : d - 1);
    return getConst(p.r, l.progForms)(prog, formula(d - 1));
  }

  P program(std::int64_t d) const {
    if (d <= 0) return getConst(random_int(addPrios(l.progConsts)), l.progConsts);
    const Pick p = pick3(addPrios(l.progUnaries), addPrios(l.tests), addPrios(l.progBinaries));
    if (p.list == 0) return getConst(p.r, l.progUnaries)(program(d - 1));
    if (p.list == 1) return getConst(p.r, l.tests)(formula(d - 1));
    P left = program(d - 1);
    return getConst(p.r, l.progBinaries)(left, program(d - 1));
  }
};

template <class G>
auto generators_of(std::shared_ptr<const G> g) {
  using F = decltype(g->formula(0));
  using P = decltype(g->program(0));
  return generatorPair<F, P>{[g](std::int64_t n) { return g->formula(n); },
                             [g](std::int64_t n) { return g->program(n); }};
}

}  // namespace detail

// Generators by size (number of nodes). With no unary programs and no
// tests, programs are atomic and a program under a formula is not counted.
template <class F, class P>
generatorPair<F, P> mk_generator(GeneratorLists<F, P> lists) {
  const bool atomic = lists.progUnaries.empty() && lists.tests.empty();
  return detail::generators_of(
      std::make_shared<const detail::BySize<F, P>>(detail::BySize<F, P>{std::move(lists), atomic}));
}

// Generators by depth: every branch has exactly the given depth. With no
// program constructors at all, the program under a formula has depth 0.
template <class F, class P>
generatorPair<F, P> mk_generatorDepth(GeneratorLists<F, P> lists) {
  const bool atomic = lists.progUnaries.empty() && lists.tests.empty() && lists.progBinaries.empty();
  return detail::generators_of(
      std::make_shared<const detail::ByDepth<F, P>>(detail::ByDepth<F, P>{std::move(lists), atomic}));
}

}  // namespace zerl::GenAndComp
