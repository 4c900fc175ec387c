/*
 * Checks the formula utilities around fixpoints: the gensym name stream, the fixpoint encoding of
 * CTL operators by convertToMu, the renaming of bound variables by uniqueVars, free-variable
 * collection and checkClosed. gensym keeps a global counter that gensym_init resets, so tests that
 * compare generated names reset it first and then read the next name to learn how many names
 * uniqueVars drew. The deep test checks that renaming, encoding and the closedness check all cope
 * with 300000 levels of nesting on a big stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "runtime/job.hpp"
#include "support/coalg_message.hpp"

namespace {

using namespace zerl;

formula p() { return AP("p"); }
formula q() { return AP("q"); }

using zerl::test::coalg_message;

// Names are the counter written in lower-case hex between #gensym and #, so index 10 gives a and
// 256 gives 100. A second gensym_init restarts the count at 0.
TEST(Gensym, NamesInLowerCaseHex) {
  gensym_init();
  std::vector<std::string> names;
  for (int i = 0; i < 257; ++i) names.push_back(gensym());
  EXPECT_EQ(names[0], "#gensym0#");
  EXPECT_EQ(names[9], "#gensym9#");
  EXPECT_EQ(names[10], "#gensyma#");
  EXPECT_EQ(names[15], "#gensymf#");
  EXPECT_EQ(names[16], "#gensym10#");  // the seventeenth
  EXPECT_EQ(names[255], "#gensymff#");
  EXPECT_EQ(names[256], "#gensym100#");
  gensym_init();
  EXPECT_EQ(gensym(), "#gensym0#");
}

// Each CTL operator becomes a fixpoint over the one reserved name #tlfp#: AF and EF a μ over a
// disjunction, AG and EG a ν over a conjunction, with the A forms using a box and the E forms a
// diamond on the default role. Nested encodings reuse the name, so the inner binder shadows the
// outer one. A free #tlfp# in the operand gets captured, which is why the captured case has no
// free variables.
TEST(ConvertToMu, Encodings) {
  struct Case {
    const char* what;
    formula in;
    const char* out;
  };
  const std::vector<Case> cases = {
      {"af", AF(p()), "μ#tlfp#.p | [ ](#tlfp#)"},
      {"ef", EF(p()), "μ#tlfp#.p | < >(#tlfp#)"},
      {"ag", AG(p()), "ν#tlfp#.p & [ ](#tlfp#)"},
      {"eg", EG(p()), "ν#tlfp#.p & < >(#tlfp#)"},
      {"nested", AF(AG(p())), "μ#tlfp#.(ν#tlfp#.p & [ ](#tlfp#)) | [ ](#tlfp#)"},
      {"below other nodes", EX("r", AND(EF(p()), NOT(EG(q())))),
       "<r>((μ#tlfp#.p | < >(#tlfp#)) & ~(ν#tlfp#.q & < >(#tlfp#)))"},
      {"captures a free #tlfp#", AF(VAR("#tlfp#")), "μ#tlfp#.#tlfp# | [ ](#tlfp#)"},
  };
  for (const auto& c : cases) {
    const formula r = convertToMu(c.in);
    EXPECT_EQ(exportFormula(r), c.out) << c.what;
    EXPECT_TRUE(has_no_CTL_connectives(r)) << c.what;
  }
  EXPECT_TRUE(freeVariables(convertToMu(AF(VAR("#tlfp#")))).empty());

  // The default role is the one blank.
  const formula ag = convertToMu(AG(p()));
  // The ν body is p & [ ](#tlfp#), so arg() is the conjunction, right() is the box, and the box's
  // operand is the bound variable.
  EXPECT_EQ(ag.arg().right().role(), " ");
  EXPECT_EQ(ag.arg().right().arg().name(), "#tlfp#");
}

// Formulas without CTL nodes come back structurally equal, whatever other alternatives and
// payloads they hold.
TEST(ConvertToMu, LeavesOtherFormulasEqual) {
  const formula f = MU("X", OR(AT("i'", NENFORCES({1}, {{"a"}}, VAR("X"))),
                               CHC(MIN(2, "r", p()), LESSPROBFAIL({1, 3}, "s", CONST("c")))));
  EXPECT_TRUE(equals(convertToMu(f), f));
}

// Each binder draws a fresh name before its body is walked, and a binary node's right operand is
// renamed before its left. In the first row the ν therefore gets #gensym0# and the μ gets
// #gensym1#. Free variables keep their names, a rebound X gets its own name, payloads such as
// coalitions and counts survive, and CTL nodes are not entered, so the μX under AF keeps its name
// and draws nothing.
TEST(UniqueVars, DrawsBinderFirstAndSecondOperandFirst) {
  struct Case {
    const char* what;
    formula in;
    const char* out;
    const char* next;  // the next name of the stream afterwards
  };
  const std::vector<Case> cases = {
      {"second operand first", OR(MU("X", VAR("X")), NU("Y", VAR("Y"))),
       "(μ#gensym1#.#gensym1#) | (ν#gensym0#.#gensym0#)", "#gensym2#"},
      {"binder before body", MU("X", MU("Y", AND(VAR("X"), VAR("Y")))),
       "μ#gensym0#.(μ#gensym1#.#gensym0# & #gensym1#)", "#gensym2#"},
      {"innermost binder", MU("X", AND(VAR("X"), NU("X", VAR("X")))),
       "μ#gensym0#.#gensym0# & (ν#gensym1#.#gensym1#)", "#gensym2#"},
      {"free variable kept", MU("X", VAR("Y")), "μ#gensym0#.Y", "#gensym1#"},
      {"free beside a binder", OR(VAR("X"), MU("X", VAR("X"))), "X | (μ#gensym0#.#gensym0#)",
       "#gensym1#"},
      {"temporal not entered", AF(MU("X", VAR("X"))), "AF (μX.X)", "#gensym0#"},
      {"payload kept", ENFORCES({1, 2}, MU("X", MAXEXCEPT(1, "r", VAR("X")))),
       "[{1 2}](μ#gensym0#.[1 r](#gensym0#))", "#gensym1#"},
      {"nested operands", NORM(MU("A", VAR("A")), CHC(NU("B", VAR("B")), MU("C", VAR("C")))),
       "((μ#gensym2#.#gensym2#) =o (((ν#gensym1#.#gensym1#) + (μ#gensym0#.#gensym0#))))",
       "#gensym3#"},
  };
  // Resetting before each row makes the expected names start at 0; the gensym afterwards shows how
  // many names the row drew.
  for (const auto& c : cases) {
    gensym_init();
    EXPECT_EQ(exportFormula(uniqueVars(c.in)), c.out) << c.what;
    EXPECT_EQ(gensym(), c.next) << c.what;
  }
}

// uniqueVars does not reset the counter, so renaming the same formula twice gives different names.
TEST(UniqueVars, StreamContinuesAcrossCalls) {
  gensym_init();
  const formula f = MU("X", EX("r", VAR("X")));
  EXPECT_EQ(exportFormula(uniqueVars(f)), "μ#gensym0#.<r>(#gensym0#)");
  EXPECT_EQ(exportFormula(uniqueVars(f)), "μ#gensym1#.<r>(#gensym1#)");
}

// Each free name is listed once, in the order of its first occurrence in a left-to-right walk, and
// CTL nodes are entered, unlike in uniqueVars. A name bound in one operand can still be free in
// the other.
TEST(FreeVariables, FirstOccurrencesOnce) {
  using Names = std::vector<std::string>;
  const formula X = VAR("X"), Y = VAR("Y"), Z = VAR("Z");
  struct Case {
    const char* what;
    formula in;
    Names out;
  };
  const std::vector<Case> cases = {
      {"bound", MU("X", X), {}},
      {"free", OR(p(), X), {"X"}},
      {"one of two", MU("X", OR(X, Y)), {"Y"}},
      {"order and repetition", AND(Y, OR(X, Y)), {"Y", "X"}},
      {"free after bound", AND(MU("X", X), X), {"X"}},
      {"shadowed", MU("X", NU("X", X)), {}},
      {"temporal entered", AF(Z), {"Z"}},
      {"all operand kinds", EX("r", CHC(Z, NORM(Y, MU("Y", AND(Y, X))))), {"Z", "Y", "X"}},
  };
  for (const auto& c : cases) EXPECT_EQ(freeVariables(c.in), c.out) << c.what;
}

// The free names follow the formula text, in the order freeVariables gives and separated by one
// blank.
TEST(CheckClosed, NamesTheFreeVariables) {
  EXPECT_NO_THROW(checkClosed(MU("X", VAR("X"))));
  EXPECT_NO_THROW(checkClosed(p()));
  EXPECT_EQ(coalg_message([] { checkClosed(OR(p(), VAR("X"))); }),
            "p | X is not closed because the variables 'X' occur freely");
  EXPECT_EQ(coalg_message([] { checkClosed(MU("X", OR(VAR("X"), VAR("Y")))); }),
            "μX.X | Y is not closed because the variables 'Y' occur freely");
  EXPECT_EQ(coalg_message([] { checkClosed(AND(VAR("Y"), EX("r", OR(VAR("Z"), VAR("Y"))))); }),
            "Y & <r>(Z | Y) is not closed because the variables 'Y Z' occur freely");
}

// Each of the 300000 layers rebinds X, so the innermost VAR belongs to the last binder renamed.
// Because binders draw before their bodies, that binder drew name number 299999. The walk down
// arg() passes through the MU and EX nodes to reach the VAR.
TEST(UniqueVars, DeepFormulas) {
  with_big_stack([] {
    constexpr int kDepth = 300000;
    formula f = VAR("X");
    for (int i = 0; i < kDepth; ++i) f = MU("X", EX("r", f));
    gensym_init();
    const formula g = uniqueVars(f);
    formula bottom = g;
    while (bottom.kind() != Kind::VAR) bottom = bottom.arg();
    EXPECT_EQ(bottom.name(), "#gensym493df#");  // the last name drawn, 299999
    EXPECT_TRUE(freeVariables(g).empty());

    formula t = p();
    // Alternating AF and EG gives a deep mix of μ and ν encodings, and the result must be CTL-free
    // and closed.
    for (int i = 0; i < kDepth; ++i) t = (i % 2 == 0) ? AF(t) : EG(t);
    const formula m = convertToMu(t);
    EXPECT_TRUE(has_no_CTL_connectives(m));
    EXPECT_NO_THROW(checkClosed(m));
  });
}

}  // namespace
