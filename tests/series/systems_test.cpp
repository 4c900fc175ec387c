/*
 * Checks the system series over CoAlgProp and KModal with T as the ATL syntax: castles, modulo,
 * moduloMu, gammaStar and parity-game model checking. ag and af rebuild by hand the text T.ag and
 * T.af export, so expected lists read as coalition formulas. The 200000-priority case checks only
 * a prefix, one inner spot and the suffix of its text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "runtime/job.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};
const auto& T = ATLSyntax;

std::vector<std::string> texts(const std::vector<formula>& fs) {
  std::vector<std::string> r;
  for (const formula& f : fs) r.push_back(exportFormula(f));
  return r;
}

// T.ag(c, f) and T.af(c, f) as written.
std::string ag(const std::string& c, const std::string& f) {
  // The coalition goes between braces in the modality and the bound name is fixed; af differs only
  // in its binder and in joining with |.
  return "\xce\xbd#tlfp#." + f + " & [{" + c + "}](#tlfp#)";
}
std::string af(const std::string& c, const std::string& f) {
  return "\xce\xbc#tlfp#." + f + " | [{" + c + "}](#tlfp#)";
}

TEST(Systems, Castles) {
  EXPECT_EQ(texts(S.castles(T, 0)), std::vector<std::string>{af(" ", "True")});
  // castles(n) gives 2n+1 formulas for n up to 3: an ag per agent, then an af for each coalition
  // of the first k agents, k from 0 to n, saying castles outside it are lost and those inside are
  // not.
  EXPECT_EQ(texts(S.castles(T, 1)),
            (std::vector<std::string>{ag("1", "~(lost_1)"), af(" ", "lost_1"), af("1", "~(lost_1)")}));
  EXPECT_EQ(texts(S.castles(T, 2)),
            (std::vector<std::string>{ag("1", "~(lost_1)"), ag("2", "~(lost_2)"), af(" ", "lost_1 & lost_2"),
                                      af("1", "lost_2 & ~(lost_1)"), af("1 2", "~(lost_1) & ~(lost_2)")}));
  const auto three = texts(S.castles(T, 3));
  ASSERT_EQ(three.size(), 7u);
  EXPECT_EQ(three[4], af("1", "(lost_2 & lost_3) & ~(lost_1)"));
  EXPECT_THROW(S.castles(T, -1), InvalidArgument);
}

TEST(Systems, Modulo) {
  EXPECT_EQ(texts(S.modulo(T, 2, 0)), (std::vector<std::string>{"True", "True"}));
  // With zero formulas the list is empty whatever m is, even -1, which is refused once n = 1.
  EXPECT_TRUE(S.modulo(T, 0, 10).empty());
  EXPECT_TRUE(S.modulo(T, 0, -1).empty());
  EXPECT_EQ(texts(S.modulo(T, 2, 2)),
            (std::vector<std::string>{"(" + af("1", "p0") + ") & (" + af("1", "p1") + ")",
                                      "(" + af("1 2", "p0") + ") & (" + af("1 2", "p1") + ")"}));
  EXPECT_THROW(S.modulo(T, -1, 10), InvalidArgument);
  EXPECT_THROW(S.modulo(T, 1, -1), InvalidArgument);
}

TEST(Systems, ModuloMu) {
  auto mu = [](const std::string& c, const std::string& ph) {
    return "\xce\xbdx.(\xce\xbcy.(\xce\xbcz.(x & (p0 | [{" + c + "}](y))) & (" + ph + " | [{" + c + "}](z))))";
  };
  // Formula i uses the coalition of agents 1 to i+1 and the atom p(m/2), so m = 10 gives p5.
  EXPECT_EQ(texts(S.moduloMu(CLModal, CoAlgFP, 2, 10)), (std::vector<std::string>{mu("1", "p5"), mu("1 2", "p5")}));
  EXPECT_EQ(texts(S.moduloMu(CLModal, CoAlgFP, 1, 1)), std::vector<std::string>{mu("1", "p0")});
  // h = m / 2 rounds toward zero.
  EXPECT_EQ(texts(S.moduloMu(CLModal, CoAlgFP, 1, -5)), std::vector<std::string>{mu("1", "p-2")});
  EXPECT_TRUE(S.moduloMu(CLModal, CoAlgFP, 0, 3).empty());
  EXPECT_THROW(S.moduloMu(CLModal, CoAlgFP, -1, 3), InvalidArgument);
}

TEST(Systems, GammaStarIterates) {
  const formula q = S.l.prop("q");
  // Without a formula, gammaStar yields a step for nesting, which with count 1 applies it twice.
  EXPECT_EQ(exportFormula(S.gammaStar(CoAlgFP, "a", q)), "\xce\xbdx.q & (\xce\xbcy.x | <a>(y))");
  // Each step wraps the previous result and rebinds x and y.
  EXPECT_EQ(exportFormula(nesting(1, q, S.gammaStar(CoAlgFP, "a"))),
            "\xce\xbdx.(\xce\xbdx.q & (\xce\xbcy.x | <a>(y))) & (\xce\xbcy.x | <a>(y))");
}

TEST(Systems, ParityGameModelChecking) {
  const formula pa = S.l.prop("abelard"), pe = S.l.prop("eloise");
  auto f = [](int i) {
    const std::string v = "fp" + std::to_string(i);
    return "p" + std::to_string(i) + " & (eloise & <a>(" + v + ") | abelard & [a](" + v + "))";
  };
  EXPECT_EQ(exportFormula(S.mc_parity_game(CoAlgFP, "a", 0, pa, pe)), "False");
  EXPECT_EQ(exportFormula(S.mc_parity_game(CoAlgFP, "a", 1, pa, pe)), "\xce\xbd" "fp0." + f(0));
  // Binder fpi is μ for odd i and ν for even i, and the disjuncts of all priorities sit together
  // under fp0.
  EXPECT_EQ(exportFormula(S.mc_parity_game(CoAlgFP, "a", 2, pa, pe)),
            "\xce\xbc" "fp1.(\xce\xbd" "fp0." + f(0) + " | " + f(1) + ")");
  EXPECT_THROW(S.mc_parity_game(CoAlgFP, "a", -1, pa, pe), InvalidArgument);
}

TEST(Systems, ParityGameModelCheckingOfManyPriorities) {
  const std::int64_t n = 200000;
  with_big_stack([&] {
    const formula pa = S.l.prop("abelard"), pe = S.l.prop("eloise");
    const std::string t = exportFormula(S.mc_parity_game(CoAlgFP, "a", n, pa, pe));
    EXPECT_EQ(t.rfind("\xce\xbc" "fp199999.(\xce\xbd" "fp199998.(\xce\xbc" "fp199997.", 0), 0u);
    // The disjunction nests to the left under the innermost binder.
    EXPECT_NE(t.find("\xce\xbd" "fp0." + std::string(n - 2, '(') +
                     "p0 & (eloise & <a>(fp0) | abelard & [a](fp0)) | p1 & "),
              std::string::npos);
    const std::string last = "p199999 & (eloise & <a>(fp199999) | abelard & [a](fp199999))";
    // The last disjunct is followed by n - 1 closing parentheses, one for each binder above fp0.
    EXPECT_EQ(t.compare(t.size() - last.size() - (n - 1), last.size(), last), 0);
  });
}

}  // namespace
}  // namespace zerl::series
