/*
 * Checks the tree series ne and bp, unsatTree over graded modalities, and the combinations of ne
 * and bp, whose long texts are checked only for their outer shape.
 */
#include <gtest/gtest.h>

#include "CoAlgFormulaBuilders.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};

std::string text(const formula& f) { return exportFormula(f); }

TEST(Trees, NonAconjunctiveParts) {
  EXPECT_EQ(text(S.ne(CoAlgFP, "m", 0)), "True");
  EXPECT_EQ(text(S.ne(CoAlgFP, "m", 1)), "\xce\xbc" "fp0.q0 => [m](fp0)");
  EXPECT_EQ(text(S.bp(CoAlgFP, "m", 0)),
            "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.((q0 => [m](Y)) & True) & True))");
  EXPECT_EQ(text(S.bp(CoAlgFP, "m", 1)),
            "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.((q0 => [m](Y)) & (q1 => [m](Xx))) & True))");
  const std::string b0 =
      "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.((q0 => [m](Y)) & ((q1 => [m](Xx)) & (q2 => [m](Xx)))) & "
      "True))";
  const std::string b2 =
      "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.((q2 => [m](Y)) & True) & ((q0 => [m](Z)) & (q1 => "
      "[m](Z)))))";
  // bp(n) conjoins one component per even p up to n; qp leads to Y, higher priorities to Xx, lower
  // ones to Z, and True fills an empty group. bp(-1) still gives True, though ne(-1) is refused.
  EXPECT_EQ(text(S.bp(CoAlgFP, "m", 2)), "(" + b0 + ") & (" + b2 + ")");
  EXPECT_EQ(text(S.bp(CoAlgFP, "m", -1)), "True");
  EXPECT_THROW(S.bp(CoAlgFP, "m", -2), InvalidArgument);
  EXPECT_THROW(S.ne(CoAlgFP, "m", -1), InvalidArgument);
}

TEST(Trees, TreeSeriesOverGrades) {
  EXPECT_EQ(text(S.unsatTree(GMLUniModal, CoAlgFP, 0)),
            "(\xce\xbdx.[0  ](p & x) & <1  >(~(p))) & (\xce\xbcx.[0  ](p & x) | [1  ](p))");
}

TEST(Trees, CombinationsOfBothParts) {
  const std::string t = text(S.unpa_is_unba_nonaconj(CoAlgFP, "m", 1));
  // everywhere_only_one_q => (ne => bp) & (bp => ne)
  EXPECT_EQ(t.rfind("(\xce\xbdXx.", 0), 0u);
  EXPECT_NE(t.find(") => ("), std::string::npos);
  const std::string n = text(S.neg_unpa_is_unba_nonaconj(CoAlgFP, "m", 1));
  EXPECT_NE(n.find("~(\xce\xbdXx."), std::string::npos);
}

}  // namespace
}  // namespace zerl::series
