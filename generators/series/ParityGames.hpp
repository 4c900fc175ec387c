// Series: parity and dominion games.
//
// Priorities are q0 .. q(n-1). In pgwin and pglose q(n) marks the states
// of the box (universal) player and q(n+1) those of the diamond player; in
// the even/odd and dominion games these are q(n+1) and q(n+2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "runtime/conv.hpp"
#include "series/Series.hpp"

namespace zerl::series {

template <class Self>
struct ParityGames : SeriesGroup<ParityGames, Self> {
  template <class FP, class I>
  auto pgwin(const FP& fp, const I& m, std::int64_t n) const {
    return this->self().alternating_mu_nu(fp, n, parity_body(fp, m, n, true));
  }

  template <class FP, class I>
  auto pglose(const FP& fp, const I& m, std::int64_t n) const {
    return this->self().alternating_nu_mu(fp, n, parity_body(fp, m, n, false));
  }

  template <class FP, class I>
  auto egwin(const FP& fp, const I& m, std::int64_t n) const {
    return even_odd(fp, m, n, true);
  }

  template <class FP, class I>
  auto eglose(const FP& fp, const I& m, std::int64_t n) const {
    return even_odd(fp, m, n, false);
  }

  template <class FP, class I>
  auto pg_even_odd(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.disj(self.psi_neg2(fp, m, n), l.disj(pglose(fp, m, n), egwin(fp, m, n)));
  }

  template <class FP, class I>
  auto neg_pg_even_odd(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.conj(self.psi2(fp, m, n), l.conj(pgwin(fp, m, n), eglose(fp, m, n)));
  }

  // The dominion games of the even priorities, all won.
  template <class FP, class I>
  auto dgwin(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    auto dom_game = [&](std::int64_t p) { return dominion(fp, m, n, p, true); };
    std::vector<typename Self::F> games;
    for (std::int64_t p : self.iota(n))
      if (isEven(p)) games.push_back(dom_game(p));
    return self.l.big_conj(games);
  }

  // One of them lost.
  template <class FP, class I>
  auto dglose(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    auto neg_dom_game = [&](std::int64_t p) { return dominion(fp, m, n, p, false); };
    std::vector<typename Self::F> games;
    for (std::int64_t p : self.iota(n))
      if (isEven(p)) games.push_back(neg_dom_game(p));
    return self.l.big_disj(games);
  }

  template <class FP, class I>
  auto pg_domgame(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.disj(self.psi_neg2(fp, m, n), l.disj(pglose(fp, m, n), dgwin(fp, m, n)));
  }

  template <class FP, class I>
  auto neg_pg_domgame(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.conj(self.psi2(fp, m, n), l.conj(pgwin(fp, m, n), dglose(fp, m, n)));
  }

 private:
  // [m]f, or <m>f when dia.
  template <class I, class Fml>
  auto pg_step(const I& m, bool dia, const Fml& f) const {
    const auto& self = this->self();
    return dia ? self.m.dia(m, f) : self.m.box(m, f);
  }

  // (q(n+1) & \/ (q_i & <m>fp_i)) | (q(n) & \/ (q_i & [m]fp_i)) when win;
  // the modalities exchanged otherwise.
  template <class FP, class I>
  auto parity_body(const FP& fp, const I& m, std::int64_t n, bool win) const {
    const auto& self = this->self();
    const auto& l = self.l;
    auto inside = [&](bool dia) {
      return l.disj_init(n, [&](std::int64_t i) {
        return l.conj(self.ap("q", i), pg_step(m, dia, fp.var(GenCommon::fp_var_name(i))));
      });
    };
    auto inside_e = [&] { return inside(win); };
    auto inside_a = [&] { return inside(!win); };
    return l.disj(l.conj(self.ap("q", wrap_add(n, 1)), inside_e()),
                  l.conj(self.ap("q", n), inside_a()));
  }

  // nu x.mu Y.(...) when win, mu x.nu Y.(...) with the modalities
  // exchanged otherwise: odd priorities lead to x, even ones to Y.
  template <class FP, class I>
  auto even_odd(const FP& fp, const I& m, std::int64_t n, bool win) const {
    const auto& self = this->self();
    const auto& l = self.l;
    const std::vector<std::int64_t> all = self.iota(n);
    auto side = [&](bool dia) {
      auto pick = [&](bool odd, const char* v) {
        std::vector<typename Self::F> ds;
        for (std::int64_t i : all)
          if (odd ? isOdd(i) : isEven(i)) ds.push_back(l.conj(self.ap("q", i), pg_step(m, dia, fp.var(v))));
        return l.big_disj(ds);
      };
      return l.disj(pick(true, "x"), pick(false, "Y"));
    };
    auto body = l.disj(l.conj(self.ap("q", wrap_add(n, 2)), side(win)),
                       l.conj(self.ap("q", wrap_add(n, 1)), side(!win)));
    return win ? fp.nu("x", fp.mu("Y", body)) : fp.mu("x", fp.nu("Y", body));
  }

  // The dominion game of the even priority p: nu x.mu Y.nu Z.(...) when
  // win, the modalities exchanged and the binders swapped otherwise.
  // Priorities above p lead to x, p to Y, those below p to Z.
  template <class FP, class I>
  auto dominion(const FP& fp, const I& m, std::int64_t n, std::int64_t p, bool win) const {
    const auto& self = this->self();
    const auto& l = self.l;
    const std::vector<std::int64_t> all = self.iota(n);
    auto side = [&](bool dia) {
      auto disjunct = [&](std::int64_t j, const char* v) {
        return l.conj(self.ap("q", j), pg_step(m, dia, fp.var(v)));
      };
      std::vector<typename Self::F> above, below;
      for (std::int64_t j : all)
        if (j > p) above.push_back(disjunct(j, "x"));
      for (std::int64_t j : all)
        if (j < p) below.push_back(disjunct(j, "Z"));
      return l.disj(l.conj(self.ap("q", p), pg_step(m, dia, fp.var("Y"))),
                    l.disj(l.big_disj(above), l.big_disj(below)));
    };
    auto body = l.disj(l.conj(self.ap("q", wrap_add(n, 2)), side(win)),
                       l.conj(self.ap("q", wrap_add(n, 1)), side(!win)));
    return win ? fp.nu("x", fp.mu("Y", fp.nu("Z", body))) : fp.mu("x", fp.nu("Y", fp.mu("Z", body)));
  }
};

}  // namespace zerl::series
