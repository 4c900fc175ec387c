// Series: unsatisfiable condition combinations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZerlUtils.hpp"
#include "series/Series.hpp"

namespace zerl::series {

template <class Self>
struct Unsat : SeriesGroup<Unsat, Self> {
  // The Rabin condition over i, f with the co-Buechi condition of i1 | .. | in.
  template <class FP, class I>
  auto unsatRabinCoBuechi(const FP& fp, const I& a, std::int64_t n) const {
    const auto& s = self();
    const auto rabin = s.rabin(fp, a, atoms("i"), atoms("f"), n);
    return s.l.conj(rabin, s.coBuechi(fp, a, s.or_range(1, n, atoms("i"))));
  }

  // The Rabin condition with the reactivity condition of the same pairs; K
  // steps at the default index.
  template <class K, class FP, class I>
  auto unsatRabinReactive(const K& kr, const FP& fp, const I& a, std::int64_t n) const {
    const auto& s = self();
    const auto rabin = s.rabin(fp, a, atoms("i"), atoms("f"), n);
    return s.l.big_conj({rabin, s.reactive(kr, fp, atoms("i"), atoms("f"), n)});
  }

  // nu U. S(2n, []) over every order of the pairs 1 .. n, with a
  // disjunction of one-pair conditions over r0, g0 .. r(n-1), g(n-1).
  template <class FP, class I>
  auto unsatStreett(const FP& fp, const I& a, std::int64_t n) const {
    const auto& s = self();
    const auto& l = s.l;
    const std::vector<std::int64_t> pairs = TList::range(1, n);
    const std::string top_var = namescheme("x", 2 * n, {});
    StreettOrders<FP, I> o{s, fp, a, n, top_var, {}, std::vector<char>(pairs.size() + 1, 0)};
    const auto streett = fp.nu(top_var, o.level(2 * n));
    const auto not_reactive = l.disj_init(n, [&](std::int64_t k) {
      const auto g = l.prop(std::string("g").append(std::to_string(k)));
      const auto r = s.ap("r", k);
      auto step = [&](const char* v) { return s.m.box(a, fp.var(v)); };
      return fp.mu("x", fp.nu("Y", fp.mu("Z", l.big_disj({l.conj(g, step("x")),
                                                           l.big_conj({l.neg(g), r, step("Y")}),
                                                           l.big_conj({l.neg(g), l.neg(r), step("Z")})}))));
    });
    return l.conj(streett, not_reactive);
  }

 protected:
  using SeriesGroup<Unsat, Self>::self;

 private:
  // k -> the atom s^k.
  auto atoms(const char* s) const {
    return [&self = self(), s](std::int64_t k) { return self.ap(s, k); };
  }

  template <class FP, class I>
  struct StreettOrders {
    using F = typename Self::F;
    const Self& s;
    const FP& fp;
    const I& a;
    std::int64_t n;
    const std::string& top_var;
    std::vector<std::int64_t> order;  // the pairs chosen so far
    std::vector<char> used;           // used[j]: pair j is in order

    // S(i, order): one mu/nu block per remaining pair, conjoined.
    F level(std::int64_t i) {
      if (i == 0) return base();
      std::vector<F> blocks;
      for (std::int64_t j = 1; j <= n; ++j) {
        if (used[static_cast<std::size_t>(j)]) continue;
        order.push_back(j);
        used[static_cast<std::size_t>(j)] = 1;
        const std::string least = namescheme("x", i - 1, order);
        const std::string greatest = namescheme("x", i - 2, order);
        F below = level(i - 2);
        blocks.push_back(fp.mu(least, fp.nu(greatest, below)));
        used[static_cast<std::size_t>(j)] = 0;
        order.pop_back();
      }
      return s.l.big_conj(blocks);
    }

    // S(0, order), order holding all n pairs.
    F base() {
      const auto& l = s.l;
      const F first = s.m.dia(a, fp.var(top_var));
      const F rest = l.conj_init(n, [&](std::int64_t k) {
        const std::vector<std::int64_t> prefix = bar(n - k, order);
        const F r = s.ap("r", k);
        const F off = l.conj(l.neg(r), s.m.dia(a, fp.var(namescheme("x", 2 * k, prefix))));
        const F on = l.conj(r, s.m.dia(a, fp.var(namescheme("x", 2 * k + 1, prefix))));
        std::vector<F> grants;
        for (std::int64_t j : order) grants.push_back(l.prop(std::string("g").append(std::to_string(j))));
        return l.big_disj({off, on, l.big_disj(grants)});
      });
      return l.conj(first, rest);
    }
  };
};

}  // namespace zerl::series
