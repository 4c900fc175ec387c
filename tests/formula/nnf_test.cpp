/*
 * Tests nnf, which pushes negations down to atoms and variables, and nnfNeg, which gives the
 * normal form of the negated input. Also tests simplify, which folds True and False in a formula
 * already in negation normal form. Each case transforms a formula and compares its exportFormula
 * text, so the expected strings also fix how each operator is written. Other tests check that
 * untouched subtrees come back as the identical node (same), that CTL nodes and non-normal input
 * fail with fixed messages read through coalg_message, and that million-deep formulas are handled
 * inside with_big_stack.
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
formula X() { return VAR("X"); }

using zerl::test::coalg_message;

struct Case {
  const char* what;
  formula in;
  const char* out;  // ZERL text
};

TEST(Nnf, Rewrites) {
  // Dual pairs swap under negation: NOT MORETHAN 1 is written [1 r], the MAXEXCEPT form, and NOT
  // ATLEASTPROB 1/2 becomes the {<1/2 r}~ form that LESSPROBFAIL uses, with the body negated.
  // Counts shift between forms. MIN 3 is written <2 r>, NOT MIN 2 becomes [1 r] over ~p, MIN 0 is
  // True and its negation is False. Negating a fixpoint swaps μ and ν and negates the body, while
  // a bare variable drops its negation (NOT X gives X).
  const std::vector<Case> cases = {
      {"double negation", NOT(NOT(p())), "p"},
      {"not true", NOT(TRUE()), "False"},
      {"not false", NOT(FALSE()), "True"},
      {"not var", NOT(X()), "X"},
      {"imp", IMP(p(), q()), "~(p) | q"},
      {"equ", EQU(p(), q()), "(~(p) | q) & (~(q) | p)"},
      {"min 0", MIN(0, "r", p()), "True"},
      {"min 3", MIN(3, "r", p()), "<2 r>(p)"},
      {"max 2", MAX(2, "r", p()), "[2 r](~(p))"},
      {"max over negation", MAX(0, "r", NOT(q())), "[0 r](q)"},
      {"not mu", NOT(MU("X", OR(p(), EX("r", X())))), "νX.~(p) & [r](X)"},
      {"not nu", NOT(NU("X", AND(X(), p()))), "μX.X | ~(p)"},
      {"not const", NOT(CONST("c")), "~=c"},
      {"not constn", NOT(CONSTN("c")), "=c"},
      {"not norm", NOT(NORM(p(), q())), "~((p) =o (q))"},
      {"not normn", NOT(NORMN(p(), q())), "((~(p)) =o (~(q)))"},
      {"not or", NOT(OR(p(), q())), "~(p) & ~(q)"},
      {"not and", NOT(AND(p(), q())), "~(p) | ~(q)"},
      {"not imp", NOT(IMP(p(), q())), "p & ~(q)"},
      {"not equ", NOT(EQU(p(), q())), "p & ~(q) | q & ~(p)"},
      {"not ex", NOT(EX("r", p())), "[r](~(p))"},
      {"not ax", NOT(AX("r", p())), "<r>(~(p))"},
      {"not enforces", NOT(ENFORCES({1, 2}, p())), "<{1 2}>(~(p))"},
      {"not allows", NOT(ALLOWS({}, p())), "[{ }](~(p))"},
      {"not nenforces", NOT(NENFORCES({1}, {{"a", "b"}}, p())), "<{1},{(a, b)}>(~(p))"},
      {"not nallows", NOT(NALLOWS({2}, {{"c"}}, p())), "[{2},{(c)}](~(p))"},
      {"not morethan", NOT(MORETHAN(1, "r", p())), "[1 r](~(p))"},
      {"not maxexcept", NOT(MAXEXCEPT(1, "r", p())), "<1 r>(~(p))"},
      {"not atleastprob", NOT(ATLEASTPROB({1, 2}, "r", p())), "{<1/2 r}~(~(p))"},
      {"not lessprobfail", NOT(LESSPROBFAIL({2, 4}, "r", p())), "{>=2/4 r}(~(p))"},
      {"not min 0", NOT(MIN(0, "r", p())), "False"},
      {"not min 2", NOT(MIN(2, "r", p())), "[1 r](~(p))"},
      {"not max", NOT(MAX(2, "r", p())), "<2 r>(p)"},
      {"not at", NOT(AT("i'", p())), "@ i' (~(p))"},
      {"not id", NOT(ID(p())), "O (~(p))"},
      {"not chc", NOT(CHC(p(), q())), "((~(p)) + (~(q)))"},
      {"not fus", NOT(FUS(false, p())), "[pi2](~(p))"},
      {"inside modal", EX("r", IMP(p(), MIN(1, "s", q()))), "<r>(~(p) | <0 s>(q))"},
      {"inside fixpoint", MU("X", AND(NOT(NOT(X())), p())), "μX.X & p"},
  };
  for (const auto& c : cases) EXPECT_EQ(exportFormula(nnf(c.in)), c.out) << c.what;
}

TEST(Nnf, NegDirect) {
  // nnfNeg(f) matches nnf(NOT f) on these inputs. MAX 2 gives <2 r>(p), as the 'not max' case
  // above does, and a variable stays unnegated.
  const std::vector<Case> cases = {
      {"min 0", MIN(0, "r", p()), "False"},
      {"max 2", MAX(2, "r", p()), "<2 r>(p)"},
      {"atom", p(), "~(p)"},
      {"not", NOT(q()), "q"},
      {"var", X(), "X"},
      {"true", TRUE(), "False"},
  };
  for (const auto& c : cases) EXPECT_EQ(exportFormula(nnfNeg(c.in)), c.out) << c.what;
}

TEST(Nnf, KeepsNodesThatAreAlreadyNormal) {
  const formula normal =
      MU("X", OR(NOT(p()), AX("r", AND(X(), CHC(ATLEASTPROB({1, 2}, "r", q()), CONSTN("c"))))));
  // same compares node identity, so input that is already normal must come back as the very node
  // passed in, not an equal copy.
  EXPECT_TRUE(nnf(normal).same(normal));
  const formula neg = NOT(p());
  EXPECT_TRUE(nnf(neg).same(neg));
  const formula v = X();
  EXPECT_TRUE(nnfNeg(v).same(v));

  // Only the path to the change is copied.
  const formula left = AND(NOT(p()), EX("r", q()));
  const formula f = OR(left, IMP(p(), q()));
  const formula g = nnf(f);
  EXPECT_FALSE(g.same(f));
  // g is rebuilt because the IMP on the right is rewritten, yet the left operand needed no change
  // and is returned as the identical node.
  EXPECT_TRUE(g.left().same(left));
}

// The polarity at which the first temporal node is reached decides the
// message; the cases pin the order in which operands are rewritten.
TEST(Nnf, CtlMessages) {
  const std::string pos = "nnf: CTL should have been removed at this point";
  const std::string neg = "nnfNeg: CTL should have been removed at this point";
  const formula af = AF(p());
  const formula ag = AG(q());
  struct Err {
    const char* what;
    formula in;
    std::string msg;
  };
  // pos means nnf reached the temporal node, and neg means nnfNeg reached it. An empty message
  // means no failure: MIN with count 0 becomes True without visiting its body. For example,
  // IMP(af, ag) gives pos because ag is rewritten before the negated af. NOT(NOT af) returns to
  // nnf and gives pos.
  const std::vector<Err> cases = {
      {"af", af, pos},
      {"eg in modal", EX("r", EG(p())), pos},
      {"not af", NOT(af), neg},
      {"not not af", NOT(NOT(af)), pos},
      {"max", MAX(1, "r", af), neg},
      {"min 0 skips", MIN(0, "r", af), ""},
      {"or: first operand first", OR(NOT(af), ag), neg},
      {"imp: second operand first", IMP(af, ag), pos},
      {"imp left", IMP(af, q()), neg},
      {"equ: a first", EQU(af, ag), pos},
      {"equ: then negated b", EQU(p(), af), neg},
      {"neg or: second operand first", NOT(OR(NOT(af), ag)), neg},
      {"neg and: second operand first", NOT(AND(ag, NOT(af))), pos},
      {"neg imp: negated b first", NOT(IMP(af, ag)), neg},
      {"neg equ: negated a first", NOT(EQU(af, ag)), neg},
      {"neg equ: then b", NOT(EQU(p(), af)), pos},
      {"neg min 0 skips", NOT(MIN(0, "r", af)), ""},
  };
  // coalg_message runs the lambda and yields the text of its failure, or an empty string when it
  // returns normally, as the MIN 0 cases expect.
  for (const auto& c : cases) EXPECT_EQ(coalg_message([&] { nnf(c.in); }), c.msg) << c.what;
  // A direct call to nnfNeg reports under its own name.
  EXPECT_EQ(coalg_message([&] { nnfNeg(ag); }), neg);
}

TEST(Simplify, Folds) {
  // Folding works bottom-up. OR(p, AND(q, False)) first folds the AND to False, then the OR to p.
  // Modal operators fold only one way: EX of False and AX of True fold, while EX of True and AX of
  // False stay. MIN over False gives False and MAX over False gives True. MIN 0 becomes True
  // without looking at its body, even one holding IMP and AF. No comparison of operands is made,
  // so p & ~p stays.
  const std::vector<Case> cases = {
      {"or of and false", OR(p(), AND(q(), FALSE())), "p"},
      {"or T _", OR(TRUE(), q()), "True"},
      {"or F _", OR(FALSE(), q()), "q"},
      {"or _ T", OR(p(), TRUE()), "True"},
      {"or _ F", OR(p(), FALSE()), "p"},
      {"and T _", AND(TRUE(), q()), "q"},
      {"and F _", AND(FALSE(), q()), "False"},
      {"and _ T", AND(p(), TRUE()), "p"},
      {"and _ F", AND(p(), FALSE()), "False"},
      {"at own nominal", AT("i'", AP("i'")), "True"},
      {"at negated own nominal", AT("i'", NOT(AP("i'"))), "False"},
      {"at other nominal", AT("i'", AP("j'")), "@ i' (j')"},
      {"at at", AT("i'", AT("j'", p())), "@ j' (p)"},
      {"at folded true", AT("i'", OR(p(), TRUE())), "True"},
      {"at folded own nominal", AT("i'", OR(FALSE(), AP("i'"))), "True"},
      {"ex false", EX("r", FALSE()), "False"},
      {"ex true stays", EX("r", TRUE()), "<r>(True)"},
      {"ax true", AX("r", OR(p(), TRUE())), "True"},
      {"ax false stays", AX("r", FALSE()), "[r](False)"},
      {"enforces false", ENFORCES({1}, FALSE()), "False"},
      {"allows true", ALLOWS({}, TRUE()), "True"},
      {"nenforces true", NENFORCES({1}, {{"a"}}, TRUE()), "True"},
      {"nallows false", NALLOWS({1}, {}, FALSE()), "False"},
      {"min 0 of refused", MIN(0, "r", IMP(p(), AF(q()))), "True"},
      {"min false", MIN(2, "r", AND(p(), FALSE())), "False"},
      {"min true stays", MIN(2, "r", TRUE()), "{>=2 r}(True)"},
      {"max false", MAX(1, "r", FALSE()), "True"},
      {"max true stays", MAX(1, "r", TRUE()), "{<=1 r}(True)"},
      {"morethan stays", MORETHAN(0, "r", FALSE()), "<0 r>(False)"},
      {"maxexcept stays", MAXEXCEPT(0, "r", TRUE()), "[0 r](True)"},
      {"atleastprob stays", ATLEASTPROB({1, 2}, "r", FALSE()), "{>=1/2 r}(False)"},
      {"lessprobfail stays", LESSPROBFAIL({1, 2}, "r", TRUE()), "{<1/2 r}~(True)"},
      {"id true", ID(TRUE()), "True"},
      {"fus false", FUS(false, FALSE()), "False"},
      {"norm _ T", NORM(p(), TRUE()), "True"},
      {"norm T _ stays", NORM(TRUE(), p()), "((True) =o (p))"},
      {"normn _ F", NORMN(p(), FALSE()), "False"},
      {"normn _ T stays", NORMN(p(), TRUE()), "~((~(p)) =o (~(True)))"},
      {"chc T T", CHC(TRUE(), OR(TRUE(), p())), "True"},
      {"chc F F", CHC(FALSE(), FALSE()), "False"},
      {"chc T F stays", CHC(TRUE(), FALSE()), "((True) + (False))"},
      {"mu true", MU("X", OR(X(), TRUE())), "True"},
      {"nu false stays", NU("X", FALSE()), "νX.False"},
      {"no comparison", AND(p(), NOT(p())), "p & ~(p)"},
      {"not var", NOT(X()), "~(X)"},
      {"const", CONSTN("c"), "~=c"},
  };
  for (const auto& c : cases) EXPECT_EQ(exportFormula(simplify(c.in)), c.out) << c.what;
}

TEST(Simplify, KeepsUnchangedNodes) {
  const formula ex = EX("r", TRUE());
  EXPECT_TRUE(simplify(ex).same(ex));
  const formula normal =
      NU("X", AND(NOT(p()), MAXEXCEPT(1, "r", OR(X(), AT("i'", FUS(true, CONST("c")))))));
  EXPECT_TRUE(simplify(normal).same(normal));

  const formula right = AX("r", NOT(q()));
  const formula f = AND(OR(p(), FALSE()), right);
  const formula g = simplify(f);
  EXPECT_EQ(exportFormula(g), "p & [r](~(q))");
  // Only the left conjunct changed (p | False folds to p), so the right operand is returned as the
  // identical node.
  EXPECT_TRUE(g.right().same(right));
}

TEST(Simplify, Refuses) {
  const std::string not_nnf = "Formula is not in negation normal form.";
  const std::string ctl = "nnf: CTL should have been removed at this point";
  struct Err {
    const char* what;
    formula in;
    std::string msg;
  };
  // simplify expects negation normal form. NOT over True or over another NOT is refused, as are
  // IMP and EQU, and CTL nodes bring the nnf message. Operands are checked left to right, so the
  // first offending operand decides the message. MIN 1 still visits its body, unlike MIN 0 in the
  // folding cases.
  const std::vector<Err> cases = {
      {"not true", NOT(TRUE()), not_nnf},
      {"not not", NOT(NOT(p())), not_nnf},
      {"imp", IMP(p(), q()), not_nnf},
      {"equ", EQU(p(), q()), not_nnf},
      {"nested", EX("r", AND(p(), NOT(OR(p(), q())))), not_nnf},
      {"ctl", AG(p()), ctl},
      {"first operand first", OR(AF(p()), IMP(p(), q())), ctl},
      {"then second", OR(IMP(p(), q()), AF(p())), not_nnf},
      {"min 1 looks below", MIN(1, "r", EF(p())), ctl},
  };
  for (const auto& c : cases) EXPECT_EQ(coalg_message([&] { simplify(c.in); }), c.msg) << c.what;
}

TEST(Nnf, DeepFormulas) {
  // The million-level formulas are built and transformed inside with_big_stack. Results are
  // checked through same or kind, not through exported text.
  with_big_stack([] {
    constexpr int kDepth = 1000000;
    const formula atom = p();
    formula neg = atom;
    // An even number of NOTs (1000000) cancels out completely, so the result is the atom node
    // itself.
    for (int i = 0; i < kDepth; ++i) neg = NOT(neg);
    EXPECT_TRUE(nnf(neg).same(atom));

    formula chain = NOT(q());
    // Alternating OR and EX over ~q is already normal and has nothing to fold, so both nnf and
    // simplify must return the very same node.
    for (int i = 0; i < kDepth; ++i) chain = (i % 2 == 0) ? OR(p(), chain) : EX("r", chain);
    EXPECT_TRUE(nnf(chain).same(chain));
    EXPECT_TRUE(simplify(chain).same(chain));

    formula folds = FALSE();
    // Each level folds OR(folds, False) to folds and then AND(p, False) to False, so the whole
    // chain collapses to False from the bottom up.
    for (int i = 0; i < kDepth; ++i) folds = AND(p(), OR(folds, FALSE()));
    EXPECT_EQ(simplify(folds).kind(), Kind::FALSE);
  });
}

}  // namespace
