/*
 * Checks the binary-counter helpers. bitlist and pow2 underlie the rest, early_bin writes a number
 * as a conjunction of literals, and the counter series are early_c, early_init, early_psi,
 * early_theta and early_ac. Texts are compared after export, and oversized or negative sizes are
 * refused with InvalidArgument.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};
// A is the K index and B the CTL syntax record, used by the series that need both.
const auto& A = KModal.K;
const auto& B = CTLSyntax.CTL;

std::string text(const formula& f) { return exportFormula(f); }

TEST(Counter, BitsAndPowers) {
  // The entries stand for bits -1, 0 and 1 of x, and entry -1 is false in both cases. 5 is binary
  // 101, so bit 0 gives true and bit 1 gives false.
  EXPECT_EQ(bitlist(3, 5), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(bitlist(3, -1), (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(bitlist(0, 7).empty());
  EXPECT_EQ(pow2(0), 1);
  EXPECT_EQ(pow2(61), std::int64_t{1} << 61);
  // 2^61 is the largest power pow2 gives; 62 is refused.
  EXPECT_THROW(pow2(62), InvalidArgument);
  EXPECT_EQ(text(S.early_bin("r", 2, 0)), "~(r0) & ~(r1)");
  EXPECT_EQ(text(S.early_bin("r", 1, 12345)), "~(r0)");
  // Literal rj follows entry j of bitlist(3, 3), which is false, true, true, so r0 is negated and
  // r1 and r2 are not.
  EXPECT_EQ(text(S.early_bin("r", 3, 3)), "(~(r0) & r1) & r2");
}

TEST(Counter, StepsAndStart) {
  EXPECT_EQ(text(S.early_c_n(A, CoAlgFP, "a", 4, "p", 0)), "True");
  EXPECT_EQ(text(S.early_c(A, CoAlgFP, "a", "p", 1)),
            "(~(p0) & [ ](p0)) & True | (p0 & [ ](~(p0))) & True");
  // The negated bits are at positions -1 .. k-2.
  EXPECT_EQ(text(S.early_init(A, B, CoAlgFP, "p", 2)),
            "\xce\xbd#tlfp#.((startp => p & (~(p-1) & ~(p0))) & (p => < >(p))) & [ ](#tlfp#)");
  // Each conjunct keeps the value of p1 across an [a] step, one conjunct for p1 false and one for
  // true.
  EXPECT_EQ(text(S.early_psi(CoAlgFP, "a", 1, "p", 1)), "(~(p1) | [a](p1)) & (p1 | [a](~(p1)))");
}

TEST(Counter, Enumeration) {
  // Size 0 has no counter bits, so a single fixpoint fp0 loops with body True.
  EXPECT_EQ(text(S.early_theta(CoAlgFP, "a", 0)), "\xce\xbd" "fp0.True & <a>(fp0)");
  const std::string theta = text(S.early_theta(CoAlgFP, "a", 1));
  // Two disjuncts: x = -1 (bit 0 of -1 set at position 1 does not exist
  // for n = 1) and x = 0; fp1 is outermost, a least fixpoint.
  EXPECT_EQ(theta, "\xce\xbc" "fp1.(\xce\xbd" "fp0.~(r0) & <a>(fp0) | ~(r0) & <a>(fp1))");
}

TEST(Counter, RefusesSizesBeforeBuilding) {
  // 62 is refused just as pow2 refuses it.
  EXPECT_THROW(S.early_theta(CoAlgFP, "a", 62), InvalidArgument);
  EXPECT_THROW(S.early_theta(CoAlgFP, "a", -1), InvalidArgument);
  EXPECT_THROW(S.early_ac(A, B, CoAlgFP, "a", 1, 1, 62), InvalidArgument);
  EXPECT_THROW(S.early_ac(A, B, CoAlgFP, "a", -1, 1, 1), InvalidArgument);
  EXPECT_THROW(S.early_ac(A, B, CoAlgFP, "a", 1, -1, 1), InvalidArgument);
  EXPECT_THROW(S.early_c(A, CoAlgFP, "a", "p", -1), InvalidArgument);
}

// Looks for atoms, steps and fixpoint names as substrings rather than comparing the whole text.
TEST(Counter, AcOfSizeOneUsesItsAtomsAndVariables) {
  const std::string t = text(S.early_ac(A, B, CoAlgFP, "a", 1, 1, 1));
  for (const char* part : {"startp", "startr", "~(p-1)", "~(r-1)", "< >(p)", "< >(r)", "[ ](p0)",
                           "[ ](r0)", "\xce\xbc" "fp1.", "\xce\xbd" "fp0.", "[ ](r)"})
    EXPECT_NE(t.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace zerl::series
