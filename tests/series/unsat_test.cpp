#include <gtest/gtest.h>

#include <string>

#include "CoAlgFormulaBuilders.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};

std::string text(const formula& f) { return exportFormula(f); }

const auto I = [](std::int64_t k) { return S.ap("i", k); };
const auto F = [](std::int64_t k) { return S.ap("f", k); };

std::string not_reactive_single(int k) {
  const std::string g = std::string("g").append(std::to_string(k));
  const std::string r = std::string("r").append(std::to_string(k));
  return "\xce\xbcx.(\xce\xbdY.(\xce\xbcZ.(" + g + " & [a](x) | (~(" + g + ") & " + r + ") & [a](Y)) | (~(" + g +
         ") & ~(" + r + ")) & [a](Z)))";
}

TEST(Unsat, StreettWithoutPairs) {
  // With no pairs the pair disjunction is empty, so the conjunction ends in False.
  EXPECT_EQ(text(S.unsatStreett(CoAlgFP, "a", 0)), "(\xce\xbdx0.<a>(x0) & True) & False");
  EXPECT_THROW(S.unsatStreett(CoAlgFP, "a", -1), InvalidArgument);
}

TEST(Unsat, StreettOfOnePair) {
  // Bound names come from namescheme: the outermost is x(2n), and each branch's inner names carry
  // its order of pairs after the double underscore.
  EXPECT_EQ(text(S.unsatStreett(CoAlgFP, "a", 1)),
            "(\xce\xbdx2.(\xce\xbcx1__1.(\xce\xbdx0__1.<a>(x2) & ((~(r0) & <a>(x0__1) | r0 & <a>(x1__1)) | g1)))) & (" +
                not_reactive_single(0) + ")");
}

TEST(Unsat, StreettOfTwoPairs) {
  // Branch j = 2 has the order [2; 1]: subformula 1 uses the names of
  // the first level, subformula 0 those of the second, both the grants of
  // the order.
  const std::string branch2 =
      "\xce\xbcx3__2.(\xce\xbdx2__2.(\xce\xbcx1__2_1.(\xce\xbdx0__2_1.<a>(x4) & (((~(r0) & <a>(x0__2_1) | r0 & "
      "<a>(x1__2_1)) | (g2 | g1)) & ((~(r1) & <a>(x2__2) | r1 & <a>(x3__2)) | (g2 | g1))))))";
  const std::string t = text(S.unsatStreett(CoAlgFP, "a", 2));
  EXPECT_EQ(t.rfind("(\xce\xbdx4.(\xce\xbcx3__1.(\xce\xbdx2__1.(\xce\xbcx1__1_2.(\xce\xbdx0__1_2.", 0), 0u) << t;
  EXPECT_NE(t.find(") & (" + branch2 + ")) & ("), std::string::npos) << t;
  // The second conjunct disjoins not_reactive_single for each pair index 0 to n-1.
  const std::string tail = ") & ((" + not_reactive_single(0) + ") | (" + not_reactive_single(1) + "))";
  EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
}

TEST(Unsat, RabinCombinations) {
  const std::string rabin2 = text(S.rabin(CoAlgFP, "a", I, F, 2));
  // The second conjunct ranges over i1 to in, counting from 1.
  EXPECT_EQ(text(S.unsatRabinCoBuechi(CoAlgFP, "a", 2)),
            "(" + rabin2 + ") & (\xce\xbcx.(\xce\xbdY.(i1 | i2) & [a](x) | ~(i1 | i2) & [a](Y)))");
  EXPECT_EQ(text(S.unsatRabinReactive(KModal.K, CoAlgFP, "a", 1)),
            "(" + text(S.rabin(CoAlgFP, "a", I, F, 1)) + ") & (" + text(S.reactive(KModal.K, CoAlgFP, I, F, 1)) +
                ")");
  for (std::int64_t n : {0, -1}) {
    for (int which = 0; which < 2; ++which) {
      auto run = [&] {
        return which == 0 ? S.unsatRabinCoBuechi(CoAlgFP, "a", n) : S.unsatRabinReactive(KModal.K, CoAlgFP, "a", n);
      };
      // With n = 0 both builders raise Failure with the message at gives past the end of a list;
      // only negative n is InvalidArgument.
      if (n == 0) {
        try {
          run();
          ADD_FAILURE() << which;
        } catch (const Failure& e) {
          EXPECT_EQ(e.message, "nth");
        }
      } else {
        EXPECT_THROW(run(), InvalidArgument);
      }
    }
  }
}

}  // namespace
}  // namespace zerl::series
