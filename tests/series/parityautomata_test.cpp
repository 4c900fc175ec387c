/*
 * Checks the parity-automaton series of a ForLogic instance over CoAlgProp and KModal against
 * fixed exportFormula texts, so structure, atom numbering and parenthesisation are all pinned.
 * Cases cover the exactly-one priority constraints, the well-formed-game conditions, alternating
 * fixpoint prefixes, the linear parity parts and refusal of negative sizes. The 300000-deep chain
 * is walked node by node through kind, name and arg, so only its innermost atom is printed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "runtime/job.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};

std::string text(const formula& f) { return exportFormula(f); }

TEST(ParityAutomata, PriorityAssignment) {
  EXPECT_TRUE(S.iota(0).empty());
  EXPECT_EQ(S.iota(3), (std::vector<std::int64_t>{0, 1, 2}));
  // only_one_q(n) disjoins, for each i below n, qi with every other atom negated; n = 0 leaves an
  // empty disjunction, False, and n = 1 the bare q0.
  EXPECT_EQ(text(S.only_one_q(0)), "False");
  EXPECT_EQ(text(S.only_one_q(1)), "q0");
  EXPECT_EQ(text(S.only_one_q(3)),
            "((q0 & ~(q1)) & ~(q2) | (~(q0) & q1) & ~(q2)) | (~(q0) & ~(q1)) & q2");
  // With no priorities the constraint under the greatest fixpoint is False, so the formula is
  // unsatisfiable rather than vacuous.
  EXPECT_EQ(text(S.everywhere_only_one_q(CoAlgFP, "m", 0)), "νXx.False & [m](Xx)");
  EXPECT_EQ(text(S.psi(CoAlgFP, 2)), "νx.x & (q0 & ~(q1) | ~(q0) & q1)");
  EXPECT_EQ(text(S.psi_neg(CoAlgFP, 1)), "~(νx.x & q0)");
  EXPECT_EQ(text(S.psi_neg3(CoAlgFP, "m", 1)), "~(νXx.q0 & [m](Xx))");
}

// psi2(n) conjoins the everywhere form over q0..q(n-1) with a fixpoint requiring exactly one of
// the player atoms q(n) and q(n+1): n = 0 gives q0, q1, and n = 1 gives q1, q2.
TEST(ParityAutomata, WellFormedGame) {
  // The player atoms sit just above the priorities, even for n = 0.
  EXPECT_EQ(text(S.psi2(CoAlgFP, "m", 0)),
            "(νXx.False & [m](Xx)) & (νx.[m](x) & (~(q1) & q0 | ~(q0) & q1))");
  EXPECT_EQ(text(S.psi_neg2(CoAlgFP, "m", 1)),
            "~((νXx.q0 & [m](Xx)) & (νx.[m](x) & (~(q2) & q1 | ~(q1) & q2)))");
}

TEST(ParityAutomata, AlternatingPrefixes) {
  const formula f = S.l.prop("f");
  struct Case {
    std::int64_t k;
    const char* mu_nu;
    const char* nu_mu;
  };
  // A k of zero or below leaves f unwrapped; otherwise binders fp(k-1) down to fp0 alternate,
  // mu_nu always having μfp0 innermost and nu_mu νfp0, so for k = 2 they open with ν and μ.
  const Case cases[] = {
      {-3, "f", "f"},
      {0, "f", "f"},
      {1, "μfp0.f", "νfp0.f"},
      {2, "νfp1.(μfp0.f)", "μfp1.(νfp0.f)"},
      {3, "μfp2.(νfp1.(μfp0.f))", "νfp2.(μfp1.(νfp0.f))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(S.alternating_mu_nu(CoAlgFP, c.k, f)), c.mu_nu) << c.k;
    EXPECT_EQ(text(S.alternating_nu_mu(CoAlgFP, c.k, f)), c.nu_mu) << c.k;
  }
}

TEST(ParityAutomata, LongAlternatingChain) {
  with_big_stack([] {
    const std::int64_t k = 300000;
    formula g = S.alternating_mu_nu(CoAlgFP, k, S.l.prop("f"));
    // Outermost fp(k-1), then down to fp0; fp_i least exactly for even i.
    for (std::int64_t i = k - 1; i >= 0; --i) {
      ASSERT_EQ(g.kind(), i % 2 == 0 ? Kind::MU : Kind::NU) << i;
      ASSERT_EQ(g.name(), "fp" + std::to_string(i));
      formula inner = g.arg();
      g = inner;
    }
    EXPECT_EQ(text(g), "f");
  });
  // A chain that could never fit is refused at once.
  EXPECT_THROW(S.alternating_nu_mu(CoAlgFP, 4611686018427387903, S.l.top()), std::bad_alloc);
}

TEST(ParityAutomata, LinearParityParts) {
  // before_biimpl puts the left-nested disjunction of qi & fpi under the alternating_mu_nu prefix;
  // before_biimpl_neg uses the nu_mu prefix instead.
  EXPECT_EQ(text(S.before_biimpl(CoAlgFP, 3)),
            "μfp2.(νfp1.(μfp0.(q0 & fp0 | q1 & fp1) | q2 & fp2))");
  EXPECT_EQ(text(S.before_biimpl_neg(CoAlgFP, 2)), "μfp1.(νfp0.q0 & fp0 | q1 & fp1)");
  EXPECT_EQ(text(S.before_biimpl(CoAlgFP, 0)), "False");
  EXPECT_EQ(text(S.after_biimpl(CoAlgFP, 0)), "False");
  EXPECT_EQ(text(S.after_biimpl(CoAlgFP, 1)), "False");
  EXPECT_EQ(text(S.after_biimpl(CoAlgFP, 2)), "(νx.(μY.q1 | Y) & x) & True");
  // For n = 4, odd q1 and q3 get the νx.(μY.qi | Y) & x form and even q2 the μx.(νY.~(qi) & Y) | x
  // form, ending in True; q0 never appears.
  EXPECT_EQ(text(S.after_biimpl(CoAlgFP, 4)),
            "(νx.(μY.q1 | Y) & x) & (μx.(νY.~(q2) & Y) | x) | (νx.(μY.q3 | Y) & x) & True");
  EXPECT_EQ(text(S.after_biimpl_neg(CoAlgFP, 1)), "True");
  EXPECT_EQ(text(S.after_biimpl_neg(CoAlgFP, 4)),
            "((μx.(νY.~(q1) & Y) | x) | (νx.(μY.q2 | Y) & x)) & ((μx.(νY.~(q3) & Y) | x) | False)");
}

TEST(ParityAutomata, LinearParitySeries) {
  EXPECT_EQ(text(S.linear_dpa_is_nba(CoAlgFP, 1)),
            "~(νx.x & q0) | ((νfp0.q0 & fp0) | False) & ((μfp0.q0 & fp0) | True)");
  // The negated series conjoins psi(2) with before_biimpl(2) paired with a negated after part, or
  // before_biimpl_neg(2) paired with after_biimpl(2).
  EXPECT_EQ(text(S.neg_linear_dpa_is_nba(CoAlgFP, 2)),
            "(νx.x & (q0 & ~(q1) | ~(q0) & q1)) & ((νfp1.(μfp0.q0 & fp0 | q1 & fp1)) & "
            "((μx.(νY.~(q1) & Y) | x) | False) | (μfp1.(νfp0.q0 & fp0 | q1 & fp1)) & "
            "((νx.(μY.q1 | Y) & x) & True))");
}

TEST(ParityAutomata, NegativeSizesAreRefused) {
  // Each call is a lambda so one loop checks them all; the streamed index names the one that did
  // not throw.
  const std::vector<std::function<void()>> calls = {
      [] { S.iota(-1); },
      [] { S.only_one_q(-1); },
      [] { S.everywhere_only_one_q(CoAlgFP, "m", -2); },
      [] { S.psi(CoAlgFP, -1); },
      [] { S.psi2(CoAlgFP, "m", -1); },
      [] { S.psi_neg3(CoAlgFP, "m", -1); },
      [] { S.before_biimpl(CoAlgFP, -1); },
      [] { S.before_biimpl_neg(CoAlgFP, -1); },
      [] { S.after_biimpl(CoAlgFP, -1); },
      [] { S.after_biimpl_neg(CoAlgFP, -4611686018427387904); },
      [] { S.linear_dpa_is_nba(CoAlgFP, -1); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), InvalidArgument) << i;
}

}  // namespace
}  // namespace zerl::series
