/*
 * Checks the MLSolver exporter. string_of_fmla must write each supported formula alternative in
 * fully bracketed text. pp_print_fmla must throw ExportException with a fixed message on truth
 * atoms and on alternatives that have no written form. Whatever text was written before the throw
 * stays on the formatter, and the fail helper pairs that partial text with the exception's
 * message. The last tests check that print_fmla's partial output reaches stdout after a flush, and
 * that a formula with 2000 conjuncts is written on a single line.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "FormulaCompatMLSolver.hpp"

namespace zerl {
namespace {

using FormulaCompat::MLSolver;

const formula p = AP("p");
const formula q = AP("q");

struct Case {
  formula f;
  const char* text;
};

TEST(MLSolver, WritesEachAlternative) {
  // Role names are not written, so EX with r and EX with s both give (<>p). A fixpoint variable is
  // padded with a space on each side, as in ' X '.
  const Case cases[] = {
      {TRUE(), "(tt)"},
      {FALSE(), "(ff)"},
      {p, "p"},
      {AP("i'"), "i'"},
      {NOT(p), "(!p)"},
      {OR(p, q), "(p | q)"},
      {AND(TRUE(), p), "((tt) & p)"},
      {EQU(p, q), "(p <==> q)"},
      {IMP(p, NOT(q)), "(p ==> (!q))"},
      {EX("r", p), "(<>p)"},
      {EX("s", p), "(<>p)"},
      {AX("r", OR(p, q)), "([](p | q))"},
      {ID(p), "(()p)"},
      {MU("X", OR(VAR("X"), p)), "(mu X. ( X  | p))"},
      {NU("Y", AND(p, AX(" ", VAR("Y")))), "(nu Y. (p & ([] Y )))"},
      {VAR("X"), " X "},
      {AF(p), "(A Fp)"},
      {EF(p), "(E Fp)"},
      {AG(p), "(A Gp)"},
      {EG(NOT(p)), "(E G(!p))"},
      {OR(AND(p, q), IMP(q, p)), "((p & q) | (q ==> p))"},
  };
  // The expected text is streamed as the failure message, so a failing case names its own output.
  for (const auto& [f, text] : cases) EXPECT_EQ(MLSolver.string_of_fmla(f), text) << text;
}

// The text written before the failure, and the failure's message.
std::pair<std::string, std::string> fail(const formula& f) {
  StringFormatter sf;
  // Starting from 'no failure' tells a formula that exports completely apart from one that throws.
  std::string message = "no failure";
  try {
    MLSolver.pp_print_fmla(sf, f);
  } catch (const ExportException& e) {
    message = e.message;
  }
  return {sf.contents_and_reset(), message};
}

TEST(MLSolver, RefusesTruthAtoms) {
  // The atom tt is refused before anything is written. In the second case the prefix up to the
  // negation's bracket is kept, so the check happens when the walk reaches the atom.
  EXPECT_EQ(fail(AP("tt")), std::make_pair(std::string(), std::string("Formula contains ff or tt.")));
  EXPECT_EQ(fail(AND(p, NOT(AP("ff")))),
            std::make_pair(std::string("(p & (!"), std::string("Formula contains ff or tt.")));
}

TEST(MLSolver, RefusesAlternativesWithoutAForm) {
  // Each formula here must give the same generic message, and debug_string_of_formula names the
  // failing case.
  const formula refused[] = {
      AT("i'", p),          ENFORCES({1}, p),           ALLOWS({}, p),
      NENFORCES({1}, {{"a"}}, p),                       NALLOWS({1}, {{"a"}}, p),
      MIN(1, "r", p),       MAX(1, "r", p),             MORETHAN(1, "r", p),
      MAXEXCEPT(1, "r", p), ATLEASTPROB({1, 2}, "r", p), LESSPROBFAIL({1, 2}, "r", p),
      CONST("c"),           CONSTN("c"),                NORM(p, q),
      NORMN(p, q),          CHC(p, q),                  FUS(true, p),
  };
  for (const formula& f : refused) {
    EXPECT_EQ(fail(f).second, "exportMLSolver: Unsupported formula") << debug_string_of_formula(f);
  }
  // Written depth first up to the refused subformula.
  EXPECT_EQ(fail(OR(NOT(p), MU("X", AND(q, AT("i'", VAR("X")))))).first, "((!p) | (mu X. (q & ");
}

TEST(MLSolver, PrintKeepsTheTextBeforeAFailure) {
  testing::internal::CaptureStdout();
  // print_fmla writes to the standard formatter, and only the flush below makes the partial text
  // visible to the captured stdout.
  EXPECT_THROW(MLSolver.print_fmla(AND(EX("r", p), CHC(p, q))), ExportException);
  std_formatter().flush();  // as the process end does
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "((<>p) & ");
}

TEST(MLSolver, LongFormulaStaysOnOneLine) {
  formula f = p;
  // 2000 nested conjunctions push the text past 20000 characters. The search for a newline shows
  // that no line breaks are inserted, and the tail shows that the last conjunct added is the
  // outermost right operand.
  for (int i = 0; i < 2000; ++i) {
    std::string name = "q";
    name += std::to_string(i);
    f = AND(f, EX("r", AP(std::move(name))));
  }
  const std::string text = MLSolver.string_of_fmla(f);
  EXPECT_GT(text.size(), 20000u);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const std::string tail = " & (<>q1999))";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
}  // namespace zerl
