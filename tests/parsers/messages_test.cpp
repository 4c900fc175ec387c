/*
 * Checks the texts a formula parser attaches to its syntax errors, through three entry points:
 * plain formulas, sorted formulas and queries. Each test feeds an ill-formed input, catches the
 * Parse_error, and compares its message and, where given, its position. The position holds the
 * text consumed before the bad token, then the bad token itself. Inputs that fail on their first
 * token get a short generic text, states with no stored text get a numbered generic text, and
 * lexer failures arrive as Lexer_error without being wrapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaParserDriver.hpp"

namespace zerl {
namespace {

// The letter picks the entry point: 'F' for formulas, 'S' for sorted formulas, any other letter
// for queries. If the text parses, a non-fatal failure is recorded and an error with no position
// and an empty message comes back, so the caller's comparison fails as well.
Parse_error error_of(const std::string& text, char entry = 'F') {
  try {
    if (entry == 'F') FormulaParser::formula_of_text(text);
    else if (entry == 'S') FormulaParser::sorted_formula_of_text(text);
    else FormulaParser::query_of_text(text);
  } catch (const Parse_error& e) {
    return e;
  }
  ADD_FAILURE() << "no syntax error in " << text;
  return Parse_error(std::nullopt, "");
}

// Expected texts shared by many cases below. Each is compared character for character, final
// newline included.
const std::string GP = "A gretest fixpoint needs to have the form 'nu <name> . <formula>'.\n";
const std::string LP = "A least fixpoint needs to have the form 'mu <name> . <formula>'.\n";
const std::string Y = "<YOUR SYNTAX ERROR MESSAGE HERE>\n";

// One input per situation with a text, each met inside some other
// construct, so that a text keyed to the wrong state shows.
TEST(FormulaParserMessages, OneInputPerText) {
  struct Case {
    char entry;
    std::string text, message;
  };
  const std::vector<Case> cases = {
      {'F', "p & [pi2] )", "The tuple projections need to be followed by a syntactically correct formula.\n"},
      {'F', "[pi2]", "The tuple projections need to be followed by a syntactically correct formula.\n"},
      {'F', "~[pi1]", "The tuple projections need to be followed by a syntactically correct formula.\n"},
      {'F', "(O)", "The operation of the identity functor needs to be followed by a syntactically correct formula.\n"},
      {'F', "p | ~", "Negation needs to be followed by a syntactically correct formula.\n"},
      {'F', "nu X. p", GP},
      {'F', "mu y. nu x p", GP},
      {'F', "p -> nu x.", "A gretest fixpoint needs to have the form 'nu <name> . <formula>'. Where '<formula>' is a "
                          "syntactically correct formula.\n"},
      {'F', "~mu (", LP},
      {'F', "(mu x p)", LP},
      {'F', "<a> mu x.", "A least fixpoint needs to have the form 'mu <name> . <formula>'. Where 'formula' is a "
                         "syntactically correct formula.\n"},
      {'F', "p & ( )", Y},          // "("
      {'F', "~EX", Y},
      {'F', "(EG)", Y},
      {'F', "EF &", Y},
      {'F', "p | E p", Y},          // E
      {'F', "E( )", Y},
      {'F', "~< ~", Y},             // "<"
      {'F', "<1 2", Y},             // "<" INT
      {'F', "~<1 a p", Y},          // "<" INT NAME
      {'F', "<1 a> )", Y},
      {'F', "[{1 2,", Y},           // agent list number
      {'F', "<<1 2,3>> X p", Y},    // the second number of a coalition
      {'F', "p & [", Y},
      {'F', "[1 [", Y},
      {'F', "[1 a p", Y},
      {'F', "[1 a] ]", Y},
      {'F', "@ (", Y},
      {'F', "p -> @i", Y},
      {'F', "AX AX", Y},
      {'F', "AG )", Y},
      {'F', "AF", Y},
      {'F', "A p", Y},
      {'F', "A(]", Y},
      {'F', "A(p & q)", Y},         // A ( e, U R B must follow
      {'F', "A(p U )", Y},
      {'F', "A(p U q]", Y},
      {'F', "(p |)", Y},
      {'F', "p | q r", Y},
      {'F', "p &&", Y},
      {'F', "p -> ->", Y},
      {'F', "(p -> q r)", Y},
      {'F', "p <-> )", Y},
      {'F', "p <-> q r", Y},
      {'F', "p =o", Y},
      {'F', "p =o q r", Y},
      {'F', "A(p R )", Y},
      {'F', "A(p R q r", Y},
      {'F', "A(p B", Y},
      {'F', "A(p B q]", Y},
      {'F', "~[{ p", Y},
      {'F', "[{1 2} p", Y},
      {'F', "[{}] )", Y},
      {'F', "[a p", Y},
      {'F', "[a] ]", Y},
      {'F', "p & <{ a", Y},
      {'F', "<{1} p", Y},
      {'F', "<{}> )", Y},
      {'F', "<a p", Y},
      {'F', "(<a>)", Y},
      {'F', "E(p)", Y},
      {'F', "E(p U )", Y},
      {'F', "E(p U q", "82\n"},
      {'F', "E(p U q]", "82\n"},
      {'F', "E(p R", "84\n"},
      {'F', "E(p R q r", "85\n"},
      {'F', "E(p B )", "87\n"},
      {'F', "E(p B q", "88\n"},
      {'F', "(p", "Missing closing brace.\n"},
      {'F', "~(p & q r", "Missing closing brace.\n"},
      {'F', "(p + )", "95\n"},
      {'F', "(p + q r", Y},
      {'F', "p q", Y},
      {'F', "~p q", Y},
      {'F', "p & q r", Y},
      {'F', "p & EX q )", Y},
      {'Q', "|- )", Y},
      {'Q', "1 p", Y},
      {'S', "1 p", Y},
      {'Q', "p; 1: )", Y},
      {'S', "3: p q", Y},
      {'Q', "p |- q; r", Y},
      {'S', "p; q", Y},
      {'Q', "p q", Y},
      {'Q', "p; ;", Y},
      {'Q', "p; q; r", Y},
      {'Q', "p; q |- )", Y},
  };
  // Streaming the input into the failure output shows which case broke, since every case runs
  // inside this one test.
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text, c.entry).message, c.message) << c.text;
}

// Inputs rejected at their first token, even the empty one, give "Invalid syntax" with no trailing
// newline, unlike the per-state texts.
TEST(FormulaParserMessages, FirstTokenAndPositions) {
  for (const std::string text : {"", "&", ")", "  |- p"}) {
    const Parse_error e = error_of(text);
    EXPECT_EQ(e.message, "Invalid syntax") << text;
  }
  EXPECT_EQ(error_of("", 'Q').message, "Invalid syntax");
  EXPECT_EQ(error_of(";", 'S').message, "Invalid syntax");
  EXPECT_EQ(*error_of("").pos, (LexingPosition{1, "", ""}));
  // For "  )" the consumed prefix is the two spaces and the token is ")".
  EXPECT_EQ(*error_of("  )").pos, (LexingPosition{1, "  ", ")"}));

  // At end of input the token is empty and the prefix is the whole input, newline included. The
  // first field stays 1 even when the prefix spans lines, as "p\n&\nq r" shows.
  const Parse_error e = error_of("p &\n");
  EXPECT_EQ(e.message, Y);
  EXPECT_EQ(*e.pos, (LexingPosition{1, "p &\n", ""}));
  EXPECT_EQ(*error_of("p\n&\nq r").pos, (LexingPosition{1, "p\n&\nq ", "r"}));
  EXPECT_EQ(*error_of("mu x. p ]").pos, (LexingPosition{1, "mu x. p ", "]"}));
}

// States without a text get the generic text with our own state number.
TEST(FormulaParserMessages, StatesWithoutText) {
  // Each input ends in a parser state with no stored text. The message must carry that state's
  // number, and looking that number up in the message table must throw NotFound.
  for (const std::string text :
       {"A[p", "A[p U q)", "<<1>> X p q", "<<", "<<1>> p", "{>= 1/2", "{< 1/2} p", "mu x. p q", "[[1]] )"}) {
    const std::string m = error_of(text).message;
    const std::string prefix = "invalid syntax (no specific message for error ";
    ASSERT_EQ(m.substr(0, prefix.size()), prefix) << text << ": " << m;
    // std::stoi reads the digits after the prefix and stops at the closing parenthesis. Rebuilding
    // the full message then proves nothing else follows.
    const int state = std::stoi(m.substr(prefix.size()));
    EXPECT_EQ(m, prefix + std::to_string(state) + ")");
    EXPECT_THROW(FormulaParserMessages::message(state), NotFound);
  }
}

// A lexer failure escapes as Lexer_error, whose position is compared directly, without the
// dereference Parse_error needs.
TEST(FormulaParserMessages, LexerErrorsPassThrough) {
  try {
    FormulaParser::formula_of_text("p &\n'");
    FAIL();
  } catch (const Lexer_error& e) {
    EXPECT_EQ(e.pos, (LexingPosition{1, "p &\n", "'"}));
  }
  // The explicit length keeps the embedded NUL byte, which converting the bare literal would cut
  // off.
  EXPECT_THROW(FormulaParser::formula_of_text(std::string("p &\0", 4)), Lexer_error);
  EXPECT_THROW(FormulaParser::query_of_text("p |- \xce"), Lexer_error);
}

}  // namespace
}  // namespace zerl
