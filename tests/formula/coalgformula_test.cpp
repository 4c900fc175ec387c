/*
 * Tests the core formula module. It covers the size and depth measures, pre-order traversal with
 * iter, bottom-up rewriting with convert_post, and the conversions to K and to graded form with
 * the node each one refuses. It also covers structural equality, the checking constructors, and
 * shrink trees that take a formula apart and rebuild it. A refusal is observed through
 * ConversionException, whose node holds the offending subformula with its children already
 * converted. Messages of the constructor checks are read with coalg_message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "ZerlUtils.hpp"
#include "runtime/error.hpp"
#include "support/coalg_message.hpp"

namespace {

using namespace zerl;

formula p() { return AP("p"); }
formula q() { return AP("q"); }

using zerl::test::coalg_message;

// The node carried by the ConversionException that f throws.
template <class F>
formula refused_node(F&& f) {
  try {
    f();
  } catch (const ConversionException& e) {
    return e.node;
  }
  ADD_FAILURE() << "no ConversionException";
  return TRUE();
}

TEST(FormulaMeasures, SizeAndDepth) {
  struct Case {
    const char* what;
    formula f;
    std::int64_t size, depth;
  };
  // Size counts nodes, with a fixpoint counting two: mu X. X is 3 and mu X. <r>X is 4. Depth adds
  // one per modal-like node on the deepest path, including CONST, CONSTN, CHC, NORM, FUS, ID and
  // the coalition and probability nodes, but not AT. So AT(i', MIN(2, r, p)) has depth 1 and
  // NORM(<r>p, q) has depth 2.
  const std::vector<Case> cases = {
      {"true", TRUE(), 1, 0},
      {"const", CONST("c"), 1, 1},
      {"mu X. X", MU("X", VAR("X")), 3, 0},
      {"p | ~q", OR(p(), NOT(q())), 4, 0},
      {"~<r>p", NOT(EX("r", p())), 3, 1},
      {"chc", CHC(p(), q()), 3, 1},
      {"norm of modal", NORM(EX("r", p()), q()), 4, 2},
      {"mu X. <r>X", MU("X", EX("r", VAR("X"))), 4, 1},
      {"and of depths 1, 2", AND(EX("r", p()), EX("r", EX("r", p()))), 6, 2},
      {"at", AT("i'", MIN(2, "r", p())), 3, 1},
      {"groups", NENFORCES({1}, {{"a"}}, FUS(true, ID(p()))), 4, 3},
      {"prob", LESSPROBFAIL({1, 2}, " ", ATLEASTPROB({1, 3}, " ", CONSTN("c"))), 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sizeFormula(c.f), c.size) << c.what;
    EXPECT_EQ(depthFormula(c.f), c.depth) << c.what;
  }
  // The sort number 3 does not affect the result: this is the size of p | q.
  EXPECT_EQ(sizeSortedFormula({3, OR(p(), q())}), 3);
}

TEST(FormulaMeasures, TemporalNodes) {
  // Each temporal operator adds one level of depth.
  EXPECT_EQ(depthFormula(AF(p())), 1);
  EXPECT_EQ(depthFormula(EG(AG(EF(p())))), 3);
  // sizeFormula rejects a temporal operator at any position, even under a connective or a
  // fixpoint.
  for (const formula& f : {AF(p()), AND(p(), EF(q())), NOT(AG(p())), MU("X", EG(VAR("X")))}) {
    EXPECT_EQ(coalg_message([&] { sizeFormula(f); }),
              "sizeFormula: CTL should have been removed at this point");
  }
}

TEST(FormulaTraversal, IterIsPreOrderAndRevisitsShared) {
  // The atom s occurs twice as the same object, and iter visits it at both positions.
  const formula shared = AP("s");
  const formula f = AND(NOT(shared), OR(EX("r", shared), MU("X", VAR("X"))));
  std::vector<Kind> seen;
  iter([&](const formula& g) { seen.push_back(g.kind()); }, f);
  const std::vector<Kind> expected = {Kind::AND, Kind::NOT, Kind::AP, Kind::OR,
                                      Kind::EX,  Kind::AP,  Kind::MU, Kind::VAR};
  EXPECT_EQ(seen, expected);
}

TEST(FormulaTraversal, ConvertPostIsBottomUpSecondOperandFirst) {
  // Renames every atom and logs the order of the rewrite calls.
  std::vector<std::string> log;
  // Atoms get a primed copy; other nodes are returned as they arrive, with their children already
  // rewritten.
  const auto rewrite = [&](const formula& g) -> formula {
    if (g.kind() == Kind::AP) {
      log.push_back(g.name());
      return AP(g.name() + "'");
    }
    if (g.kind() == Kind::OR) {
      // The children are already rewritten.
      EXPECT_EQ(g.left().name(), "a'");
      log.push_back("or");
    } else {
      log.push_back(g.kind() == Kind::AND ? "and" : "other");
    }
    return g;
  };
  // The log shows children before parents and the right operand before the left: c, then <r>c,
  // then b, then the AND, then a, then the OR.
  const formula f = OR(AP("a"), AND(AP("b"), EX("r", AP("c"))));
  const formula out = convert_post(rewrite, f);
  const std::vector<std::string> expected = {"c", "other", "b", "and", "a", "or"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(equals(out, OR(AP("a'"), AND(AP("b'"), EX("r", AP("c'"))))));
  // Payloads survive the rebuild.
  const formula g = NENFORCES({2, 1}, {{"m"}, {}}, ATLEASTPROB({2, 4}, "r", FUS(false, AP("x"))));
  EXPECT_TRUE(equals(convert_post(rewrite, g),
                     NENFORCES({2, 1}, {{"m"}, {}}, ATLEASTPROB({2, 4}, "r", FUS(false, AP("x'"))))));
}

TEST(FormulaConversion, ToK) {
  // MIN 1 and MORETHAN 0 become a diamond. MAX 0 becomes a box over the negated argument, and
  // MAXEXCEPT 0 a plain box. CHC, FUS, IMP and EQU pass through unchanged, and nested graded nodes
  // are converted too.
  const std::vector<std::pair<formula, formula>> cases = {
      {MIN(1, "r", p()), EX("r", p())},
      {MAX(0, "r", p()), AX("r", NOT(p()))},
      {MORETHAN(0, "r", p()), EX("r", p())},
      {MAXEXCEPT(0, "r", p()), AX("r", p())},
      {CHC(FUS(true, EX("r", p())), IMP(TRUE(), EQU(FALSE(), AX("s", q())))),
       CHC(FUS(true, EX("r", p())), IMP(TRUE(), EQU(FALSE(), AX("s", q()))))},
      {AND(MIN(1, "a", MAX(0, "b", p())), q()), AND(EX("a", AX("b", NOT(p()))), q())},
  };
  for (const auto& [in, out] : cases) EXPECT_TRUE(equals(convertToK(in), out));
}

TEST(FormulaConversion, ToKRefusals) {
  struct Case {
    const char* what;
    formula in, node;
  };
  // Each case names the node convertToK throws for. Variables are refused, so mu X. X reports VAR
  // X. At a binary node the right operand is tried first, so CONSTN b is reported before CONST a.
  // The reported node carries its already converted children.
  const std::vector<Case> cases = {
      {"grade 2", MIN(2, "r", p()), MIN(2, "r", p())},
      {"child first", MU("X", VAR("X")), VAR("X")},
      {"converted children", NOT(MORETHAN(1, "r", MAX(0, "s", p()))),
       MORETHAN(1, "r", AX("s", NOT(p())))},
      {"second operand first", OR(CONST("a"), CONSTN("b")), CONSTN("b")},
      {"max 1", MAX(1, "r", p()), MAX(1, "r", p())},
      {"maxexcept 1", MAXEXCEPT(1, "r", p()), MAXEXCEPT(1, "r", p())},
      {"at", AT("i'", p()), AT("i'", p())},
      {"id", ID(p()), ID(p())},
      {"prob", ATLEASTPROB({1, 2}, "r", p()), ATLEASTPROB({1, 2}, "r", p())},
      {"coalition", ENFORCES({1}, p()), ENFORCES({1}, p())},
  };
  for (const Case& c : cases) {
    formula got = refused_node([&] { convertToK(c.in); });
    EXPECT_EQ(got.kind(), c.node.kind()) << c.what;
    EXPECT_TRUE(equals(got, c.node)) << c.what;
  }
  // Temporal nodes never compare equal, so check the kind only.
  EXPECT_EQ(refused_node([] { convertToK(AND(p(), EF(q()))); }).kind(), Kind::EF);
}

TEST(FormulaConversion, ToGML) {
  // EX and AX become MORETHAN 0 and MAXEXCEPT 0 with the same role; fixpoints, variables and nodes
  // already in graded form pass through.
  const std::vector<std::pair<formula, formula>> cases = {
      {EX("r", p()), MORETHAN(0, "r", p())},
      {AX(" ", p()), MAXEXCEPT(0, " ", p())},
      {NU("X", AND(MU("Y", EX("r", VAR("Y"))), AX("r", VAR("X")))),
       NU("X", AND(MU("Y", MORETHAN(0, "r", VAR("Y"))), MAXEXCEPT(0, "r", VAR("X"))))},
      {MIN(3, "r", MAX(2, "s", FUS(false, CHC(p(), q())))),
       MIN(3, "r", MAX(2, "s", FUS(false, CHC(p(), q()))))},
  };
  for (const auto& [in, out] : cases) EXPECT_TRUE(equals(convertToGML(in), out));
  // The right operand, ID p, is refused before the NORM on the left is reached.
  EXPECT_TRUE(equals(refused_node([] { convertToGML(OR(NORM(p(), EX("r", q())), ID(p()))); }),
                     ID(p())));
  // The NORM is refused only after its child <r>q has become MORETHAN 0.
  EXPECT_TRUE(equals(refused_node([] { convertToGML(NORM(p(), EX("r", q()))); }),
                     NORM(p(), MORETHAN(0, "r", q()))));
  EXPECT_EQ(refused_node([] { convertToGML(AG(p())); }).kind(), Kind::AG);
}

TEST(FormulaTemporal, HasNoCTLConnectives) {
  // Fixpoints and ordinary modalities are allowed; a single AF, EF, AG or EG anywhere, even under
  // negation, makes the result false.
  EXPECT_TRUE(has_no_CTL_connectives(AND(MU("X", VAR("X")), EX("r", p()))));
  for (const formula& f : {AF(p()), OR(p(), NOT(EF(q()))), AND(AG(p()), EG(q()))})
    EXPECT_FALSE(has_no_CTL_connectives(f));
}

TEST(FormulaEquality, Rules) {
  struct Case {
    const char* what;
    formula a, b;
    bool equal;
  };
  const formula af = AF(p());
  // Equality is structural over kinds, payloads and children, and temporal nodes are never equal,
  // even to themselves. Rationals compare by their two integers, so 1/2 and 2/4 differ. Coalitions
  // compare as ordered lists that keep duplicates, bound names must match, and a blank role
  // differs from "r".
  const std::vector<Case> cases = {
      {"copies", AND(EX("r", p()), MIN(2, "s", VAR("X"))), AND(EX("r", p()), MIN(2, "s", VAR("X"))),
       true},
      {"true/false", TRUE(), FALSE(), false},
      {"kinds", EX("r", p()), AX("r", p()), false},
      {"same temporal node", af, af, false},
      {"temporal copies", EG(p()), EG(p()), false},
      {"temporal inside", NOT(AF(p())), NOT(AF(p())), false},
      {"probabilities", ATLEASTPROB({1, 2}, "r", p()), ATLEASTPROB({2, 4}, "r", p()), false},
      {"probabilities equal", LESSPROBFAIL({1, 2}, "r", p()), LESSPROBFAIL({1, 2}, "r", p()), true},
      {"coalition order", ENFORCES({1, 2}, p()), ENFORCES({2, 1}, p()), false},
      {"coalition duplicates", ALLOWS({1, 1}, p()), ALLOWS({1}, p()), false},
      {"groups", NALLOWS({1}, {{"a", "b"}}, p()), NALLOWS({1}, {{"a"}, {"b"}}, p()), false},
      {"groups equal", NENFORCES({1}, {{"a"}, {}}, p()), NENFORCES({1}, {{"a"}, {}}, p()), true},
      {"bound names", MU("X", VAR("X")), MU("Y", VAR("Y")), false},
      {"mu vs nu", MU("X", VAR("X")), NU("X", VAR("X")), false},
      {"roles", EX("r", p()), EX(" ", p()), false},
      {"grades", MORETHAN(1, "r", p()), MORETHAN(2, "r", p()), false},
      {"projection", FUS(true, p()), FUS(false, p()), false},
      {"nominal", AT("i'", p()), AT("j'", p()), false},
      {"const vs constn", CONST("c"), CONSTN("c"), false},
      {"operands", IMP(p(), q()), IMP(q(), p()), false},
      {"second operand", NORMN(p(), q()), NORMN(p(), p()), false},
  };
  // Each pair is checked in both orders, so the expected result must hold symmetrically.
  for (const Case& c : cases) {
    EXPECT_EQ(equals(c.a, c.b), c.equal) << c.what;
    EXPECT_EQ(equals(c.b, c.a), c.equal) << c.what;
  }
}

TEST(FormulaConstructors, Checks) {
  // const_ap refuses "p'", which its message calls a nominal, and const_nom refuses both "" and
  // "p". const_min and const_max refuse a negative grade. The lines after show what is accepted:
  // const_at takes "i", and const_morethan and const_maxexcept take negative grades.
  EXPECT_EQ(coalg_message([] { const_ap("p'"); }), "The name indicates a nominal.");
  EXPECT_EQ(coalg_message([] { const_nom(""); }), "The name does not indicate a nominal.");
  EXPECT_EQ(coalg_message([] { const_nom("p"); }), "The name does not indicate a nominal.");
  EXPECT_EQ(coalg_message([] { const_min(-1, p()); }), "Negative cardinality constraint.");
  EXPECT_EQ(coalg_message([] { const_max(-1, "r", p()); }), "Negative cardinality constraint.");
  EXPECT_TRUE(equals(const_nom("p'"), AP("p'")));
  EXPECT_TRUE(equals(const_ap(""), AP("")));
  EXPECT_TRUE(equals(const_at("i", p()), AT("i", p())));
  EXPECT_TRUE(equals(const_morethan(-1, p()), MORETHAN(-1, " ", p())));
  EXPECT_TRUE(equals(const_maxexcept(-2, "r", p()), MAXEXCEPT(-2, "r", p())));
}

TEST(FormulaConstructors, DefaultRole) {
  // Constructors called without a role use the blank role " ".
  EXPECT_EQ(const_ex(p()).role(), " ");
  EXPECT_EQ(const_ex("r", p()).role(), "r");
  EXPECT_EQ(const_ax(p()).role(), " ");
  EXPECT_TRUE(equals(const_min(0, p()), MIN(0, " ", p())));
  EXPECT_TRUE(equals(const_max(0, p()), MAX(0, " ", p())));
  EXPECT_EQ(const_morethan(1, p()).role(), " ");
  EXPECT_EQ(const_maxexcept(1, p()).role(), " ");
}

TEST(FormulaConstructors, SharesArguments) {
  const formula a = p(), b = q();
  // The new node holds the argument objects themselves, as same() confirms, not copies.
  const formula f = const_choice(a, b);
  EXPECT_EQ(f.kind(), Kind::CHC);
  EXPECT_TRUE(f.left().same(a));
  EXPECT_TRUE(f.right().same(b));
  EXPECT_TRUE(const_fusion(false, a).arg().same(a));
  EXPECT_TRUE(const_nallows({3}, {{"m"}}, a).arg().same(a));
}

TEST(FormulaShrinkTree, Leaves) {
  // A nullary formula becomes a leaf that holds the very same object.
  for (const formula& f : {TRUE(), FALSE(), p(), VAR("X"), CONST("c"), CONSTN("c")}) {
    const shrink_tree<formula> t = parseFormulaToTree(f);
    ASSERT_TRUE(t.is_leaf());
    EXPECT_TRUE(t.value().same(f));
  }
}

TEST(FormulaShrinkTree, NodesAndRebuild) {
  // A unary node has one child and height 1, and rebuild takes a list of new child values and
  // makes a node of the same kind.
  const shrink_tree<formula> n = parseFormulaToTree(NOT(p()));
  ASSERT_FALSE(n.is_leaf());
  EXPECT_EQ(n.height(), 1);
  ASSERT_EQ(n.children().size(), 1u);
  EXPECT_TRUE(n.children()[0].is_leaf());
  EXPECT_TRUE(equals(n.rebuild()({q()}), NOT(q())));

  const shrink_tree<formula> a = parseFormulaToTree(AND(p(), OR(q(), AP("r"))));
  EXPECT_EQ(a.height(), 2);
  ASSERT_EQ(a.children().size(), 2u);
  EXPECT_TRUE(a.children()[0].is_leaf());
  EXPECT_EQ(a.children()[0].value().name(), "p");
  EXPECT_EQ(a.children()[1].height(), 1);
  // rebuild replaces the direct children, not the leaves, and ignores values beyond the node's
  // arity: given x, y and z for an AND it builds AND(x, y).
  EXPECT_TRUE(equals(a.rebuild()({AP("x"), AP("y"), AP("z")}), AND(AP("x"), AP("y"))));

  const shrink_tree<formula> m = parseFormulaToTree(MU("X", OR(VAR("X"), p())));
  ASSERT_EQ(m.children().size(), 1u);
  EXPECT_EQ(m.height(), 2);
  // The fixpoint keeps its bound name X even though the new body does not use it.
  EXPECT_TRUE(equals(m.rebuild()({q()}), MU("X", q())));

  struct Case {
    formula f, rebuilt;
  };
  // Each one-child node keeps its payload when the child is replaced: grade, role, coalition,
  // groups, probability, projection or nominal.
  const std::vector<Case> cases = {
      {MORETHAN(2, "r", p()), MORETHAN(2, "r", q())},
      {NENFORCES({1, 2}, {{"a"}}, p()), NENFORCES({1, 2}, {{"a"}}, q())},
      {LESSPROBFAIL({1, 3}, "s", p()), LESSPROBFAIL({1, 3}, "s", q())},
      {FUS(false, p()), FUS(false, q())},
      {AT("i'", p()), AT("i'", q())},
      {ALLOWS({4}, p()), ALLOWS({4}, q())},
  };
  for (const Case& c : cases) {
    const shrink_tree<formula> t = parseFormulaToTree(c.f);
    ASSERT_EQ(t.children().size(), 1u);
    EXPECT_TRUE(equals(t.rebuild()({q()}), c.rebuilt));
  }

  // Temporal nodes map like NOT.
  const shrink_tree<formula> af = parseFormulaToTree(AF(p()));
  EXPECT_EQ(af.height(), 1);
  EXPECT_EQ(af.rebuild()({q()}).kind(), Kind::AF);
  EXPECT_EQ(af.rebuild()({q()}).arg().name(), "q");

  // The tree rebuilds the formula it came from.
  const formula big = IMP(NU("Z", EX("r", VAR("Z"))), CHC(MAX(1, "s", p()), NORMN(q(), TRUE())));
  EXPECT_TRUE(equals(Tree::parse_back(parseFormulaToTree(big)), big));
}

TEST(FormulaShrinkTree, RebuildWithTooFewValues) {
  // Too few values for the node's arity raise Failure, whether none are given or one is missing.
  const shrink_tree<formula> u = parseFormulaToTree(EX("r", p()));
  EXPECT_THROW(u.rebuild()({}), Failure);
  const shrink_tree<formula> b = parseFormulaToTree(OR(p(), q()));
  EXPECT_THROW(b.rebuild()({p()}), Failure);
  EXPECT_THROW(b.rebuild()({}), Failure);
}

TEST(FormulaLifetime, DeepFormulaIsFreed) {
  formula f = p();
  // Builds a chain of a million NOT nodes on the normal stack; the export test wraps its deep
  // formula in with_big_stack.
  for (int i = 0; i < 1000000; ++i) f = NOT(std::move(f));
  EXPECT_EQ(f.kind(), Kind::NOT);
  f = TRUE();  // drops the million nodes without recursion
  EXPECT_EQ(f.kind(), Kind::TRUE);
}

}  // namespace
