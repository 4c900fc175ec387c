/*
 * Checks the parity-game series of a ForLogic instance over CoAlgProp and KModal against fixed
 * exportFormula texts: winning and losing regions, even/odd and dominion games, their combinations
 * with psi2, one instance over GMLUniModal, and refusal of negative sizes. Player atoms are
 * numbered after the priorities, and the offset differs between builders, so each expected text
 * pins it.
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

TEST(ParityGames, ParityWinningRegions) {
  // pgwin(n) uses the player atoms q(n) with [m] and q(n+1) with <m>; with no priorities each
  // player's choice is an empty disjunction, False.
  EXPECT_EQ(text(S.pgwin(CoAlgFP, "m", 0)), "q1 & False | q0 & False");
  // pgwin(2) takes the alternating_mu_nu prefix; pglose swaps both binder kinds and the two
  // modalities.
  EXPECT_EQ(text(S.pgwin(CoAlgFP, "m", 2)),
            "νfp1.(μfp0.q3 & (q0 & <m>(fp0) | q1 & <m>(fp1)) | q2 & (q0 & [m](fp0) | q1 & [m](fp1)))");
  EXPECT_EQ(text(S.pglose(CoAlgFP, "m", 2)),
            "μfp1.(νfp0.q3 & (q0 & [m](fp0) | q1 & [m](fp1)) | q2 & (q0 & <m>(fp0) | q1 & <m>(fp1)))");
}

TEST(ParityGames, EvenOddGames) {
  // egwin(n) takes priorities q0..q(n-1) and players q(n+1), q(n+2); odd priorities step to the
  // outer ν variable x, even ones to the μ variable Y, and an empty group is False.
  EXPECT_EQ(text(S.egwin(CoAlgFP, "m", 0)),
            "νx.(μY.q2 & (False | False) | q1 & (False | False))");
  EXPECT_EQ(text(S.egwin(CoAlgFP, "m", 3)),
            "νx.(μY.q5 & (q1 & <m>(x) | (q0 & <m>(Y) | q2 & <m>(Y))) | "
            "q4 & (q1 & [m](x) | (q0 & [m](Y) | q2 & [m](Y))))");
  EXPECT_EQ(text(S.eglose(CoAlgFP, "m", 1)),
            "μx.(νY.q3 & (False | q0 & [m](Y)) | q2 & (False | q0 & <m>(Y)))");
}

TEST(ParityGames, DominionGames) {
  EXPECT_EQ(text(S.dgwin(CoAlgFP, "m", 0)), "True");
  EXPECT_EQ(text(S.dglose(CoAlgFP, "m", 0)), "False");
  // dgwin(n) conjoins one νx.μY.νZ component per even p; in it qp leads to Y, higher priorities to
  // x and lower ones to Z. With n = 0 there is none, so True, and dglose's empty disjunction is
  // False.
  EXPECT_EQ(text(S.dgwin(CoAlgFP, "m", 1)),
            "νx.(μY.(νZ.q3 & (q0 & <m>(Y) | (False | False)) | q2 & (q0 & [m](Y) | (False | False))))");
  // p = 0 sends q1, q2 back to x; p = 2 sends q0, q1 on to Z.
  EXPECT_EQ(text(S.dgwin(CoAlgFP, "m", 3)),
            "(νx.(μY.(νZ.q5 & (q0 & <m>(Y) | ((q1 & <m>(x) | q2 & <m>(x)) | False)) | "
            "q4 & (q0 & [m](Y) | ((q1 & [m](x) | q2 & [m](x)) | False))))) & "
            "(νx.(μY.(νZ.q5 & (q2 & <m>(Y) | (False | (q0 & <m>(Z) | q1 & <m>(Z)))) | "
            "q4 & (q2 & [m](Y) | (False | (q0 & [m](Z) | q1 & [m](Z)))))))");
  // dglose joins the components with | and swaps binder kinds and modalities, keeping the same
  // routing.
  EXPECT_EQ(text(S.dglose(CoAlgFP, "m", 3)),
            "(μx.(νY.(μZ.q5 & (q0 & [m](Y) | ((q1 & [m](x) | q2 & [m](x)) | False)) | "
            "q4 & (q0 & <m>(Y) | ((q1 & <m>(x) | q2 & <m>(x)) | False))))) | "
            "(μx.(νY.(μZ.q5 & (q2 & [m](Y) | (False | (q0 & [m](Z) | q1 & [m](Z)))) | "
            "q4 & (q2 & <m>(Y) | (False | (q0 & <m>(Z) | q1 & <m>(Z)))))))");
}

TEST(ParityGames, Combinations) {
  // psi2 and pgwin name the players q2, q3; dglose names q3, q4.
  EXPECT_EQ(text(S.neg_pg_domgame(CoAlgFP, "m", 2)),
            "((νXx.(q0 & ~(q1) | ~(q0) & q1) & [m](Xx)) & (νx.[m](x) & (~(q3) & q2 | ~(q2) & q3))) & "
            "((νfp1.(μfp0.q3 & (q0 & <m>(fp0) | q1 & <m>(fp1)) | q2 & (q0 & [m](fp0) | q1 & [m](fp1)))) & "
            "(μx.(νY.(μZ.q4 & (q0 & [m](Y) | (q1 & [m](x) | False)) | "
            "q3 & (q0 & <m>(Y) | (q1 & <m>(x) | False))))))");
  // Parts for n = 1 reused below; pglose(1) has a single νfp0 binder over players q1, q2, while
  // the dgwin and egwin parts use q2, q3.
  const std::string psi_neg2 = "~((νXx.q0 & [m](Xx)) & (νx.[m](x) & (~(q2) & q1 | ~(q1) & q2)))";
  const std::string psi2 = "(νXx.q0 & [m](Xx)) & (νx.[m](x) & (~(q2) & q1 | ~(q1) & q2))";
  const std::string pglose = "νfp0.q2 & (q0 & [m](fp0)) | q1 & (q0 & <m>(fp0))";
  // pg_domgame is psi_neg2 or pglose or dgwin; pg_even_odd puts egwin in dgwin's place, and
  // neg_pg_even_odd conjoins psi2, pgwin and eglose.
  EXPECT_EQ(text(S.pg_domgame(CoAlgFP, "m", 1)),
            psi_neg2 + " | ((" + pglose +
                ") | (νx.(μY.(νZ.q3 & (q0 & <m>(Y) | (False | False)) | "
                "q2 & (q0 & [m](Y) | (False | False))))))");
  EXPECT_EQ(text(S.pg_even_odd(CoAlgFP, "m", 1)),
            psi_neg2 + " | ((" + pglose +
                ") | (νx.(μY.q3 & (False | q0 & <m>(Y)) | q2 & (False | q0 & [m](Y)))))");
  EXPECT_EQ(text(S.neg_pg_even_odd(CoAlgFP, "m", 1)),
            "(" + psi2 +
                ") & ((μfp0.q2 & (q0 & <m>(fp0)) | q1 & (q0 & [m](fp0))) & "
                "(μx.(νY.q3 & (False | q0 & [m](Y)) | q2 & (False | q0 & <m>(Y)))))");
}

TEST(ParityGames, OtherIndexTypes) {
  const ForLogic<builders::CoAlgProp, builders::GMLUniModal> G{};
  // The modality index is the grade 3 rather than a name; the pgwin shape is unchanged.
  EXPECT_EQ(text(G.pgwin(CoAlgFP, 3, 1)), "μfp0.q2 & (q0 & <3  >(fp0)) | q1 & (q0 & [3  ](fp0))");
}

TEST(ParityGames, NegativeSizesAreRefused) {
  const std::vector<std::function<void()>> calls = {
      [] { S.pgwin(CoAlgFP, "m", -1); },          [] { S.pglose(CoAlgFP, "m", -1); },
      [] { S.egwin(CoAlgFP, "m", -1); },          [] { S.eglose(CoAlgFP, "m", -1); },
      [] { S.dgwin(CoAlgFP, "m", -1); },          [] { S.dglose(CoAlgFP, "m", -1); },
      [] { S.pg_even_odd(CoAlgFP, "m", -1); },    [] { S.neg_pg_even_odd(CoAlgFP, "m", -1); },
      [] { S.pg_domgame(CoAlgFP, "m", -1); },     [] { S.neg_pg_domgame(CoAlgFP, "m", -1); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_THROW(calls[i](), InvalidArgument) << i;
}

}  // namespace
}  // namespace zerl::series
