/*
 * Runs the ZerlParser front end on text and checks the messages and exception types of its errors,
 * the rewriting of formulas into fixpoints with fresh #gensymN# names, the sharing of untouched
 * subtrees, and model, point and functor parsing. Each test starts with Model_init and
 * gensym_init, so within a test the fresh names count up from #gensym0# in the order the
 * conversion meets them.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoAlgFormula.hpp"
#include "Model.hpp"
#include "ZerlParser.hpp"

namespace zerl {
namespace {

class FrontEnd : public testing::Test {
 protected:
  void SetUp() override {
    Model_init();
    gensym_init();
  }
};

// Only a CoAlgException is caught; any other exception passes out to the test, and a parse without
// error gives "(no error)".
std::string coalg_message(const std::string& text) {
  try {
    ZerlParser::formula_of_string(text);
  } catch (const CoAlgException& e) {
    return e.message;
  }
  return "(no error)";
}

TEST_F(FrontEnd, SyntaxAndLexerErrorsNameThePlace) {
  // The message names the text consumed before the error and the offending token, and both are
  // empty for empty input.
  EXPECT_EQ(coalg_message(""), "Syntax error after  unexpected : Invalid syntax");
  EXPECT_EQ(coalg_message("& p"), "Syntax error after  unexpected &: Invalid syntax");
  // Lexer errors carry no ": Invalid syntax" tail.
  EXPECT_EQ(coalg_message("p'"), "Lexer error after p unexpected '");
  EXPECT_EQ(coalg_message("p &\rq"), "Lexer error after p & unexpected \r");
  // The error at the end of input after a conjunction sign: the state's
  // text, with its final newline; lines are never counted.
  const std::string m = coalg_message("p &\n");
  const std::string prefix = "Syntax error after p &\n unexpected : ";
  ASSERT_EQ(m.substr(0, prefix.size()), prefix);
  // At end of input the tail is not the plain "Invalid syntax" text, and it ends in a newline.
  EXPECT_NE(m.substr(prefix.size()), "Invalid syntax");
  EXPECT_EQ(m.back(), '\n');
}

TEST_F(FrontEnd, ErrorsOfOtherKindsPassUnchanged) {
  // An integer too large for the reader comes out as Failure, not as CoAlgException.
  EXPECT_THROW(ZerlParser::formula_of_string("<99999999999999999999 r>p"), Failure);
}

TEST_F(FrontEnd, FormulasAreConvertedToFixpointsWithFreshNames) {
  EXPECT_EQ(exportFormula(ZerlParser::raw_formula_of_string("AF p")), "AF (p)");
  // The raw reading keeps AF, while formula_of_string rewrites it into a least fixpoint over a
  // fresh name.
  EXPECT_EQ(exportFormula(ZerlParser::formula_of_string("AF p")),
            "\xce\xbc#gensym0#.p | [ ](#gensym0#)");
  // The counter keeps going within the test, so this binder gets #gensym1#.
  EXPECT_EQ(exportSortedFormula(ZerlParser::sorted_formula_of_string("2: mu x. x")),
            "2: \xce\xbc#gensym1#.#gensym1#");
}

// The reader builds one leaf per name, and the conversions keep every
// subtree they leave unchanged: one copy of the formula is alive.
TEST_F(FrontEnd, UnchangedSubtreesAndLeavesAreShared) {
  const formula raw = ZerlParser::raw_formula_of_string("(p | <a> p) & (mu x. x | AF q) & q");
  const formula f = ZerlParser::postprocess(raw);
  const formula& left = raw.left().left();  // p | <a> p
  // Both p leaves are one node, because the reader makes a single leaf per name.
  EXPECT_TRUE(left.left().same(left.right().arg()));
  EXPECT_TRUE(f.left().left().same(left));
  EXPECT_TRUE(f.right().same(raw.right()));
  // postprocess hands back the very same node when nothing below it changes.
  EXPECT_TRUE(ZerlParser::postprocess(left).same(left));
  EXPECT_FALSE(f.left().right().same(raw.left().right()));  // the binder is renamed
  // The mu binder takes #gensym0# and AF q takes #gensym1#, left to right.
  EXPECT_EQ(exportFormula(f),
            "((p | <a>(p)) & (\xce\xbc#gensym0#.#gensym0# | (\xce\xbc#gensym1#.q | [ ](#gensym1#)))) & q");
}

TEST_F(FrontEnd, QueryGoalIsConvertedFirst) {
  // The goal is converted before the assumptions, so it takes #gensym0#.
  const query q = ZerlParser::query_of_string("mu a. a; nu b. b |- mu c. c");
  EXPECT_EQ(exportQuery(q.first, q.second),
            "0: \xce\xbc#gensym1#.#gensym1#; 0: \xce\xbd#gensym2#.#gensym2#  |-  0: "
            "\xce\xbc#gensym0#.#gensym0#");
}

std::string failure_message(const std::string& text) {
  try {
    ZerlParser::model_of_string(text);
  } catch (const Failure& e) {
    return e.message;
  }
  return "(no failure)";
}

TEST_F(FrontEnd, ModelErrorsNameTheOffset) {
  EXPECT_EQ(failure_message(")"), "Parser error at offset 0: syntax error.");
  // The duplicate is reported at offset 9, the end of the text.
  EXPECT_EQ(failure_message("a: 1 a: 2"), "double definition at offset 9:");
  // Text after a complete model raises no error.
  EXPECT_EQ(string_of_functor_element(ZerlParser::model_of_string("[ s0: 1 ] junk")), "[ s0: 1\n]");
  EXPECT_EQ(string_of_functor_element(ZerlParser::point_of_string("( 1, 2 )")), "( 1, 2\n)");
  try {
    ZerlParser::model_of_file("/nonexistent/model");
    FAIL();
  } catch (const SysError& e) {
    EXPECT_EQ(e.message, "/nonexistent/model: No such file or directory");
  }
}

TEST_F(FrontEnd, FunctorExpressions) {
  // Reading K straight into a sort table and going through a functor expression give the same
  // printout.
  EXPECT_EQ(ZerlParser::string_of_sortTable(ZerlParser::sortTable_of_string("K")),
            ZerlParser::string_of_sortTable(ZerlParser::sortTable_of_functorExp(ZerlParser::functorExp_of_string("K"))));
  EXPECT_THROW(ZerlParser::functorExp_of_string("K +"), CoAlgException);
  EXPECT_THROW(ZerlParser::sortTable_of_string("Foo"), Parse_error);
}

}  // namespace
}  // namespace zerl
