// Series: parity versus Büchi automata.
//
// Priorities are q0 .. q(n-1). The existential family steps with the
// diamond in its accepting forms, the universal one with the box; each
// complement form uses the other modality and the other binder kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "series/Series.hpp"

namespace zerl::series {

// The parity forms put parity_inside under the alternating binders that self supplies, while the
// Büchi forms go through buechi_family; its four flags are, in order, the modality, the binder
// order, odd or even priorities, and whether the per-priority automata are disjoined or conjoined.
template <class Self>
struct Automata : SeriesGroup<Automata, Self> {
  template <class FP, class I>
  auto epa_acc(const FP& fp, const I& m, std::int64_t n) const {
    // The existential accepting form steps with <m> under mu-outermost alternation; with n = 3 its
    // inside is the disjunction of q_i and the <m> step to the variable for i, for i = 0, 1, 2.
    return this->self().alternating_mu_nu(fp, n, parity_inside(fp, m, n, true));
  }

  template <class FP, class I>
  auto epa_nacc(const FP& fp, const I& m, std::int64_t n) const {
    return this->self().alternating_nu_mu(fp, n, parity_inside(fp, m, n, false));
  }

  // Disjoins, over the odd priorities, automata with mu x.nu Y.mu Z binders stepping with <m>;
  // with n = 4 these are p = 1 and p = 3.
  template <class FP, class I>
  auto enba_acc(const FP& fp, const I& m, std::int64_t n) const {
    return buechi_family(fp, m, n, true, true, true, true);
  }

  template <class FP, class I>
  auto enba_nacc(const FP& fp, const I& m, std::int64_t n) const {
    // The counterpart of enba_acc: [m] steps, nu x.mu Y.nu Z binders, and the per-priority
    // automata conjoined.
    return buechi_family(fp, m, n, false, false, true, false);
  }

  template <class FP, class I>
  auto enpa_is_enba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    // Outside the psi_neg3 disjunct, both (epa_nacc | enba_acc) and (epa_acc | enba_nacc) must
    // hold, so each family's accepting form is joined to the other family's non-accepting form.
    return l.disj(self.psi_neg3(fp, m, n),
                  l.conj(l.disj(epa_nacc(fp, m, n), enba_acc(fp, m, n)),
                         l.disj(epa_acc(fp, m, n), enba_nacc(fp, m, n))));
  }

  template <class FP, class I>
  auto neg_enpa_is_enba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    // Mirrors enpa_is_enba with the connectives swapped: the guard is everywhere_only_one_q, and
    // the body holds where one family's accepting form holds together with the other family's
    // non-accepting form.
    return l.conj(self.everywhere_only_one_q(fp, m, n),
                  l.disj(l.conj(epa_acc(fp, m, n), enba_nacc(fp, m, n)),
                         l.conj(epa_nacc(fp, m, n), enba_acc(fp, m, n))));
  }

  template <class FP, class I>
  auto enpa_to_enba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    // Only one direction of enpa_is_enba; its negation below keeps epa_acc together with
    // enba_nacc.
    return l.disj(self.psi_neg3(fp, m, n), l.disj(epa_nacc(fp, m, n), enba_acc(fp, m, n)));
  }

  template <class FP, class I>
  auto neg_enpa_to_enba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.conj(self.everywhere_only_one_q(fp, m, n), l.conj(epa_acc(fp, m, n), enba_nacc(fp, m, n)));
  }

  template <class FP, class I>
  auto upa_acc(const FP& fp, const I& m, std::int64_t n) const {
    // The universal family swaps the modalities: upa_acc steps with [m] and upa_nacc with <m>,
    // while the binder order stays that of the existential forms.
    return this->self().alternating_mu_nu(fp, n, parity_inside(fp, m, n, false));
  }

  template <class FP, class I>
  auto upa_nacc(const FP& fp, const I& m, std::int64_t n) const {
    return this->self().alternating_nu_mu(fp, n, parity_inside(fp, m, n, true));
  }

  template <class FP, class I>
  auto unba_acc(const FP& fp, const I& m, std::int64_t n) const {
    // Same binder order and odd priorities as enba_acc, but with [m] steps; unba_nacc steps with
    // <m> and conjoins.
    return buechi_family(fp, m, n, false, true, true, true);
  }

  template <class FP, class I>
  auto unba_nacc(const FP& fp, const I& m, std::int64_t n) const {
    return buechi_family(fp, m, n, true, false, true, false);
  }

  template <class FP, class I>
  auto unpa_is_unba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.disj(self.psi_neg3(fp, m, n),
                  l.conj(l.disj(upa_nacc(fp, m, n), unba_acc(fp, m, n)),
                         l.disj(upa_acc(fp, m, n), unba_nacc(fp, m, n))));
  }

  template <class FP, class I>
  auto neg_unpa_is_unba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.conj(self.everywhere_only_one_q(fp, m, n),
                  l.disj(l.conj(upa_acc(fp, m, n), unba_nacc(fp, m, n)),
                         l.conj(upa_nacc(fp, m, n), unba_acc(fp, m, n))));
  }

  template <class FP, class I>
  auto unpa_to_unba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.disj(self.psi_neg3(fp, m, n), l.disj(upa_nacc(fp, m, n), unba_acc(fp, m, n)));
  }

  template <class FP, class I>
  auto neg_unpa_to_unba(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.conj(self.everywhere_only_one_q(fp, m, n), l.conj(upa_acc(fp, m, n), unba_nacc(fp, m, n)));
  }

  template <class FP, class I>
  auto unba_acc_dual(const FP& fp, const I& m, std::int64_t n) const {
    // The dual variants use the even priorities: this one conjoins nu-outer automata stepping with
    // [m], unba_nacc_dual disjoins mu-outer ones stepping with <m>.
    return buechi_family(fp, m, n, false, false, false, false);
  }

  template <class FP, class I>
  auto unba_nacc_dual(const FP& fp, const I& m, std::int64_t n) const {
    return buechi_family(fp, m, n, true, true, false, true);
  }

  template <class FP, class I>
  auto unpa_is_unba_dual(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.disj(self.psi_neg3(fp, m, n),
                  l.conj(l.disj(upa_nacc(fp, m, n), unba_acc_dual(fp, m, n)),
                         l.disj(upa_acc(fp, m, n), unba_nacc_dual(fp, m, n))));
  }

  template <class FP, class I>
  auto neg_unpa_is_unba_dual(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.conj(self.everywhere_only_one_q(fp, m, n),
                  l.disj(l.conj(upa_acc(fp, m, n), unba_nacc_dual(fp, m, n)),
                         l.conj(upa_nacc(fp, m, n), unba_acc_dual(fp, m, n))));
  }

 private:
  // [m]f, or <m>f when dia.
  template <class I, class Fml>
  auto aut_step(const I& m, bool dia, const Fml& f) const {
    const auto& self = this->self();
    return dia ? self.m.dia(m, f) : self.m.box(m, f);
  }

  // \/ i=0..n-1 (q_i & <m>fp_i), with [m] unless dia.
  template <class FP, class I>
  auto parity_inside(const FP& fp, const I& m, std::int64_t n, bool dia) const {
    const auto& self = this->self();
    const auto& l = self.l;
    auto inside = [&](std::int64_t i) {
      // The variable is named through GenCommon::fp_var_name(i), so it refers to whichever binder
      // the alternating helper gives that name.
      return l.conj(self.ap("q", i), aut_step(m, dia, fp.var(GenCommon::fp_var_name(i))));
    };
    return l.disj_init(n, inside);
  }

  // For the priority p: sx x.sY Y.sZ Z.((q_p & M Y) | (\/ [q_j & M x | j > p]
  // | \/ [q_j & M Z | j < p])), M the step; the binders are mu, nu, mu when
  // least_outer, nu, mu, nu otherwise.
  template <class FP, class I>
  auto priority_aut(const FP& fp, const I& m, const std::vector<std::int64_t>& all, std::int64_t p,
                    bool dia, bool least_outer) const {
    const auto& self = this->self();
    const auto& l = self.l;
    auto disjunct = [&](std::int64_t j, const char* v) {
      return l.conj(self.ap("q", j), aut_step(m, dia, fp.var(v)));
    };
    std::vector<typename Self::F> above, below;
    // Example with all = 0 .. 3 and p = 1: above holds q2 and q3 stepping to x, below holds q0
    // stepping to Z, and q1 itself steps to Y in the first disjunct.
    for (std::int64_t j : all)
      if (j > p) above.push_back(disjunct(j, "x"));
    for (std::int64_t j : all)
      if (j < p) below.push_back(disjunct(j, "Z"));
    auto body = l.disj(l.conj(self.ap("q", p), aut_step(m, dia, fp.var("Y"))),
                       l.disj(l.big_disj(above), l.big_disj(below)));
    // The priority decides which variable each disjunct reaches, and least_outer only picks the
    // binder kinds, so one body serves both the accepting and the non-accepting members.
    return least_outer ? fp.mu("x", fp.nu("Y", fp.mu("Z", body)))
                       : fp.nu("x", fp.mu("Y", fp.nu("Z", body)));
  }

  // The Büchi-type members: one automaton per odd (or even) priority,
  // combined with \/ or /\.
  template <class FP, class I>
  auto buechi_family(const FP& fp, const I& m, std::int64_t n, bool dia, bool least_outer, bool odd,
                     bool any) const {
    const auto& l = this->self().l;
    const std::vector<std::int64_t> all = this->self().iota(n);
    std::vector<typename Self::F> auts;
    // With odd and n = 1 no priority passes, so auts stays empty and the result is whatever the
    // logic gives for an empty big_disj or big_conj.
    for (std::int64_t p : all)
      if (odd ? isOdd(p) : isEven(p)) auts.push_back(priority_aut(fp, m, all, p, dia, least_outer));
    return any ? l.big_disj(auts) : l.big_conj(auts);
  }
};

}  // namespace zerl::series
