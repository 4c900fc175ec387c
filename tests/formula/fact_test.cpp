/*
 * Checks the conversion of coalgebraic formulas into ALCQ concepts and the FaCT printer that
 * writes those concepts as prefix, parenthesised text. fact_text chains the two steps, so most
 * table rows fix both the translation of a connective and its printed form. Other tests feed
 * dl_formula values straight to the printer, list the formulas the conversion refuses with a
 * CoAlgException, and convert whole queries made of a goal and a TBox. The deep and long inputs
 * check that conversion, printing and destruction cope with a million nested nodes or one very
 * long line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaCompatFaCT.hpp"
#include "runtime/conv.hpp"
#include "runtime/job.hpp"

namespace zerl {
namespace {

using FormulaCompat::FaCT;

const formula p = AP("p");
const formula q = AP("q");

// Converts first and then prints, so each row checks the translation and the printed text
// together.
std::string fact_text(const formula& f) { return FaCT.string_of_fmla(FaCT.aLCFormula_of_CoAlgFormula(f)); }

struct Case {
  formula f;
  const char* text;
};

TEST(ALCQ, ConvertsEachAlternative) {
  // Role names print with an r prefix, so role a becomes ra and kDefaultRole, a single blank,
  // prints as "r " followed by a second blank before the operand. IMP and EQU are expanded into
  // or, not and and, with EQU(x, y) as (x implies y) and (y implies x). MORETHAN n becomes min
  // n+1, so 2 gives 3, and at kMaxInt that sum wraps to the negative count shown rather than being
  // refused. MAXEXCEPT n keeps n and negates its operand, so MAXEXCEPT over NOT(p) prints a double
  // negation.
  const Case cases[] = {
      {TRUE(), "*TOP*"},
      {FALSE(), "*BOTTOM*"},
      {p, "p"},
      {NOT(p), "(not p)"},
      {OR(p, q), "(or p q)"},
      {AND(TRUE(), NOT(q)), "(and *TOP* (not q))"},
      {IMP(p, q), "(or (not p) q)"},
      {EQU(p, q), "(and (or (not p) q) (or (not q) p))"},
      {EX("a", p), "(some ra p)"},
      {AX(kDefaultRole, p), "(all r  p)"},
      {MIN(2, "a", p), "(min 2 ra p)"},
      {MAX(0, "b", FALSE()), "(max 0 rb *BOTTOM*)"},
      {MORETHAN(2, "a", p), "(min 3 ra p)"},
      {MAXEXCEPT(2, "a", p), "(max 2 ra (not p))"},
      {MORETHAN(kMaxInt, "a", p), "(min -4611686018427387904 ra p)"},
      {MAXEXCEPT(1, kDefaultRole, NOT(p)), "(max 1 r  (not (not p)))"},
      {EQU(EX("r", p), IMP(q, MIN(1, "s", p))),
       "(and (or (not (some rr p)) (or (not q) (min 1 rs p))) "
       "(or (not (or (not q) (min 1 rs p))) (some rr p)))"},
  };
  // Each row's expected text is also streamed as the failure message, which names the failing row.
  for (const auto& [f, text] : cases) EXPECT_EQ(fact_text(f), text) << text;
}

// The conversion only produces non-inverse roles: MORETHAN(4, ...) becomes a min of 5 whose
// operand, the converted EX, is a some node, and neither node carries the inverse flag.
TEST(ALCQ, ConversionNeverInvertsRoles) {
  const dl_formula c = FaCT.aLCFormula_of_CoAlgFormula(MORETHAN(4, "a", EX("b", p)));
  EXPECT_EQ(c.kind(), DlKind::DlMin);
  EXPECT_EQ(c.number(), 5);
  EXPECT_EQ(c.role(), "a");
  EXPECT_FALSE(c.inverse());
  EXPECT_EQ(c.arg().kind(), DlKind::DlSome);
  EXPECT_FALSE(c.arg().inverse());
}

// The message of the conversion's failure, or "converted".
std::string refusal(const formula& f) {
  // Only a CoAlgException is turned into its message; any other exception escapes and fails the
  // test.
  try {
    GenAndComp::aLCFormula_of_CoAlgFormula(f);
  } catch (const CoAlgException& e) {
    return e.message;
  }
  return "converted";
}

// Each listed alternative has no ALCQ counterpart: an atom named i', AT, the coalition and
// probabilistic forms, constants, ID, the norm, choice and fusion nodes, fixpoints, variables, the
// CTL nodes, and even the fixpoint encoding of AF. Each one is also buried under AND, EX, OR and
// NOT, or under MAXEXCEPT inside EQU, to show that the same message comes back from any depth.
TEST(ALCQ, RefusesWhatALCQLacksAnywhere) {
  const formula refused[] = {
      AP("i'"),             AT("i'", p),                ENFORCES({1}, p),
      ALLOWS({}, p),        NENFORCES({1}, {{"a"}}, p), NALLOWS({1}, {{"a"}}, p),
      ATLEASTPROB({1, 2}, "r", p),                      LESSPROBFAIL({1, 2}, "r", p),
      CONST("c"),           CONSTN("c"),                ID(p),
      NORM(p, q),           NORMN(p, q),                CHC(p, q),
      FUS(true, p),         MU("X", p),                 NU("X", p),
      VAR("X"),             AF(p),                      EF(p),
      AG(p),                EG(p),                      convertToMu(AF(p)),
  };
  for (const formula& f : refused) {
    // The printed formula labels every failing expectation in this loop.
    const std::string name = debug_string_of_formula(f);
    EXPECT_EQ(refusal(f), "Formula is not expressible in ALCQ.") << name;
    // Deep inside either operand, the whole conversion fails.
    EXPECT_EQ(refusal(AND(p, EX("r", OR(q, NOT(f))))), "Formula is not expressible in ALCQ.") << name;
    EXPECT_EQ(refusal(EQU(MAXEXCEPT(1, "r", f), p)), "Formula is not expressible in ALCQ.") << name;
  }
}

// Atoms are written verbatim, even with quotes or blanks, and every role gets the r prefix, with
// inverse roles wrapped as (inv r...). Counts print as given, -1 included, with no range check.
// DlImp and DlEquiv print through their expansions: DlEquiv(x, y) becomes (and (or (not x) y) (or
// (not y) x)), so x = (or (not A) B) and y = A give the last row.
TEST(FaCT, WritesEachConcept) {
  const dl_formula a = DlAtom("A");
  const dl_formula b = DlAtom("B");
  struct { dl_formula c; const char* text; } cases[] = {
      {DlTop(), "*TOP*"},
      {DlBottom(), "*BOTTOM*"},
      {DlAtom("x'y z"), "x'y z"},
      {DlNot(a), "(not A)"},
      {DlSome("r", false, a), "(some rr A)"},
      {DlSome("r", true, a), "(some (inv rr) A)"},
      {DlAll("s", false, DlNot(a)), "(all rs (not A))"},
      {DlAll(" ", true, a), "(all (inv r ) A)"},
      {DlMin(3, "r", false, a), "(min 3 rr A)"},
      {DlMin(3, "r", true, a), "(min 3 (inv rr) A)"},
      {DlMax(-1, "t", false, a), "(max -1 rt A)"},
      {DlMax(0, "t", true, b), "(max 0 (inv rt) B)"},
      {DlOr(a, b), "(or A B)"},
      {DlAnd(DlOr(a, b), DlBottom()), "(and (or A B) *BOTTOM*)"},
      {DlImp(DlAnd(a, b), DlNot(b)), "(or (not (and A B)) (not B))"},
      {DlEquiv(DlImp(a, b), a), "(and (or (not (or (not A) B)) A) (or (not A) (or (not A) B)))"},
  };
  for (const auto& [c, text] : cases) EXPECT_EQ(FaCT.string_of_fmla(c), text) << text;
}

// Builds a left-nested conjunction of 400 atoms. string_of_fmla, add_fmla (which appends after the
// existing "x") and print_fmla on stdout must all give the same text with no line break.
TEST(FaCT, LongConceptStaysOnOneLineThroughEveryOperation) {
  dl_formula c = DlAtom("A0");
  std::string text = "A0";
  for (int i = 1; i < 400; ++i) {
    std::string atom = "A";
    atom += std::to_string(i);
    c = DlAnd(c, DlSome("role", false, DlAtom(atom)));
    text = "(and " + text + " (some rrole " + atom + "))";
  }
  EXPECT_EQ(FaCT.string_of_fmla(c), text);

  std::string buf = "x";
  FaCT.add_fmla(buf, c);
  EXPECT_EQ(buf, "x" + text);

  // Capturing must begin before print_fmla and is read once afterwards, which also ends it.
  testing::internal::CaptureStdout();
  FaCT.print_fmla(c);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), text);
}

// The conversion runs inside with_big_stack, so its result is kept in a vector and cleared
// outside, which shows that destroying the deep concept works on the ordinary stack.
TEST(ALCQ, DeepConceptsConvertAndFree) {
  constexpr int kDepth = 1'000'000;
  formula f = p;
  // Even i adds NOT and odd i adds AX, so the outermost layer (i = 999999, odd) is AX, which
  // converts to DlAll.
  for (int i = 0; i < kDepth; ++i) f = (i % 2 == 0) ? NOT(f) : AX("r", f);
  std::vector<dl_formula> out;
  with_big_stack([&] { out.push_back(FaCT.aLCFormula_of_CoAlgFormula(f)); });
  EXPECT_EQ(out.front().kind(), DlKind::DlAll);
  out.clear();  // freed here, on the ordinary stack

  // A million-deep concept is built directly and dropped by the reassignment below, again without
  // a big stack.
  dl_formula c = DlTop();
  for (int i = 0; i < kDepth; ++i) c = DlOr(DlNot(c), DlBottom());
  c = DlAtom("A");
}

// The integer paired with each formula never shows up in the converted text. The goal becomes a
// one-element list, each TBox formula becomes one concept in input order, and the third result
// stays empty in both queries.
TEST(ALCQ, QueryConvertsGoalAndTBox) {
  {
    const auto [goals, tbox, rest] = GenAndComp::aLCQuery_of_CoAlgQuery({}, {3, EX("a", p)});
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(FaCT.string_of_fmla(goals[0]), "(some ra p)");
    EXPECT_TRUE(tbox.empty());
    EXPECT_TRUE(rest.empty());
  }
  const auto [goals, tbox, rest] =
      GenAndComp::aLCQuery_of_CoAlgQuery({{0, IMP(p, q)}, {7, NOT(q)}, {1, TRUE()}}, {2, AND(p, q)});
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(FaCT.string_of_fmla(goals[0]), "(and p q)");
  std::vector<std::string> texts;
  for (const dl_formula& c : tbox) texts.push_back(FaCT.string_of_fmla(c));
  EXPECT_EQ(texts, (std::vector<std::string>{"(or (not p) q)", "(not q)", "*TOP*"}));
  EXPECT_TRUE(rest.empty());
}

// A single refused formula anywhere, in the TBox or as the goal, makes the whole query fail with
// the same message.
TEST(ALCQ, QueryFailsOnAnyRefusedFormula) {
  const auto query_refusal = [](const std::vector<sortedFormula>& tbox, const formula& goal) {
    try {
      GenAndComp::aLCQuery_of_CoAlgQuery(tbox, {0, goal});
    } catch (const CoAlgException& e) {
      return e.message;
    }
    return std::string("converted");
  };
  EXPECT_EQ(query_refusal({{0, p}, {0, MU("X", VAR("X"))}}, q), "Formula is not expressible in ALCQ.");
  EXPECT_EQ(query_refusal({{0, p}}, AT("i'", q)), "Formula is not expressible in ALCQ.");
}

}  // namespace
}  // namespace zerl
