// Series: non-aconjunctive automata and trees.
#pragma once

#include <string>
#include <vector>

#include "Formula.hpp"
#include "ZerlUtils.hpp"
#include "runtime/conv.hpp"
#include "series/Series.hpp"

namespace zerl::series {

// Builds formulas about priority atoms q0 .. q(n-1) and about graded trees, calling the rest of
// the record through self(). ne gives the parity condition as one conjunction of implications
// under the record's alternating binder chain. bp gives it as a conjunction of three-binder
// blocks, one per even priority. unpa_is_unba_nonaconj relates ne and bp under the assumption that
// exactly one priority holds in every state, and neg_unpa_is_unba_nonaconj spells out its
// negation. tree and btree use a graded modal record, and unsatTree conjoins them over the atom p.
template <class Self>
struct Trees : SeriesGroup<Trees, Self> {
  // The parity part as a conjunction of implications, one per priority.
  template <class FP, class I>
  auto ne(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    // Each state of priority i must send every successor into the binder of that priority.
    auto conjuncts = l.conj_init(n, [&](std::int64_t i) {
      return l.imp(self.ap("q", i), self.m.box(m, fp.var("fp" + std::to_string(i))));
    });
    // The chain binds all n fixpoint variables around the single conjunction.
    return self.alternating_mu_nu(fp, n, conjuncts);
  }

  // The Buechi-type part: one block per even i in 0 .. n.
  template <class FP, class I>
  auto bp(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    auto imp_to_box = [&](const std::string& x, std::int64_t j) {
      return l.imp(self.ap("q", j), self.m.box(m, fp.var(x)));
    };
    std::vector<typename Self::F> blocks;
    // The range includes n: for n = 3, blocks are built for i = 0 and i = 2.
    for (std::int64_t i : TList::range(0, n)) {
      if (!isEven(i)) continue;
      // Within block i, priority i leads to Y, higher ones to Xx and lower ones to Z. For i = 2
      // and n = 3: q2 goes to Y, q3 to Xx, and q0 and q1 to Z.
      auto body = l.big_conj({imp_to_box("Y", i),
                              self.and_range(i + 1, n, [&](std::int64_t j) { return imp_to_box("Xx", j); }),
                              self.and_range(0, i - 1, [&](std::int64_t j) { return imp_to_box("Z", j); })});
      blocks.push_back(fp.nu("Xx", fp.mu("Y", fp.nu("Z", body))));
    }
    return l.big_conj(blocks);
  }

  template <class FP, class I>
  auto unpa_is_unba_nonaconj(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    // The equivalence is asserted only under the everywhere-exactly-one-priority precondition.
    return self.l.imp(self.everywhere_only_one_q(fp, m, n),
                      free_equiv(self.l)(ne(fp, m, n), bp(fp, m, n)));
  }

  template <class FP, class I>
  auto neg_unpa_is_unba_nonaconj(const FP& fp, const I& m, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    // The precondition holds and exactly one of ne and bp holds; each of them is built twice.
    return l.conj(self.everywhere_only_one_q(fp, m, n),
                  l.disj(l.conj(ne(fp, m, n), l.neg(bp(fp, m, n))),
                         l.conj(bp(fp, m, n), l.neg(ne(fp, m, n)))));
  }

  // G is a modal record over grades.
  template <class G, class FP, class Fml>
  auto tree(const G& g, const FP& fp, std::int64_t n, const Fml& f) const {
    const auto& l = this->self().l;
    // A greatest fixpoint: every state keeps f under the grade-n box and has a grade n + 1
    // successor without f.
    return fp.nu("x", l.conj(g.box(n, l.conj(f, fp.var("x"))), g.dia(wrap_add(n, 1), l.neg(f))));
  }

  template <class G, class FP, class Fml>
  auto btree(const G& g, const FP& fp, std::int64_t n, const Fml& f) const {
    const auto& l = this->self().l;
    // A least fixpoint that must reach a state whose grade n + 1 box forces f.
    return fp.mu("x", l.disj(g.box(n, l.conj(f, fp.var("x"))), g.box(wrap_add(n, 1), f)));
  }

  template <class G, class FP>
  auto unsatTree(const G& g, const FP& fp, std::int64_t n) const {
    const auto& l = this->self().l;
    // Both formulas use the same atom p.
    return l.conj(tree(g, fp, n, l.prop("p")), btree(g, fp, n, l.prop("p")));
  }
};

}  // namespace zerl::series
