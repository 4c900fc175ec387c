// Random formulas by size for Prop, K, CL, GML and PML, with or without
// fixpoint binders, random temporal formulas (CTL, ATL, graded), and
// shrinkers of formulas.
//
// The generators are written once over builder records (PropBase,
// ModalLogic, FixpointLogic, full temporal records; see Formula.hpp) and
// instantiated over library formulas by build_formula_generators().
//
// A sized step is a function (self, n) -> generator, where self maps a size
// to a generator and stands for the recursive generator being defined; its
// fixed point g satisfies g(n) = step(g, n). The size is a budget: every
// connective, modality and binder uses at least one unit, and a size of 0
// or below gives a leaf (or, with fixpoints, possibly a bound variable).
//
// A step decides its alternative when its generator is drawn, and only the
// chosen alternative is built and drawn from. Each step's draws are written
// once, in its `draw` member over a `self` that draws an operand of a given
// size: the generators call it with self drawing from their generators, and
// FormulaGenerators::drawer with self the recursion itself, so that a
// program's draw builds nothing but the formula.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaBuilders.hpp"
#include "Formula.hpp"
#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "runtime/random.hpp"
#include "runtime/seq.hpp"

namespace zerl {
namespace Formula_gen {

using Size = std::int64_t;

namespace detail {

// The alternative drawn among weights w (cumulative ends), alternative i
// with probability w_i / W: the draw of gen::frequency.
template <std::size_t N>
std::size_t pick(RandomState& rs, const std::array<std::uint64_t, N>& ends) {
  const std::uint64_t r = rs.below(ends[N - 1]);
  std::size_t i = 0;
  while (ends[i] <= r) ++i;
  return i;
}

// k uniform in 0 .. n (n >= 0) and n - k.
inline std::pair<Size, Size> draw_split(RandomState& rs, Size n) {
  const auto k = static_cast<Size>(rs.below(static_cast<std::uint64_t>(n) + 1));
  return {k, n - k};
}

// A shared callable, cheap to copy into the closures of a draw.
template <class Fn>
struct Shared {
  std::shared_ptr<const Fn> fn;
  template <class... A>
  auto operator()(A&&... a) const {
    return (*fn)(std::forward<A>(a)...);
  }
};
template <class Fn>
Shared<std::decay_t<Fn>> share(Fn&& f) {
  return {std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f))};
}

}  // namespace detail

// (k, n - k) with k uniform in 0 .. n; a negative n fails with
// InvalidArgument("Random.int") when made.
Gen<std::pair<Size, Size>> split_size(Size n);

// ---------------------------------------------------------------------------
// Propositional generators over a PropBase P.

template <class P>
class FreePropGen {
 public:
  using F = typename P::formula_type;

  // Reads GenCommon::prop_index() (GenCommon_init must have run).
  explicit FreePropGen(P p = {});

  Gen<F> conj_gen(const Gen<F>& ga, const Gen<F>& gb) const {
    return gen::map2(ga, gb, [p = p_](F a, F b) { return p.conj(a, b); });
  }
  Gen<F> disj_gen(const Gen<F>& ga, const Gen<F>& gb) const {
    return gen::map2(ga, gb, [p = p_](F a, F b) { return p.disj(a, b); });
  }
  Gen<F> neg_gen(const Gen<F>& g) const {
    return gen::map(g, [p = p_](F a) { return p.neg(a); });
  }
  Gen<F> imp_gen(const Gen<F>& ga, const Gen<F>& gb) const {
    return gen::map2(ga, gb, [p = p_](F a, F b) { return p.imp(a, b); });
  }
  // conj(imp(a, b), imp(b, a)), each operand drawn once.
  Gen<F> equiv_gen(const Gen<F>& ga, const Gen<F>& gb) const {
    return gen::map2(ga, gb, [p = p_](F a, F b) { return free_equiv(p)(a, b); });
  }
  // An atom p0 .. p9, weighted toward p0.
  Gen<F> atom_gen() const {
    return Gen<F>([leaves = leaves_](RandomState& rs) { return leaves->atom(rs); });
  }
  // p1 | ~p1 or p1 & ~p1, fairly.
  Gen<F> top_bot_gen() const {
    return Gen<F>([leaves = leaves_](RandomState& rs) { return leaves->top_bot(rs); });
  }

  // The propositional step. n <= 0: a constant (weight 1) or an atom
  // (weight 3). n > 0: with (a, b) a split of n - 1, negation of self(n-1)
  // (3), disjunction (4) and conjunction (4) of self(a), self(b),
  // equivalence of self(a/2), self(b/2) (1), implication self(a) -> self(b)
  // (2).
  Gen<F> prop_gen(const SizedGen<F>& self, Size n) const {
    return Gen<F>([pg = *this, self, n](RandomState& rs) {
      return pg.draw(rs, n, [&](Size m) { return self(m)(rs); });
    });
  }
  // The draws of prop_gen(self, n), self(m) drawing an operand of size m.
  template <class Self>
  F draw(RandomState& rs, Size n, Self&& self) const {
    if (n <= 0) return leaves_->leaf(rs);
    const auto [a, b] = detail::draw_split(rs, n - 1);
    switch (detail::pick<5>(rs, {3, 7, 11, 12, 14})) {
      case 0:
        return p_.neg(self(n - 1));
      case 1: {
        F x = self(a);
        F y = self(b);
        return p_.disj(x, y);
      }
      case 2: {
        F x = self(a);
        F y = self(b);
        return p_.conj(x, y);
      }
      case 3: {
        F x = self(a / 2);
        F y = self(b / 2);
        return free_equiv(p_)(x, y);
      }
      default: {
        F x = self(a);
        F y = self(b);
        return p_.imp(x, y);
      }
    }
  }

 private:
  // The leaves, built once and shared by every formula drawn.
  struct Leaves {
    std::vector<F> atoms;  // p0 .. p9
    F top, bot;
    F atom(RandomState& rs) const { return atoms[static_cast<std::size_t>(GenCommon::prop_index()(rs))]; }
    F top_bot(RandomState& rs) const { return rs.coin() ? top : bot; }
    // A constant (weight 1) or an atom (weight 3).
    F leaf(RandomState& rs) const { return detail::pick<2>(rs, {1, 4}) == 0 ? top_bot(rs) : atom(rs); }
  };
  P p_;
  std::shared_ptr<const Leaves> leaves_;
};

// ---------------------------------------------------------------------------
// Modal generators over a ModalLogic M (box, dia over M::index_type).

template <class M>
class FreeModalGen {
 public:
  using F = typename M::formula_type;
  using I = typename M::index_type;

  explicit FreeModalGen(M m = {}) : m_(m) {}

  // The index is drawn first, then the operand.
  Gen<F> box_gen(const Gen<I>& gi, const Gen<F>& g) const {
    return gen::map2(gi, g, [m = m_](I i, F f) { return m.box(i, f); });
  }
  Gen<F> dia_gen(const Gen<I>& gi, const Gen<F>& g) const {
    return gen::map2(gi, g, [m = m_](I i, F f) { return m.dia(i, f); });
  }

  // The modal step over a propositional step. n <= 0: prop_step(self, n).
  // n > 0: prop_step(self, n) (weight 2), box (1) or diamond (1) of a fresh
  // index from gi and self(n - 1).
  template <class PropStep>
  Gen<F> modal_gen(const PropStep& prop_step, const Gen<I>& gi, const SizedGen<F>& self, Size n) const {
    if (n <= 0) return prop_step(self, n);
    return Gen<F>([mg = *this, prop_step, gi, self, n](RandomState& rs) -> F {
      return mg.draw(rs, n, gi, [&] { return prop_step(self, n)(rs); }, [&](Size m) { return self(m)(rs); });
    });
  }
  // The draws of modal_gen at n > 0, prop() drawing the propositional
  // alternative and self(m) an operand of size m.
  template <class Prop, class Self>
  F draw(RandomState& rs, Size n, const Gen<I>& gi, Prop&& prop, Self&& self) const {
    const std::size_t c = detail::pick<3>(rs, {2, 3, 4});
    if (c == 0) return prop();
    I i = gi(rs);
    F f = self(n - 1);
    return c == 1 ? m_.box(i, f) : m_.dia(i, f);
  }

 private:
  M m_;
};

// ---------------------------------------------------------------------------
// Fixpoint generators over a FixpointLogic X.

// The names bound above a position, innermost first; a name may occur
// several times. Persistent: cons shares the rest.
class BoundNames {
 public:
  BoundNames() = default;
  BoundNames cons(std::string name) const;
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Position 0 is the innermost name.
  const std::string& at(std::size_t i) const;
  std::vector<std::string> to_vector() const;

 private:
  struct Cell {
    std::string name;
    std::shared_ptr<const Cell> next;
  };
  std::shared_ptr<const Cell> head_;
  std::size_t size_ = 0;
};

// The argument of a fixpoint generator: the bound names and a size.
struct FPArg {
  BoundNames bound;
  Size size;
};

template <class X>
class FreeFPGen {
 public:
  using F = typename X::formula_type;
  // Bound names and a size to a generator.
  using Self = SizedGen<F, FPArg>;

  explicit FreeFPGen(X x = {}) : x_(x) {}

  // X.var of a name at a uniformly chosen position of names (a name bound
  // twice is twice as likely). Drawing from an empty list fails with
  // InvalidArgument("Random.int").
  Gen<F> var_gen(const BoundNames& names) const {
    return Gen<F>([fp = *this, names](RandomState& rs) -> F { return fp.draw_var(rs, names); });
  }
  // A name v from name_gen, then the body from body(v prepended to bound);
  // X.mu v body or X.nu v body.
  template <class Body>
  Gen<F> mu_gen(const Gen<std::string>& name_gen, Body body, const BoundNames& bound) const {
    return binder_gen(true, name_gen, std::move(body), bound);
  }
  template <class Body>
  Gen<F> nu_gen(const Gen<std::string>& name_gen, Body body, const BoundNames& bound) const {
    return binder_gen(false, name_gen, std::move(body), bound);
  }

  // The fixpoint step. n <= 0: uniformly logic_step(self(bound), 0) or,
  // when names are bound, a bound variable. n > 0: mu (weight 1), nu (1)
  // over the body self(v :: bound, n - 1), or logic_step(self(bound), n)
  // (2).
  template <class LogicStep>
  Gen<F> fp_gen(const Gen<std::string>& name_gen, const LogicStep& logic_step, const Self& self,
                const BoundNames& bound, Size n) const {
    return Gen<F>([fp = *this, name_gen, logic_step, self, bound, n](RandomState& rs) -> F {
      return fp.draw(
          rs, n, bound, name_gen, [&](Size m) { return logic_step(at_bound(self, bound), m)(rs); },
          [&](const std::string& v, Size m) { return self(FPArg{bound.cons(v), m})(rs); });
    });
  }
  // The draws of fp_gen over the names bound (size() and at(i), innermost
  // at 0): logic(m) draws the logic step at size m, body(v, m) the body of
  // a binder of v at size m.
  template <class Names, class Logic, class Body>
  F draw(RandomState& rs, Size n, const Names& bound, const Gen<std::string>& name_gen, Logic&& logic,
         Body&& body) const {
    if (n <= 0) {
      if (bound.empty()) return logic(Size{0});
      return rs.below(2) == 0 ? logic(Size{0}) : draw_var(rs, bound);
    }
    const std::size_t c = detail::pick<3>(rs, {1, 2, 4});
    if (c == 2) return logic(n);
    std::string v = name_gen(rs);
    F b = body(v, n - 1);
    return c == 0 ? x_.mu(std::move(v), b) : x_.nu(std::move(v), b);
  }

  // self with the bound names fixed.
  static SizedGen<F> at_bound(const Self& self, const BoundNames& bound) {
    return SizedGen<F>([self, bound](const Size& m) { return self(FPArg{bound, m}); });
  }

 private:
  template <class Names>
  F draw_var(RandomState& rs, const Names& names) const {
    return x_.var(names.at(static_cast<std::size_t>(rs.below(names.size()))));
  }

  template <class Body>
  Gen<F> binder_gen(bool least, const Gen<std::string>& name_gen, Body body, const BoundNames& bound) const {
    return Gen<F>([x = x_, least, name_gen, body = std::move(body), bound](RandomState& rs) -> F {
      std::string v = name_gen(rs);
      F b = body(bound.cons(v))(rs);
      return least ? x.mu(std::move(v), b) : x.nu(std::move(v), b);
    });
  }

  X x_;
};

// The fixpoint extension of a logic step over X: the fixed point G of
// (bound, m) -> fp_gen(names, step, G, bound, m), started with no bound
// names. The logic step's self is G with the current bound names fixed.
template <class X, class LogicStep>
SizedGen<typename X::formula_type> formula_fp_over(const FreeFPGen<X>& fp, const Gen<std::string>& names,
                                                   LogicStep step) {
  using F = typename X::formula_type;
  auto g = gen::fix<F, FPArg>(
      [fp, names, step = detail::share(std::move(step))](const SizedGen<F, FPArg>& self, const FPArg& a) {
        return fp.fp_gen(names, step, self, a.bound, a.size);
      });
  return SizedGen<F>([g](const Size& n) { return g(FPArg{BoundNames(), n}); });
}

// ---------------------------------------------------------------------------
// Temporal generators over a full temporal record T (ax, af, ag, ex, ef,
// eg, then au, ar, ab, eu, er, eb). The index is drawn first, then the
// operands in order.

template <class T>
class FreeTLGen {
 public:
  using F = typename T::formula_type;

  explicit FreeTLGen(T t = {}) : t_(t) {}

#define ZERL_TL_UNARY(op)                                                        \
  template <class I>                                                             \
  Gen<F> op##_gen(const Gen<I>& gi, const Gen<F>& g) const {                     \
    return gen::map2(gi, g, [t = t_](I i, F f) { return t.op(i, f); });          \
  }
#define ZERL_TL_BINARY(op)                                                       \
  template <class I>                                                             \
  Gen<F> op##_gen(const Gen<I>& gi, const Gen<F>& g1, const Gen<F>& g2) const {  \
    return gen::map3(gi, g1, g2, [t = t_](I i, F f, F g) { return t.op(i, f, g); }); \
  }
  ZERL_TL_UNARY(ag)
  ZERL_TL_UNARY(af)
  ZERL_TL_UNARY(eg)
  ZERL_TL_UNARY(ef)
  ZERL_TL_BINARY(ar)
  ZERL_TL_BINARY(au)
  ZERL_TL_BINARY(er)
  ZERL_TL_BINARY(eu)
  ZERL_TL_BINARY(eb)
  ZERL_TL_BINARY(ab)
#undef ZERL_TL_UNARY
#undef ZERL_TL_BINARY

  // The temporal step. n <= 0: logic_step(self, n). n > 0: with (a, b) a
  // split of n - 1, one of ag, af, ef, eg over self(n - 1) or ar, au, er,
  // eu, eb over self(a), self(b) (weight 1 each), or logic_step(self, n)
  // (10). ab is never drawn.
  template <class LogicStep, class I>
  Gen<F> tl_gen(const LogicStep& logic_step, const Gen<I>& gi, const SizedGen<F>& self, Size n) const {
    if (n <= 0) return logic_step(self, n);
    return Gen<F>([t = t_, logic_step, gi, self, n](RandomState& rs) -> F {
      const auto [a, b] = detail::draw_split(rs, n - 1);
      const std::size_t c = detail::pick<10>(rs, {1, 2, 3, 4, 5, 6, 7, 8, 9, 19});
      if (c == 9) return logic_step(self, n)(rs);
      I i = gi(rs);
      if (c < 4) {
        F f = self(n - 1)(rs);
        switch (c) {
          case 0: return t.ag(i, f);
          case 1: return t.af(i, f);
          case 2: return t.ef(i, f);
          default: return t.eg(i, f);
        }
      }
      F f = self(a)(rs);
      F g = self(b)(rs);
      switch (c) {
        case 4: return t.ar(i, f, g);
        case 5: return t.au(i, f, g);
        case 6: return t.er(i, f, g);
        case 7: return t.eu(i, f, g);
        default: return t.eb(i, f, g);
      }
    });
  }

 private:
  T t_;
};

// ---------------------------------------------------------------------------
// The instances over library formulas.

using CTLRecord = std::remove_cv_t<decltype(CTLSyntax)>;
using ATLRecord = std::remove_cv_t<decltype(ATLSyntax)>;
using GTLRecord = std::remove_cv_t<decltype(GTLSyntax)>;

// Everything is built when build_formula_generators() runs and never
// changes afterwards. The role generator (the content of GenCommon's role
// cell) and the agent set are read at that moment: build after
// GenCommon::set_unimodal and cl_set_agents have taken effect.
struct FormulaGenerators {
  FreePropGen<builders::CoAlgPropBase> PropGen;
  FreeModalGen<builders::KModal> KGen;
  FreeModalGen<builders::CLModal> CLGen;
  FreeModalGen<builders::GMLModal> GMLGen;
  FreeModalGen<builders::PMLModal> PMLGen;
  FreeFPGen<builders::CoAlgFP> FPGen;

  // The role generator as it was when built.
  Gen<std::string> rel;
  // k uniform in 0 .. A (A agents when built), then a uniform k-element
  // subset of the agents, ascending.
  Gen<Coalition> coal;
  // A grade uniform in 0 .. 10.
  Gen<std::int64_t> succs;
  Gen<builders::GradeRole> succs_rel;
  // a uniform in 0 .. 10, b uniform in a+1 .. 11; a/b unreduced.
  Gen<rational> prob;
  Gen<builders::ProbRole> prob_rel;
  // Binder names fp0 .. fp9.
  Gen<std::string> fp_var;

  // The steps per logic: Prop, K, CL, GML, PML.
  SizedStep<formula> prop_gen;
  SizedStep<formula> kFormula;
  SizedStep<formula> clFormula;
  SizedStep<formula> gmlFormula;
  SizedStep<formula> pmlFormula;

  // Their fixed points.
  SizedGen<formula> formula_Prop;
  SizedGen<formula> formula_K;
  SizedGen<formula> formula_CL;
  SizedGen<formula> formula_GML;
  SizedGen<formula> formula_PML;

  // A step extended with binders named fp0 .. fp9.
  SizedGen<formula> formula_fp(const SizedStep<formula>& step) const;

  // Uniformly formula_fp of kFormula, clFormula, gmlFormula, prop_gen,
  // pmlFormula.
  SizedGen<formula> formula_Any;

  FreeTLGen<CTLRecord> CTLGen;
  FreeTLGen<ATLRecord> ATLGen;
  FreeTLGen<GTLRecord> GTLGen;

  // Temporal formulas over kFormula with rel, clFormula with coal,
  // gmlFormula with succs_rel.
  SizedGen<formula> formula_ctl;
  SizedGen<formula> formula_atl;
  SizedGen<formula> formula_gtl;

  // What a run draws for a logic name (K, CL, GML, PML, Prop) and size:
  // formula_fp of its step at n with fixpoints, else the step's fixed point
  // at n. The same draws, made directly: nothing is built per node but the
  // formula. Failure "unsupported functor: NAME" for any other name.
  Gen<formula> drawer(const std::string& logic, bool fixpoints, Size n) const;

 private:
  friend FormulaGenerators build_formula_generators();
  FormulaGenerators();
};

// Builds the generators from the current role cell, agent set and name
// generators. Requires ZerlUtils_init and GenCommon_init; draws nothing.
FormulaGenerators build_formula_generators();

// ---------------------------------------------------------------------------
// Shrinkers: candidate sequences of smaller formulas.

using ShrinkStep = std::function<std::optional<shrink_tree<formula>>(const shrink_tree<formula>&)>;

// Empty when step gives nothing for the tree of f, else the formula of
// step's tree.
Seq<formula> pseudoShrinker(const ShrinkStep& step, const formula& f);
// Empty for a leaf, else the formulas of the first and of the last child.
Seq<formula> alternateShrinker(const formula& f);
// f rebuilt from its tree t0, then the formulas of t1 = step(t0), t2 =
// step(t1), ... while step gives a tree; computed in full.
Seq<formula> formulaShrinker(const ShrinkStep& step, const formula& f);

// ---------------------------------------------------------------------------

template <class P>
FreePropGen<P>::FreePropGen(P p)
    : p_(p), leaves_([p] {
        auto l = std::make_shared<Leaves>(Leaves{{}, free_top(p), free_bot(p)});
        for (std::int64_t i = 0; i < GenCommon::prop_index().size(); ++i)
          l->atoms.push_back(p.prop(GenCommon::prop_name(i)));
        return l;
      }()) {}

}  // namespace Formula_gen
}  // namespace zerl
