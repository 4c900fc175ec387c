/*
 * Checks the acceptance-condition series of ForLogic by comparing exported formula text with
 * expected strings. The series covered are Rabin, Streett, their single-pair forms, reactive,
 * Buechi and co-Buechi. Most series come in two overloads. One takes a modal index and writes each
 * step as a modal operator on a variable. The other takes a next-step function, here N, which
 * turns a variable name into a proposition, so the text shows which variable each step targets.
 * Sizes below one are refused before any callback runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoAlgFormulaBuilders.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

// All tests build formulas over CoAlgProp with KModal indices.
const ForLogic<builders::CoAlgProp, builders::KModal> S{};

std::string text(const formula& f) { return exportFormula(f); }

// I(k) and F(k) give the atoms i and f with index k, exported as i1, f1 and so on.
const auto I = [](std::int64_t k) { return S.ap("i", k); };
const auto F = [](std::int64_t k) { return S.ap("f", k); };
// A next step that shows the variable it was called with.
const auto N = [](const std::string& v) { return S.l.prop("N" + v); };

// Each search restarts one character past the last match, so overlapping matches count:
// count("aaa", "aa") is 2.
std::size_t count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

// One pair names three variables: the outermost X3, then X2__1 and X1__1, suffixed with the pair
// number. f1 steps to X3, i1 without f1 steps to X2__1, and anything else steps to X1__1.
TEST(Acceptance, RabinOfOnePair) {
  EXPECT_EQ(text(S.rabin(CoAlgFP, "a", I, F, 1)),
            "\xce\xbcX3.(\xce\xbdX2__1.(\xce\xbcX1__1.f1 & <a>(X3) | ((~(f1) & i1) & <a>(X2__1) | "
            "(~(f1) & ~(i1)) & <a>(X1__1))))");
  // With N, the step to a variable v prints as Nv, for example NX3 in place of <a>(X3).
  EXPECT_EQ(text(S.rabin(CoAlgFP, "a", N, I, F, 1)),
            "\xce\xbcX3.(\xce\xbdX2__1.(\xce\xbcX1__1.f1 & NX3 | ((~(f1) & i1) & NX2__1 | "
            "(~(f1) & ~(i1)) & NX1__1)))");
}

// With two pairs, the outer variable is X5. There is one branch per order of the pairs: branch1
// takes pair 1 and then pair 2 (suffixes __1 and __1_2), and branch2 takes them the other way
// round.
TEST(Acceptance, RabinOfTwoPairsTakesBothOrders) {
  const std::string branch1 =
      "\xce\xbdX4__1.(\xce\xbcX3__1.(\xce\xbdX2__1_2.(\xce\xbcX1__1_2.f1 & NX5 | (((~(f1) & i1) & NX4__1 | "
      "(~(f1) & ~(i1)) & NX3__1) | (((~(f1) & ~(f2)) & i2) & NX2__1_2 | ((~(f1) & ~(f2)) & ~(i2)) & "
      "NX1__1_2)))))";
  const std::string branch2 =
      "\xce\xbdX4__2.(\xce\xbcX3__2.(\xce\xbdX2__2_1.(\xce\xbcX1__2_1.f2 & NX5 | (((~(f2) & i2) & NX4__2 | "
      "(~(f2) & ~(i2)) & NX3__2) | (((~(f2) & ~(f1)) & i1) & NX2__2_1 | ((~(f2) & ~(f1)) & ~(i1)) & "
      "NX1__2_1)))))";
  // A fixpoint under a disjunction is bracketed; the body of a fixpoint is not.
  EXPECT_EQ(text(S.rabin(CoAlgFP, "a", N, I, F, 2)), "\xce\xbcX5.(" + branch1 + ") | (" + branch2 + ")");
}

// Unlike Rabin, the last disjunct, ~(f1) & ~(i1), steps to X2__1 rather than X1__1, and the
// binders alternate in the opposite order.
TEST(Acceptance, StreettOfOnePairStepsToTheGreatestVariable) {
  EXPECT_EQ(text(S.streett(CoAlgFP, "a", I, F, 1)),
            "\xce\xbdX3.(\xce\xbcX2__1.(\xce\xbdX1__1.f1 & <a>(X3) | ((~(f1) & i1) & <a>(X2__1) | "
            "(~(f1) & ~(i1)) & <a>(X2__1))))");
}

TEST(Acceptance, OneBaseCasePerOrder) {
  // 3! orders, each base stepping once to the outermost variable X7.
  const std::string r = text(S.rabin(CoAlgFP, "a", N, I, F, 3));
  // The outer variable is X(2n+1): X3 for one pair, X5 for two, X7 for three. There are 3! = 6
  // orders of the pairs.
  EXPECT_EQ(count(r, "NX7"), 6u);
  // The X6__ binder opens once for each choice of first pair, so it appears 3 times.
  EXPECT_EQ(count(r, "\xce\xbdX6__"), 3u);
  // The suffix _3_1_2 names the single branch that takes the pairs in the order 3, 1, 2.
  EXPECT_EQ(count(r, "\xce\xbcX1__3_1_2."), 1u);
  const std::string s = text(S.streett(CoAlgFP, "a", N, I, F, 3));
  EXPECT_EQ(count(s, "NX7"), 6u);
  EXPECT_EQ(count(s, "NX1__"), 0u);  // the least-fixpoint names are never used
  EXPECT_EQ(s.rfind("\xce\xbdX7.((\xce\xbcX6__1.(\xce\xbdX5__1.(\xce\xbcX4__1_2.(\xce\xbdX3__1_2.", 0), 0u);
}

// The callbacks count their calls. A size of 0 throws Failure("nth") and a size of -1 throws
// InvalidArgument, and in both cases, for both series, no callback is ever invoked.
TEST(Acceptance, SizesWithoutPairsAreRefused) {
  int calls = 0;
  auto counted = [&](std::int64_t k) {
    ++calls;
    return S.ap("c", k);
  };
  auto next = [&](const std::string& v) {
    ++calls;
    return S.l.prop(v);
  };
  for (const bool streett : {false, true}) {
    auto run = [&](std::int64_t n) {
      return streett ? S.streett(CoAlgFP, "a", next, counted, counted, n)
                     : S.rabin(CoAlgFP, "a", next, counted, counted, n);
    };
    try {
      run(0);
      ADD_FAILURE() << "n = 0 accepted";
    } catch (const Failure& e) {
      EXPECT_EQ(e.message, "nth");
    }
    EXPECT_THROW(run(-1), InvalidArgument);
  }
  EXPECT_EQ(calls, 0);
}

// The single-pair forms use the fixed names Xx, Y and Z and take the pair index k directly: index
// 3 gives i3 and f3, and index 0 is accepted. The Aconj forms join guards to steps with &, while
// rabinPair and streettPair use =>, and in those the last guard steps to Y instead of Z.
TEST(Acceptance, OnePairSeries) {
  struct Case {
    formula got;
    std::string want;
  };
  const Case cases[] = {
      {S.rabinPairAconj(CoAlgFP, "a0", I, F, 3),
       "\xce\xbcXx.(\xce\xbdY.(\xce\xbcZ.(f3 & <a0>(Xx) | (~(f3) & i3) & <a0>(Y)) | (~(f3) & ~(i3)) & "
       "<a0>(Z)))"},
      {S.streettPairAconj(CoAlgFP, "a0", I, F, 3),
       "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.(f3 & <a0>(Xx) | (~(f3) & i3) & <a0>(Y)) | (~(f3) & ~(i3)) & "
       "<a0>(Z)))"},
      {S.rabinPair(CoAlgFP, "a0", I, F, 3),
       "\xce\xbcXx.(\xce\xbdY.(\xce\xbcZ.((f3 => <a0>(Xx)) | (~(f3) & i3 => <a0>(Y))) | (~(f3) & ~(i3) => "
       "<a0>(Y))))"},
      {S.streettPair(CoAlgFP, "a0", I, F, 3),
       "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.((f3 => <a0>(Xx)) & (~(f3) & i3 => <a0>(Y))) & (~(f3) & ~(i3) => "
       "<a0>(Y))))"},
      {S.streettPair(CoAlgFP, "a0", N, I, F, 3),
       "\xce\xbdXx.(\xce\xbcY.(\xce\xbdZ.((f3 => NXx) & (~(f3) & i3 => NY)) & (~(f3) & ~(i3) => NY)))"},
      {S.rabinPairAconj(CoAlgFP, "a0", N, I, F, 0),
       "\xce\xbcXx.(\xce\xbdY.(\xce\xbcZ.(f0 & NXx | (~(f0) & i0) & NY) | (~(f0) & ~(i0)) & NZ))"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.got), c.want);
}

// Size 0 gives True and a negative size is refused. Size 2 conjoins the size-1 formula with a copy
// built over i2 and f2, which is why only a prefix is checked.
TEST(Acceptance, Reactive) {
  EXPECT_EQ(text(S.reactive(KModal.K, CoAlgFP, I, F, 0)), "True");
  EXPECT_THROW(S.reactive(KModal.K, CoAlgFP, I, F, -1), InvalidArgument);
  const std::string one =
      "\xce\xbdx.(\xce\xbcY.(\xce\xbdZ.(f1 & [ ](x) | (i1 & ~(f1)) & [ ](Y)) | (~(i1) & ~(f1)) & [ ](Z)))";
  EXPECT_EQ(text(S.reactive(KModal.K, CoAlgFP, I, F, 1)), one);
  const std::string two = text(S.reactive(KModal.K, CoAlgFP, I, F, 2));
  EXPECT_EQ(two.rfind("(" + one + ") & (\xce\xbdx.(\xce\xbcY.(\xce\xbdZ.(f2 & [ ](x)", 0), 0u);
}

// The two series differ only in which binder kind is outermost. Given an index, their steps are
// boxes such as [a](x).
TEST(Acceptance, BuechiAndCoBuechi) {
  const formula p = S.ap("p", 1);
  EXPECT_EQ(text(S.buechi(CoAlgFP, "a", p)), "\xce\xbdx.(\xce\xbcY.p1 & [a](x) | ~(p1) & [a](Y))");
  EXPECT_EQ(text(S.coBuechi(CoAlgFP, "a", p)), "\xce\xbcx.(\xce\xbdY.p1 & [a](x) | ~(p1) & [a](Y))");
  EXPECT_EQ(text(S.buechi(CoAlgFP, "a", N, p)), "\xce\xbdx.(\xce\xbcY.p1 & Nx | ~(p1) & NY)");
  EXPECT_EQ(text(S.coBuechi(CoAlgFP, "a", N, p)), "\xce\xbcx.(\xce\xbdY.p1 & Nx | ~(p1) & NY)");
}

}  // namespace
}  // namespace zerl::series
