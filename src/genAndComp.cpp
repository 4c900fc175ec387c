/*
 * Defines the library's shared values: a formula family that renders formulas as text, two fixed
 * sudoku entry lists, and small integer helpers. The globals stay empty until GenAndComp_init
 * fills them, so it has to run before any of them is read.
 */
#include "genAndComp.hpp"

namespace zerl {

namespace GenAndComp {

familyBuilders<std::string, std::string> exampleF;
std::vector<sudokuEntry> sudokuPuzzle1;
std::vector<sudokuEntry> sudokuPuzzle2;

// Returns 0 to n-1 in order; an n of 0 or less gives an empty list.
std::vector<std::int64_t> mk_int_list(std::int64_t n) {
  std::vector<std::int64_t> l;
  for (std::int64_t i = 0; i < n; ++i) l.push_back(i);
  return l;
}

// Counts the shifts until m reaches 0, which is its binary length: bits(1) is 1, bits(8) is 4 and
// bits(255) is 8.
std::int64_t bits(std::int64_t m) {
  if (m < 1) throw Failure("argument of function \"bits\" must be positive");
  std::int64_t n = 0;
  for (; m > 0; m >>= 1) ++n;
  return n;
}

namespace {

using text = std::string;

// Joins agent names with '+', so {"a","b"} gives "a+b".
text join_agents(const std::vector<text>& agents) {
  // The first agent is taken as the list's head: none is an error.
  if (agents.empty()) throw Failure("hd");
  text s = agents.front();
  for (std::size_t i = 1; i < agents.size(); ++i) s += "+" + agents[i];
  return s;
}

// The builders are given by position, so their order must follow the members of familyBuilders.
// Each operator wraps its operands, so infix(" & ") on p and q gives "(p & q)". The last builder
// always throws.
familyBuilders<text, text> make_exampleF() {
  auto named = [](const text& name, std::int64_t i) { return name + std::to_string(i); };
  auto infix = [](const char* op) {
    return [op](const text& a, const text& b) { return "(" + a + op + b + ")"; };
  };
  return {
      "True",
      "False",
      named,
      [](const text& f) { return "~" + f; },
      infix(" & "),
      infix(" | "),
      infix(" => "),
      named,
      [](const text& a, const text& f) { return "[" + a + "]" + f; },
      [](const text& a, const text& f) { return "<" + a + ">" + f; },
      [](const std::vector<text>& as, const text& f) { return "[*(" + join_agents(as) + ")]" + f; },
      [](const std::vector<text>& as, const text& f) { return "<*(" + join_agents(as) + ")>" + f; },
      [](const text&, const text&) -> text { throw Failure("Until not implemented"); },
  };
}

}  // namespace

}  // namespace GenAndComp

// Assigns rather than appends to the globals, so a second call leaves the same values.
void GenAndComp_init() {
  using namespace GenAndComp;
  exampleF = make_exampleF();
  sudokuPuzzle1 = {
      {0, 0, 1, 0, 0}, {0, 0, 0, 1, 2}, {0, 0, 1, 1, 3}, {0, 0, 2, 2, 5}, {0, 1, 0, 0, 4}, {0, 1, 1, 0, 7},
      {0, 1, 0, 1, 8}, {0, 2, 2, 0, 0}, {0, 2, 2, 1, 7}, {0, 2, 1, 2, 6}, {0, 2, 2, 2, 2}, {1, 0, 0, 1, 1},
      {1, 0, 1, 1, 7}, {1, 0, 0, 2, 8}, {1, 0, 2, 2, 4}, {1, 1, 1, 0, 3}, {1, 1, 2, 0, 8}, {1, 1, 0, 1, 4},
      {1, 1, 2, 1, 0}, {1, 1, 0, 2, 2}, {1, 1, 1, 2, 1}, {1, 2, 0, 0, 6}, {1, 2, 2, 0, 2}, {1, 2, 1, 1, 5},
      {1, 2, 2, 1, 3}, {2, 0, 0, 0, 1}, {2, 0, 1, 0, 6}, {2, 0, 0, 1, 4}, {2, 0, 0, 2, 7}, {2, 1, 2, 1, 5},
      {2, 1, 1, 2, 4}, {2, 1, 2, 2, 6}, {2, 2, 0, 0, 5}, {2, 2, 1, 1, 8}, {2, 2, 2, 1, 2}, {2, 2, 1, 2, 3},
  };
  sudokuPuzzle2 = {
      {0, 0, 1, 0, 5}, {0, 1, 1, 0, 6}, {0, 1, 1, 1, 8}, {0, 1, 0, 2, 7}, {0, 1, 2, 2, 3}, {0, 2, 1, 0, 4},
      {0, 2, 1, 2, 1}, {0, 2, 2, 2, 6}, {1, 0, 1, 1, 0}, {1, 0, 0, 2, 4}, {1, 0, 2, 2, 1}, {1, 2, 0, 0, 5},
      {1, 2, 2, 0, 8}, {1, 2, 1, 1, 7}, {2, 0, 0, 0, 6}, {2, 0, 1, 0, 3}, {2, 0, 1, 2, 8}, {2, 1, 0, 0, 5},
      {2, 1, 2, 0, 4}, {2, 1, 1, 1, 7}, {2, 1, 1, 2, 6}, {2, 2, 1, 2, 2},
  };
}

}  // namespace zerl
