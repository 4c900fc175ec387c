/*
 * Tests the TATL exporter, which writes coalition-logic text. True and False become a tautology
 * and a contradiction over p, ENFORCES and ALLOWS become <<agents>>X forms, binary connectives are
 * bracketed by binding level, and equivalence is expanded into two implications. Each other listed
 * alternative throws ExportException, after the text before the refused subformula has been
 * written. string_of_query combines TBox formulas with a goal under the agent set held by
 * ZerlUtils. The TATLQuery fixture resets that set around each query test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaCompatTATL.hpp"
#include "ZerlUtils.hpp"

namespace zerl {
namespace {

using FormulaCompat::TATL;

const formula p = AP("p");
const formula q = AP("q");
const formula r = AP("r");

struct Case {
  formula f;
  const char* text;
};

TEST(TATL, WritesEachAlternative) {
  // ALLOWS is written as the dual of ENFORCES, ~<<A>>X ~ (φ). An empty agent set is written '<<
  // >>', and agent numbers are joined by commas.
  const Case cases[] = {
      {TRUE(), "(p \\/ ~p)"},
      {FALSE(), "(p /\\ ~p)"},
      {AP("i'"), "i'"},
      {NOT(p), "~(p)"},
      {NOT(NOT(p)), "~(~(p))"},
      {NOT(TRUE()), "~((p \\/ ~p))"},
      {ENFORCES({1, 2}, p), "<<1,2>>X (p)"},
      {ENFORCES({}, p), "<< >>X (p)"},
      {ALLOWS({3}, AND(p, q)), "~<<3>>X ~ (p /\\ q)"},
      {ALLOWS({}, NOT(p)), "~<< >>X ~ (~(p))"},
      {ENFORCES({1}, ALLOWS({2, 10}, p)), "<<1>>X (~<<2,10>>X ~ (p))"},
  };
  for (const auto& [f, text] : cases) EXPECT_EQ(TATL.string_of_fmla(f), text) << text;
}

TEST(TATL, BracketsByBindingLevel) {
  const Case cases[] = {
      {OR(p, AND(q, r)), "p \\/ q /\\ r"},
      {AND(p, OR(q, r)), "p /\\ (q \\/ r)"},
      {OR(OR(p, q), r), "(p \\/ q) \\/ r"},
      {OR(p, OR(q, r)), "p \\/ (q \\/ r)"},
      {AND(AND(p, q), r), "(p /\\ q) /\\ r"},
      {IMP(AND(p, q), OR(q, r)), "p /\\ q -> (q \\/ r)"},
      {IMP(IMP(p, q), r), "(p -> q) -> r"},
      {OR(IMP(p, q), r), "(p -> q) \\/ r"},
      {AND(p, NOT(q)), "p /\\ ~(q)"},
      {OR(ENFORCES({1}, p), TRUE()), "<<1>>X (p) \\/ (p \\/ ~p)"},
      {EQU(p, q), "(p -> q) /\\ (q -> p)"},
      {AND(EQU(p, q), r), "((p -> q) /\\ (q -> p)) /\\ r"},
      {IMP(p, EQU(q, r)), "p -> ((q -> r) /\\ (r -> q))"},
      {EQU(OR(p, q), AND(q, r)), "((p \\/ q) -> q /\\ r) /\\ (q /\\ r -> (p \\/ q))"},
      {EQU(IMP(p, q), r), "((p -> q) -> r) /\\ (r -> (p -> q))"},
  };
  for (const auto& [f, text] : cases) EXPECT_EQ(TATL.string_of_fmla(f), text) << text;
}

// The text written before the failure, and the failure's message.
std::pair<std::string, std::string> fail(const formula& f) {
  StringFormatter sf;
  // Starting from 'no failure' tells a formula that exports completely apart from one that throws.
  std::string message = "no failure";
  try {
    TATL.pp_print_fmla(sf, f);
  } catch (const ExportException& e) {
    message = e.message;
  }
  return {sf.contents_and_reset(), message};
}

TEST(TATL, RefusesWhatCoalitionLogicLacks) {
  // Every formula listed, including VAR, both fixpoints and the CTL operators, must give the same
  // coalition-logic message.
  const formula refused[] = {
      AT("i'", p),          EX("r", p),                 AX(" ", p),
      NENFORCES({1}, {{"a"}}, p),                       NALLOWS({1}, {{"a"}}, p),
      MIN(1, "r", p),       MAX(1, "r", p),             MORETHAN(1, "r", p),
      MAXEXCEPT(1, "r", p), ATLEASTPROB({1, 2}, "r", p), LESSPROBFAIL({1, 2}, "r", p),
      CONST("c"),           CONSTN("c"),                ID(p),
      NORM(p, q),           NORMN(p, q),                CHC(p, q),
      FUS(false, p),        MU("X", p),                 NU("X", p),
      VAR("X"),             AF(p),                      EF(p),
      AG(p),                EG(p),
  };
  for (const formula& f : refused) {
    EXPECT_EQ(fail(f).second, "export to tatl: Not connectives of CL") << debug_string_of_formula(f);
  }
}

TEST(TATL, FailsAtTheFirstRefusedSubformulaInWritingOrder) {
  const auto refused = [](const std::string& text) {
    return std::make_pair(text, std::string("export to tatl: Not connectives of CL"));
  };
  // The bracket of the operand is written before the operand is reached.
  EXPECT_EQ(fail(AND(p, NOT(MU("X", p)))), refused("p /\\ ~("));
  // The left operand of OR has no bracket of its own, so a refused left operand fails before any
  // text is written.
  EXPECT_EQ(fail(OR(AF(p), VAR("X"))), refused(""));
  // An equivalence writes its right operand first in the second implication.
  EXPECT_EQ(fail(EQU(p, AND(q, EX("r", p)))), refused("(p -> q /\\ "));

  testing::internal::CaptureStdout();
  EXPECT_THROW(TATL.print_fmla(ENFORCES({1}, OR(p, AG(q)))), ExportException);
  std_formatter().flush();  // as the process end does
  // The captured text ends just after the OR symbol, so print_fmla writes while it walks, and the
  // flush carries that text to stdout.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "<<1>>X (p \\/ ");
}

// Starts and ends with the initial agent set 1, 2, 3.
class TATLQuery : public testing::Test {
 protected:
  // Resetting in both hooks means a test that changes the agents, as with cl_set_agents, leaves
  // nothing behind for later tests.
  void SetUp() override { ZerlUtils_init(); }
  void TearDown() override { ZerlUtils_init(); }
};

TEST_F(TATLQuery, GoalAloneWithoutTBox) {
  // With an empty TBox only the goal is written. The integer paired with each formula does not
  // appear in the text.
  EXPECT_EQ(TATL.string_of_query({}, {0, OR(p, q)}), "p \\/ q");
  EXPECT_EQ(TATL.string_of_query({}, {0, EQU(p, q)}), "(p -> q) /\\ (q -> p)");
}

TEST_F(TATLQuery, TBoxIsGlobalOverTheAgents) {
  EXPECT_EQ(TATL.string_of_query({{0, OR(p, q)}, {1, NOT(r)}}, {2, AND(p, r)}),
            "~<<1,2,3>>F~ (p \\/ q /\\ ~(r)) /\\ (p /\\ r)");
  // After cl_set_agents with 5 and 2, the TBox operator uses the stored set, which is written as
  // 2,5.
  cl_set_agents({5, 2});
  EXPECT_EQ(TATL.string_of_query({{0, p}}, {0, ENFORCES({2}, q)}),
            "~<<2,5>>F~ (p) /\\ (<<2>>X (q))");
}

TEST_F(TATLQuery, RefusedFormulaAnywhere) {
  // A refused formula anywhere in the TBox or in the goal makes the whole query throw.
  EXPECT_THROW(TATL.string_of_query({{0, p}, {0, AF(q)}}, {0, p}), ExportException);
  EXPECT_THROW(TATL.string_of_query({{0, p}}, {0, EX("r", q)}), ExportException);
  EXPECT_THROW(TATL.string_of_query({}, {0, MU("X", VAR("X"))}), ExportException);
  // Nothing is left behind on the string formatter.
  EXPECT_EQ(TATL.string_of_fmla(p), "p");
}

}  // namespace
}  // namespace zerl
