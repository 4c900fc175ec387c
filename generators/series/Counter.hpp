// Series: binary counters.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/conv.hpp"
#include "runtime/error.hpp"
#include "series/Series.hpp"

namespace zerl::series {

// 2 to the power n, for 0 <= n <= 61.
inline std::int64_t pow2(std::int64_t n) {
  // The bound of 61 keeps the shift inside int64_t; pow2(3) = 8. early_ac calls it on kr only so
  // that it throws on large sizes.
  if (n < 0 || n > 61) throw InvalidArgument("pow2");
  return std::int64_t{1} << n;
}

// [b(0); ..; b(n-1)]: b(0) is false, b(i) bit i - 1 of x.
inline std::vector<bool> bitlist(std::int64_t n, std::int64_t x) {
  std::vector<bool> bits;
  for (std::int64_t i : TList::range(0, n - 1)) {
    const std::int64_t k = i - 1;
    // Example n = 4, x = 5 (binary 101): i = 0 gives false, then bits 0, 1, 2 of x give true,
    // false, true, so [F; T; F; T]. For k of 63 or more the shift would pass the width, so the
    // sign of x stands for those bits.
    bits.push_back(i > 0 && (k >= 63 ? x < 0 : ((x >> k) & 1) != 0));
  }
  return bits;
}

// Counts below 0 are refused as list creation refuses them.
inline void require_count(std::int64_t n) {
  if (n < 0) throw InvalidArgument("List.init");
}

// Counter bits are atoms s_i; A is a default-index modal record, B a
// temporal record at the default index (both called with the placeholder
// 0), C and FP fixpoint records.
template <class Self>
struct Counter : SeriesGroup<Counter, Self> {
  template <class A, class B, class C>
  auto early_init(const A& a_rec, const B& b_rec, const C& c, const std::string& s,
                  std::int64_t k) const {
    const auto& l = this->self().l;
    auto bits = l.conj_init(k, [&](std::int64_t j) { return l.neg(this->self().ap(s, j - 1)); });
    // At a start world for s, s holds and every counter bit is off; at any s world some next step
    // reaches the fixpoint variable named s, all under ag at index 0.
    return b_rec.ag(0, l.conj(l.imp(l.prop("start" + s), l.conj(l.prop(s), bits)),
                              l.imp(l.prop(s), a_rec.dia(0, c.var(s)))));
  }

  template <class FP, class I>
  auto early_psi(const FP& fp, const I& a, std::int64_t k, const std::string& s,
                 std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    return l.conj_init(n, [&](std::int64_t i) {
      // Bits are addressed downward from k: with k = 3, i = 1 constrains bit 2.
      const std::int64_t pos = k - i;
      // A set bit sends every a-successor into the variable s<pos>; an unset bit stays unset in
      // every a-successor.
      return l.conj(l.disj(l.neg(self.ap(s, pos)), self.m.box(a, fp.var(s + std::to_string(pos)))),
                    l.disj(self.ap(s, pos), self.m.box(a, l.neg(self.ap(s, pos)))));
    });
  }

  template <class A, class FP, class I>
  auto early_c_n(const A& a_rec, const FP& fp, const I& a, std::int64_t k, const std::string& s,
                 std::int64_t j) const {
    // The recursion only lowers j, so only the first call can meet a negative count; j = 0 ends
    // the chain with top.
    require_count(j);
    const auto& self = this->self();
    const auto& l = self.l;
    if (j == 0) return l.top();
    // Called with j = k, t = k - j starts at bit 0. An unset bit t sends every successor to the
    // variable s<t>, and early_psi constrains the j - 1 remaining bits. A set bit t is cleared in
    // every successor, and the recursion goes on to the next bit, so the size grows quadratically
    // in k.
    const std::int64_t t = k - j;
    return l.disj(
        l.big_conj({l.neg(self.ap(s, t)), a_rec.box(0, fp.var(s + std::to_string(t))),
                    early_psi(fp, a, k, s, j - 1)}),
        l.big_conj({self.ap(s, t), a_rec.box(0, l.neg(self.ap(s, t))),
                    early_c_n(a_rec, fp, a, k, s, j - 1)}));
  }

  template <class A, class FP, class I>
  auto early_c(const A& a_rec, const FP& fp, const I& a, const std::string& s, std::int64_t k) const {
    return early_c_n(a_rec, fp, a, k, s, k);
  }

  auto early_bin(const std::string& s, std::int64_t n, std::int64_t x) const {
    const auto& self = this->self();
    const auto& l = self.l;
    const std::vector<bool> bits = bitlist(n, x);
    std::vector<typename Self::F> lits;
    for (std::size_t i = 0; i < bits.size(); ++i) {
      // bitlist makes bit 0 false, so the atom at index 0 always appears negated.
      auto atom = self.ap(s, static_cast<std::int64_t>(i));
      lits.push_back(bits[i] ? atom : l.neg(atom));
    }
    return l.big_conj(lits);
  }

  template <class FP, class I>
  auto early_theta(const FP& fp, const I& a, std::int64_t n) const {
    const auto& self = this->self();
    const auto& l = self.l;
    const std::int64_t count = pow2(n);
    std::vector<typename Self::F> inside;
    for (std::int64_t i = 0; i < count; ++i)
      inside.push_back(l.conj(early_bin("r", n, i - 1), self.m.dia(a, fp.var("fp" + std::to_string(i)))));
    // The alternation runs over count = 2^n variables, so the formula doubles in size with each
    // extra bit.
    return self.alternating_nu_mu(fp, count, l.big_disj(inside));
  }

  template <class A, class B, class C, class I>
  auto early_ac(const A& a_rec, const B& b_rec, const C& c, const I& a, std::int64_t kp,
                std::int64_t km, std::int64_t kr) const {
    // Sizes outside the domain are refused before anything is built.
    const std::int64_t m = std::min(kp, km);
    // The checks run in this order, so with kp < 0 but min(kp, km) not negative, the second check
    // throws. pow2(kr) throws for kr above 61, and its value is dropped.
    require_count(m);
    require_count(kp);
    require_count(kr);
    pow2(kr);
    const auto& self = this->self();
    const auto& l = self.l;
    // The first m bits of p are set, m being the smaller of kp and km; km has no other use.
    auto all_ones = l.conj_init(m, [&](std::int64_t j) { return self.ap("p", j - 1); });
    return l.big_conj(
        {l.prop("startp"), early_init(a_rec, b_rec, c, "p", kp), early_init(a_rec, b_rec, c, "r", kr),
         b_rec.ag(0, l.conj(l.imp(l.prop("r"), early_c(a_rec, c, a, "r", kr)),
                            l.imp(l.prop("p"), early_c(a_rec, c, a, "p", kp)))),
         b_rec.ag(0, l.big_conj({l.imp(all_ones, a_rec.dia(0, l.conj(l.prop("startr"),
                                                                     early_theta(c, a, kr)))),
                                 l.neg(l.conj(l.prop("p"), l.prop("r"))),
                                 l.imp(l.prop("r"), a_rec.box(0, c.var("r")))}))});
  }

  template <class A, class B, class C, class I>
  auto early_caching_ac(const A& a_rec, const B& b_rec, const C& c, const I& a, std::int64_t kp,
                        std::int64_t km, std::int64_t kr) const {
    const auto& self = this->self();
    const auto& l = self.l;
    // Keeps every conjunct of early_ac and adds a third counter q, never true together with p or
    // r. It also adds a flag b that recurs by ag of af. At b, the next steps reach p, then startq,
    // and then worlds without b.
    auto ac = early_ac(a_rec, b_rec, c, a, kp, km, kr);
    return l.big_conj(
        {ac, l.prop("b"), early_init(a_rec, b_rec, c, "q", kp),
         b_rec.ag(0, l.big_conj({l.neg(l.conj(l.prop("p"), l.prop("q"))),
                                 l.neg(l.conj(l.prop("q"), l.prop("r"))),
                                 l.imp(l.prop("q"), early_c(a_rec, c, a, "q", kp))})),
         b_rec.ag(0, l.conj(b_rec.af(0, l.prop("b")),
                            l.imp(l.prop("b"), l.big_conj({self.m.dia(a, c.var("p")),
                                                           self.m.dia(a, c.var("startq")),
                                                           self.m.box(a, l.neg(l.prop("b")))}))))});
  }
};

}  // namespace zerl::series
