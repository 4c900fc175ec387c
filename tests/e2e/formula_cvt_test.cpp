// zerl-formula-cvt run as a process: every output syntax, the usage text,
// option errors, refused conversions, syntax errors and deep input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.hpp"

namespace zerl {
namespace {

using test::ProcessResult;

const std::string kProgram = FORMULA_CVT;

const std::string kUsage =
    "zerl-formula-cvt OPTIONS\n"
    "Reads the input formula from STDIN and outputs the resulting formula to STDOUT\n"
    "\n"
    "Options:\n"
    "           --input_type,-i FORMULATYPE\n"
    "             input formula type\n"
    "           --output_type,-o FORMULATYPE\n"
    "             output formula type\n";

const std::string kFatal = "Fatal error: exception ";

struct Case {
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

std::string describe(const Case& c) {
  std::string d = "args:";
  for (const std::string& a : c.args) d += " [" + a + "]";
  return d + " input: [" + c.input + "]";
}

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const ProcessResult r = test::run_process(kProgram, c.args, c.input);
    EXPECT_EQ(r.out, c.out) << describe(c);
    EXPECT_EQ(r.err, c.err) << describe(c);
    EXPECT_EQ(r.status, c.status) << describe(c);
  }
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  r.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// One formula over two lines (joined by a newline, which the lexer skips)
// in every syntax; ZERL output alone ends in a newline.
TEST(FormulaCvt, OneFormulaInEverySyntax) {
  const std::string in = "(p => q) <=> ~r &\n  True\n";
  const std::string fact =
      "(and (or (not (or (not p) q)) (and (not r) *TOP*)) (or (not (and (not r) *TOP*)) (or (not p) q)))";
  expect_cases({
      {{}, in, "p => q <=> ~(r) & True\n", "", 0},
      {{"-o", "ZERL"}, in, "p => q <=> ~(r) & True\n", "", 0},
      {{"--output_type", "TATL"}, in,
       "((p -> q) -> ~(r) /\\ (p \\/ ~p)) /\\ (~(r) /\\ (p \\/ ~p) -> (p -> q))", "", 0},
      {{"-o", "MLSolver"}, in, "((p ==> q) <==> ((!r) & (tt)))", "", 0},
      {{"-o", "MCMAS"}, in,
       "(((p -> q) -> (!r and (p or !p))) and ((!r and (p or !p)) -> (p ->\nq)))", "", 0},
      {{"-o", "FaCT"}, in, fact, "", 0},
      {{"-o", "FaCT++"}, in, fact, "", 0},
      // Coalition operators, for the two syntaxes that have them.
      {{"-o", "TATL"}, "[{1 2}] p | <{3}> q\n", "<<1,2>>X (p) \\/ ~<<3>>X ~ (q)", "", 0},
      {{"-o", "MCMAS"}, "[{1 2}] p | <{3}> q\n", "(<g_1_2>X p or !<g_3>X\n!q)", "", 0},
  });
}

// Texts the outside tools read with the meaning of the input: an implication
// is bracketed for MCMAS, where "->" binds loosest, and TATL's <<C>>X says
// that C can enforce its operand.
TEST(FormulaCvt, OutsideToolsReadTheMeaningOfTheInput) {
  expect_cases({
      {{"-o", "MCMAS"}, "~(q => p)\n", "!(q ->\np)", "", 0},
      {{"-o", "MCMAS"}, "(q => p) & q\n", "((q -> p) and\nq)", "", 0},
      {{"-o", "MCMAS"}, "<{1}>(p => q)\n", "!<g_1>X !(p ->\nq)", "", 0},
      {{"-o", "MCMAS"}, "p <=> q\n", "((p -> q) and (q ->\np))", "", 0},
      {{"-o", "TATL"}, "[{1}]q & [{2}]~q\n", "<<1>>X (q) /\\ <<2>>X (~(q))", "", 0},
      {{"-o", "TATL"}, "<{1}>q & <{2}>~q\n", "~<<1>>X ~ (q) /\\ ~<<2>>X ~ (~(q))", "", 0},
      {{"-o", "TATL"}, "[{1 2}]p & [{1 2}]~p\n", "<<1,2>>X (p) /\\ <<1,2>>X (~(p))", "", 0},
      {{"-o", "TATL"}, "[{1}]p & <{1 2}>~p\n", "<<1>>X (p) /\\ ~<<1,2>>X ~ (~(p))", "", 0},
  });
}

TEST(FormulaCvt, CommandLine) {
  expect_cases({
      // A last line without a newline is a line; the input type may be named.
      {{"-i", "ZERL"}, "p", "p\n", "", 0},
      // The last occurrence of an option wins.
      {{"-o", "MCMAS", "--output_type", "ZERL"}, "p\n", "p\n", "", 0},
      // Only the second character of a short option counts.
      {{"-oX", "MLSolver"}, "p\n", "p", "", 0},
      {{"-o"}, "p\n", "Parameter missing for flag \xC2\xBB-o\xC2\xAB\n\n" + kUsage, "", 1},
      {{"-i", "ZERL", "--input_type"}, "p\n",
       "Parameter missing for flag \xC2\xBB--input_type\xC2\xAB\n\n" + kUsage, "", 1},
      {{"--help"}, "p\n", "Unknown option help\n\n" + kUsage, "", 1},
      {{"--input_type=ZERL"}, "p\n", "Unknown option input_type=ZERL\n\n" + kUsage, "", 1},
      {{"-h"}, "p\n", "Unknown option h\n\n" + kUsage, "", 1},
      {{"--"}, "p\n", "Unknown option -\n\n" + kUsage, "", 1},
      {{"ZERL"}, "p\n", "Unknown argument ZERL\n\n" + kUsage, "", 1},
      {{""}, "p\n", "Unknown argument \n\n" + kUsage, "", 1},
      // The first error stops the parse, before a bad type name is seen.
      {{"-x", "-o", "zerl"}, "p\n", "Unknown option x\n\n" + kUsage, "", 1},
      // A bad type name is an unhandled error raised during the parse: no usage.
      {{"-o", "zerl"}, "p\n", "", kFatal + "Invalid_argument(\"Unsupported formula type: zerl\")\n", 2},
      {{"-o", "FACT"}, "p\n", "", kFatal + "Invalid_argument(\"Unsupported formula type: FACT\")\n", 2},
      {{"-o", "-i"}, "p\n", "", kFatal + "Invalid_argument(\"Unsupported formula type: -i\")\n", 2},
      {{"-i", "TATL"}, "p\n", "", kFatal + "Invalid_argument(\"No parser available for: TATL\")\n", 2},
      {{"-i", "FaCT++"}, "p\n", "", kFatal + "Invalid_argument(\"No parser available for: FaCT\")\n", 2},
      // The input is parsed before the printer is chosen.
      {{"-i", "MCMAS", "-o", "TATL"}, "p\n", "",
       kFatal + "Invalid_argument(\"No parser available for: MCMAS\")\n", 2},
  });
}

// AF becomes a least fixpoint with a generated binder name; only ZERL and
// MLSolver can write it.
TEST(FormulaCvt, ConvertedTemporalOperator) {
  const std::string in = "AF p\n";
  expect_cases({
      {{}, in, "\xCE\xBC#gensym0#.p | [ ](#gensym0#)\n", "", 0},
      {{"-o", "MLSolver"}, in, "(mu #gensym0#. (p | ([] #gensym0# )))", "", 0},
      {{"-o", "MCMAS"}, in, "",
       kFatal + "Zerl.FormulaCompat.ConvertException(\"\\206\\188#gensym0#.p | [ ](#gensym0#) "
                "can't be converted to MCMAS formula syntax\")\n",
       2},
      {{"-o", "TATL"}, in, "",
       kFatal + "Zerl.FormulaCompat.ExportException(\"export to tatl: Not connectives of CL\")\n", 2},
      {{"-o", "FaCT"}, in, "",
       kFatal + "Zerl.CoAlgFormula.CoAlgException(\"Formula is not expressible in ALCQ.\")\n", 2},
  });
}

TEST(FormulaCvt, RefusedConversions) {
  const std::string in = "(p & ~q) | [a] r\n";
  expect_cases({
      // What was printed before the failing subformula reaches standard output.
      {{"-o", "TATL"}, in, "p /\\ ~(q) \\/ ",
       kFatal + "Zerl.FormulaCompat.ExportException(\"export to tatl: Not connectives of CL\")\n", 2},
      {{"-o", "MCMAS"}, in, "",
       kFatal + "Zerl.FormulaCompat.ConvertException(\"[a](r) can't be converted to MCMAS formula syntax\")\n",
       2},
      {{"-o", "FaCT"}, in, "(or (and p (not q)) (all ra r))", "", 0},
  });
}

TEST(FormulaCvt, SyntaxErrors) {
  const std::string exc = kFatal + "Zerl.CoAlgFormula.CoAlgException(";
  expect_cases({
      {{}, "", "", exc + "\"Syntax error after  unexpected : Invalid syntax\")\n", 2},
      {{"-o", "MCMAS"}, "", "", exc + "\"Syntax error after  unexpected : Invalid syntax\")\n", 2},
      // A carriage return is an ordinary byte, and no lexer rule takes it.
      {{}, "p\r\n", "", exc + "\"Lexer error after p unexpected \\r\")\n", 2},
      {{}, "p &\r\nq\r\n", "", exc + "\"Lexer error after p & unexpected \\r\")\n", 2},
      {{}, "& p\n", "", exc + "\"Syntax error after  unexpected &: Invalid syntax\")\n", 2},
      // The last line gets its newline: the text before the error ends in it.
      {{}, "p &", "", exc + "\"Syntax error after p &\\n unexpected : <YOUR SYNTAX ERROR MESSAGE HERE>\\n\")\n", 2},
  });
}

// Nesting 10^5 deep in every syntax, and a long left-nested conjunction.
TEST(FormulaCvt, DeepInput) {
  const int n = 100000;
  const std::string neg = repeat("~", n) + "p\n";
  expect_cases({
      {{}, neg, repeat("~(", n) + "p" + repeat(")", n) + "\n", "", 0},
      {{"-o", "TATL"}, neg, repeat("~(", n) + "p" + repeat(")", n), "", 0},
      {{"-o", "MLSolver"}, neg, repeat("(!", n) + "p" + repeat(")", n), "", 0},
      {{"-o", "MCMAS"}, neg, repeat("!", n) + "p", "", 0},
      {{"-o", "FaCT"}, neg, repeat("(not ", n) + "p" + repeat(")", n), "", 0},
      {{}, repeat("(", n) + "p" + repeat(")", n) + "\n", "p\n", "", 0},
      {{"-o", "MLSolver"}, repeat("p & ", n) + "p\n", repeat("(", n) + "p" + repeat(" & p)", n), "", 0},
  });
}

}  // namespace
}  // namespace zerl
