/*
 * Checks the fragment predicates for μ-calculus formulas: isMuAltFree for alternation freedom,
 * isMuAconjunctive for aconjunctivity, and verifyFormula, which reports a monotonicity or
 * guardedness failure in a CoAlgException message. Each table pairs a formula with its expected
 * answer, and coalg_message turns a thrown message into a string, empty when nothing throws. The
 * last test fixes the order of the walks, since temporal nodes make the predicates throw and the
 * order decides whether that exception or a fragment failure is met first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "support/coalg_message.hpp"

namespace {

using namespace zerl;

formula p() { return AP("p"); }
formula X() { return VAR("X"); }
formula Y() { return VAR("Y"); }
formula Z() { return VAR("Z"); }
formula ax(formula f) { return AX("r", std::move(f)); }

using zerl::test::coalg_message;

struct Case {
  const char* what;
  formula f;
  bool expected;
};

// A formula fails when a fixpoint of one kind nests a fixpoint of the other kind whose body refers
// to the outer variable, even through NOT, AX or NALLOWS. When the inner body never mentions the
// outer variable, as in the true rows, the nesting is allowed.
TEST(FragmentsTest, AlternationFreedom) {
  const std::vector<Case> cases = {
      {"muX.nuY.(X & Y)", MU("X", NU("Y", AND(X(), Y()))), false},
      {"muX.nuY.(Y & p)", MU("X", NU("Y", AND(Y(), p()))), true},
      {"nuX.muY.(X | Y)", NU("X", MU("Y", OR(X(), Y()))), false},
      {"muZ.((muX.(X | Z)) | (nuY.(Y & Z)))",
       MU("Z", OR(MU("X", OR(X(), Z())), NU("Y", AND(Y(), Z())))), false},
      {"muZ.((muX.(X | Z)) | (nuY.(Y & p)))",
       MU("Z", OR(MU("X", OR(X(), Z())), NU("Y", AND(Y(), p())))), true},
      {"nuZ.muX.(X | Z)", NU("Z", MU("X", OR(X(), Z()))), false},
      // The kind of the right operand counts when the left has none.
      {"muX.(p & nuY.(X | Y))", MU("X", AND(p(), NU("Y", OR(X(), Y())))), false},
      // One-operand nodes carry the kind upwards.
      {"muX.AX ~nuY.(X & Y)", MU("X", ax(NOT(NU("Y", AND(X(), Y()))))), false},
      // Every occurrence of the bound name is removed.
      {"nuY.(Y & muX.(X | X))", NU("Y", AND(Y(), MU("X", OR(X(), X())))), true},
      {"nuX.(X & muY.(Y | p))", NU("X", AND(X(), MU("Y", OR(Y(), p())))), true},
      {"NALLOWS over muX.nuY.(X & Y)",
       NALLOWS({1}, {{"a"}}, MU("X", NU("Y", AND(X(), Y())))), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isMuAltFree(c.f), c.expected) << c.what;
}

// A μ variable may not reach both operands of a conjunction inside its body, whether directly,
// through a nested μ, or under AX and ID. Disjunction, ν binders, shadowing by an inner binder, a
// variable-free operand and free variables all pass.
TEST(FragmentsTest, Aconjunctivity) {
  const std::vector<Case> cases = {
      {"muX.(X & X)", MU("X", AND(X(), X())), false},
      {"muX.(X | X)", MU("X", OR(X(), X())), true},
      {"nuX.(X & X)", NU("X", AND(X(), X())), true},
      {"muX.(X & nuX.X)", MU("X", AND(X(), NU("X", X()))), true},
      {"muX.(X & muY.(Y & p))", MU("X", AND(X(), MU("Y", AND(Y(), p())))), true},
      {"muX.(X & muY.(X | Y))", MU("X", AND(X(), MU("Y", OR(X(), Y())))), false},
      {"muX.nuY.(X & X)", MU("X", NU("Y", AND(X(), X()))), false},
      {"muX.(AX X & ID X)", MU("X", AND(ax(X()), ID(X()))), false},
      {"muX.(X & p)", MU("X", AND(X(), p())), true},
      {"free X & X", AND(X(), X()), true},
  };
  for (const auto& c : cases) EXPECT_EQ(isMuAconjunctive(c.f), c.expected) << c.what;
}

struct VerifyCase {
  const char* what;
  formula f;
  std::string message;  // "" when the formula passes
};

// Monotonicity counts only NOT nodes between a variable and its own binder and fails on an odd
// count; IMP and EQU operands are not counted, as their rows show. Guardedness fails when a bound
// variable is reached from its binder without passing AX, ID or ENFORCES; OR, NORM, FUS and AT do
// not guard.
TEST(FragmentsTest, VerifyFormula) {
  const std::string mono = "formula not monotone";
  const std::string guard = "formula not guarded";
  const std::vector<VerifyCase> cases = {
      {"muX.~AX X", MU("X", NOT(ax(X()))), mono},
      {"muX.~~AX X", MU("X", NOT(NOT(ax(X())))), ""},
      {"muX.(AX X => p)", MU("X", IMP(ax(X()), p())), ""},
      {"muX.(AX X <=> p)", MU("X", EQU(ax(X()), p())), ""},
      {"muX.~X (both fail)", MU("X", NOT(X())), mono},
      // Only negations below the binder count, and the innermost binder wins.
      {"~muX.AX X", NOT(MU("X", ax(X()))), ""},
      {"muX.~nuX.AX X", MU("X", NOT(NU("X", ax(X())))), ""},
      {"muX.~AX nuY.~AX X", MU("X", NOT(ax(NU("Y", NOT(ax(X())))))), ""},
      {"muX.~AX nuY.~AX Y", MU("X", NOT(ax(NU("Y", NOT(ax(Y())))))), mono},
      {"muX.X", MU("X", X()), guard},
      {"muX.(X | p)", MU("X", OR(X(), p())), guard},
      {"muX.AX X", MU("X", ax(X())), ""},
      {"muX.ID X", MU("X", ID(X())), ""},
      {"muX.NORM(X, p)", MU("X", NORM(X(), p())), guard},
      {"muX.FUS X", MU("X", FUS(true, X())), guard},
      {"muX.@i X", MU("X", AT("i'", X())), guard},
      {"muX.[{1}] X", MU("X", ENFORCES({1}, X())), ""},
      // A guard clears the list; later binders start it again.
      {"muX.AX muY.(X | AX Y)", MU("X", ax(MU("Y", OR(X(), ax(Y()))))), ""},
      {"muX.AX muY.(Y | X)", MU("X", ax(MU("Y", OR(Y(), X())))), guard},
      // Free variables pass both walks.
      {"~Z", NOT(Z()), ""},
  };
  // A formula that passes returns normally, so coalg_message gives the empty string.
  for (const auto& c : cases) EXPECT_EQ(coalg_message([&] { verifyFormula(c.f); }), c.message) << c.what;
}

// Temporal nodes raise CoAlgException, which the predicates let through;
// the walk order decides whether that or the fragment failure comes first.
TEST(FragmentsTest, TemporalNodesAndWalkOrder) {
  const std::string alt = "verifyMuAltFree: CTL should have been removed at this point";
  const std::string aconj =
      "verifyMuAconjunctiveInternal: CTL should have been removed at this point";
  const std::string mono = "verifyMuMonotone: CTL should have been removed at this point";
  const formula bad_alt = MU("X", NU("Y", AND(X(), Y())));
  const formula bad_aconj = AND(X(), X());

  // isMuAltFree reaches an AF below AX and throws. In an OR it throws when AG is the left operand,
  // but with the failing fixpoint on the left it returns false before it reaches AG, so it walks
  // left first and stops at the first failure.
  EXPECT_EQ(coalg_message([] { isMuAltFree(ax(AF(p()))); }), alt);
  EXPECT_EQ(coalg_message([&] { isMuAltFree(OR(AG(p()), bad_alt)); }), alt);
  EXPECT_EQ(coalg_message([&] { EXPECT_FALSE(isMuAltFree(OR(bad_alt, AG(p())))); }), "");

  EXPECT_EQ(coalg_message([] { isMuAconjunctive(NOT(EF(p()))); }), aconj);
  // OR walks its right operand first; AND its left.
  EXPECT_EQ(coalg_message([&] { isMuAconjunctive(MU("X", OR(bad_aconj, AF(p())))); }), aconj);
  // With AF on the left of the OR and the failing conjunction on the right, the right side is
  // checked first, so false comes back without the throw. AND checks its failing left operand
  // first and stops there as well.
  EXPECT_EQ(coalg_message([&] { EXPECT_FALSE(isMuAconjunctive(MU("X", OR(AF(p()), bad_aconj)))); }),
            "");
  EXPECT_EQ(coalg_message([&] { EXPECT_FALSE(isMuAconjunctive(MU("X", AND(bad_aconj, AF(p()))))); }),
            "");

  // The monotonicity walk throws at EG in the left operand; with NOT(X) on the left it finds the
  // failure first and reports the plain monotonicity message.
  EXPECT_EQ(coalg_message([] { verifyFormula(MU("X", OR(EG(p()), NOT(X())))); }), mono);
  EXPECT_EQ(coalg_message([] { verifyFormula(MU("X", OR(NOT(X()), EG(p())))); }),
            "formula not monotone");
  // Monotonicity is checked over the whole formula before guardedness.
  EXPECT_EQ(coalg_message([] { verifyFormula(MU("X", AND(X(), AF(p())))); }), mono);
}

}  // namespace
