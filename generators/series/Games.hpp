// Series: games over controllable predecessors.
//
// The vertices of the first player carry ve, those of the second va. A
// controllable predecessor is the next step of an acceptance condition:
// cpree(fp, a, ve, va) is a callable from a variable name to a formula.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/error.hpp"
#include "series/Series.hpp"

namespace zerl::series {

// The conditions themselves come from Acceptance through self(); the members here supply the game
// constraint and a controllable predecessor as the next step.
template <class Self>
struct Games : SeriesGroup<Games, Self> {
  // Everywhere exactly one of ve and va.
  template <class T, class B, class Fml>
  auto game(const T& t, const B& b, const Fml& ve, const Fml& va) const {
    const auto& l = self().l;
    // The exclusive or of ve and va, placed under t.ag at b, so the two roles split the worlds
    // between them.
    return t.ag(b, l.disj(l.conj(ve, l.neg(va)), l.conj(l.neg(ve), va)));
  }

  // disj(conj(ve, dia(a, var v)), conj(va, box(a, var v))).
  template <class FP, class I, class Fml>
  auto cpree(const FP& fp, const I& a, const Fml& ve, const Fml& va) const {
    // The callable holds copies of l, m, fp, a, ve and va, so it stays usable after this call;
    // calling it with "Y" gives (ve & <a>Y) | (va & [a]Y).
    return [l = self().l, m = self().m, fp, a, ve, va](const std::string& v) {
      return l.disj(l.conj(ve, m.dia(a, fp.var(v))), l.conj(va, m.box(a, fp.var(v))));
    };
  }
  template <class FP, class I, class Fml>
  auto cpree(const FP& fp, const I& a, const Fml& ve, const Fml& va, const std::string& v) const {
    return cpree(fp, a, ve, va)(v);
  }

  // cpree with ve in both places; va is not used.
  template <class FP, class I, class Fml>
  auto cprea(const FP& fp, const I& a, const Fml& ve, const Fml&) const {
    // With ve in both places the result reads (ve & <a>v) | (ve & [a]v); coBuechiGame takes its
    // step from here.
    return cpree(fp, a, ve, ve);
  }
  template <class FP, class I, class Fml>
  auto cprea(const FP& fp, const I& a, const Fml& ve, const Fml& va, const std::string& v) const {
    return cprea(fp, a, ve, va)(v);
  }

  template <class FP, class I, class Fml, class Inf, class Fin>
  auto rabinGame(const FP& fp, const I& a, const Fml& ve, const Fml& va, const Inf& inf, const Fin& fin,
                 std::int64_t n) const {
    // a is passed on, but the rabin overload that takes next does not use it; the step is the
    // predecessor alone.
    return self().rabin(fp, a, cpree(fp, a, ve, va), inf, fin, n);
  }

  template <class FP, class I, class Fml>
  auto buechiGame(const FP& fp, const I& a, const Fml& ve, const Fml& va, const Fml& p) const {
    return self().buechi(fp, a, cpree(fp, a, ve, va), p);
  }

  template <class FP, class I, class Fml>
  auto coBuechiGame(const FP& fp, const I& a, const Fml& ve, const Fml& va, const Fml& p) const {
    return self().coBuechi(fp, a, cprea(fp, a, ve, va), p);
  }

  template <class T, class FP, class I, class B>
  auto validRabinGameToBuechiGame(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    refuse_without_pairs(n);
    const auto& s = self();
    const auto& l = s.l;
    const auto ve = l.prop("ve");
    const auto va = l.prop("va");
    const auto g = game(t, b, ve, va);
    const auto r = rabinGame(fp, a, ve, va, atoms("i"), atoms("f"), n);
    // The left side conjoins the game with the Rabin condition over the atoms i_k and f_k; the
    // right side is the Büchi condition on i1 | .. | in.
    return l.imp(l.conj(g, r), buechiGame(fp, a, ve, va, s.or_range(1, n, atoms("i"))));
  }

  template <class T, class FP, class I, class B>
  auto unsatRabinGameCoBuechiGame(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    refuse_without_pairs(n);
    const auto& s = self();
    const auto& l = s.l;
    const auto ve = l.prop("ve");
    const auto va = l.prop("va");
    // Same pieces as validRabinGameToBuechiGame, but the co-Büchi condition on the same
    // disjunction is conjoined rather than implied, and it steps with cprea.
    return l.big_conj({game(t, b, ve, va), rabinGame(fp, a, ve, va, atoms("i"), atoms("f"), n),
                       coBuechiGame(fp, a, ve, va, s.or_range(1, n, atoms("i")))});
  }

  // The Streett game over requests r1 .. rn and grants g1 .. gn.
  template <class T, class FP, class I, class B>
  auto streettGame(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    refuse_without_pairs(n);
    const auto& l = self().l;
    const auto ve = l.prop("ve");
    const auto va = l.prop("va");
    const auto g = game(t, b, ve, va);
    // Requests are the atoms r1 .. rn and grants g1 .. gn, handed to Acceptance::streett as
    // callables.
    return l.conj(g, self().streett(fp, a, cpree(fp, a, ve, va), atoms("r"), atoms("g"), n));
  }

  template <class T, class FP, class I, class B>
  auto streettGameAllPairs(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    refuse_without_pairs(n);
    const auto& l = self().l;
    const auto game_part = streettGame(t, fp, a, b, n);
    // every_pair conjoins streettPair for k = 1 .. n, so the conclusion treats each pair on its
    // own.
    return l.imp(game_part, every_pair(fp, a, n));
  }

  template <class T, class FP, class I, class B>
  auto unsatStreettGameAllPairs(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    return self().l.neg(streettGameAllPairs(t, fp, a, b, n));
  }

  template <class T, class FP, class I, class B>
  auto streettGameInsufficient(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    refuse_without_pairs(n);
    const auto& l = self().l;
    const auto ve = l.prop("ve");
    const auto va = l.prop("va");
    // Holds where the game constraint and every single pair hold while the combined Streett
    // condition fails.
    return l.big_conj({game(t, b, ve, va), every_pair(fp, a, n),
                       l.neg(self().streett(fp, a, cpree(fp, a, ve, va), atoms("r"), atoms("g"), n))});
  }

  template <class T, class FP, class I, class B>
  auto streettGameNoGrants(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    refuse_without_pairs(n);
    const auto& s = self();
    const auto& l = s.l;
    const auto c = cpree(fp, a, l.prop("ve"), l.prop("va"));
    const auto g = atoms("g");
    // nu Y.(<a>true & <a>Y) asks for a successor and a step into Y at every stage; the third
    // conjunct asks at every stage that no grant holds and that the predecessor reaches Y.
    return l.big_conj({streettGame(t, fp, a, b, n),
                       fp.nu("Y", l.conj(s.m.dia(a, l.top()), s.m.dia(a, fp.var("Y")))),
                       fp.nu("Y", s.and_range(1, n, [&](std::int64_t k) { return l.conj(l.neg(g(k)), c("Y")); }))});
  }

  // Request 1 always on; r1 and g1 whatever n is.
  template <class T, class FP, class I, class B>
  auto streettGameAlwaysR1(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    // n is checked even though only r1 and g1 appear outside streettGame, because streettGame
    // builds all n pairs.
    refuse_without_pairs(n);
    const auto& s = self();
    const auto& l = s.l;
    const auto c = cpree(fp, a, l.prop("ve"), l.prop("va"));
    const auto r1 = s.ap("r", 1);
    const auto g1 = s.ap("g", 1);
    const auto game_part = streettGame(t, fp, a, b, n);
    // r1 holds, some successor exists, and every successor satisfies Y again.
    const auto always = fp.nu("Y", l.big_conj({r1, s.m.dia(a, l.top()), s.m.box(a, fp.var("Y"))}));
    // From Y the step goes to Y where g1 holds and to Z elsewhere; Z being a least fixpoint limits
    // the stretches without g1.
    const auto answered =
        fp.nu("Y", fp.mu("Z", l.big_conj({l.imp(g1, c("Y")), l.imp(l.neg(g1), c("Z"))})));
    return l.imp(l.conj(game_part, always), answered);
  }

  template <class T, class FP, class I, class B>
  auto negStreettGameAlwaysR1(const T& t, const FP& fp, const I& a, const B& b, std::int64_t n) const {
    return self().l.neg(streettGameAlwaysR1(t, fp, a, b, n));
  }

 protected:
  using SeriesGroup<Games, Self>::self;

 private:
  // The errors the Rabin and Streett conditions give for these sizes,
  // before anything is built.
  static void refuse_without_pairs(std::int64_t n) {
    if (n < 0) throw InvalidArgument("List.init");
    if (n == 0) throw Failure("nth");
  }

  // k -> the atom s^k.
  auto atoms(const char* s) const {
    // self is held by reference, so the callable must not outlive the series object.
    return [&self = self(), s](std::int64_t k) { return self.ap(s, k); };
  }

  // and_range(1, n, streettPair with the controllable predecessor).
  template <class FP, class I>
  auto every_pair(const FP& fp, const I& a, std::int64_t n) const {
    const auto& s = self();
    const auto c = cpree(fp, a, s.l.prop("ve"), s.l.prop("va"));
    return s.and_range(1, n, [&](std::int64_t k) { return s.streettPair(fp, a, c, atoms("r"), atoms("g"), k); });
  }
};

}  // namespace zerl::series
