/*
 * Checks the exact text that the formula builders produce over exampleF, whose operations give
 * strings, so most results are compared with a literal formula. The right-nesting helpers
 * const_bigOp and const_bigOpL come first, then small instances of each family, TBox pairs, and
 * the inputs that raise a Failure or an assertion report. The random clause families are matched
 * against regular expressions instead of fixed text, and the Sudoku tests check the encodings and
 * the given puzzles.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "capture.hpp"
#include "genAndComp.hpp"

namespace zerl::GenAndComp {
namespace {

const auto& E = exampleF;

// Each of two agents knows the other's atom.
const std::string kKnow =
    "((True & ((p0 => [a1]p0) & (~p0 => [a1]~p0))) & (((p1 => [a0]p1) & (~p1 => [a0]~p1)) & True))";

// The report of an AssertFailure raised at the given place in src/genAndComp; Failures compares
// each raised error against it whole, so the place must match the builder's assertion.
std::string assertion(int line, int column) {
  return AssertFailure("src/genAndComp", line, column).report();
}

TEST(ExampleF, Texts) {
  EXPECT_EQ(E.conj(E.atom("p", 0), E.neg(E.atom("q", 12))), "(p0 & ~q12)");
  EXPECT_EQ(E.imp(E.disj(E.top, E.bot), E.box("a1", "x")), "((True | False) => [a1]x)");
  EXPECT_EQ(E.diaStar({"a0", "a1"}, E.dia("a2", "x")), "<*(a0+a1)><a2>x");
  // These calls raise instead of returning; report_of catches the Error and returns its report
  // text.
  EXPECT_EQ(test::report_of<std::string>([] { return E.until("x", "y"); }), "Failure(\"Until not implemented\")");
  EXPECT_EQ(test::report_of<std::string>([] { return mk_serial(E, {}); }), "Failure(\"hd\")");
  EXPECT_EQ(mk_serial(E, {"a0", "a1"}), "[*(a0+a1)](<a0>True & <a1>True)");
}

TEST(BigOps, NestToTheRightInIncreasingOrder) {
  // f records each index it is asked for, so the test checks the call order 0, 1, 2 as well as the
  // nesting: three parts give (x0 & (x1 & x2)), one gives x0 bare, and -1 gives only the unit
  // True.
  std::vector<std::int64_t> calls;
  const auto f = [&](std::int64_t i) {
    calls.push_back(i);
    return std::string("x").append(std::to_string(i));
  };
  EXPECT_EQ(const_bigOp(E.conj, E.top, f, 3), "(x0 & (x1 & x2))");
  EXPECT_EQ(calls, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(const_bigOp(E.conj, E.top, f, 1), "x0");
  EXPECT_EQ(const_bigOp(E.conj, E.top, f, -1), "True");
  EXPECT_EQ(const_bigOpL(E.disj, E.bot, std::vector<std::string>{}), "False");
  EXPECT_EQ(const_bigOpL(E.disj, E.bot, std::vector<std::string>{"a"}), "a");
  EXPECT_EQ(const_bigOpL(E.disj, E.bot, std::vector<std::string>{"a", "b", "c"}), "(a | (b | c))");
  // mk_int_list(n) lists 0 to n-1, and nothing for a negative n.
  EXPECT_EQ(mk_int_list(3), (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_TRUE(mk_int_list(-1).empty());
}

TEST(Families, SmallInstances) {
  EXPECT_EQ(mk_counter(E, std::string("a0"), "p", 1),
            "((True & ((~p0 & [a0]p0) & True)) | ((p0 & [a0]~p0) & (True & True)))");
  // Bit 0 flips; bit 1 flips exactly when bit 0 was set.
  EXPECT_EQ(mk_counter(E, std::string("x"), "b", 2),
            "((True & ((~b0 & [x]b0) & ((b1 => [x]b1) & (~b1 => [x]~b1)))) | "
            "(((b0 & [x]~b0) & ((~b1 & [x]b1) & True)) | (((b0 & [x]~b0) & (b1 & [x]~b1)) & (True & True))))");
  EXPECT_EQ(mk_eFormula(E, 2), "(<*(a0)>p0 & <*(a0)>p1)");
  EXPECT_EQ(mk_sFormula(E, 0), "True");
  EXPECT_EQ(mk_c1Formula(E, 0), "False");
  EXPECT_EQ(mk_c2Formula(E, 2), "([*(a0)]<*(a0)>p0 & [*(a0)]<*(a0)>p1)");
  EXPECT_EQ(mk_KelvratSat(E, 1, 0), "<*(a0)>p0");
  EXPECT_EQ(mk_KelvratSat(E, 2, 1), "(<*(a0)>(p0 & [a0]<*(a0)>p0) & [*(a0)](p0 => [a0]<*(a0)>p1))");
  // The unsatisfiable variant is a formula conjoined with its own negation.
  EXPECT_EQ(mk_KelvratUnsat(E, 1, 1), "(<*(a0)>(p0 & [a0]<*(a0)>p0) & ~<*(a0)>(p0 & [a0]<*(a0)>p0))");
  EXPECT_EQ(mk_ulFormula(E, 1), "p0");
  EXPECT_EQ(mk_urFormula(E, 0), "True");
  EXPECT_EQ(mk_induction(E, 1), "~((p0 & [*(a0)](p0 => [a0]p0)) => [*(a0)]<*(a0)>p0)");
  EXPECT_EQ(mk_precede(E, 1),
            "~((((~p0 & ~p1) & [*(a0)](~p0 => [a0]~p1)) & <*(a0)>p1) => <*(a0)>p0)");
  EXPECT_EQ(mk_fair(E, 2),
            "~(([*(a0)]<*(a0)>p0 & ([*(a0)](p0 => [a0]<*(a0)>p1) & [*(a0)](p1 => [a0]<*(a0)>p0))) => "
            "[*(a0)]<*(a0)>p1)");
  EXPECT_EQ(mk_nobase(E, 1), "~([*(a0)](p0 => [a0]p0) => [*(a0)]<*(a0)>p0)");
  EXPECT_EQ(mk_know_it_all(E, "a", "p", 2), kKnow);
  EXPECT_EQ(mk_wisemen(E, 2, 1),
            std::string("~([*(a0+a1)]((p0 | p1) & (").append(kKnow).append(" & True)) => [a0]p0)"));
}

TEST(Families, TBoxes) {
  // Setting the flag adds one TBox entry, two becoming three for n = 2; mk_exptime puts the goal
  // beside the boxed right-nested conjunction of all entries.
  EXPECT_EQ(mk_exptime_tbox(E, 2, false).second.size(), 2u);
  const auto [goal, tbox] = mk_exptime_tbox(E, 2, true);
  EXPECT_EQ(goal, "(~p0 & ~p1)");
  ASSERT_EQ(tbox.size(), 3u);
  EXPECT_EQ(tbox[0], "<a0>True");
  EXPECT_EQ(tbox[2], "(~p0 | ~p1)");
  EXPECT_EQ(mk_exptime(E, 2, true), "(" + goal + " & [*(a0)](" + tbox[0] + " & (" + tbox[1] + " & " + tbox[2] + ")))");

  // Subsets: those taking the highest element first.
  const auto [mgoal, mtbox] = mk_muddychildren_tbox(E, 3, 3);
  EXPECT_EQ(mgoal, "((p0 & (p1 & p2)) => ([a0]p0 & ([a1]p1 & [a2]p2)))");
  EXPECT_EQ(mtbox[2],
            "((~(~p0 & (~p1 & p2)) & (~(~p0 & (p1 & ~p2)) & ~(p0 & (~p1 & ~p2)))) & "
            "(~(~p0 & (p1 & p2)) & (~(p0 & (~p1 & p2)) & ~(p0 & (p1 & ~p2)))))");
  EXPECT_EQ(mk_muddychildren(E, 2, 1),
            std::string("~([*(a0+a1)]((p0 | p1) & (").append(kKnow).append(" & True)) => ((p0 & ~p1) => [a0]p0))"));
}

TEST(Families, Failures) {
  // Each call gets an argument whose assertion in the builder fails; the expected report pins
  // which assertion it is, by its place.
  EXPECT_EQ(test::report_of<std::string>([] { return mk_induction(E, 0); }), assertion(1709, 2));
  EXPECT_EQ(test::report_of<std::string>([] { return mk_precede(E, 0); }), assertion(1727, 2));
  EXPECT_EQ(test::report_of<std::string>([] { return mk_fair(E, 0); }), assertion(1746, 2));
  EXPECT_EQ(test::report_of<std::string>([] { return mk_nobase(E, -1); }), assertion(1763, 2));
  EXPECT_EQ(test::report_of<std::string>([] { return mk_muddychildren(E, 3, 0); }), assertion(1341, 4));
  // ulFormula gives p0 for 1 without Until, but for 2 both it and urFormula reach Until, which
  // exampleF does not implement.
  for (auto f : {mk_ulFormula<std::string, std::string>, mk_urFormula<std::string, std::string>})
    EXPECT_EQ(test::report_of<std::string>([&] { return f(E, 2); }), "Failure(\"Until not implemented\")");
  EXPECT_EQ(test::report_of<std::string>([] { return mk_KelvratUnsat(E, 2, 0); }), "Failure(\"Until not implemented\")");
  EXPECT_EQ(test::report_of<std::string>([] { return gen_Pulk1(E, 3, 1, 2); }), assertion(206, 2));
}

// A pattern matching `shape` literally, with every '@' standing for `hole`.
std::regex shaped(const std::string& shape, const std::string& hole) {
  // Only the listed characters are escaped, so a shape must hold no other regular-expression
  // metacharacter; the hole is inserted unescaped, as a pattern. For example "(@)" with hole "x?"
  // becomes \(x?\).
  std::string re;
  for (char c : shape) {
    if (c == '@') {
      re += hole;
    } else {
      if (std::string("()[]*|+.\\").find(c) != std::string::npos) re += '\\';
      re += c;
    }
  }
  return std::regex(re);
}

// gen_Pulk1 is random, so each of 20 results is checked against a shape whose holes are boxed
// literals [a0]p0 to [a0]~p2, not against fixed text.
TEST(Families, RandomClauses) {
  // Each clause: k literals over distinct atoms, nested to the right.
  const std::regex pulk1 = shaped(
      "(([*(a0)](@ | (@ | @)) & [*(a0)](@ | (@ | @))) & "
      "([*(a0)](~p0 | <*(a0)>p1) & ([*(a0)](~p1 | <*(a0)>p2) & [*(a0)](~p2 | <*(a0)>p0))))",
      "\\[a0\\]~?p[0-2]");
  std::set<std::string> seen;
  for (int round = 0; round < 20; ++round) {
    const std::string f = gen_Pulk1(E, 3, 2, 3);
    EXPECT_TRUE(std::regex_match(f, pulk1)) << f;
    // The text up to the first ") & " is the first clause; all three atoms occurring in its three
    // literals means none repeats.
    const std::string clause = f.substr(0, f.find(") & "));
    for (const char* atom : {"p0", "p1", "p2"}) EXPECT_NE(clause.find(atom), std::string::npos) << f;
    seen.insert(f);
  }
  EXPECT_GT(seen.size(), 1u);

  const std::string p2 = gen_Pulk2(E, 1, 1, 2);
  const std::regex pulk2 = shaped(
      "((r0 | @) & "
      "(([*(a0)](~r1 | [a0]r0) & [*(a0)](~r0 | [a0]r1)) & "
      "(([*(a0)](~r1 | [a0]~q1) & [*(a0)](~r0 | [a0]~q1)) & "
      "(((~r0 | ~q1) & (~r0 | q0)) & "
      "([*(a0)](~q0 | <*(a0)>s1) & [*(a0)](~s1 | q1))))))",
      "~?p[01]");
  EXPECT_TRUE(std::regex_match(p2, pulk2)) << p2;
  // G_i of the longer chains adds the boxed later q's.
  EXPECT_NE(gen_Pulk2(E, 1, 0, 3).find("[*(a0)]((~s1 | q1) | [a0]q2)"), std::string::npos);
}

// bits(m) is the number of binary digits of m: 3 = 11 needs 2, 4 = 100 needs 3, 8 = 1000 needs 4;
// zero is refused.
TEST(Sudoku, Bits) {
  for (auto [m, b] : std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {2, 2}, {3, 2}, {4, 3}, {8, 4}})
    EXPECT_EQ(bits(m), b) << m;
  EXPECT_EQ(test::report_of<std::int64_t>([] { return bits(0); }),
            "Failure(\"argument of function \\\"bits\\\" must be positive\")");
  EXPECT_EQ(test::report_of<std::string>([] { return mk_sudoku(E, 1, true, {}); }),
            "Failure(\"argument of function \\\"bits\\\" must be positive\")");
  // eq_counter spells the number with x0 as its lowest bit, so 2 = 10 gives ~x0 & x1; is_unique
  // holds when exactly one of v0 and v1 is set.
  EXPECT_EQ(at_most_counter(E, "x", 2, 2), "(~x1 | (~x0 & True))");
  EXPECT_EQ(eq_counter(E, "x", 2, 2), "(~x0 & x1)");
  EXPECT_EQ(is_unique(E, "v", 2), "((v0 & ~v1) | (~v0 & v1))");
}

TEST(Sudoku, Encodings) {
  const std::string unary = mk_sudoku(E, 3, true, sudokuPuzzle1);
  // rfind from position 0 matches only at the start, so this checks a prefix.
  EXPECT_EQ(unary.rfind("((r0 & (c0 & (x0 & y0))) & [*(a0)]((((r1 & (c0 & (x0 & y0))) => v0) & ", 0), 0u);
  EXPECT_NE(unary.find("v8"), std::string::npos);
  EXPECT_EQ(unary.find("v9"), std::string::npos);
  EXPECT_EQ(unary.find("r3"), std::string::npos);
  // The last given closes the list of givens.
  EXPECT_NE(unary.find("((r1 & (c2 & (x2 & y2))) => v3)" + std::string(35, ')') + " & "), std::string::npos);

  const std::string binary = mk_sudoku(E, 3, false, sudokuPuzzle2);
  EXPECT_EQ(binary.rfind("(((~r0 & ~r1) & ((~c0 & ~c1) & ((~x0 & ~x1) & (~y0 & ~y1)))) & [*(a0)]", 0), 0u);
  // 2 bits per coordinate, 4 for the value.
  EXPECT_NE(binary.find("v3"), std::string::npos);
  EXPECT_EQ(binary.find("v4"), std::string::npos);
  EXPECT_EQ(binary.find("r2"), std::string::npos);
  // The first given: cell (x, y, r, c) = (0, 0, 1, 0) holds 5 = 0101.
  EXPECT_NE(binary.find("(((r0 & ~r1) & ((~c0 & ~c1) & ((~x0 & ~x1) & (~y0 & ~y1)))) => (v0 & (~v1 & (v2 & ~v3))))"),
            std::string::npos);
}

TEST(Sudoku, PuzzlesAreConsistentGrids) {
  EXPECT_EQ(sudokuPuzzle1.size(), 36u);
  EXPECT_EQ(sudokuPuzzle2.size(), 22u);
  EXPECT_EQ(sudokuPuzzle1.front().r * 1 + sudokuPuzzle1.front().x * 3, 1);  // grid row 1
  EXPECT_EQ(sudokuPuzzle1.front().v, 0);
  for (const auto* puzzle : {&sudokuPuzzle1, &sudokuPuzzle2}) {
    // A cell's grid row is x*3 + r, its column y*3 + c and its box x*3 + y; the tags 'r', 'c' and
    // 'b' let one set reject a value given twice in a row, column or box.
    std::set<std::tuple<char, std::int64_t, std::int64_t>> seen;
    std::set<std::pair<std::int64_t, std::int64_t>> cells;
    for (const sudokuEntry& e : *puzzle) {
      const std::int64_t row = e.x * 3 + e.r, col = e.y * 3 + e.c;
      EXPECT_TRUE(cells.insert({row, col}).second);
      EXPECT_TRUE(seen.insert({'r', row, e.v}).second) << row;
      EXPECT_TRUE(seen.insert({'c', col, e.v}).second) << col;
      EXPECT_TRUE(seen.insert({'b', e.x * 3 + e.y, e.v}).second);
    }
  }
}

}  // namespace
}  // namespace zerl::GenAndComp
