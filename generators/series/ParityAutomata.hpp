// Series: parity conditions and linear parity automata.
//
// Priorities are the atoms q0 .. q(n-1); the parity condition is a chain
// of binders over fp0 .. fp(n-1) whose kinds alternate.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "runtime/conv.hpp"
#include "runtime/error.hpp"
#include "series/Series.hpp"

namespace zerl::series {

template <class Self>
struct ParityAutomata : SeriesGroup<ParityAutomata, Self> {
  // [0; 1; ..; n-1].
  static std::vector<std::int64_t> iota(std::int64_t n) {
    if (n < 0) throw InvalidArgument("List.init");
    return TList::range(0, n - 1);
  }

  // Exactly one of q0 .. q(n-1) holds.
  auto only_one_q(std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    auto disjunct = [&](std::int64_t i) {
      return l.conj_init(n, [&](std::int64_t j) {
        return j == i ? self.ap("q", j) : l.neg(self.ap("q", j));
      });
    };
    return l.disj_init(n, disjunct);
  }

  // nu Xx.(only_one_q(n) & [m]Xx).
  template <class FP, class I>
  auto everywhere_only_one_q(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    return fp.nu("Xx", self.l.conj(only_one_q(n), self.m.box(m, fp.var("Xx"))));
  }

  // nu x.(x & only_one_q(n)).
  template <class FP>
  auto psi(const FP& fp, std::int64_t n) const {
    return fp.nu("x", this->self().l.conj(fp.var("x"), only_one_q(n)));
  }

  template <class FP>
  auto psi_neg(const FP& fp, std::int64_t n) const {
    return this->self().l.neg(psi(fp, n));
  }

  // One priority everywhere, and everywhere exactly one of the player atoms
  // q(n) and q(n+1).
  template <class FP, class I>
  auto psi2(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    auto players = [&] {
      auto a = self.ap("q", n);
      auto e = self.ap("q", wrap_add(n, 1));
      return l.disj(l.conj(l.neg(e), a), l.conj(l.neg(a), e));
    };
    return l.conj(everywhere_only_one_q(fp, m, n),
                  fp.nu("x", l.conj(self.m.box(m, fp.var("x")), players())));
  }

  template <class FP, class I>
  auto psi_neg2(const FP& fp, const I& m, std::int64_t n) const {
    return this->self().l.neg(psi2(fp, m, n));
  }

  template <class FP, class I>
  auto psi_neg3(const FP& fp, const I& m, std::int64_t n) const {
    return this->self().l.neg(everywhere_only_one_q(fp, m, n));
  }

  // sigma fp(k-1). ... fp0.f with fp_i least for even i, greatest for odd
  // i; f itself when k <= 0.
  template <class FP>
  typename FP::formula_type alternating_mu_nu(const FP& fp, std::int64_t k,
                                              typename FP::formula_type f) const {
    return alternate(fp, k, std::move(f), true);
  }

  // The same with the kinds swapped.
  template <class FP>
  typename FP::formula_type alternating_nu_mu(const FP& fp, std::int64_t k,
                                              typename FP::formula_type f) const {
    return alternate(fp, k, std::move(f), false);
  }

  template <class FP>
  auto before_biimpl_neg(const FP& fp, std::int64_t n) const {
    return alternating_nu_mu(fp, n, linear_body(fp, n));
  }

  template <class FP>
  auto before_biimpl(const FP& fp, std::int64_t n) const {
    return alternating_mu_nu(fp, n, linear_body(fp, n));
  }

  // Some odd priority i recurs, and every even priority above it stops.
  template <class FP>
  auto after_biimpl(const FP& fp, std::int64_t n) const {
    const auto& l = this->self().l;
    const std::vector<std::int64_t> all = iota(n);
    auto conjunct = [&](std::int64_t j) { return finitely_often(fp, j); };
    auto disjunct = [&](std::int64_t i) {
      std::vector<typename FP::formula_type> cs;
      for (std::int64_t j : all)
        if (isEven(j) && i < j) cs.push_back(conjunct(j));
      return l.conj(infinitely_often(fp, i), l.big_conj(cs));
    };
    std::vector<typename FP::formula_type> ds;
    for (std::int64_t i : all)
      if (isOdd(i)) ds.push_back(disjunct(i));
    return l.big_disj(ds);
  }

  // Every odd priority i stops, or some even priority above it recurs.
  template <class FP>
  auto after_biimpl_neg(const FP& fp, std::int64_t n) const {
    const auto& l = this->self().l;
    const std::vector<std::int64_t> all = iota(n);
    auto disjunct = [&](std::int64_t j) { return infinitely_often(fp, j); };
    auto conjunct = [&](std::int64_t i) {
      std::vector<typename FP::formula_type> ds;
      for (std::int64_t j : all)
        if (isEven(j) && i < j) ds.push_back(disjunct(j));
      return l.disj(finitely_often(fp, i), l.big_disj(ds));
    };
    std::vector<typename FP::formula_type> cs;
    for (std::int64_t i : all)
      if (isOdd(i)) cs.push_back(conjunct(i));
    return l.big_conj(cs);
  }

  template <class FP>
  auto linear_dpa_is_nba(const FP& fp, std::int64_t n) const {
    const auto& l = this->self().l;
    return l.disj(psi_neg(fp, n), l.conj(l.disj(before_biimpl_neg(fp, n), after_biimpl(fp, n)),
                                         l.disj(before_biimpl(fp, n), after_biimpl_neg(fp, n))));
  }

  template <class FP>
  auto neg_linear_dpa_is_nba(const FP& fp, std::int64_t n) const {
    const auto& l = this->self().l;
    return l.conj(psi(fp, n), l.disj(l.conj(before_biimpl(fp, n), after_biimpl_neg(fp, n)),
                                     l.conj(before_biimpl_neg(fp, n), after_biimpl(fp, n))));
  }

 private:
  // Built from the inside out, so a long chain needs no deep recursion.
  template <class FP>
  static typename FP::formula_type alternate(const FP& fp, std::int64_t k,
                                             typename FP::formula_type f, bool least_at_odd) {
    if (k <= 0) return f;
    for (std::int64_t i : iota(k)) {
      // Binder fp_i sits at depth k - i, whose parity is that of i + 1.
      const bool least = (i % 2 == 0) == least_at_odd;
      std::string v = GenCommon::fp_var_name(i);
      f = least ? fp.mu(std::move(v), f) : fp.nu(std::move(v), f);
    }
    return f;
  }

  // \/ i=0..n-1 (q_i & fp_i).
  template <class FP>
  auto linear_body(const FP& fp, std::int64_t n) const {
    const auto& self = this->self();
    auto inside = [&](std::int64_t i) {
      return self.l.conj(self.ap("q", i), fp.var(GenCommon::fp_var_name(i)));
    };
    return self.l.disj_init(n, inside);
  }

  // nu x.((mu Y.(q_i | Y)) & x).
  template <class FP>
  auto infinitely_often(const FP& fp, std::int64_t i) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return fp.nu("x", l.conj(fp.mu("Y", l.disj(self.ap("q", i), fp.var("Y"))), fp.var("x")));
  }

  // mu x.((nu Y.(~q_j & Y)) | x).
  template <class FP>
  auto finitely_often(const FP& fp, std::int64_t j) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return fp.mu("x", l.disj(fp.nu("Y", l.conj(l.neg(self.ap("q", j)), fp.var("Y"))), fp.var("x")));
  }
};

}  // namespace zerl::series
