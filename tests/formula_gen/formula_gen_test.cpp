#include "Formula_gen.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "runtime/error.hpp"
#include "runtime/random.hpp"
#include "support.hpp"

namespace zerl::fgen_test {
namespace {

std::string join(const std::vector<std::int64_t>& v) {
  std::string s = "{";
  for (std::size_t i = 0; i < v.size(); ++i) s += num(i ? "," : "", v[i]);
  return s + "}";
}

// Draws of g keyed by key(value).
template <class T, class Key>
std::map<std::string, std::int64_t> keyed(const Gen<T>& g, Key key, int draws, std::uint64_t seed) {
  RandomState rs(seed);
  std::map<std::string, std::int64_t> h;
  for (int i = 0; i < draws; ++i) ++h[key(g(rs))];
  return h;
}

// One propositional connective over operands that satisfy `operand`:
// "neg", "disj", "conj", "equiv" (conj of two implications over the same
// two operands, each drawn once), "imp"; else "other".
template <class Operand>
std::string connective(const formula& f, Operand operand) {
  switch (f.kind()) {
    case Kind::NOT:
      return operand(f.arg()) ? "neg" : "other";
    case Kind::OR:
      return operand(f.left()) && operand(f.right()) ? "disj" : "other";
    case Kind::IMP:
      return operand(f.left()) && operand(f.right()) ? "imp" : "other";
    case Kind::AND:
      if (f.left().kind() == Kind::IMP) {
        const formula& l = f.left();
        const formula& r = f.right();
        const bool shared = r.kind() == Kind::IMP && r.left().same(l.right()) && r.right().same(l.left());
        return shared && operand(l.left()) && operand(l.right()) ? "equiv" : "other";
      }
      return operand(f.left()) && operand(f.right()) ? "conj" : "other";
    default:
      return "other";
  }
}

// Roles and coalitions of every modal node of f.
struct Indices {
  std::set<std::string> roles;
  std::set<Coalition> coalitions;
  std::set<std::int64_t> grades;
  std::set<std::pair<std::int64_t, std::int64_t>> probs;
};
void collect(Indices& ix, const formula& f) {
  iter(
      [&ix](const formula& g) {
        switch (g.kind()) {
          case Kind::EX:
          case Kind::AX:
            ix.roles.insert(g.role());
            break;
          case Kind::MORETHAN:
          case Kind::MAXEXCEPT:
            ix.roles.insert(g.role());
            ix.grades.insert(g.grade());
            break;
          case Kind::ATLEASTPROB:
          case Kind::LESSPROBFAIL:
            ix.roles.insert(g.role());
            ix.probs.insert({g.prob().num, g.prob().den});
            break;
          case Kind::ENFORCES:
          case Kind::ALLOWS:
            ix.coalitions.insert(g.coalition());
            break;
          default:
            break;
        }
      },
      f);
}
Indices indices_of(const Gen<formula>& g, int draws, std::uint64_t seed) {
  RandomState rs(seed);
  Indices ix;
  for (int i = 0; i < draws; ++i) collect(ix, g(rs));
  return ix;
}

std::set<std::string> a_roles() {
  std::set<std::string> s;
  for (int i = 0; i < 10; ++i) s.insert(num("a", i));
  return s;
}
std::set<Coalition> subsets_of_sorted(const Coalition& agents) {
  std::set<Coalition> s;
  for (std::size_t mask = 0; mask < (std::size_t{1} << agents.size()); ++mask) {
    Coalition c;
    for (std::size_t i = 0; i < agents.size(); ++i)
      if (mask & (std::size_t{1} << i)) c.push_back(agents[i]);
    s.insert(c);
  }
  return s;
}

TEST(FormulaGenSplit, SplitSizeIsUniformAndSumsToN) {
  const auto h = keyed(
      Formula_gen::split_size(4), [](std::pair<std::int64_t, std::int64_t> p) {
        return std::to_string(p.first) + "+" + std::to_string(p.second);
      },
      50000, 1);
  expect_classes(h, 50000, {{"0+4", 0.2}, {"1+3", 0.2}, {"2+2", 0.2}, {"3+1", 0.2}, {"4+0", 0.2}});
  RandomState rs(2);
  EXPECT_EQ(Formula_gen::split_size(0)(rs), (std::pair<std::int64_t, std::int64_t>(0, 0)));
  EXPECT_THROW(Formula_gen::split_size(-1), InvalidArgument);
}

// For fixed random states, the generators and a run's direct drawer give
// the same formulas, and these are the ones the generators gave before the
// direct drawer existed (a hash of their ZERL texts).
TEST_F(FormulaGenTest, DirectDrawsAreTheGeneratorsDraws) {
  const auto& g = G();
  const std::vector<std::pair<std::string, const SizedStep<formula>*>> steps = {
      {"K", &g.kFormula}, {"CL", &g.clFormula}, {"GML", &g.gmlFormula}, {"PML", &g.pmlFormula},
      {"Prop", &g.prop_gen}};
  std::uint64_t hash = 1469598103934665603ULL;
  for (bool fp : {false, true}) {
    for (const auto& [logic, step] : steps) {
      for (std::int64_t n : {0, 1, 7, 30}) {
        const Gen<formula> combinators = fp ? g.formula_fp(*step)(n) : gen::fix<formula>(*step)(n);
        const Gen<formula> direct = g.drawer(logic, fp, n);
        RandomState a(1000 + n), b(1000 + n);
        for (int i = 0; i < 200; ++i) {
          const std::string text = exportFormula(combinators(a));
          ASSERT_EQ(exportFormula(direct(b)), text) << logic << (fp ? " with fixpoints" : "") << " at " << n;
          for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
      }
    }
  }
  EXPECT_EQ(hash, 0x224fdcfecd73ee12ULL);
  EXPECT_THROW(g.drawer("KD", false, 1), Failure);
}

// At size 0 and below every generator gives the propositional leaves with
// their weights; with fixpoints there is nothing bound yet.
TEST_F(FormulaGenTest, LeavesAtSizeZeroAndBelow) {
  const auto& g = G();
  const std::vector<std::pair<std::string, SizedGen<formula>>> gens = {
      {"Prop", g.formula_Prop},
      {"K", g.formula_K},
      {"CL", g.formula_CL},
      {"GML", g.formula_GML},
      {"PML", g.formula_PML},
      {"fp K", g.formula_fp(g.kFormula)},
      {"fp Prop", g.formula_fp(g.prop_gen)},
      {"fp PML", g.formula_fp(g.pmlFormula)},
      {"Any", g.formula_Any},
      {"ctl", g.formula_ctl},
      {"atl", g.formula_atl},
      {"gtl", g.formula_gtl},
  };
  constexpr int kDraws = 30000;
  std::uint64_t seed = 10;
  for (const auto& [name, sg] : gens) {
    for (std::int64_t n : {0, -3}) {
      SCOPED_TRACE(name + " at size " + std::to_string(n));
      expect_classes(classes(sg(n), leaf_class, kDraws, ++seed), kDraws, leaf_shares());
    }
  }
  // The leaf draws themselves: top and bot are never TRUE or FALSE.
  RandomState rs(3);
  for (int i = 0; i < 1000; ++i) {
    const formula f = g.PropGen.top_bot_gen()(rs);
    EXPECT_TRUE(equals(f, free_top_f()) || equals(f, free_bot_f())) << exportFormula(f);
  }
}

// The propositional step at size 7 over a self that shows the sizes asked:
// the five connectives with weights 3, 4, 4, 1, 2, the budget split
// uniformly, the equivalence over halves with each operand drawn once.
TEST_F(FormulaGenTest, PropStepAlternativesAndSizes) {
  const auto step = G().PropGen.prop_gen(size_marker(), 7);
  auto classify = [](const formula& f) -> std::string {
    const std::string c = connective(f, [](const formula& x) { return marker_size(x).has_value(); });
    if (c == "other") return c;
    if (c == "neg") return *marker_size(f.arg()) == 6 ? "neg" : "neg bad size";
    const formula& l = c == "equiv" ? f.left().left() : f.left();
    const formula& r = c == "equiv" ? f.left().right() : f.right();
    return c + num(" ", *marker_size(l)) + num(",", *marker_size(r));
  };
  constexpr int kDraws = 140000;
  std::map<std::string, double> shares{{"neg", 3.0 / 14}};
  for (int a = 0; a <= 6; ++a) {
    const std::string split = std::to_string(a) + "," + std::to_string(6 - a);
    shares["disj " + split] = 4.0 / 14 / 7;
    shares["conj " + split] = 4.0 / 14 / 7;
    shares["imp " + split] = 2.0 / 14 / 7;
    shares[num("equiv ", a / 2) + num(",", (6 - a) / 2)] = 1.0 / 14 / 7;
  }
  expect_classes(classes(step, classify, kDraws, 5), kDraws, shares);
}

// Size 1, Prop: exactly one connective over leaves.
TEST_F(FormulaGenTest, PropAtSizeOneIsOneConnectiveOverLeaves) {
  constexpr int kDraws = 70000;
  const auto h = classes(
      G().formula_Prop(1), [](const formula& f) { return connective(f, is_leaf_formula); }, kDraws, 6);
  expect_classes(h, kDraws, {{"neg", 3.0 / 14}, {"disj", 4.0 / 14}, {"conj", 4.0 / 14}, {"equiv", 1.0 / 14},
                             {"imp", 2.0 / 14}});
}

// The modal step hands its own self and size to the propositional step
// (weight 2), else a box or diamond (1 each) over self(n - 1); at size 0
// and below it is the propositional step alone.
TEST_F(FormulaGenTest, ModalStepAlternatives) {
  auto prop_marker = [](const SizedGen<formula>& self, std::int64_t n) {
    return gen::map(self(n), [](formula f) { return NOT(f); });
  };
  const Gen<std::string> role = gen::pure(std::string("r"));
  auto classify = [](const formula& f) -> std::string {
    if (f.kind() == Kind::NOT) return "prop " + exportFormula(f.arg());
    if (f.kind() == Kind::AX) return "box " + f.role() + " " + exportFormula(f.arg());
    if (f.kind() == Kind::EX) return "dia " + f.role() + " " + exportFormula(f.arg());
    return "other " + exportFormula(f);
  };
  const auto& kgen = G().KGen;
  constexpr int kDraws = 40000;
  expect_classes(classes(kgen.modal_gen(prop_marker, role, size_marker(), 5), classify, kDraws, 7), kDraws,
                 {{"prop s5", 0.5}, {"box r s4", 0.25}, {"dia r s4", 0.25}});
  for (std::int64_t n : {0, -2}) {
    const std::string leaf = num("prop s", n);
    expect_classes(classes(kgen.modal_gen(prop_marker, role, size_marker(), n), classify, 1000, 8), 1000,
                   {{leaf, 1.0}});
  }
}

// Size 1, K: half one connective over leaves, else a box or diamond with a
// role a0 .. a9 (smaller likelier) over a leaf.
TEST_F(FormulaGenTest, KAtSizeOne) {
  constexpr int kDraws = 80000;
  std::map<std::string, std::int64_t> roles;
  std::int64_t modal = 0;
  auto classify = [&](const formula& f) -> std::string {
    if (f.kind() == Kind::AX || f.kind() == Kind::EX) {
      ++roles[f.role()];
      ++modal;
      if (!is_leaf_formula(f.arg())) return "other";
      return f.kind() == Kind::AX ? "box" : "dia";
    }
    return connective(f, is_leaf_formula) == "other" ? "other" : "prop";
  };
  expect_classes(classes(G().formula_K(1), classify, kDraws, 9), kDraws,
                 {{"prop", 0.5}, {"box", 0.25}, {"dia", 0.25}});
  expect_classes(roles, modal, role_shares());
}

TEST_F(FormulaGenTest, IndexGenerators) {
  const auto& g = G();
  constexpr int kDraws = 120000;
  // coal: a size uniform in 0 .. 3, then a uniform subset of that size.
  expect_classes(keyed(g.coal, join, kDraws, 11), kDraws,
                 {{"{}", 0.25}, {"{1}", 1.0 / 12}, {"{2}", 1.0 / 12}, {"{3}", 1.0 / 12}, {"{1,2}", 1.0 / 12},
                  {"{1,3}", 1.0 / 12}, {"{2,3}", 1.0 / 12}, {"{1,2,3}", 0.25}});
  std::map<std::string, double> grades;
  for (int i = 0; i <= 10; ++i) grades[std::to_string(i)] = 1.0 / 11;
  expect_classes(keyed(g.succs, [](std::int64_t i) { return std::to_string(i); }, kDraws, 12), kDraws, grades);
  // prob: a uniform in 0 .. 10, b uniform in a+1 .. 11, kept as drawn.
  std::map<std::string, double> probs;
  for (int a = 0; a <= 10; ++a)
    for (int b = a + 1; b <= 11; ++b) probs[string_of_rational(rational{a, b})] = 1.0 / 11 / (11 - a);
  expect_classes(keyed(g.prob, string_of_rational, 2 * kDraws, 13), 2 * kDraws, probs);
  // The pairs: an index, then a role of the role generator.
  const auto sr = keyed(g.succs_rel, [](const builders::GradeRole& p) { return p.second; }, kDraws, 14);
  expect_classes(sr, kDraws, role_shares());
  const auto pr = keyed(g.prob_rel, [](const builders::ProbRole& p) { return p.second; }, kDraws, 15);
  expect_classes(pr, kDraws, role_shares());
}

// The indices as they appear in drawn formulas.
TEST_F(FormulaGenTest, IndicesInFormulas) {
  const auto& g = G();
  const Indices cl = indices_of(g.formula_CL(2), 20000, 16);
  EXPECT_EQ(cl.coalitions, subsets_of_sorted({1, 2, 3}));
  EXPECT_TRUE(cl.roles.empty());

  const Indices gml = indices_of(g.formula_GML(2), 20000, 17);
  EXPECT_EQ(gml.grades, (std::set<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(gml.roles, a_roles());

  const Indices pml = indices_of(g.formula_PML(2), 40000, 18);
  EXPECT_EQ(pml.roles, a_roles());
  EXPECT_EQ(pml.probs.size(), 66u);  // every a/b with 0 <= a <= 10, a < b <= 11
  for (const auto& [a, b] : pml.probs) {
    EXPECT_TRUE(0 <= a && a <= 10 && a < b && b <= 11) << a << "/" << b;
  }
  EXPECT_TRUE(pml.probs.count({2, 4}));  // not reduced to 1/2
  EXPECT_NE(exportFormula(LESSPROBFAIL(rational{2, 4}, "a0", AP("p0"))).find("2/4"), std::string::npos);
}

// The fixpoint step over a logic step and a self that show what they were
// handed.
TEST_F(FormulaGenTest, FixpointStepAlternatives) {
  const auto& fp = G().FPGen;
  const SizedGen<formula, FG::FPArg> self([](const FG::FPArg& a) {
    std::string name = "b[";
    for (const std::string& x : a.bound.to_vector()) name += x + ";";
    name += num("]", a.size);
    return gen::pure(AP(name));
  });
  auto logic = [](const SizedGen<formula>& s, std::int64_t m) {
    return gen::map(s(m), [m](formula f) { return AND(AP(num("L", m)), f); });
  };
  auto classify = [](const formula& f) -> std::string {
    switch (f.kind()) {
      case Kind::AND:
        return "logic " + f.left().name() + " " + f.right().name();
      case Kind::VAR:
        return "var " + f.name();
      case Kind::MU:
        return "mu " + f.name() + " " + f.arg().name();
      case Kind::NU:
        return "nu " + f.name() + " " + f.arg().name();
      default:
        return "other";
    }
  };
  const Gen<std::string> z = gen::pure(std::string("z"));
  constexpr int kDraws = 60000;
  // Nothing bound: the logic step at size 0, also for negative sizes.
  expect_classes(classes(fp.fp_gen(z, logic, self, FG::BoundNames(), -4), classify, 1000, 19), 1000,
                 {{"logic L0 b[]0", 1.0}});
  // x, y, x bound (innermost first): the leaf or a variable, each position
  // equally likely.
  const FG::BoundNames xyx = FG::BoundNames().cons("x").cons("y").cons("x");
  expect_classes(classes(fp.fp_gen(z, logic, self, xyx, 0), classify, kDraws, 20), kDraws,
                 {{"logic L0 b[x;y;x;]0", 0.5}, {"var x", 1.0 / 3}, {"var y", 1.0 / 6}});
  // Size 3: mu and nu (1 each) over a body with the name prepended, or
  // the logic step at the same size (2).
  const FG::BoundNames y = FG::BoundNames().cons("y");
  expect_classes(classes(fp.fp_gen(z, logic, self, y, 3), classify, kDraws, 21), kDraws,
                 {{"mu z b[z;y;]2", 0.25}, {"nu z b[z;y;]2", 0.25}, {"logic L3 b[y;]3", 0.5}});
}

// Fixpoints at size 1: a binder half of the time, its body then the bound
// variable or a leaf; the names fp0 .. fp9 weighted toward fp0.
TEST_F(FormulaGenTest, FixpointsAtSizeOne) {
  constexpr int kDraws = 80000;
  std::map<std::string, std::int64_t> names;
  std::int64_t binders = 0;
  auto classify = [&](const formula& f) -> std::string {
    if (f.kind() == Kind::MU || f.kind() == Kind::NU) {
      ++names[f.name()];
      ++binders;
      const std::string b = f.kind() == Kind::MU ? "mu " : "nu ";
      if (f.arg().kind() == Kind::VAR) return b + (f.arg().name() == f.name() ? "var" : "other var");
      return b + (is_leaf_formula(f.arg()) ? "leaf" : "other");
    }
    const bool modal = (f.kind() == Kind::AX || f.kind() == Kind::EX) && is_leaf_formula(f.arg());
    return modal || connective(f, is_leaf_formula) != "other" ? "logic" : "other";
  };
  expect_classes(classes(G().formula_fp(G().kFormula)(1), classify, kDraws, 22), kDraws,
                 {{"mu var", 0.125}, {"mu leaf", 0.125}, {"nu var", 0.125}, {"nu leaf", 0.125}, {"logic", 0.5}});
  std::map<std::string, double> fp_shares;
  for (int i = 0; i < 10; ++i) fp_shares[num("fp", i)] = 2.0 * (10 - i) / 110;
  expect_classes(names, binders, fp_shares);
}

// formula_Any: the five fixpoint generators, each a fifth of the time.
TEST_F(FormulaGenTest, AnyChoosesAmongTheFiveLogics) {
  auto classify = [](const formula& f) -> std::string {
    switch (f.kind()) {
      case Kind::AX:
      case Kind::EX:
        return "K";
      case Kind::ENFORCES:
      case Kind::ALLOWS:
        return "CL";
      case Kind::MORETHAN:
      case Kind::MAXEXCEPT:
        return "GML";
      case Kind::ATLEASTPROB:
      case Kind::LESSPROBFAIL:
        return "PML";
      default:
        return "rest";
    }
  };
  // A modal node at the top: the logic (1/5), no binder (1/2), a modality
  // (1/2).
  constexpr int kDraws = 100000;
  expect_classes(classes(G().formula_Any(1), classify, kDraws, 23), kDraws,
                 {{"K", 0.05}, {"CL", 0.05}, {"GML", 0.05}, {"PML", 0.05}, {"rest", 0.8}});
}

// -mono and -agents take effect in generators built after them, and only
// in those.
TEST_F(FormulaGenTest, RoleCellAndAgentsAreReadWhenBuilt) {
  const auto& before = G();
  GenCommon::set_unimodal();
  cl_set_agents({7, 2, 5, 2});
  const FG::FormulaGenerators after = FG::build_formula_generators();
  cl_set_agents({9});  // too late for `after`

  const std::set<std::string> blank{kDefaultRole};
  for (const auto& sg : {after.formula_K, after.formula_GML, after.formula_PML, after.formula_ctl,
                         after.formula_gtl, after.formula_fp(after.kFormula)}) {
    EXPECT_EQ(indices_of(sg(3), 3000, 24).roles, blank);
  }
  EXPECT_EQ(indices_of(after.formula_CL(3), 20000, 25).coalitions, subsets_of_sorted({2, 5, 7}));
  EXPECT_EQ(indices_of(after.formula_atl(3), 20000, 26).coalitions, subsets_of_sorted({2, 5, 7}));

  EXPECT_EQ(indices_of(before.formula_K(3), 20000, 27).roles, a_roles());
  EXPECT_EQ(indices_of(before.formula_ctl(3), 20000, 28).roles, a_roles());
  EXPECT_EQ(indices_of(before.formula_CL(3), 20000, 29).coalitions, subsets_of_sorted({1, 2, 3}));

  cl_set_agents({});
  const FG::FormulaGenerators none = FG::build_formula_generators();
  EXPECT_EQ(indices_of(none.formula_CL(3), 3000, 30).coalitions, (std::set<Coalition>{Coalition{}}));
}

}  // namespace
}  // namespace zerl::fgen_test
