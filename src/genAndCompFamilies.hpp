// Named families of benchmark formulas for multi-agent modal logics with a
// reflexive-transitive closure modality and until, written once against a
// record of builders.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "genAndCompRandom.hpp"
#include "genAndCompTimed.hpp"

namespace zerl::GenAndComp {

// The builders of formulas F over agents G.
template <class F, class G>
struct familyBuilders {
  // The constants true and false; they are also what the empty conjunctions and empty disjunctions
  // of the helpers below return.
  F top;
  F bot;
  // Makes an atom from a name and an index, as in atom("p", 3); agent below builds agents the same
  // way.
  std::function<F(const std::string&, std::int64_t)> atom;
  std::function<F(const F&)> neg;
  std::function<F(const F&, const F&)> conj;
  std::function<F(const F&, const F&)> disj;
  std::function<F(const F&, const F&)> imp;
  std::function<G(const std::string&, std::int64_t)> agent;
  std::function<F(const G&, const F&)> box;
  std::function<F(const G&, const F&)> dia;
  // Closure modalities over a whole set of agents; most families here pass only the single agent
  // a0.
  std::function<F(const std::vector<G>&, const F&)> boxStar;
  std::function<F(const std::vector<G>&, const F&)> diaStar;
  // Used only by mk_ulFormula, mk_urFormula and mk_KelvratUnsat.
  std::function<F(const F&, const F&)> until;
};

// The text instance, made at start-up: "True", "p0", "~p0", "(p0 & p1)",
// "[a0]p0", "[*(a0+a1)]p0", ...; its until fails.
extern familyBuilders<std::string, std::string> exampleF;

// neutral for n <= 0, else op(f(0), op(f(1), ... f(n-1))); f is called in
// increasing i.
template <class F, class Op, class Fn>
F const_bigOp(const Op& op, const F& neutral, const Fn& f, std::int64_t n) {
  // An empty range returns before f is ever called.
  if (n <= 0) return neutral;
  // Parts are stored first because the fold needs the last one as its seed.
  std::vector<F> parts;
  parts.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) parts.push_back(f(i));
  F acc = std::move(parts.back());
  // Folds from the right. For n = 3, acc starts as f(2), then becomes op(f(1), f(2)), then
  // op(f(0), op(f(1), f(2))). The i-- > 0 test stops after index 0 without wrapping the unsigned
  // counter.
  for (std::size_t i = parts.size() - 1; i-- > 0;) acc = op(parts[i], acc);
  return acc;
}

// neutral for no element, the element for one, else op(first, rest).
template <class F, class Op>
F const_bigOpL(const Op& op, const F& neutral, const std::vector<F>& list) {
  if (list.empty()) return neutral;
  // Same right fold as const_bigOp over a ready list; a one-element list returns a copy of it
  // without calling op.
  F acc = list.back();
  for (std::size_t i = list.size() - 1; i-- > 0;) acc = op(list[i], acc);
  return acc;
}

std::vector<std::int64_t> mk_int_list(std::int64_t n);

namespace detail {

template <class F, class G>
F big_and(const familyBuilders<F, G>& b, std::int64_t n, const std::function<F(std::int64_t)>& f) {
  // n <= 0 gives top.
  return const_bigOp(b.conj, b.top, f, n);
}
template <class F, class G>
F big_or(const familyBuilders<F, G>& b, std::int64_t n, const std::function<F(std::int64_t)>& f) {
  // n <= 0 gives bot.
  return const_bigOp(b.disj, b.bot, f, n);
}
template <class F, class G>
F and_list(const familyBuilders<F, G>& b, const std::vector<F>& list) {
  return const_bigOpL(b.conj, b.top, list);
}
template <class F, class G>
G a0(const familyBuilders<F, G>& b) {
  return b.agent("a", 0);
}
template <class F, class G>
F box_star0(const familyBuilders<F, G>& b, const F& f) {
  // The closure box over the single agent a0, used below to mean "at every a0-reachable world".
  return b.boxStar({a0(b)}, f);
}
template <class F, class G>
F dia_star0(const familyBuilders<F, G>& b, const F& f) {
  return b.diaStar({a0(b)}, f);
}
template <class F, class G>
std::vector<G> agents(const familyBuilders<F, G>& b, std::int64_t n) {
  std::vector<G> as;
  // Agents a_0 .. a_{n-1}; the list is empty for n <= 0.
  for (std::int64_t i = 0; i < n; ++i) as.push_back(b.agent("a", i));
  return as;
}
// ¬(premise → conclusion).
template <class F, class G>
F refute(const familyBuilders<F, G>& b, const F& premise, const F& conclusion) {
  // Holds exactly where the premise holds and the conclusion fails, so the result is unsatisfiable
  // iff the premise entails the conclusion.
  return b.neg(b.imp(premise, conclusion));
}

// The literals of the random families: each of k atoms among p_0 ..
// p_{max(1,n)-1}, drawn by chooseK, then given a random polarity.
template <class F, class G>
std::vector<F> random_literals(const familyBuilders<F, G>& b, std::int64_t k, std::int64_t n,
                               const std::function<F(const F&, bool)>& literal) {
  // Atom names coming back from genLiterals are parsed to indices with std::stoll, which throws on
  // a name that is not a number.
  const weighted<F> atoms = genLiterals<F>(
      {}, nullptr, 1, [&](const std::string& name) { return b.atom("p", std::stoll(name)); }, "", n);
  std::vector<F> items;
  // The weights are dropped; only the atoms go to chooseK.
  for (const auto& [a, w] : atoms) items.push_back(a);
  std::vector<F> chosen = chooseK(k, std::move(items));
  std::vector<F> lits;
  // Each chosen atom gets its own random_bool draw, in the order chooseK returned them.
  for (const F& a : chosen) lits.push_back(literal(a, random_bool()));
  return lits;
}

}  // namespace detail

// A binary counter over p_0 .. p_{n-1} (bit 0 lowest): every x-successor
// holds the increment, modulo 2^n.
template <class F, class G>
F mk_counter(const familyBuilders<F, G>& b, const G& x, const std::string& p, std::int64_t n) {
  // There is one disjunct for each possible lowest clear bit i, from 0 to n; i = n covers the
  // all-ones value, whose increment wraps to zero. For n = 2 and value 1 (p_0 true, p_1 false),
  // disjunct i = 1 applies: p_0 is cleared and p_1 set, giving 2.
  return detail::big_or<F, G>(b, n + 1, [&](std::int64_t i) {
    // Bits below i are all set, and every x-successor clears them.
    F bi = detail::big_and<F, G>(b, i, [&](std::int64_t j) {
      return b.conj(b.atom(p, j), b.box(x, b.neg(b.atom(p, j))));
    });
    // Bit i is clear and set in every successor; for i = n no such bit exists.
    F ci = i < n ? b.conj(b.neg(b.atom(p, i)), b.box(x, b.atom(p, i))) : b.top;
    // The n - i - 1 bits above i, at index i + j + 1, keep their values; for i = n the count is
    // negative and gives top.
    F ki = detail::big_and<F, G>(b, n - i - 1, [&](std::int64_t j) {
      const std::int64_t k = i + j + 1;
      return b.conj(b.imp(b.atom(p, k), b.box(x, b.atom(p, k))),
                    b.imp(b.neg(b.atom(p, k)), b.box(x, b.neg(b.atom(p, k)))));
    });
    return b.conj(bi, b.conj(ci, ki));
  });
}

template <class F, class G>
std::pair<F, std::vector<F>> mk_exptime_tbox(const familyBuilders<F, G>& b, std::int64_t n, bool third) {
  // The counter's start value: every bit clear, so zero.
  F goal = detail::big_and<F, G>(b, n, [&](std::int64_t i) { return b.neg(b.atom("p", i)); });
  // Every world has an a0-successor, and each one holds the increment, so starting from zero the
  // a0-reachable worlds run through every value up to 2^n - 1.
  std::vector<F> tbox{b.dia(detail::a0(b), b.top), mk_counter(b, detail::a0(b), "p", n)};
  // The optional third axiom asks for some clear bit, which the all-ones value breaks; for n = 0
  // this disjunction is bot.
  if (third) tbox.push_back(detail::big_or<F, G>(b, n, [&](std::int64_t i) { return b.neg(b.atom("p", i)); }));
  return {std::move(goal), std::move(tbox)};
}

template <class F, class G>
F mk_exptime(const familyBuilders<F, G>& b, std::int64_t n, bool third) {
  const auto [goal, tbox] = mk_exptime_tbox(b, n, third);
  // The goal is asserted only at the start world, the TBox at every a0-reachable world.
  return b.conj(goal, detail::box_star0(b, detail::and_list(b, tbox)));
}

// Every agent a_j knows the value of every p_i with i != j.
template <class F, class G>
F mk_know_it_all(const familyBuilders<F, G>& b, const std::string& agent, const std::string& atom,
                 std::int64_t n) {
  return detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    const F p = b.atom(atom, i);
    const F np = b.neg(p);
    return detail::big_and<F, G>(b, n, [&](std::int64_t j) {
      // Agent a_i is not told its own atom p_i.
      if (j == i) return b.top;
      const G a = b.agent(agent, j);
      // Knowing the value is split by polarity: p forces [a_j]p and ¬p forces [a_j]¬p.
      return b.conj(b.imp(p, b.box(a, p)), b.imp(np, b.box(a, np)));
    });
  });
}

template <class F, class G>
std::pair<F, std::vector<F>> mk_wisemen_tbox(const familyBuilders<F, G>& b, std::int64_t n, std::int64_t k) {
  // The goal asks whether agent a_{k-1} knows its own atom p_{k-1}.
  F goal = b.box(b.agent("a", k - 1), b.atom("p", k - 1));
  // At least one atom holds, each agent knows every atom but its own, and agents a_0 .. a_{k-2} do
  // not know theirs; for k <= 1 the last conjunct is top.
  std::vector<F> tbox{
      detail::big_or<F, G>(b, n, [&](std::int64_t i) { return b.atom("p", i); }),
      mk_know_it_all(b, "a", "p", n),
      detail::big_and<F, G>(b, k - 1,
                            [&](std::int64_t j) { return b.neg(b.box(b.agent("a", j), b.atom("p", j))); }),
  };
  return {std::move(goal), std::move(tbox)};
}

template <class F, class G>
F mk_wisemen(const familyBuilders<F, G>& b, std::int64_t n, std::int64_t k) {
  const auto [goal, tbox] = mk_wisemen_tbox(b, n, k);
  // The TBox holds everywhere reachable through any of the n agents; the refutation is
  // unsatisfiable exactly when the goal then follows.
  return detail::refute(b, b.boxStar(detail::agents(b, n), detail::and_list(b, tbox)), goal);
}

template <class F, class G>
std::pair<F, std::vector<F>> mk_muddychildren_tbox(const familyBuilders<F, G>& b, std::int64_t n,
                                                   std::int64_t k) {
  // The state in which exactly the children of `muddy` are muddy.
  auto alpha = [&](const std::vector<bool>& muddy, bool empty) {
    // The flag is true for k <= 0 or size <= 0, so such calls throw AssertFailure instead of
    // building a state.
    if (empty) throw AssertFailure(kSource, 1341, 4);
    return detail::big_and<F, G>(b, n, [&](std::int64_t i) {
      // Only indices 0 .. n-1 of muddy are read, so marks at n or beyond are ignored.
      return muddy[static_cast<std::size_t>(i)] ? b.atom("p", i) : b.neg(b.atom("p", i));
    });
  };
  // Width max(n, k) lets the first k marks be set below even when k exceeds n.
  const std::size_t width = static_cast<std::size_t>(std::max<std::int64_t>(n, k));
  std::vector<bool> first(width, false);
  for (std::int64_t i = 0; i < k; ++i) first[static_cast<std::size_t>(i)] = true;
  // In the state where exactly children 0 .. k-1 are muddy, each of those k children knows its own
  // atom.
  F goal = b.imp(alpha(first, k <= 0),
                 detail::big_and<F, G>(b, k, [&](std::int64_t i) { return b.box(b.agent("a", i), b.atom("p", i)); }));
  // ¬α(S) for every subset S of {0 .. n-1} with `size` elements, the
  // subsets taking element n-1 first, then those skipping it, and so on.
  auto not_alphas = [&](std::int64_t size) {
    std::vector<F> out;
    std::vector<bool> chosen(width, false);
    std::function<void(std::int64_t, std::int64_t)> choose = [&](std::int64_t e, std::int64_t left) {
      // Every element has been decided; the subset is emitted only if exactly size elements were
      // taken.
      if (e < 0) {
        if (left == 0) out.push_back(b.neg(alpha(chosen, size <= 0)));
        return;
      }
      // Take element e, then clear the mark so the skip branch sees it unset.
      if (left > 0) {
        chosen[static_cast<std::size_t>(e)] = true;
        choose(e - 1, left - 1);
        chosen[static_cast<std::size_t>(e)] = false;
      }
      // Skipping e is tried only if the e elements below it can still supply left more. For n = 3
      // and size 2 the order is {2,1}, {2,0}, {1,0}.
      if (e >= left) choose(e - 1, left);
    };
    // For size > n no subset exists; the empty list becomes top through and_list.
    choose(n - 1, size);
    return out;
  };
  // The first two axioms match the wise-men TBox; the third rules out every state with 1 .. k-1
  // muddy children.
  std::vector<F> tbox{
      detail::big_or<F, G>(b, n, [&](std::int64_t i) { return b.atom("p", i); }),
      mk_know_it_all(b, "a", "p", n),
      detail::big_and<F, G>(b, k - 1, [&](std::int64_t j) { return detail::and_list(b, not_alphas(j + 1)); }),
  };
  return {std::move(goal), std::move(tbox)};
}

template <class F, class G>
F mk_muddychildren(const familyBuilders<F, G>& b, std::int64_t n, std::int64_t k) {
  const auto [goal, tbox] = mk_muddychildren_tbox(b, n, k);
  return detail::refute(b, b.boxStar(detail::agents(b, n), detail::and_list(b, tbox)), goal);
}

template <class F, class G>
F mk_eFormula(const familyBuilders<F, G>& b, std::int64_t n) {
  // A conjunction of <*a0>p_i for i < n, top for n <= 0.
  return detail::big_and<F, G>(b, n, [&](std::int64_t i) { return detail::dia_star0(b, b.atom("p", i)); });
}

template <class F, class G>
F mk_sFormula(const familyBuilders<F, G>& b, std::int64_t n) {
  // Like mk_eFormula, with [*a0]p_i in place of the diamond.
  return detail::big_and<F, G>(b, n, [&](std::int64_t i) { return detail::box_star0(b, b.atom("p", i)); });
}

// ((p_0 U p_1) U ...) U p_{n-1}.
template <class F, class G>
F mk_ulFormula(const familyBuilders<F, G>& b, std::int64_t n) {
  // For n <= 1 the loop does not run and the result is p_0, whereas mk_urFormula gives top for n
  // <= 0.
  F acc = b.atom("p", 0);
  for (std::int64_t i = 1; i < n; ++i) acc = b.until(acc, b.atom("p", i));
  return acc;
}

// p_0 U (p_1 U (... p_{n-1})).
template <class F, class G>
F mk_urFormula(const familyBuilders<F, G>& b, std::int64_t n) {
  // Right fold, so n = 3 gives p_0 U (p_1 U p_2).
  return const_bigOp(b.until, b.top, [&](std::int64_t i) { return b.atom("p", i); }, n);
}

template <class F, class G>
F mk_c1Formula(const familyBuilders<F, G>& b, std::int64_t n) {
  // A disjunction of [*a0]<*a0>p_i, bot for n <= 0; mk_c2Formula below is the matching
  // conjunction.
  return detail::big_or<F, G>(
      b, n, [&](std::int64_t i) { return detail::box_star0(b, detail::dia_star0(b, b.atom("p", i))); });
}

template <class F, class G>
F mk_c2Formula(const familyBuilders<F, G>& b, std::int64_t n) {
  return detail::big_and<F, G>(
      b, n, [&](std::int64_t i) { return detail::box_star0(b, detail::dia_star0(b, b.atom("p", i))); });
}

template <class F, class G>
F mk_serial(const familyBuilders<F, G>& b, const std::vector<G>& agents) {
  std::vector<F> succ;
  // Each agent has some successor; with no agents and_list gives top.
  for (const G& a : agents) succ.push_back(b.dia(a, b.top));
  // Seriality is required at every world reachable through any of the given agents.
  return b.boxStar(agents, detail::and_list(b, succ));
}

namespace detail {
// D_0 of D_j = atom ∧ [a0]<*a0>D_{j+1}, D_k = atom.
template <class F, class G>
F kelvrat_chain(const familyBuilders<F, G>& b, const F& atom, std::int64_t k) {
  // Built from the inside out: after j rounds d is D_{k-j}. For k = 2, d becomes p ∧ [a0]<*a0>(p ∧
  // [a0]<*a0>p).
  F d = atom;
  for (std::int64_t j = 0; j < k; ++j) d = b.conj(atom, b.box(a0(b), dia_star0(b, d)));
  return d;
}
}  // namespace detail

template <class F, class G>
F mk_KelvratSat(const familyBuilders<F, G>& b, std::int64_t n, std::int64_t k) {
  // n is raised to at least 1 and k to at least 0, so negative sizes give the smallest family
  // member.
  const std::int64_t n1 = std::max<std::int64_t>(1, n), k1 = std::max<std::int64_t>(0, k);
  F start = detail::dia_star0(b, detail::kelvrat_chain(b, b.atom("p", 0), k1));
  // With a single atom there are no steps to chain.
  if (n1 == 1) return start;
  // At every a0-reachable world, p_i forces each a0-successor to reach p_{i+1}, for i from 0 to n1
  // - 2.
  return b.conj(start, detail::box_star0(b, detail::big_and<F, G>(b, n1 - 1, [&](std::int64_t i) {
                  return b.imp(b.atom("p", i),
                               b.box(detail::a0(b), detail::dia_star0(b, b.atom("p", i + 1))));
                })));
}

template <class F, class G>
F mk_KelvratUnsat(const familyBuilders<F, G>& b, std::int64_t n, std::int64_t k) {
  const std::int64_t n1 = std::max<std::int64_t>(1, n), k1 = std::max<std::int64_t>(0, k);
  F start = detail::dia_star0(b, detail::kelvrat_chain(b, b.atom("p", 0), k1));
  // For n1 = 1 this is the negation of start itself, so the conjunction below is contradictory
  // outright.
  F end = b.neg(detail::dia_star0(b, detail::kelvrat_chain(b, b.atom("p", n1 - 1), k1)));
  if (n1 == 1) return b.conj(start, end);
  F steps = detail::box_star0(b, detail::big_and<F, G>(b, n1 - 1, [&](std::int64_t i) {
    // Each a0-successor of a p_i world must keep ¬p_i until p_{i+1}; mk_KelvratSat uses a diamond
    // here instead.
    return b.imp(b.atom("p", i),
                 b.box(detail::a0(b), b.until(b.neg(b.atom("p", i)), b.atom("p", i + 1))));
  }));
  return b.conj(start, b.conj(steps, end));
}

template <class F, class G>
F mk_induction(const familyBuilders<F, G>& b, std::int64_t n) {
  // n must be at least 1, since the steps wrap indices modulo n.
  if (n < 1) throw AssertFailure(kSource, 1709, 2);
  F steps = detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    // A cycle: p_i forces p_{(i+1) mod n} in every a0-successor, so for n = 3, p_2 leads back to
    // p_0.
    return detail::box_star0(b, b.imp(b.atom("p", i), b.box(detail::a0(b), b.atom("p", (i + 1) % n))));
  });
  // The premise is p_0 at the start plus the cycle; the conclusion is that p_0 recurs.
  return detail::refute(b, b.conj(b.atom("p", 0), steps),
                        detail::box_star0(b, detail::dia_star0(b, b.atom("p", 0))));
}

template <class F, class G>
F mk_precede(const familyBuilders<F, G>& b, std::int64_t n) {
  if (n < 1) throw AssertFailure(kSource, 1727, 2);
  // The n + 1 atoms p_0 .. p_n are all false at the start world.
  F none = detail::big_and<F, G>(b, n + 1, [&](std::int64_t i) { return b.neg(b.atom("p", i)); });
  F steps = detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    // For i < n, ¬p_i forces ¬p_{i+1} in every a0-successor.
    return detail::box_star0(
        b, b.imp(b.neg(b.atom("p", i)), b.box(detail::a0(b), b.neg(b.atom("p", i + 1)))));
  });
  // The premise is none, steps and some reachable p_n; the conclusion is some reachable p_0.
  return detail::refute(b, b.conj(b.conj(none, steps), detail::dia_star0(b, b.atom("p", n))),
                        detail::dia_star0(b, b.atom("p", 0)));
}

template <class F, class G>
F mk_fair(const familyBuilders<F, G>& b, std::int64_t n) {
  if (n < 1) throw AssertFailure(kSource, 1746, 2);
  auto always_eventually = [&](std::int64_t i) { return detail::box_star0(b, detail::dia_star0(b, b.atom("p", i))); };
  // Premise part: p_0 recurs along a0.
  F first = always_eventually(0);
  // p_i makes every a0-successor eventually reach p_{(i+1) mod n}.
  F steps = detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    return detail::box_star0(
        b, b.imp(b.atom("p", i), b.box(detail::a0(b), detail::dia_star0(b, b.atom("p", (i + 1) % n)))));
  });
  // The conclusion is that p_{n-1} recurs; for n = 1 it is the same formula as first.
  return detail::refute(b, b.conj(first, steps), always_eventually(n - 1));
}

template <class F, class G>
F mk_nobase(const familyBuilders<F, G>& b, std::int64_t n) {
  if (n < 1) throw AssertFailure(kSource, 1763, 2);
  F steps = detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    return detail::box_star0(b, b.imp(b.atom("p", i), b.box(detail::a0(b), b.atom("p", (i + 1) % n))));
  });
  // The steps of mk_induction, without p_0 at the start.
  return detail::refute(b, steps, detail::box_star0(b, detail::dia_star0(b, b.atom("p", 0))));
}

// m random clauses of k boxed literals, and a cycle of eventualities.
template <class F, class G>
F gen_Pulk1(const familyBuilders<F, G>& b, std::int64_t k, std::int64_t m, std::int64_t n) {
  const G a = detail::a0(b);
  // Each of the m clauses draws its own random literals, and the index is unused; m <= 0 gives
  // top.
  F clauses = detail::big_and<F, G>(b, m, [&](std::int64_t) {
    const std::vector<F> lits = detail::random_literals<F, G>(
        b, k, n, [&](const F& p, bool positive) { return b.box(a, positive ? p : b.neg(p)); });
    // Each clause must hold at every a0-reachable world.
    return detail::box_star0(b, const_bigOpL(b.disj, b.bot, lits));
  });
  F cycle = detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    // At every reachable world p_i forces p_{(i+1) mod n} to be reachable; n <= 0 gives top.
    return detail::box_star0(b, b.disj(b.neg(b.atom("p", i)), detail::dia_star0(b, b.atom("p", (i + 1) % n))));
  });
  return b.conj(clauses, cycle);
}

template <class F, class G>
F gen_Pulk2(const familyBuilders<F, G>& b, std::int64_t k, std::int64_t m, std::int64_t n) {
  const G a = detail::a0(b);
  auto r = [&](std::int64_t i) { return b.atom("r", i); };
  auto q = [&](std::int64_t i) { return b.atom("q", i); };
  auto s = [&](std::int64_t i) { return b.atom("s", i); };
  F clauses = detail::big_and<F, G>(b, m, [&](std::int64_t) {
    const std::vector<F> lits = detail::random_literals<F, G>(
        b, k, n, [&](const F& p, bool positive) { return positive ? p : b.neg(p); });
    // Unlike gen_Pulk1, the literals are unboxed and each clause is asserted only at the start
    // world, weakened by r_0.
    return b.disj(r(0), const_bigOpL(b.disj, b.bot, lits));
  });
  // j from n-1 down to 0.
  F c2 = detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    // j runs from n-1 down to 0, so the conjuncts appear in reverse index order.
    const std::int64_t j = n - 1 - i;
    // r_j forces r_{(j+1) mod n} in every a0-successor.
    return detail::box_star0(b, b.disj(b.neg(r(j)), b.box(a, r((j + 1) % n))));
  });
  F c3 = detail::big_and<F, G>(b, n, [&](std::int64_t i) {
    const std::int64_t j = n - 1 - i;
    // r_j forces ¬q_{n-1} in every a0-successor.
    return detail::box_star0(b, b.disj(b.neg(r(j)), b.box(a, b.neg(q(n - 1)))));
  });
  // At the start, r_0 rules out q_{n-1} and requires q_0.
  F start = b.conj(b.disj(b.neg(r(0)), b.neg(q(n - 1))), b.disj(b.neg(r(0)), q(0)));
  // For i from 0 to n - 2, q_i makes s_{i+1} reachable, and s_{i+1} forces q_{i+1} unless one of
  // the boxed alternatives holds.
  F c4 = detail::big_and<F, G>(b, n - 1, [&](std::int64_t i) {
    F step = b.disj(b.neg(s(i + 1)), q(i + 1));
    // The extra disjuncts are [a0]q_{n-1} ∨ ... ∨ [a0]q_{i+2}, so for n = 4 and i = 0 they are
    // [a0]q_3 ∨ [a0]q_2. At i = n - 2 they would be empty, so step is used alone rather than step
    // ∨ bot.
    F g = i == n - 2 ? step
                     : b.disj(step, detail::big_or<F, G>(b, n - i - 2, [&](std::int64_t l) {
                         return b.box(a, q(n - l - 1));
                       }));
    return b.conj(detail::box_star0(b, b.disj(b.neg(q(i)), detail::dia_star0(b, s(i + 1)))),
                  detail::box_star0(b, g));
  });
  // Five conjuncts, nested to the right in this order.
  return detail::and_list(b, std::vector<F>{clauses, c2, c3, start, c4});
}

// Sudoku: a cell's block row X, block column Y, row R and column C within
// the block, and its value.
struct sudokuEntry {
  // Read by mk_sudoku through cell(r, c, x, y) and eq_value(v).
  std::int64_t x, y, r, c, v;
};

// Made at start-up.
extern std::vector<sudokuEntry> sudokuPuzzle1;
extern std::vector<sudokuEntry> sudokuPuzzle2;

// The number of binary digits of m >= 1.
std::int64_t bits(std::int64_t m);

// Exactly one of atom_0 .. atom_{k-1}.
template <class F, class G>
F is_unique(const familyBuilders<F, G>& b, const std::string& atom, std::int64_t k) {
  // One disjunct per i in which only atom_i is true, k^2 literals in all; k <= 0 gives bot.
  return detail::big_or<F, G>(b, k, [&](std::int64_t i) {
    return detail::big_and<F, G>(b, k, [&](std::int64_t j) {
      return j == i ? b.atom(atom, j) : b.neg(b.atom(atom, j));
    });
  });
}

// The k-bit number of the atoms is at most v.
template <class F, class G>
F at_most_counter(const familyBuilders<F, G>& b, const std::string& atom, std::int64_t v, std::int64_t k) {
  // Built from bit 0 upward, so the highest bit ends up outermost.
  F acc = b.top;
  for (std::int64_t i = 0; i < k; ++i) {
    F t = b.neg(b.atom(atom, i));
    // A set bit of v allows x's bit to be 0 with any lower bits, otherwise the lower comparison
    // must hold; a clear bit forces x's bit to 0. For v = 2 and k = 2 this gives ¬a_1 ∨ ¬a_0,
    // allowing 0, 1 and 2.
    acc = (v >> i) & 1 ? b.disj(t, acc) : b.conj(t, acc);
  }
  return acc;
}

// The k-bit number of the atoms equals v.
template <class F, class G>
F eq_counter(const familyBuilders<F, G>& b, const std::string& atom, std::int64_t v, std::int64_t k) {
  return detail::big_and<F, G>(b, k, [&](std::int64_t i) {
    // For v = 5 and k = 3 this gives a_0 ∧ (¬a_1 ∧ a_2).
    return (v >> i) & 1 ? b.atom(atom, i) : b.neg(b.atom(atom, i));
  });
}

template <class F, class G>
F mk_sudoku(const familyBuilders<F, G>& b, std::int64_t n, bool unary, const std::vector<sudokuEntry>& puzzle) {
  // For block size n = 3, cbits = bits(2) = 2 and vbits = bits(8) = 4.
  const std::int64_t cbits = bits(n - 1);
  const std::int64_t vbits = bits(n * n - 1);
  const G a = detail::a0(b);
  auto eq_coord = [&](const std::string& c, std::int64_t v) {
    // Unary form uses one atom per coordinate value; binary form uses cbits bits that hold the
    // number.
    return unary ? b.atom(c, v) : eq_counter(b, c, v, cbits);
  };
  auto eq_value = [&](std::int64_t v) { return unary ? b.atom("v", v) : eq_counter(b, "v", v, vbits); };
  auto valid_coord = [&](const std::string& c) {
    // Unary form needs exactly one atom; binary form needs the number to be at most n - 1.
    return unary ? is_unique(b, c, n) : at_most_counter(b, c, n - 1, cbits);
  };
  // Moving to the a0-successor advances the coordinate by one and wraps n - 1 to 0. In binary form
  // the wrap is stated apart, and mk_counter handles the other values.
  auto count_up = [&](const std::string& c) {
    if (unary) {
      return detail::big_and<F, G>(
          b, n, [&](std::int64_t i) { return b.imp(b.atom(c, i), b.box(a, b.atom(c, (i + 1) % n))); });
    }
    F max = eq_coord(c, n - 1);
    return b.conj(b.imp(max, b.box(a, eq_coord(c, 0))), b.imp(b.neg(max), mk_counter(b, a, c, cbits)));
  };
  auto stay_same = [&](const std::string& c) {
    if (unary) {
      return detail::big_and<F, G>(b, n,
                                   [&](std::int64_t i) { return b.imp(b.atom(c, i), b.box(a, b.atom(c, i))); });
    }
    // Binary form: every bit is copied into each successor.
    return detail::big_and<F, G>(b, cbits, [&](std::int64_t i) {
      return b.conj(b.imp(b.atom(c, i), b.box(a, b.atom(c, i))),
                    b.imp(b.neg(b.atom(c, i)), b.box(a, b.neg(b.atom(c, i)))));
    });
  };
  // The coordinate advances only when every condition holds and stays fixed otherwise.
  auto cond_count_up = [&](const std::vector<F>& conditions, const std::string& c) {
    F l = detail::and_list(b, conditions);
    return b.conj(b.imp(l, count_up(c)), b.imp(b.neg(l), stay_same(c)));
  };
  auto no_doubles = [&](const std::string& p, const std::string& q) {
    return detail::big_and<F, G>(b, n, [&](std::int64_t i) {
      return detail::big_and<F, G>(b, n, [&](std::int64_t j) {
        // If the current cell has p = i, q = j and value v, no later cell on the a0-path with the
        // same p and q has v; that is n^4 implications per coordinate pair.
        return detail::big_and<F, G>(b, n * n, [&](std::int64_t v) {
          return b.imp(b.conj(eq_coord(p, i), b.conj(eq_coord(q, j), eq_value(v))),
                       b.box(a, detail::box_star0(b, b.imp(b.conj(eq_coord(p, i), eq_coord(q, j)),
                                                           b.neg(eq_value(v))))));
        });
      });
    });
  };
  auto cell = [&](std::int64_t r, std::int64_t c, std::int64_t x, std::int64_t y) {
    // The arguments come in the order r, c, x, y, and the givens below follow it.
    return b.conj(eq_coord("r", r), b.conj(eq_coord("c", c), b.conj(eq_coord("x", x), eq_coord("y", y))));
  };
  // The path starts at the cell whose coordinates are all zero.
  const F init = cell(0, 0, 0, 0);
  const F last = cell(n - 1, n - 1, n - 1, n - 1);
  std::vector<F> givens;
  // Each given fixes the value of its cell.
  for (const sudokuEntry& e : puzzle) givens.push_back(b.imp(cell(e.r, e.c, e.x, e.y), eq_value(e.v)));
  // No maximum for y is needed, because y changes last and the last cell has no successor.
  const F rMax = eq_coord("r", n - 1), cMax = eq_coord("c", n - 1), xMax = eq_coord("x", n - 1);
  // r advances every step, c when r is at its maximum, x when r and c are, and y when r, c and x
  // are, so the a0-path visits all n^4 cells with r fastest. The (x, y) pair checks a block, (x,
  // r) a grid row and (y, c) a grid column.
  const std::vector<F> rules{
      detail::and_list(b, givens),
      valid_coord("r"),
      valid_coord("c"),
      valid_coord("x"),
      valid_coord("y"),
      unary ? is_unique(b, "v", n * n) : at_most_counter(b, "v", n * n - 1, vbits),
      b.imp(last, b.box(a, b.bot)),
      b.imp(b.neg(last), b.dia(a, b.top)),
      count_up("r"),
      cond_count_up({rMax}, "c"),
      cond_count_up({rMax, cMax}, "x"),
      cond_count_up({rMax, cMax, xMax}, "y"),
      no_doubles("x", "y"),
      no_doubles("x", "r"),
      no_doubles("y", "c"),
  };
  return b.conj(init, detail::box_star0(b, detail::and_list(b, rules)));
}

}  // namespace zerl::GenAndComp
