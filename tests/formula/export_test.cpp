/*
 * Checks the text that exportFormula produces: brackets placed by operator priority, the
 * two-component operators, modal payloads, and how sorted formulas and queries are joined. It also
 * checks the constructor-style dump of debug_string_of_formula, and that a formula a million
 * levels deep can be built, printed and freed.
 */
#include <gtest/gtest.h>

#include "CoAlgFormula.hpp"
#include "runtime/job.hpp"

namespace zerl {
namespace {

const formula p = AP("p");
const formula q = AP("q");
const formula r = AP("r");

struct Case {
  formula f;
  const char* text;
};

TEST(ExportFormula, BracketsByPriority) {
  // & binds tighter than |, and => tighter than <=>, so neither needs brackets under the looser
  // operator. A binary operator that is an operand of the same operator is bracketed on either
  // side. A fixpoint is bracketed when it is an operand or the body of another fixpoint.
  const Case cases[] = {
      {TRUE(), "True"},
      {NOT(TRUE()), "~(True)"},
      {AND(TRUE(), EX(" ", FALSE())), "True & < >(False)"},
      {NOT(p), "~(p)"},
      {OR(p, AND(q, r)), "p | q & r"},
      {AND(OR(p, q), r), "(p | q) & r"},
      {OR(OR(p, q), r), "(p | q) | r"},
      {OR(p, OR(q, r)), "p | (q | r)"},
      {IMP(IMP(p, q), r), "(p => q) => r"},
      {EQU(p, IMP(q, r)), "p <=> q => r"},
      {OR(NOT(p), q), "~(p) | q"},
      {EX(" ", p), "< >(p)"},
      {AX("a", OR(p, q)), "[a](p | q)"},
      {MU("X", OR(p, AX(" ", VAR("X")))), "\xce\xbcX.p | [ ](X)"},
      {OR(MU("X", p), q), "(\xce\xbcX.p) | q"},
      {MU("X", NU("Y", p)), "\xce\xbcX.(\xce\xbdY.p)"},
      {AF(AG(p)), "AF (AG (p))"},
      {AT("i", p), "@ i (p)"},
      {ID(p), "O (p)"},
      {FUS(false, TRUE()), "[pi2](True)"},
      {FUS(true, p), "[pi1](p)"},
      {CONST("c"), "=c"},
      {CONSTN("c"), "~=c"},
  };
  for (const auto& c : cases) EXPECT_EQ(exportFormula(c.f), c.text);
}

TEST(ExportFormula, TwoComponentOperators) {
  // NORMN prints as the negation of a NORM whose operands are negated, but an operand that is
  // already a NOT loses that NOT instead of gaining another.
  const Case cases[] = {
      {NORM(p, q), "((p) =o (q))"},
      {NORMN(p, q), "~((~(p)) =o (~(q)))"},
      {NORMN(NOT(p), NOT(q)), "~((p) =o (q))"},
      {CHC(p, AND(p, q)), "((p) + (p & q))"},
  };
  for (const auto& c : cases) EXPECT_EQ(exportFormula(c.f), c.text);
}

TEST(ExportFormula, ModalPayloads) {
  // The empty coalition prints as "{ }", and a blank role leaves a second space inside graded
  // brackets. Probability operators omit a role made only of whitespace, so " ", "  " and "\t"
  // print nothing while "a" is shown.
  const Case cases[] = {
      {ENFORCES({1, 2}, p), "[{1 2}](p)"},
      {ALLOWS({}, p), "<{ }>(p)"},
      {ENFORCES({}, p), "[{ }](p)"},
      {NENFORCES({1}, {{"a", "b"}, {"c"}}, p), "[{1},{(a, b)(c)}](p)"},
      {NALLOWS({}, {}, p), "<{ },{ }>(p)"},
      {NALLOWS({2}, {{}}, p), "<{2},{()}>(p)"},
      {MIN(2, " ", p), "{>=2  }(p)"},
      {MAX(0, "a", p), "{<=0 a}(p)"},
      {MORETHAN(1, "a", p), "<1 a>(p)"},
      {MAXEXCEPT(-1, " ", p), "[-1  ](p)"},
      {ATLEASTPROB({1, 2}, " ", p), "{>=1/2}(p)"},
      {ATLEASTPROB({1, 2}, "  ", p), "{>=1/2}(p)"},
      {LESSPROBFAIL({1, 3}, "a", p), "{<1/3 a}~(p)"},
      {LESSPROBFAIL({-1, 3}, "\t", p), "{<-1/3}~(p)"},
  };
  for (const auto& c : cases) EXPECT_EQ(exportFormula(c.f), c.text);
}

TEST(ExportFormula, SortedFormulasAndQueries) {
  // A query lists its assumptions separated by "; " before the turnstile; the parsable form drops
  // the sort numbers.
  EXPECT_EQ(exportSortedFormula({0, p}), "0: p");
  EXPECT_EQ(exportQuery({}, {1, p}), "  |-  1: p");
  EXPECT_EQ(exportQuery({{0, p}, {0, q}}, {1, r}), "0: p; 0: q  |-  1: r");
  EXPECT_EQ(exportQueryParsable({{0, p}, {0, q}}, {1, r}), "p; q  |-  r");
  // A printer callback that writes nothing gives an empty string.
  EXPECT_EQ(with_printer_buffer([](std::string&, int) {}, 0), "");
}

TEST(DebugStringOfFormula, DumpsAlternativesAndPayloads) {
  // Each node prints as its kind name with arguments in parentheses; lists use [ ] with "; ",
  // strings are quoted and rationals print as n/d.
  const Case cases[] = {
      {OR(p, NOT(q)), "OR ((AP \"p\"), (NOT (AP \"q\")))"},
      {NENFORCES({1}, {{"a", "b"}}, p), "NENFORCES ([1], [[\"a\"; \"b\"]], (AP \"p\"))"},
      {ALLOWS({}, TRUE()), "ALLOWS ([], (TRUE))"},
      {MIN(2, " ", VAR("X")), "MIN (2, \" \", (VAR \"X\"))"},
      {ATLEASTPROB({1, 2}, "r", p), "ATLEASTPROB (1/2, \"r\", (AP \"p\"))"},
      {FUS(true, CONSTN("c")), "FUS (true, (CONSTN \"c\"))"},
      {MU("X", AF(p)), "MU (\"X\", (AF (AP \"p\")))"},
  };
  for (const auto& c : cases) EXPECT_EQ(debug_string_of_formula(c.f), c.text);
}

TEST(ExportFormula, DeepFormulaIsBuiltPrintedAndFreed) {
  constexpr std::size_t depth = 1'000'000;
  std::string text;
  // Building, printing and destroying f all happen inside with_big_stack, because f goes out of
  // scope at the end of the lambda.
  with_big_stack([&] {
    formula f = p;
    for (std::size_t i = 0; i < depth; ++i) f = NOT(f);
    text = exportFormula(f);
  });
  // Each NOT adds "~(" and ")", three characters, and p adds one: at depth 2 the text is
  // "~(~(p))", seven characters, with p at index 4.
  ASSERT_EQ(text.size(), 3 * depth + 1);
  EXPECT_EQ(text.substr(0, 6), "~(~(~(");
  EXPECT_EQ(text.find('p'), 2 * depth);
}

}  // namespace
}  // namespace zerl
