/*
 * Checks the game series of ForLogic. game keeps exactly one of ve and va true at every b-step.
 * The controllable predecessors cpree and cprea turn a variable name into a one-step formula. The
 * Rabin, Buechi and co-Buechi game conditions step through those predecessors, and the combined
 * Rabin and Streett game formulas join them with game. Expected strings are mostly built from
 * shared pieces or from other series, so each test shows how one series is assembled from the
 * others.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};
const auto& T = CTLSyntax;

std::string text(const formula& f) { return exportFormula(f); }

// True when tail matches the last tail.size() characters of s; a tail longer than s gives false.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const formula VE = S.l.prop("ve");
const formula VA = S.l.prop("va");
// Exported text of S.game(T, "b", VE, VA), reused in the combination tests.
const std::string kGame = "\xce\xbd#tlfp#.(ve & ~(va) | ~(ve) & va) & [b](#tlfp#)";

TEST(Games, ControllablePredecessors) {
  EXPECT_EQ(text(S.game(T, "b", VE, VA)), kGame);
  // cpree given only the propositions returns a function from a variable name to a formula. The
  // five-argument overload gives that formula directly.
  const auto c = S.cpree(CoAlgFP, "a", VE, VA);
  EXPECT_EQ(text(c("X3")), "ve & <a>(X3) | va & [a](X3)");
  EXPECT_EQ(text(S.cpree(CoAlgFP, "a", VE, VA, "X3")), "ve & <a>(X3) | va & [a](X3)");
  // cprea puts ve in both places and ignores va.
  EXPECT_EQ(text(S.cprea(CoAlgFP, "a", VE, VA)("Y")), "ve & <a>(Y) | ve & [a](Y)");
  EXPECT_EQ(text(S.cprea(CoAlgFP, "a", VE, S.l.prop("other"), "Y")), "ve & <a>(Y) | ve & [a](Y)");
}

TEST(Games, ConditionsStepThroughThePredecessor) {
  auto I = [](std::int64_t k) { return S.ap("i", k); };
  auto F = [](std::int64_t k) { return S.ap("f", k); };
  const auto c = S.cpree(CoAlgFP, "a", VE, VA);
  // rabinGame is the plain rabin series with cpree as the next-step function.
  EXPECT_EQ(text(S.rabinGame(CoAlgFP, "a", VE, VA, I, F, 2)), text(S.rabin(CoAlgFP, "a", c, I, F, 2)));
  EXPECT_EQ(text(S.buechiGame(CoAlgFP, "a", VE, VA, S.ap("p", 1))),
            "\xce\xbdx.(\xce\xbcY.p1 & (ve & <a>(x) | va & [a](x)) | ~(p1) & (ve & <a>(Y) | va & [a](Y)))");
  // coBuechiGame steps through cprea, so va disappears and ve appears on both sides.
  EXPECT_EQ(text(S.coBuechiGame(CoAlgFP, "a", VE, VA, S.ap("p", 1))),
            "\xce\xbcx.(\xce\xbdY.p1 & (ve & <a>(x) | ve & [a](x)) | ~(p1) & (ve & <a>(Y) | ve & [a](Y)))");
}

// The one-pair Rabin condition over i1 and f1 with cpree steps, shared by the Rabin combinations.
const std::string kRabin1 =
    "\xce\xbcX3.(\xce\xbdX2__1.(\xce\xbcX1__1.f1 & (ve & <a>(X3) | va & [a](X3)) | ((~(f1) & i1) & (ve & "
    "<a>(X2__1) | va & [a](X2__1)) | (~(f1) & ~(i1)) & (ve & <a>(X1__1) | va & [a](X1__1)))))";

TEST(Games, RabinCombinations) {
  // With one pair the co-Buechi part is over the atom i1 itself.
  EXPECT_EQ(text(S.unsatRabinGameCoBuechiGame(T, CoAlgFP, "a", "b", 1)),
            "((" + kGame + ") & (" + kRabin1 +
                ")) & (\xce\xbcx.(\xce\xbdY.i1 & (ve & <a>(x) | ve & [a](x)) | ~(i1) & (ve & <a>(Y) | ve & "
                "[a](Y))))");
  // game and the Rabin condition together imply a Buechi game over i1.
  EXPECT_EQ(text(S.validRabinGameToBuechiGame(T, CoAlgFP, "a", "b", 1)),
            "(" + kGame + ") & (" + kRabin1 +
                ") => (\xce\xbdx.(\xce\xbcY.i1 & (ve & <a>(x) | va & [a](x)) | ~(i1) & (ve & <a>(Y) | va & "
                "[a](Y))))");
  const std::string two = text(S.unsatRabinGameCoBuechiGame(T, CoAlgFP, "a", "b", 2));
  // With two pairs, the co-Buechi atom is the disjunction i1 | i2.
  EXPECT_TRUE(ends_with(two, "(\xce\xbcx.(\xce\xbdY.(i1 | i2) & (ve & <a>(x) | ve & [a](x)) | ~(i1 | i2) & (ve & "
                             "<a>(Y) | ve & [a](Y))))"))
      << two;
}

// The one-pair Streett condition over atoms r1 and g1 with cpree steps.
const std::string kStreett1 =
    "\xce\xbdX3.(\xce\xbcX2__1.(\xce\xbdX1__1.g1 & (ve & <a>(X3) | va & [a](X3)) | ((~(g1) & r1) & (ve & "
    "<a>(X2__1) | va & [a](X2__1)) | (~(g1) & ~(r1)) & (ve & <a>(X2__1) | va & [a](X2__1)))))";
// streettPair for pair 1 with cpree steps, used as the right side of the all-pairs implication.
const std::string kPair1 =
    "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.((g1 => ve & <a>(Xx) | va & [a](Xx)) & (~(g1) & r1 => ve & <a>(Y) | va "
    "& [a](Y))) & (~(g1) & ~(r1) => ve & <a>(Y) | va & [a](Y))))";

TEST(Games, StreettCombinations) {
  const std::string game = text(S.streettGame(T, CoAlgFP, "a", "b", 1));
  // streettGame is game & Streett. From it, AllPairs is game => pair, unsat negates that
  // implication, and Insufficient is game & pair & ~Streett.
  EXPECT_EQ(game, "(" + kGame + ") & (" + kStreett1 + ")");
  EXPECT_EQ(text(S.streettGameAllPairs(T, CoAlgFP, "a", "b", 1)), game + " => (" + kPair1 + ")");
  EXPECT_EQ(text(S.unsatStreettGameAllPairs(T, CoAlgFP, "a", "b", 1)), "~(" + game + " => (" + kPair1 + "))");
  EXPECT_EQ(text(S.streettGameInsufficient(T, CoAlgFP, "a", "b", 1)),
            "((" + kGame + ") & (" + kPair1 + ")) & ~(" + kStreett1 + ")");

  // Every pair, in ascending order, with the controllable predecessor.
  const auto c = S.cpree(CoAlgFP, "a", VE, VA);
  auto R = [](std::int64_t k) { return S.ap("r", k); };
  auto G = [](std::int64_t k) { return S.ap("g", k); };
  // For two pairs the conjunction lists pair 1 first, then pair 2.
  const formula pairs = S.l.conj(S.streettPair(CoAlgFP, "a", c, R, G, 1), S.streettPair(CoAlgFP, "a", c, R, G, 2));
  EXPECT_EQ(text(S.streettGameAllPairs(T, CoAlgFP, "a", "b", 2)),
            text(S.l.imp(S.streettGame(T, CoAlgFP, "a", "b", 2), pairs)));
}

TEST(Games, StreettGameNoGrants) {
  const std::string t = text(S.streettGameNoGrants(T, CoAlgFP, "a", "b", 2));
  const std::string game = text(S.streettGame(T, CoAlgFP, "a", "b", 2));
  // Beyond game, NoGrants requires that some a-successor always exists and that neither g1 nor g2
  // holds along cpree steps.
  EXPECT_EQ(t, "((" + game + ") & (\xce\xbdY.<a>(True) & <a>(Y))) & (\xce\xbdY.(~(g1) & (ve & <a>(Y) | va & "
                             "[a](Y))) & (~(g2) & (ve & <a>(Y) | va & [a](Y))))");
}

TEST(Games, StreettGameAlwaysR1KeepsPairOne) {
  const std::string game = text(S.streettGame(T, CoAlgFP, "a", "b", 3));
  const std::string extra =
      " & (\xce\xbdY.(r1 & <a>(True)) & [a](Y)) => (\xce\xbdY.(\xce\xbcZ.(g1 => ve & <a>(Y) | va & [a](Y)) & "
      "(~(g1) => ve & <a>(Z) | va & [a](Z))))";
  // Even for three pairs, the extra condition uses only r1 and g1. The negated form wraps the
  // whole implication in ~.
  EXPECT_EQ(text(S.streettGameAlwaysR1(T, CoAlgFP, "a", "b", 3)), "(" + game + ")" + extra);
  EXPECT_EQ(text(S.negStreettGameAlwaysR1(T, CoAlgFP, "a", "b", 3)), "~((" + game + ")" + extra + ")");
}

// Every series listed here throws Failure("nth") for n = 0 and InvalidArgument for n = -1, and a
// failure message reports the series by its index.
TEST(Games, SizesWithoutPairsAreRefused) {
  using Series = std::function<formula(std::int64_t)>;
  const std::vector<Series> all = {
      [](std::int64_t n) { return S.validRabinGameToBuechiGame(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.unsatRabinGameCoBuechiGame(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.streettGame(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.streettGameAllPairs(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.unsatStreettGameAllPairs(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.streettGameInsufficient(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.streettGameNoGrants(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.streettGameAlwaysR1(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) { return S.negStreettGameAlwaysR1(T, CoAlgFP, "a", "b", n); },
      [](std::int64_t n) {
        return S.rabinGame(CoAlgFP, "a", VE, VA, [](std::int64_t k) { return S.ap("i", k); },
                           [](std::int64_t k) { return S.ap("f", k); }, n);
      },
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    try {
      all[i](0);
      ADD_FAILURE() << "series " << i << " accepted n = 0";
    } catch (const Failure& e) {
      EXPECT_EQ(e.message, "nth") << i;
    }
    EXPECT_THROW(all[i](-1), InvalidArgument) << i;
  }
}

// The same series over the other modal records of the formula generator.
TEST(Games, OverOtherIndices) {
  const ForLogic<builders::CoAlgProp, builders::CLModal> coalition{};
  const ForLogic<builders::CoAlgProp, builders::GMLUniModal> graded{};
  const ForLogic<builders::CoAlgProp, builders::PMLUniModal> prob{};
  // The coalition {1 2} is the move index and {3} the index of game's box, so each appears in its
  // own place.
  const std::string c = exportFormula(coalition.streettGame(ATLSyntax, CoAlgFP, Coalition{1, 2}, Coalition{3}, 1));
  EXPECT_NE(c.find("ve & <{1 2}>(X3) | va & [{1 2}](X3)"), std::string::npos) << c;
  EXPECT_NE(c.find("[{3}](#tlfp#)"), std::string::npos) << c;
  const std::string g =
      exportFormula(graded.unsatRabinGameCoBuechiGame(GTLUniSyntax, CoAlgFP, std::int64_t{2}, std::int64_t{0}, 1));
  EXPECT_NE(g.find("ve & <2  >(X3) | va & [2  ](X3)"), std::string::npos) << g;
  // The probabilistic index is a rational, and 1/2 appears in the exported text.
  const std::string p = exportFormula(prob.cpree(CoAlgFP, rational_of_int(1, 2), VE, VA, "X"));
  EXPECT_NE(p.find("ve & "), std::string::npos) << p;
  EXPECT_NE(p.find("1/2"), std::string::npos) << p;
}

}  // namespace
}  // namespace zerl::series
