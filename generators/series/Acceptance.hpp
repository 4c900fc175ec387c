// Series: acceptance conditions.
//
// A condition refers to a fixpoint variable one step ahead only through
// its `next` argument, a callable from a variable name to a formula; the
// overloads without it step with dia (Rabin and Streett families) or box
// (Buechi and co-Buechi) at the index a.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZerlUtils.hpp"
#include "series/Series.hpp"

namespace zerl::series {

template <class Self>
struct Acceptance : SeriesGroup<Acceptance, Self> {
  // mu X(2n+1). D(2n, []): each level chooses the next pair j of the order
  // l and binds nu X(i, l.j), mu X(i-1, l.j); the levels are disjoined.
  template <class FP, class I, class Next, class Inf, class Fin>
  auto rabin(const FP& fp, const I&, const Next& next, const Inf& inf, const Fin& fin,
             std::int64_t n) const {
    return over_orders(fp, next, inf, fin, n, false);
  }
  template <class FP, class I, class Inf, class Fin>
  auto rabin(const FP& fp, const I& a, const Inf& inf, const Fin& fin, std::int64_t n) const {
    return rabin(fp, a, dia_next(fp, a), inf, fin, n);
  }

  // As rabin with the fixpoints swapped and the levels conjoined; both
  // members of each base disjunct step to the greatest-fixpoint variable.
  template <class FP, class I, class Next, class Req, class Grant>
  auto streett(const FP& fp, const I&, const Next& next, const Req& req, const Grant& grant,
               std::int64_t n) const {
    return over_orders(fp, next, req, grant, n, true);
  }
  template <class FP, class I, class Req, class Grant>
  auto streett(const FP& fp, const I& a, const Req& req, const Grant& grant, std::int64_t n) const {
    return streett(fp, a, dia_next(fp, a), req, grant, n);
  }

  template <class FP, class I, class Next, class Inf, class Fin>
  auto rabinPairAconj(const FP& fp, const I&, const Next& next, const Inf& inf, const Fin& fin,
                      std::int64_t k) const {
    const auto f = fin(k);
    return fp.mu("Xx", fp.nu("Y", fp.mu("Z", aconj_body(next, inf(k), f))));
  }
  template <class FP, class I, class Inf, class Fin>
  auto rabinPairAconj(const FP& fp, const I& a, const Inf& inf, const Fin& fin, std::int64_t k) const {
    return rabinPairAconj(fp, a, dia_next(fp, a), inf, fin, k);
  }

  template <class FP, class I, class Next, class Req, class Grant>
  auto streettPairAconj(const FP& fp, const I&, const Next& next, const Req& req, const Grant& grant,
                        std::int64_t k) const {
    const auto g = grant(k);
    return fp.nu("Xx", fp.mu("Y", fp.nu("Z", aconj_body(next, req(k), g))));
  }
  template <class FP, class I, class Req, class Grant>
  auto streettPairAconj(const FP& fp, const I& a, const Req& req, const Grant& grant,
                        std::int64_t k) const {
    return streettPairAconj(fp, a, dia_next(fp, a), req, grant, k);
  }

  // The implicative forms step to "Y" in their second and third members;
  // "Z" is bound and not used.
  template <class FP, class I, class Next, class Inf, class Fin>
  auto rabinPair(const FP& fp, const I&, const Next& next, const Inf& inf, const Fin& fin,
                 std::int64_t k) const {
    const auto& l = self().l;
    const auto f = fin(k);
    return fp.mu("Xx", fp.nu("Y", fp.mu("Z", l.big_disj(implications(next, inf(k), f)))));
  }
  template <class FP, class I, class Inf, class Fin>
  auto rabinPair(const FP& fp, const I& a, const Inf& inf, const Fin& fin, std::int64_t k) const {
    return rabinPair(fp, a, dia_next(fp, a), inf, fin, k);
  }

  template <class FP, class I, class Next, class Req, class Grant>
  auto streettPair(const FP& fp, const I&, const Next& next, const Req& req, const Grant& grant,
                   std::int64_t k) const {
    const auto& l = self().l;
    const auto g = grant(k);
    return fp.nu("Xx", fp.mu("Y", fp.nu("Z", l.big_conj(implications(next, req(k), g)))));
  }
  template <class FP, class I, class Req, class Grant>
  auto streettPair(const FP& fp, const I& a, const Req& req, const Grant& grant, std::int64_t k) const {
    return streettPair(fp, a, dia_next(fp, a), req, grant, k);
  }

  // One co-Buechi-like block per pair, stepping with K's box at the
  // default index.
  template <class K, class FP, class Inf, class Fin>
  auto reactive(const K& kr, const FP& fp, const Inf& inf, const Fin& fin, std::int64_t n) const {
    const auto& s = self();
    const auto& l = s.l;
    return s.and_range(1, n, [&](std::int64_t k) {
      auto step = [&](const char* v) { return kr.box(0, fp.var(v)); };
      auto i = inf(k);
      auto f = fin(k);
      return fp.nu("x", fp.mu("Y", fp.nu("Z", l.big_disj({l.conj(f, step("x")),
                                                            l.big_conj({i, l.neg(f), step("Y")}),
                                                            l.big_conj({l.neg(i), l.neg(f), step("Z")})}))));
    });
  }

  template <class FP, class I, class Next, class P>
  auto buechi(const FP& fp, const I&, const Next& next, const P& p) const {
    return fp.nu("x", fp.mu("Y", two_way(next, p)));
  }
  template <class FP, class I, class P>
  auto buechi(const FP& fp, const I& a, const P& p) const {
    return buechi(fp, a, box_next(fp, a), p);
  }

  template <class FP, class I, class Next, class P>
  auto coBuechi(const FP& fp, const I&, const Next& next, const P& p) const {
    return fp.mu("x", fp.nu("Y", two_way(next, p)));
  }
  template <class FP, class I, class P>
  auto coBuechi(const FP& fp, const I& a, const P& p) const {
    return coBuechi(fp, a, box_next(fp, a), p);
  }

 protected:
  using SeriesGroup<Acceptance, Self>::self;

 private:
  template <class FP, class I>
  auto dia_next(const FP& fp, const I& a) const {
    return [m = self().m, fp, a](const std::string& v) { return m.dia(a, fp.var(v)); };
  }
  template <class FP, class I>
  auto box_next(const FP& fp, const I& a) const {
    return [m = self().m, fp, a](const std::string& v) { return m.box(a, fp.var(v)); };
  }

  // big_disj[conj(f, next Xx); big_conj[~f; i; next Y]; big_conj[~f; ~i; next Z]].
  template <class Next, class Fml>
  auto aconj_body(const Next& next, const Fml& i, const Fml& f) const {
    const auto& l = self().l;
    auto first = l.conj(f, next("Xx"));
    auto second = l.big_conj({l.neg(f), i, next("Y")});
    auto third = l.big_conj({l.neg(f), l.neg(i), next("Z")});
    return l.big_disj({first, second, third});
  }

  // [f => next Xx; ~f & i => next Y; ~f & ~i => next Y].
  template <class Next, class Fml>
  auto implications(const Next& next, const Fml& i, const Fml& f) const {
    const auto& l = self().l;
    auto first = l.imp(f, next("Xx"));
    auto second = l.imp(l.conj(l.neg(f), i), next("Y"));
    auto third = l.imp(l.conj(l.neg(f), l.neg(i)), next("Y"));
    return std::vector<typename Self::F>{first, second, third};
  }

  // disj(conj(p, next x), conj(~p, next Y)).
  template <class Next, class P>
  auto two_way(const Next& next, const P& p) const {
    const auto& l = self().l;
    auto first = l.conj(p, next("x"));
    return l.disj(first, l.conj(l.neg(p), next("Y")));
  }

  // The Rabin (streett = false) or Streett condition over every order of
  // the pairs 1 .. n; inf and fin are req and grant for Streett.
  template <class FP, class Next, class Inf, class Fin>
  auto over_orders(const FP& fp, const Next& next, const Inf& inf, const Fin& fin, std::int64_t n,
                   bool streett) const {
    const std::vector<std::int64_t> pairs = TList::range(1, n);
    const std::string top_var = namescheme("X", 2 * n + 1, {});
    Orders<FP, Next, Inf, Fin> o{self(), fp, next, inf, fin, n, streett, top_var, {},
                                 std::vector<char>(pairs.size() + 1, 0)};
    auto body = o.level(2 * n);
    return streett ? fp.nu(top_var, body) : fp.mu(top_var, body);
  }

  template <class FP, class Next, class Inf, class Fin>
  struct Orders {
    using F = typename Self::F;
    const Self& s;
    const FP& fp;
    const Next& next;
    const Inf& inf;
    const Fin& fin;
    std::int64_t n;
    bool streett;
    const std::string& top_var;
    std::vector<std::int64_t> order;  // the pairs chosen so far
    std::vector<char> used;           // used[j]: pair j is in order

    // D(i, order).
    F level(std::int64_t i) {
      const auto& l = s.l;
      if (i == 0) return base();
      std::vector<F> branches;
      for (std::int64_t j = 1; j <= n; ++j) {
        if (used[static_cast<std::size_t>(j)]) continue;
        order.push_back(j);
        used[static_cast<std::size_t>(j)] = 1;
        const std::string outer = namescheme("X", i, order);
        const std::string inner = namescheme("X", i - 1, order);
        F below = level(i - 2);
        branches.push_back(streett ? fp.mu(outer, fp.nu(inner, below)) : fp.nu(outer, fp.mu(inner, below)));
        used[static_cast<std::size_t>(j)] = 0;
        order.pop_back();
      }
      return streett ? l.big_conj(branches) : l.big_disj(branches);
    }

    // D(0, order), order holding all n pairs.
    F base() {
      const auto& l = s.l;
      const F head = fin(at(1, order));
      const F first = l.conj(head, next(top_var));
      const F rest = s.or_range(1, n, [&](std::int64_t k) {
        const F c = s.and_range(1, k, [&](std::int64_t m) { return l.neg(fin(at(m, order))); });
        const std::vector<std::int64_t> prefix = bar(k, order);
        const F i = inf(at(k, order));
        const std::string greatest = namescheme("X", 2 * (n - k) + 2, prefix);
        const std::string least = streett ? greatest : namescheme("X", 2 * (n - k) + 1, prefix);
        const F on = l.big_conj({c, i, next(greatest)});
        return l.disj(on, l.big_conj({c, l.neg(i), next(least)}));
      });
      return l.disj(first, rest);
    }
  };
};

}  // namespace zerl::series
