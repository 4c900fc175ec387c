// Series: castles, modulo, gamma-star and parity-game model checking.
//
// Agents are numbered 1 .. n; a coalition is a list of agent numbers in
// ascending order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "runtime/error.hpp"
#include "series/Series.hpp"

namespace zerl::series {

template <class Self>
struct Systems : SeriesGroup<Systems, Self> {
  // For each agent, that it alone keeps its castle forever; then for each
  // split of the agents into the first s and the rest, that the first s
  // can bring about that exactly the rest have lost. T's indices are
  // coalitions.
  template <class T>
  auto castles(const T& t, std::int64_t n) const {
    const auto& l = self().l;
    const std::vector<std::int64_t> agents = TList::range(1, n);
    auto lost = [&](std::int64_t i) { return l.prop(std::string("lost_").append(std::to_string(i))); };
    std::vector<typename Self::F> result;
    result.reserve(2 * agents.size() + 1);
    for (std::int64_t i : agents) result.push_back(t.ag(std::vector<std::int64_t>{i}, l.neg(lost(i))));
    for (std::size_t s = 0; s <= agents.size(); ++s) {
      const std::vector<std::int64_t> c(agents.begin(), agents.begin() + static_cast<std::ptrdiff_t>(s));
      std::vector<typename Self::F> parts;
      parts.reserve(agents.size());
      for (std::size_t d = s; d < agents.size(); ++d) parts.push_back(lost(agents[d]));
      for (std::int64_t i : c) parts.push_back(l.neg(lost(i)));
      result.push_back(t.af(c, l.big_conj(parts)));
    }
    return result;
  }

  // For k = 1 .. n: the coalition 1 .. k can eventually reach each of
  // p0 .. p(m-1).
  template <class T>
  auto modulo(const T& t, std::int64_t n, std::int64_t m) const {
    const auto& l = self().l;
    const std::vector<std::int64_t> ks = TList::range(1, n);
    if (n >= 1 && m < 0) throw InvalidArgument("List.init");
    std::vector<typename Self::F> result;
    result.reserve(ks.size());
    std::vector<std::int64_t> c;
    for (std::int64_t k : ks) {
      c.push_back(k);
      result.push_back(l.conj_init(m, [&](std::int64_t i) { return t.af(c, p(i)); }));
    }
    return result;
  }

  // For k = 1 .. n, with c the coalition 1 .. k and h = m / 2:
  // nu x. mu y. mu z. x & (p0 | C.box(c, y)) & (ph | C.box(c, z)).
  template <class C, class FP>
  auto moduloMu(const C& cr, const FP& fp, std::int64_t n, std::int64_t m) const {
    const auto& l = self().l;
    const std::vector<std::int64_t> ks = TList::range(1, n);
    const std::int64_t h = m / 2;
    std::vector<typename Self::F> result;
    result.reserve(ks.size());
    std::vector<std::int64_t> c;
    for (std::int64_t k : ks) {
      c.push_back(k);
      result.push_back(fp.nu(
          "x", fp.mu("y", fp.mu("z", l.big_conj({fp.var("x"), l.disj(p(0), cr.box(c, fp.var("y"))),
                                                  l.disj(p(h), cr.box(c, fp.var("z")))})))));
    }
    return result;
  }

  // One step of the family: nu x. phi & mu y. x | dia(a, y). The two-
  // argument form is the step to iterate.
  template <class FP, class I, class Fml>
  auto gammaStar(const FP& fp, const I& a, const Fml& phi) const {
    return gammaStar(fp, a)(phi);
  }
  template <class FP, class I>
  auto gammaStar(const FP& fp, const I& a) const {
    return [l = self().l, m = self().m, fp, a](const typename FP::formula_type& phi) {
      return fp.nu("x", l.conj(phi, fp.mu("y", l.disj(fp.var("x"), m.dia(a, fp.var("y"))))));
    };
  }

  // At a vertex of priority i, pe chooses a successor and pa accepts all;
  // the alternating fixpoints over fp0 .. fp(n-1) decide the winner.
  template <class FP, class I, class Fml>
  auto mc_parity_game(const FP& fp, const I& a, std::int64_t n, const Fml& pa, const Fml& pe) const {
    const auto& s = self();
    const auto& l = s.l;
    auto body = l.disj_init(n, [&](std::int64_t i) {
      const std::string v = GenCommon::fp_var_name(i);
      return l.conj(p(i), l.disj(l.conj(pe, s.m.dia(a, fp.var(v))), l.conj(pa, s.m.box(a, fp.var(v)))));
    });
    return s.alternating_nu_mu(fp, n, body);
  }

 protected:
  using SeriesGroup<Systems, Self>::self;

 private:
  // The atom p followed by i.
  auto p(std::int64_t i) const { return self().l.prop(GenCommon::prop_name(i)); }
};

}  // namespace zerl::series
