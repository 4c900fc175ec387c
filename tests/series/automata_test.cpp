/*
 * Checks ForLogic's automaton acceptance series over priorities q0 to q(n-1) and the index m. The
 * parity series are epa and upa, the Buechi series are enba and unba with their dual forms, and
 * each has acc and nacc variants. Single series are compared by their exported text. The
 * combinations are rebuilt from the single series with l.disj and l.conj and compared with equals.
 * Every size check refuses negative sizes with InvalidArgument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};

std::string text(const formula& f) { return exportFormula(f); }

// Size 0 gives False. Size n binds fp0 to fp(n-1) with the highest outermost, and priority qk
// steps to fpk. For acc, the e series step with <m> and the u series with [m]; nacc swaps both the
// operator and the binder kinds.
TEST(Automata, ParityConditions) {
  EXPECT_EQ(text(S.epa_acc(CoAlgFP, "m", 0)), "False");
  EXPECT_EQ(text(S.epa_acc(CoAlgFP, "m", 2)), "νfp1.(μfp0.q0 & <m>(fp0) | q1 & <m>(fp1))");
  EXPECT_EQ(text(S.epa_nacc(CoAlgFP, "m", 2)), "μfp1.(νfp0.q0 & [m](fp0) | q1 & [m](fp1))");
  EXPECT_EQ(text(S.upa_acc(CoAlgFP, "m", 2)), "νfp1.(μfp0.q0 & [m](fp0) | q1 & [m](fp1))");
  EXPECT_EQ(text(S.upa_nacc(CoAlgFP, "m", 2)), "μfp1.(νfp0.q0 & <m>(fp0) | q1 & <m>(fp1))");
}

TEST(Automata, BuechiConditions) {
  // No odd priority below 2.
  for (std::int64_t n : {0, 1}) {
    EXPECT_EQ(text(S.enba_acc(CoAlgFP, "m", n)), "False") << n;
    EXPECT_EQ(text(S.enba_nacc(CoAlgFP, "m", n)), "True") << n;
  }
  // With n = 2 the only odd priority is 1: q1 steps to Y, q0 below it steps to Z, and False stands
  // where the priorities above 1 would go.
  EXPECT_EQ(text(S.enba_acc(CoAlgFP, "m", 2)), "μx.(νY.(μZ.q1 & <m>(Y) | (False | q0 & <m>(Z))))");
  EXPECT_EQ(text(S.enba_nacc(CoAlgFP, "m", 2)), "νx.(μY.(νZ.q1 & [m](Y) | (False | q0 & [m](Z))))");
  EXPECT_EQ(text(S.unba_acc(CoAlgFP, "m", 2)), "μx.(νY.(μZ.q1 & [m](Y) | (False | q0 & [m](Z))))");
  EXPECT_EQ(text(S.unba_nacc(CoAlgFP, "m", 2)), "νx.(μY.(νZ.q1 & <m>(Y) | (False | q0 & <m>(Z))))");
  EXPECT_EQ(text(S.unba_acc_dual(CoAlgFP, "m", 1)), "νx.(μY.(νZ.q0 & [m](Y) | (False | False)))");
  // Above p back to x, below p on to Z, q_p only in the first disjunct.
  EXPECT_EQ(text(S.enba_acc(CoAlgFP, "m", 4)),
            "(μx.(νY.(μZ.q1 & <m>(Y) | ((q2 & <m>(x) | q3 & <m>(x)) | q0 & <m>(Z))))) | "
            "(μx.(νY.(μZ.q3 & <m>(Y) | (False | ((q0 & <m>(Z) | q1 & <m>(Z)) | q2 & <m>(Z))))))");
  // The dual picks the even priorities instead, 0 and 2 for n = 3, and joins its per-priority
  // formulas with &.
  EXPECT_EQ(text(S.unba_acc_dual(CoAlgFP, "m", 3)),
            "(νx.(μY.(νZ.q0 & [m](Y) | ((q1 & [m](x) | q2 & [m](x)) | False)))) & "
            "(νx.(μY.(νZ.q2 & [m](Y) | (False | (q0 & [m](Z) | q1 & [m](Z))))))");
  EXPECT_EQ(text(S.unba_nacc_dual(CoAlgFP, "m", 3)),
            "(μx.(νY.(μZ.q0 & <m>(Y) | ((q1 & <m>(x) | q2 & <m>(x)) | False)))) | "
            "(μx.(νY.(μZ.q2 & <m>(Y) | (False | (q0 & <m>(Z) | q1 & <m>(Z))))))");
}

TEST(Automata, CombinationTexts) {
  // At size 0 every part is constant. none has no priorities, so its body is False, and both
  // epa_nacc and enba_acc print as False.
  EXPECT_EQ(text(S.enpa_to_enba(CoAlgFP, "m", 0)), "~(νXx.False & [m](Xx)) | (False | False)");
  // At size 1, once is νXx.q0 & [m](Xx). enba_nacc(1) is True and enba_acc(1) is False, matching
  // BuechiConditions.
  EXPECT_EQ(text(S.neg_enpa_is_enba(CoAlgFP, "m", 1)),
            "(νXx.q0 & [m](Xx)) & ((μfp0.q0 & <m>(fp0)) & True | (νfp0.q0 & [m](fp0)) & False)");
}

// Each combination puts the right members in the right places.
TEST(Automata, CombinationShapes) {
  // The expected formulas are built from the same arguments. Comparing them with equals checks
  // structure rather than printed text.
  const auto& l = S.l;
  const auto fp = CoAlgFP;
  const std::int64_t n = 3;
  const formula none = S.psi_neg3(fp, "m", n), once = S.everywhere_only_one_q(fp, "m", n);
  const formula epa = S.epa_acc(fp, "m", n), epan = S.epa_nacc(fp, "m", n);
  const formula enba = S.enba_acc(fp, "m", n), enban = S.enba_nacc(fp, "m", n);
  const formula upa = S.upa_acc(fp, "m", n), upan = S.upa_nacc(fp, "m", n);
  const formula unba = S.unba_acc(fp, "m", n), unban = S.unba_nacc(fp, "m", n);
  const formula dual = S.unba_acc_dual(fp, "m", n), dualn = S.unba_nacc_dual(fp, "m", n);
  // Expected shape of an is series: none holds, or both pan | ba and pa | ban hold.
  auto is = [&](const formula& pa, const formula& pan, const formula& ba, const formula& ban) {
    return l.disj(none, l.conj(l.disj(pan, ba), l.disj(pa, ban)));
  };
  // Expected shape of a neg_is series: once holds, together with either pa & ban or pan & ba.
  auto neg_is = [&](const formula& pa, const formula& pan, const formula& ba, const formula& ban) {
    return l.conj(once, l.disj(l.conj(pa, ban), l.conj(pan, ba)));
  };
  struct Case {
    const char* name;
    formula got, want;
  };
  const Case cases[] = {
      {"enpa_is_enba", S.enpa_is_enba(fp, "m", n), is(epa, epan, enba, enban)},
      {"neg_enpa_is_enba", S.neg_enpa_is_enba(fp, "m", n), neg_is(epa, epan, enba, enban)},
      {"enpa_to_enba", S.enpa_to_enba(fp, "m", n), l.disj(none, l.disj(epan, enba))},
      {"neg_enpa_to_enba", S.neg_enpa_to_enba(fp, "m", n), l.conj(once, l.conj(epa, enban))},
      {"unpa_is_unba", S.unpa_is_unba(fp, "m", n), is(upa, upan, unba, unban)},
      {"neg_unpa_is_unba", S.neg_unpa_is_unba(fp, "m", n), neg_is(upa, upan, unba, unban)},
      {"unpa_to_unba", S.unpa_to_unba(fp, "m", n), l.disj(none, l.disj(upan, unba))},
      {"neg_unpa_to_unba", S.neg_unpa_to_unba(fp, "m", n), l.conj(once, l.conj(upa, unban))},
      {"unpa_is_unba_dual", S.unpa_is_unba_dual(fp, "m", n), is(upa, upan, dual, dualn)},
      {"neg_unpa_is_unba_dual", S.neg_unpa_is_unba_dual(fp, "m", n), neg_is(upa, upan, dual, dualn)},
  };
  // On mismatch the message prints the exported text of the combination.
  for (const Case& c : cases) EXPECT_TRUE(equals(c.got, c.want)) << c.name << ": " << text(c.got);
}

TEST(Automata, OtherIndexTypes) {
  const ForLogic<builders::CoAlgProp, builders::GMLUniModal> G{};
  // With GMLUniModal the index is an integer, printed as <2  >, while the size still counts
  // priorities.
  EXPECT_EQ(text(G.epa_acc(CoAlgFP, 2, 2)), "νfp1.(μfp0.q0 & <2  >(fp0) | q1 & <2  >(fp1))");
  EXPECT_EQ(text(G.enba_nacc(CoAlgFP, 2, 2)), "νx.(μY.(νZ.q1 & [2  ](Y) | (False | q0 & [2  ](Z))))");
}

TEST(Automata, NegativeSizesAreRefused) {
  const std::vector<std::function<void()>> calls = {
      [] { S.epa_acc(CoAlgFP, "m", -1); },        [] { S.epa_nacc(CoAlgFP, "m", -1); },
      [] { S.enba_acc(CoAlgFP, "m", -1); },       [] { S.enba_nacc(CoAlgFP, "m", -1); },
      [] { S.upa_acc(CoAlgFP, "m", -1); },        [] { S.unba_nacc(CoAlgFP, "m", -1); },
      [] { S.unba_acc_dual(CoAlgFP, "m", -1); },  [] { S.enpa_to_enba(CoAlgFP, "m", -1); },
      [] { S.neg_enpa_is_enba(CoAlgFP, "m", -1); }, [] { S.neg_unpa_is_unba_dual(CoAlgFP, "m", -1); },
  };
  // Each listed series is called with -1, and the index in the failure message shows which one did
  // not throw.
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), InvalidArgument) << i;
}

}  // namespace
}  // namespace zerl::series
