/*
 * Checks the temporal formula generators and the formula shrinkers. The first test builds the CTL
 * temporal step with the size marker as its self and a negating logic step, so each draw shows
 * which branch was taken and which sizes were asked for. The counts of these draws are then
 * compared with their expected shares. Other tests compare the ready-made temporal generators with
 * their logic's generators at sizes 0, 1 and 2. The shrinker test lists, as exported text, the
 * candidates that alternateShrinker, pseudoShrinker and formulaShrinker give for small fixed
 * formulas.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaBuilders.hpp"
#include "Formula_gen.hpp"
#include "ZerlUtils.hpp"
#include "runtime/random.hpp"
#include "support.hpp"

namespace zerl::fgen_test {
namespace {

// A root of MU, NU, or NOT over MU counts as a temporal encoding; the tests below treat any other
// root as coming from the logic step.
bool is_temporal_top(const formula& f) {
  return f.kind() == Kind::MU || f.kind() == Kind::NU || (f.kind() == Kind::NOT && f.arg().kind() == Kind::MU);
}

// The temporal step over CTL at size 5, with a self that shows the sizes
// asked and a logic step that shows what it was handed: each drawn formula
// is identified with the encoding it equals.
TEST_F(FormulaGenTest, TemporalStepAlternatives) {
  const auto& ctl = G().CTLGen;
  const Gen<std::string> role = gen::pure(std::string("a3"));
  // Wrapping self(n) in NOT makes a logic draw at size 5 come out as NOT(s5), so the size the
  // logic step was handed can be read off the formula.
  auto logic = [](const SizedGen<formula>& self, std::int64_t n) {
    return gen::map(self(n), [](formula f) { return NOT(f); });
  };
  // Builds the same atom that size_marker() yields for size k, so expected encodings can be
  // compared node for node.
  auto s = [](std::int64_t k) { return AP(num("s", k)); };
  // Unary operators get their operand at size 4, one below the requested 5; the logic entry keeps
  // the full 5.
  std::vector<std::pair<std::string, formula>> known = {
      {"ag", CTLSyntax.ag("a3", s(4))}, {"af", CTLSyntax.af("a3", s(4))}, {"ef", CTLSyntax.ef("a3", s(4))},
      {"eg", CTLSyntax.eg("a3", s(4))}, {"logic", NOT(s(5))},
  };
  // Binary operators split the 4 between their two operands, from (0,4) to (4,0); for example "au
  // 1,3" is au over s1 and s3.
  for (int a = 0; a <= 4; ++a) {
    const std::string split = num(" ", a) + num(",", 4 - a);
    const formula f = s(a), g = s(4 - a);
    known.push_back({"ar" + split, CTLSyntax.ar("a3", f, g)});
    known.push_back({"au" + split, CTLSyntax.au("a3", f, g)});
    known.push_back({"er" + split, CTLSyntax.er("a3", f, g)});
    known.push_back({"eu" + split, CTLSyntax.eu("a3", f, g)});
    known.push_back({"eb" + split, CTLSyntax.eb("a3", f, g)});
    // Listing ab gives a stray draw a readable name, and because shares has no ab key,
    // expect_classes would then report it as unexpected.
    known.push_back({"ab" + split, CTLSyntax.ab("a3", f, g)});  // never drawn
  }
  // Returns the first encoding that matches; an unmatched draw carries its exported text in the
  // class name, so the failure shows the formula.
  auto classify = [&known](const formula& f) -> std::string {
    for (const auto& [name, k] : known)
      if (equals(f, k)) return name;
    return "other " + exportFormula(f);
  };
  constexpr int kDraws = 95000;
  // Weights out of 19: 1 for each of the four unary operators, 10 for the logic step, and 1 for
  // each of the five binary operators, spread evenly over its 5 splits; 4 + 10 + 5 = 19. With
  // 95000 draws that expects 5000 per unary operator and 1000 per binary split.
  std::map<std::string, double> shares{
      {"ag", 1.0 / 19}, {"af", 1.0 / 19}, {"ef", 1.0 / 19}, {"eg", 1.0 / 19}, {"logic", 10.0 / 19}};
  for (const char* op : {"ar", "au", "er", "eu", "eb"})
    for (int a = 0; a <= 4; ++a)
      shares[std::string(op) + num(" ", a) + num(",", 4 - a)] = 1.0 / 19 / 5;
  expect_classes(classes(ctl.tl_gen(logic, role, size_marker(), 5), classify, kDraws, 31), kDraws, shares);
  // At size 0 and below: the logic step alone, at the size given.
  const formula at_minus_one = NOT(s(-1));
  RandomState rs(32);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(equals(ctl.tl_gen(logic, role, size_marker(), -1)(rs), at_minus_one));
}

// At size 0 the temporal generators draw exactly what their logic's step
// draws.
TEST_F(FormulaGenTest, TemporalAtSizeZeroIsTheLogicLeaf) {
  const auto& g = G();
  for (const auto& [tl, logic] : {std::pair{g.formula_ctl, g.formula_K}, std::pair{g.formula_atl, g.formula_CL},
                                  std::pair{g.formula_gtl, g.formula_GML}}) {
    // Both states start from seed 33, so equal texts over the 500 draws mean the two generators
    // turn the same random sequence into the same formulas.
    RandomState r1(33), r2(33);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(exportFormula(tl(0)(r1)), exportFormula(logic(0)(r2)));
  }
}

// Size 1: a temporal operator with probability 9/19, over leaves, its
// index from the logic's index generator.
TEST_F(FormulaGenTest, TemporalAtSizeOne) {
  const auto& g = G();
  // All eight subsets of the agents 1, 2 and 3; the atl draws at size 1 must reach every one of
  // them.
  const std::set<Coalition> subsets{{}, {1}, {2}, {3}, {1, 2}, {1, 3}, {2, 3}, {1, 2, 3}};
  for (const auto& [name, sg] : {std::pair{std::string("ctl"), g.formula_ctl}, std::pair{std::string("atl"), g.formula_atl},
                                 std::pair{std::string("gtl"), g.formula_gtl}}) {
    SCOPED_TRACE(name);
    std::set<std::string> roles;
    std::set<Coalition> coalitions;
    std::set<std::int64_t> grades;
    // Besides naming the class, classify gathers the roles, coalitions and grades of every
    // modality it visits across all draws; these sets are checked against their full ranges after
    // the count.
    auto classify = [&](const formula& f) -> std::string {
      if (!is_temporal_top(f)) return "logic";
      bool leaves_only = true;
      int modal = 0;
      iter(
          [&](const formula& x) {
            switch (x.kind()) {
              case Kind::AX:
              case Kind::EX:
                ++modal;
                roles.insert(x.role());
                break;
              case Kind::ENFORCES:
              case Kind::ALLOWS:
                ++modal;
                coalitions.insert(x.coalition());
                break;
              case Kind::MORETHAN:
              case Kind::MAXEXCEPT:
                ++modal;
                roles.insert(x.role());
                grades.insert(x.grade());
                break;
              case Kind::MU:
              case Kind::NU:
                // A fixpoint binding any variable other than kTemporalVar is a formula nested
                // below the encoding, so the operands are not leaves.
                if (x.name() != kTemporalVar) leaves_only = false;
                break;
              default:
                break;
            }
          },
          f);
      // The encoding steps once through the index; the operands are leaves.
      return modal == 1 && leaves_only ? "temporal" : "other";
    };
    constexpr int kDraws = 40000;
    // The 9/19 is the four unary plus five binary weights, as in TemporalStepAlternatives; the
    // remaining 10/19 is the logic step.
    expect_classes(classes(sg(1), classify, kDraws, 34), kDraws, {{"temporal", 9.0 / 19}, {"logic", 10.0 / 19}});
    if (name == "atl") {
      EXPECT_EQ(coalitions, subsets);
    } else {
      std::set<std::string> a;
      for (int i = 0; i < 10; ++i) a.insert(num("a", i));
      EXPECT_EQ(roles, a);
    }
    if (name == "gtl") {
      EXPECT_EQ(grades, (std::set<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
  }
}

// The logic step recurses through the temporal generator: at size 2 a
// modality over a temporal operator has share 10/19 * 1/2 * 9/19.
TEST_F(FormulaGenTest, TemporalOperatorsBelowModalities) {
  constexpr int kDraws = 60000;
  auto classify = [](const formula& f) -> std::string {
    const bool modal = f.kind() == Kind::AX || f.kind() == Kind::EX;
    return modal && is_temporal_top(f.arg()) ? "modal over temporal" : "rest";
  };
  // 10/19 * 1/2 * 9/19 = 90/722, about 0.1247, so about 7479 of the 60000 draws are expected.
  const double p = 10.0 / 19 * 0.5 * 9.0 / 19;
  expect_classes(classes(G().formula_ctl(2), classify, kDraws, 35), kDraws,
                 {{"modal over temporal", p}, {"rest", 1 - p}});
}

// Walks the sequence in order and keeps each formula's exported text, so whole candidate lists can
// be compared with EXPECT_EQ.
std::vector<std::string> texts(const Seq<formula>& s) {
  std::vector<std::string> v;
  s.iter([&v](const formula& f) { v.push_back(exportFormula(f)); });
  return v;
}

TEST(FormulaShrinkers, Candidates) {
  // Without the fixture, the library state is initialised here directly.
  ZerlUtils_init();
  CoAlgFormula_init();
  const formula p = AP("p"), q = AP("q"), r = AP("r");
  const formula pq = AND(p, q);
  const formula pqr = OR(pq, r);
  const formula mu = MU("X", OR(VAR("X"), p));
  const auto ex = [](const formula& f) { return exportFormula(f); };
  using V = std::vector<std::string>;
  const Formula_gen::ShrinkStep left = Tree::simplifyLeft<formula>;
  const Formula_gen::ShrinkStep right = Tree::simplifyRight<formula>;
  const Formula_gen::ShrinkStep none = Tree::simplifyDummy<formula>;

  // Leaves (an atom, a variable) give no candidates, a binary node gives its two children, and a
  // unary node (NOT, MU) gives its only child twice.
  EXPECT_EQ(texts(Formula_gen::alternateShrinker(p)), V{});
  EXPECT_EQ(texts(Formula_gen::alternateShrinker(VAR("X"))), V{});
  EXPECT_EQ(texts(Formula_gen::alternateShrinker(pq)), (V{ex(p), ex(q)}));
  EXPECT_EQ(texts(Formula_gen::alternateShrinker(NOT(p))), (V{ex(p), ex(p)}));
  EXPECT_EQ(texts(Formula_gen::alternateShrinker(mu)), (V{ex(OR(VAR("X"), p)), ex(OR(VAR("X"), p))}));

  // The step is applied once: left of p AND q gives p, and right of (p AND q) OR r gives r; a step
  // that cannot simplify, on a leaf or as the dummy, gives nothing.
  EXPECT_EQ(texts(Formula_gen::pseudoShrinker(left, pq)), V{ex(p)});
  EXPECT_EQ(texts(Formula_gen::pseudoShrinker(right, pqr)), V{ex(r)});
  EXPECT_EQ(texts(Formula_gen::pseudoShrinker(left, p)), V{});
  EXPECT_EQ(texts(Formula_gen::pseudoShrinker(none, pqr)), V{});

  // The formula itself comes first, followed by each result of repeating the step: left on pqr
  // gives pq and then p, while right stops after r because r is a leaf.
  EXPECT_EQ(texts(Formula_gen::formulaShrinker(none, pqr)), V{ex(pqr)});
  EXPECT_EQ(texts(Formula_gen::formulaShrinker(left, p)), V{ex(p)});
  EXPECT_EQ(texts(Formula_gen::formulaShrinker(left, pqr)), (V{ex(pqr), ex(pq), ex(p)}));
  EXPECT_EQ(texts(Formula_gen::formulaShrinker(right, pqr)), (V{ex(pqr), ex(r)}));
  // The tree simplification shortens the longest path until a leaf is left.
  EXPECT_EQ(texts(Formula_gen::formulaShrinker(Tree::simplify<formula>, pqr)),
            (V{ex(pqr), ex(OR(p, r)), ex(p)}));
}

}  // namespace
}  // namespace zerl::fgen_test
