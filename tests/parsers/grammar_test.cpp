/*
 * Parses formula text with FormulaParser and compares each result with a tree built by the
 * constructors. Both sides are rendered by debug_string_of_formula, so two trees match exactly
 * when their printouts do. The cases cover operator strength and grouping, what each spelling
 * builds, texts that must be rejected and with which exception, sorted formulas and queries, the
 * conflict counts in the grammar generator's report, and inputs nested a million deep.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "FormulaParserCore.hpp"
#include "FormulaParserDriver.hpp"
#include "runtime/job.hpp"

namespace zerl {
namespace {

std::string D(const formula& f) { return debug_string_of_formula(f); }
// Parses and prints in one step, so the tests compare strings.
std::string P(const std::string& text) { return D(FormulaParser::formula_of_text(text)); }

formula p() { return AP("p"); }
formula q() { return AP("q"); }
formula r() { return AP("r"); }

// Only Parse_error counts here; a Lexer_error or Failure escapes the helper and fails the test, so
// those cases use EXPECT_THROW instead.
bool syntax_error(const std::string& text) {
  try {
    FormulaParser::formula_of_text(text);
  } catch (const Parse_error&) {
    return true;
  }
  return false;
}

TEST(FormulaGrammar, BindingStrength) {
  const formula a = AP("a"), b = AP("b"), c = AP("c");
  // Reading off the pairs: & groups before |, and both group to the left. => and <=> group to the
  // right, with => binding tighter. -o is looser than <=> and groups right, and ~ takes only its
  // neighbour. A fixpoint body and the X of a coalition reach as far right as they can, while the
  // NEXT symbol form takes one operand. U is looser than &, and each coalition takes one U.
  const std::vector<std::pair<std::string, formula>> cases = {
      {"p & q | r", OR(AND(p(), q()), r())},
      {"p | q & r", OR(p(), AND(q(), r()))},
      {"p & q & r", AND(AND(p(), q()), r())},
      {"p | q | r", OR(OR(p(), q()), r())},
      {"a => b => c", IMP(a, IMP(b, c))},
      {"a => b <=> c", EQU(IMP(a, b), c)},
      {"a <=> b <=> c", EQU(a, EQU(b, c))},
      {"a -o b <=> c", NORM(a, EQU(b, c))},
      {"a -o b -o c", NORM(a, NORM(b, c))},
      {"~p & q", AND(NOT(p()), q())},
      {"mu x. p & q", MU("x", AND(p(), q()))},
      {"p & mu x. q | r", AND(p(), MU("x", OR(q(), r())))},
      {"<<1>> X p & q", ENFORCES({1}, AND(p(), q()))},
      {"<<1>> \u25ef p & q", AND(ENFORCES({1}, p()), q())},
      {"<<1>> p & q U r", ATLSyntax.au(Coalition{1}, AND(p(), q()), r())},
      {"<<1>> p U q & r", ATLSyntax.au(Coalition{1}, p(), AND(q(), r()))},
      {"<<1>> <<2>> p U q U r", ATLSyntax.au(Coalition{1}, ATLSyntax.au(Coalition{2}, p(), q()), r())},
      {"~ mu x. p & q", NOT(MU("x", AND(p(), q())))},
      {"~ <<1>> X p & q", NOT(ENFORCES({1}, AND(p(), q())))},
      {"<a> mu x. p | q", EX("a", MU("x", OR(p(), q())))},
      {"<a> p & [b] q -> @i p", IMP(AND(EX("a", p()), AX("b", q())), AT("i", p()))},
      {"{>= 1/2} p & q", AND(ATLEASTPROB({1, 2}, " ", p()), q())},
      {"(p | q) & r", AND(OR(p(), q()), r())},
  };
  // The failing text is streamed with the message.
  for (const auto& [text, expected] : cases) EXPECT_EQ(P(text), D(expected)) << text;
}

TEST(FormulaGrammar, WhatEachFormBuilds) {
  // An unlabelled modality gets this one-space label.
  const std::string blank = " ";
  // Names bound by an enclosing mu or nu become VAR and all others become AP, as in "x & mu x. x";
  // the name after @ or inside <> is a label, not a variable. [pi1] becomes the projection only
  // when written without spaces, and [ pi1 ] is a box labelled pi1. The coalition spellings with
  // spaces, commas or braces all give the same set, and [[1]] X gives ALLOWS. A zero denominator,
  // as in 4/0, is accepted, and {< 1/2} ~ p keeps p and absorbs the negation.
  const std::vector<std::pair<std::string, formula>> cases = {
      {"T", TRUE()},
      {"True & False", AND(TRUE(), FALSE())},
      {"x & mu x. x", AND(AP("x"), MU("x", VAR("x")))},
      {"mu x. nu x. x", MU("x", NU("x", VAR("x")))},
      {"mu x. nu y. x | y | z", MU("x", NU("y", OR(OR(VAR("x"), VAR("y")), AP("z"))))},
      {"mu x. @x x", MU("x", AT("x", VAR("x")))},
      {"mu x. <x> x", MU("x", EX("x", VAR("x")))},
      {"(mu x. x) & x", AND(MU("x", VAR("x")), AP("x"))},
      {"<> p", EX(blank, p())},
      {"EX p", EX(blank, p())},
      {"AX p", AX(blank, p())},
      {"[] p", AX(blank, p())},
      {"<2> p", MORETHAN(2, blank, p())},
      {"<2 a> p", MORETHAN(2, "a", p())},
      {"[3 a] p", MAXEXCEPT(3, "a", p())},
      {"<a> p", EX("a", p())},
      {"[pi1] p", FUS(true, p())},
      {"[pi_2] p", FUS(false, p())},
      {"[ pi1 ] p", AX("pi1", p())},
      {"O p", ID(p())},
      {"AF p", AF(p())},
      {"AG EF EG p", AG(EF(EG(p())))},
      {"{>= 1/2} p", ATLEASTPROB({1, 2}, blank, p())},
      {"{>= 4/0 a} p", ATLEASTPROB({4, 0}, "a", p())},
      {"{< 1/2} ~ p", LESSPROBFAIL({1, 2}, blank, p())},
      {"<{1 2}> p", ALLOWS({1, 2}, p())},
      {"<{}> p", ALLOWS({}, p())},
      {"[{3}] p", ENFORCES({3}, p())},
      {"<{1},{(a, b)(c)}> p", NALLOWS({1}, {{"a", "b"}, {"c"}}, p())},
      {"[{},{}] p", NENFORCES({}, {}, p())},
      {"<<1 2>> X p", ENFORCES({1, 2}, p())},
      {"<<1,2>> X p", ENFORCES({1, 2}, p())},
      {"<<{1 2}>> X p", ENFORCES({1, 2}, p())},
      {"<<{1,2}>> X p", ENFORCES({1, 2}, p())},
      {"< < 1 > > X p", ENFORCES({1}, p())},
      {"\u300a1\u300b X p", ENFORCES({1}, p())},
      {"[[1]] X p", ALLOWS({1}, p())},
      {"<<>> G p", ATLSyntax.ag(Coalition{}, p())},
      {"[[{}]] G p", ATLSyntax.eg(Coalition{}, p())},
      {"<<1>> F p", ATLSyntax.af(Coalition{1}, p())},
      {"<<1>> \u25ca p", ATLSyntax.af(Coalition{1}, p())},
      {"<<1>> \u2610 p", ATLSyntax.ag(Coalition{1}, p())},
      {"[[1]] \u25ca p", ATLSyntax.ef(Coalition{1}, p())},
      {"<<1>> p R q", ATLSyntax.ar(Coalition{1}, p(), q())},
      {"<<1>> p B q", ATLSyntax.ab(Coalition{1}, p(), q())},
      {"[[1]] p U q", ATLSyntax.eu(Coalition{1}, p(), q())},
      {"[[1]] p R q", ATLSyntax.er(Coalition{1}, p(), q())},
      {"[[1]] p B q", ATLSyntax.eb(Coalition{1}, p(), q())},
      {"A(p U q)", CTLSyntax.au(blank, p(), q())},
      {"A[p U q]", CTLSyntax.au(blank, p(), q())},
      {"A(p R q)", CTLSyntax.ar(blank, p(), q())},
      {"A[p B q]", CTLSyntax.ab(blank, p(), q())},
      {"E(p U q)", CTLSyntax.eu(blank, p(), q())},
      {"E[p R q]", CTLSyntax.er(blank, p(), q())},
      {"E(p B q)", CTLSyntax.eb(blank, p(), q())},
      {"mu x. A(x U p)", MU("x", CTLSyntax.au(blank, VAR("x"), p()))},
      {"(p + q)", CHC(p(), q())},
      {"~((~(p)) =o (~(q)))", NOT(NORM(NOT(p()), NOT(q())))},
      {"< >(p)", EX(blank, p())},
      {"<0  >(p)", MORETHAN(0, blank, p())},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(P(text), D(expected)) << text;
}

TEST(FormulaGrammar, SyntaxErrors) {
  // Among these: U needs a coalition or A/E with matching brackets, a coalition takes a single U,
  // <{...}> takes no commas, the choice + needs its own parentheses and exactly two operands, and
  // X after mu is the next-step keyword, not a variable.
  for (const std::string text :
       {"", ")", "p q", "p U q", "<<1>> p U q U r", "{< 1/2} p", "<{1,2}> p", "<<1 2,3>> X p", "A(p U q U r)",
        "A(p)", "A(p U q]", "(p + q + r)", "<<1>> X p U q", "<<1>> F p U q", "<<1>> (p U q)", "mu X. p",
        "\u03bcX.p", "{>=2  }(p)", "[{1},{()}](p)", "p + q", "@ p", "< a b > p"})
    EXPECT_TRUE(syntax_error(text)) << text;
  // <= and a lone = are not tokens, so these fail in the lexer.
  EXPECT_THROW(FormulaParser::formula_of_text("{<=2 a}(p)"), Lexer_error);
  EXPECT_THROW(FormulaParser::formula_of_text("=c"), Lexer_error);
  // A count beyond the integer range raises Failure.
  EXPECT_THROW(FormulaParser::formula_of_text("<2147483648000000000000> p"), Failure);
}

std::string S(const sortedFormula& s) { return std::to_string(s.sort) + ": " + D(s.f); }

TEST(FormulaGrammar, SortedFormulasAndQueries) {
  EXPECT_EQ(S(FormulaParser::sorted_formula_of_text("0:p & q")), S({0, AND(p(), q())}));
  // Without a sort prefix the sort is 0.
  EXPECT_EQ(S(FormulaParser::sorted_formula_of_text("p")), S({0, p()}));
  EXPECT_EQ(S(FormulaParser::sorted_formula_of_text("7: mu x. x")), S({7, MU("x", VAR("x"))}));
  // A sorted formula is a single formula; ';' belongs to queries.
  EXPECT_THROW(FormulaParser::sorted_formula_of_text("p; q"), Parse_error);

  const auto show = [](const query& qu) {
    std::string s;
    for (const sortedFormula& t : qu.first) s += S(t) + "; ";
    return s + "|- " + S(qu.second);
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"p; q |- r", S({0, p()}) + "; " + S({0, q()}) + "; |- " + S({0, r()})},
      {"1: p ; 2: q |- 0: r", S({1, p()}) + "; " + S({2, q()}) + "; |- " + S({0, r()})},
      {"|- r", "|- " + S({0, r()})},
      {"r", "|- " + S({0, r()})},
      // Each formula is resolved on its own.
      {"mu x. x |- x", S({0, MU("x", VAR("x"))}) + "; |- " + S({0, AP("x")})},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(show(FormulaParser::query_of_text(text)), expected) << text;
  // Rejected: assumptions without a turnstile, more than one goal or turnstile, and a turnstile
  // with no goal.
  for (const std::string text : {"p;q", "p |- q; r", "p |- q |- r", "|-"})
    EXPECT_THROW(FormulaParser::query_of_text(text), Parse_error) << text;
  // The start symbols are kept apart.
  EXPECT_THROW(FormulaParser::formula_of_text("1: p"), Parse_error);
  EXPECT_THROW(FormulaParser::formula_of_text("p |- q"), Parse_error);
}

// The grammar's reduce/reduce conflicts are those of the one-agent and
// empty coalitions, which both agent-list spellings fit.
TEST(FormulaGrammar, ConflictsAreTheCoalitionListOnes) {
  // FORMULA_PARSER_REPORT names the parser generator's report file.
  std::ifstream in(FORMULA_PARSER_REPORT);
  ASSERT_TRUE(in) << FORMULA_PARSER_REPORT;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string report = ss.str();
  // Each state line gives its reduce/reduce count, which is captured and summed below.
  const std::regex conflict(R"(State \d+ conflicts: (\d+) reduce/reduce)");
  int rr = 0;
  for (auto it = std::sregex_iterator(report.begin(), report.end(), conflict); it != std::sregex_iterator(); ++it)
    rr += std::stoi((*it)[1]);
  // There are ten reduce/reduce conflicts in all and not a single shift/reduce one.
  EXPECT_EQ(rr, 10);
  EXPECT_EQ(report.find("shift/reduce"), std::string::npos);
  // 464, and two for the binders' mid-rule actions.
  EXPECT_EQ(parser_detail::state_count(), 466);
}

TEST(FormulaGrammar, DeepNesting) {
  with_big_stack([] {
    constexpr int n = 1000000;
    // Walks one path downward, taking the arg of a unary node and the non-atom side of a binary
    // one (the left side when the right is an atom), and counts the steps until it reaches an
    // atom.
    const auto depth = [](formula f) {
      int d = 0;
      while (f.kind() != Kind::AP) {
        f = is_binary(f.kind()) ? formula(f.right().kind() == Kind::AP ? f.left() : f.right()) : formula(f.arg());
        ++d;
      }
      return d;
    };
    // Parentheses build no node, so a million of them around p leave depth 0.
    EXPECT_EQ(depth(FormulaParser::formula_of_text(std::string(n, '(') + "p" + std::string(n, ')'))), 0);
    EXPECT_EQ(depth(FormulaParser::formula_of_text(std::string(n, '~') + "p")), n);
    std::string chain = "p";
    for (int i = 0; i < n; ++i) chain += " -> p";
    // The implication chain nests to the right and the conjunction chain below nests to the left;
    // in both cases the walk goes down in n steps.
    EXPECT_EQ(depth(FormulaParser::formula_of_text(chain)), n);
    std::string left = "p";
    for (int i = 0; i < n; ++i) left += " & p";
    EXPECT_EQ(depth(FormulaParser::formula_of_text(left)), n);
    std::string binders;
    for (int i = 0; i < n; ++i) binders += "mu x. <a> ";
    // Only the top kind is checked; the point is that a million binder-and-diamond pairs parse at
    // all.
    const formula f = FormulaParser::formula_of_text(binders + "x");
    EXPECT_EQ(f.kind(), Kind::MU);
  });
}

}  // namespace
}  // namespace zerl
