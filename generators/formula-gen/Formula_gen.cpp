/*
 * Implements the out-of-line parts of the generators: the persistent bound-name list, the
 * constructor that pairs each logic's step with its index generator, the direct drawers used by a
 * run, and the shrinkers. Direct drawing replaces Gen closures with small structs whose draw
 * passes the recursion itself as self. FixedPoint serves plain formulas. WithFixpoints serves
 * fixpoint formulas and pushes and pops binder names on one NameStack. The shrinkers turn a
 * formula into a shrink tree, apply a step, and rebuild formulas with Tree::parse_back.
 */
#include "Formula_gen.hpp"

#include <tuple>

#include "runtime/error.hpp"

namespace zerl {
namespace Formula_gen {

Gen<std::pair<Size, Size>> split_size(Size n) {
  // For n = 3 the result is one of (0,3), (1,2), (2,1), (3,0), so the two parts always sum to n.
  return gen::map(gen::int_bound(n), [n](std::int64_t k) { return std::pair<Size, Size>(k, n - k); });
}

BoundNames BoundNames::cons(std::string name) const {
  BoundNames r;
  // The new cell points at the old head, sharing the tail; the original list is unchanged.
  r.head_ = std::make_shared<const Cell>(Cell{std::move(name), head_});
  r.size_ = size_ + 1;
  return r;
}

const std::string& BoundNames::at(std::size_t i) const {
  // The bound is checked before walking, since the cells themselves carry no length.
  if (i >= size_) throw InvalidArgument("BoundNames.at");
  const Cell* c = head_.get();
  // Walks i cells from the innermost name, so the cost grows with i.
  for (; i > 0; --i) c = c->next.get();
  return c->name;
}

std::vector<std::string> BoundNames::to_vector() const {
  std::vector<std::string> v;
  v.reserve(size_);
  // Innermost name first, following the cell chain.
  for (const Cell* c = head_.get(); c != nullptr; c = c->next.get()) v.push_back(c->name);
  return v;
}

namespace {

using PropGenF = FreePropGen<builders::CoAlgPropBase>;

// The propositional step of one shared PropGen.
struct PropStep {
  std::shared_ptr<const PropGenF> pg;
  Gen<formula> operator()(const SizedGen<formula>& self, Size n) const { return pg->prop_gen(self, n); }
};

template <class MG>
SizedStep<formula> modal_step(const MG& mg, const PropStep& ps, const Gen<typename MG::I>& gi) {
  // The three parts are copied once into a shared tuple, so copies of the returned step share
  // them.
  auto st = std::make_shared<const std::tuple<MG, PropStep, Gen<typename MG::I>>>(mg, ps, gi);
  return [st](const SizedGen<formula>& self, const Size& n) {
    return std::get<0>(*st).modal_gen(std::get<1>(*st), std::get<2>(*st), self, n);
  };
}

template <class TG, class I>
SizedGen<formula> temporal(const TG& tg, const SizedStep<formula>& logic, const Gen<I>& gi) {
  // The logic step is wrapped with detail::share, so copying the closure copies a pointer.
  return gen::fix<formula>([tg, logic = detail::share(logic), gi](const SizedGen<formula>& self, const Size& n) {
    return tg.tl_gen(logic, gi, self, n);
  });
}

Gen<Coalition> coalitions(const Coalition& agents) {
  return Gen<Coalition>([agents](RandomState& rs) {
    // k is uniform in 0..A. With 3 agents, k is 0..3, and k = 0 gives the empty coalition.
    const auto k = static_cast<std::size_t>(rs.below(agents.size() + 1));
    return gen::sample_in_order(rs, agents, k);
  });
}

// The steps of a run, drawn directly: draw(rs, n, self) with self(m)
// drawing an operand of size m.
struct PropDraw {
  PropGenF pg;
  template <class Self>
  formula draw(RandomState& rs, Size n, Self&& self) const {
    return pg.draw(rs, n, self);
  }
};

template <class MG>
struct ModalDraw {
  PropGenF pg;
  MG mg;
  Gen<typename MG::I> gi;
  template <class Self>
  formula draw(RandomState& rs, Size n, Self&& self) const {
    // At n <= 0 only the propositional leaf is drawn, as modal_gen does.
    if (n <= 0) return pg.draw(rs, n, self);
    // The propositional alternative is drawn lazily at the same n, only if picked.
    return mg.draw(rs, n, gi, [&] { return pg.draw(rs, n, self); }, self);
  }
};

// The fixed point of a step: self is the recursion itself.
template <class Step>
struct FixedPoint {
  const Step& step;
  RandomState& rs;
  // Passes *this as self, so every operand is drawn by the same step with the same rs.
  formula operator()(Size m) const { return step.draw(rs, m, *this); }
};

// The names bound above a position, innermost last; at(0) is the innermost.
struct NameStack {
  std::vector<std::string> names;
  std::size_t size() const { return names.size(); }
  bool empty() const { return names.empty(); }
  // Indexes from the back, so at(0) is the most recently pushed name, as in BoundNames.
  const std::string& at(std::size_t i) const { return names[names.size() - 1 - i]; }
};

// The fixpoint extension of a step at the names bound now: the logic
// step's self is this extension again.
template <class Step>
struct WithFixpoints {
  const Step& step;
  const FreeFPGen<builders::CoAlgFP>& fp;
  const Gen<std::string>& name_gen;
  RandomState& rs;
  NameStack& bound;
  formula operator()(Size m) const {
    // The logic alternative recurses with this as self, so operands can again contain binders.
    return fp.draw(
        rs, m, bound, name_gen, [this](Size k) { return step.draw(rs, k, *this); },
        [this](const std::string& v, Size k) {
          // v is pushed before the body and popped after it, so the body sees v innermost while
          // the operands next to the binder do not.
          bound.names.push_back(v);
          formula body = (*this)(k);
          bound.names.pop_back();
          return body;
        });
  }
};

Seq<formula> formula_of(const std::optional<shrink_tree<formula>>& t) {
  // No tree from the step gives an empty sequence.
  if (!t) return Seq<formula>::empty();
  return Seq<formula>::singleton(Tree::parse_back(*t));
}

}  // namespace

// Members initialize in declaration order, so rel, coal, succs and the others are ready before the
// steps that copy them. coal reads the agent set at this point.
FormulaGenerators::FormulaGenerators()
    : PropGen(builders::CoAlgPropBase{}),
      KGen(KModal),
      CLGen(CLModal),
      GMLGen(GMLModal),
      PMLGen(PMLModal),
      FPGen(CoAlgFP),
      rel(GenCommon::rel()),
      coal(coalitions(*cl_get_agents())),
      succs(gen::int_bound(10)),
      succs_rel(gen::pair(succs, rel)),
      prob(Gen<rational>([](RandomState& rs) {
        const std::int64_t a = rs.in_range(0, 10);
        // b is drawn after a, so 0 <= a < b <= 11 and the value is below 1. For example, a = 10
        // forces b = 11.
        const std::int64_t b = rs.in_range(a + 1, 11);
        return rational_of_int(a, b);
      })),
      prob_rel(gen::pair(prob, rel)),
      fp_var(GenCommon::fp_var()),
      prop_gen(PropStep{std::make_shared<const PropGenF>(PropGen)}),
      kFormula(modal_step(KGen, PropStep{std::make_shared<const PropGenF>(PropGen)}, rel)),
      clFormula(modal_step(CLGen, PropStep{std::make_shared<const PropGenF>(PropGen)}, coal)),
      gmlFormula(modal_step(GMLGen, PropStep{std::make_shared<const PropGenF>(PropGen)}, succs_rel)),
      pmlFormula(modal_step(PMLGen, PropStep{std::make_shared<const PropGenF>(PropGen)}, prob_rel)),
      formula_Prop(gen::fix<formula>(prop_gen)),
      formula_K(gen::fix<formula>(kFormula)),
      formula_CL(gen::fix<formula>(clFormula)),
      formula_GML(gen::fix<formula>(gmlFormula)),
      formula_PML(gen::fix<formula>(pmlFormula)),
      formula_Any([gs = std::make_shared<const std::vector<SizedGen<formula>>>(std::vector<SizedGen<formula>>{
                       formula_fp(kFormula), formula_fp(clFormula), formula_fp(gmlFormula), formula_fp(prop_gen),
                       formula_fp(pmlFormula)})](const Size& n) {
        // Each draw picks one of the five fixpoint generators uniformly, then draws at size n.
        return Gen<formula>([gs, n](RandomState& rs) { return (*gs)[rs.below(gs->size())](n)(rs); });
      }),
      CTLGen(CTLSyntax),
      ATLGen(ATLSyntax),
      GTLGen(GTLSyntax),
      formula_ctl(temporal(CTLGen, kFormula, rel)),
      formula_atl(temporal(ATLGen, clFormula, coal)),
      formula_gtl(temporal(GTLGen, gmlFormula, succs_rel)) {}

SizedGen<formula> FormulaGenerators::formula_fp(const SizedStep<formula>& step) const {
  // Binder names come from fp_var.
  return formula_fp_over(FPGen, fp_var, step);
}

Gen<formula> FormulaGenerators::drawer(const std::string& logic, bool fixpoints, Size n) const {
  auto direct = [&](auto step) -> Gen<formula> {
    using Step = decltype(step);
    // Without fixpoints, the recursion is FixedPoint over the copied step at size n.
    if (!fixpoints) return Gen<formula>([step, n](RandomState& rs) { return FixedPoint<Step>{step, rs}(n); });
    return Gen<formula>([step, fp = FPGen, names = fp_var, n](RandomState& rs) {
      // A fresh NameStack per draw, so names never carry over between formulas.
      NameStack bound;
      return WithFixpoints<Step>{step, fp, names, rs, bound}(n);
    });
  };
  if (logic == "K") return direct(ModalDraw<decltype(KGen)>{PropGen, KGen, rel});
  if (logic == "CL") return direct(ModalDraw<decltype(CLGen)>{PropGen, CLGen, coal});
  if (logic == "GML") return direct(ModalDraw<decltype(GMLGen)>{PropGen, GMLGen, succs_rel});
  if (logic == "PML") return direct(ModalDraw<decltype(PMLGen)>{PropGen, PMLGen, prob_rel});
  if (logic == "Prop") return direct(PropDraw{PropGen});
  // Any name other than the five throws before anything is drawn.
  throw Failure("unsupported functor: " + logic);
}

FormulaGenerators build_formula_generators() { return FormulaGenerators(); }

Seq<formula> pseudoShrinker(const ShrinkStep& step, const formula& f) {
  return formula_of(step(parseFormulaToTree(f)));
}

Seq<formula> alternateShrinker(const formula& f) {
  const shrink_tree<formula> t = parseFormulaToTree(f);
  // A leaf has no children to simplify.
  if (t.is_leaf()) return Seq<formula>::empty();
  return formula_of(Tree::simplifyLeft(t)).append(formula_of(Tree::simplifyRight(t)));
}

Seq<formula> formulaShrinker(const ShrinkStep& step, const formula& f) {
  std::vector<formula> out;
  std::optional<shrink_tree<formula>> t = parseFormulaToTree(f);
  // Stops only when step gives no tree. If step gives t1 and then nothing, the result is f rebuilt
  // followed by the formula of t1.
  while (t) {
    out.push_back(Tree::parse_back(*t));
    t = step(*t);
  }
  return Seq<formula>::of_vector(std::move(out));
}

}  // namespace Formula_gen
}  // namespace zerl
