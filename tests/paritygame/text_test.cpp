// The text forms of games, solutions and strategies, and the title banner.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "paritygame/pg_text.hpp"
#include "support.hpp"
#include "vozerezu/info.hpp"
#include "support/process.hpp"

namespace zerl::Paritygame {
namespace {

// Cells: a node with a description, one without successors, one with an
// empty description, an undefined cell and a cell without owner.
paritygame sample() {
  paritygame g = pg_create(6);
  pg_set_node(g, 0, 2, 1, ns_make({0, 5}), ns_empty, description("x"));
  pg_set_node(g, 1, 3, 1, ns_empty, ns_empty, std::nullopt);
  pg_set_node(g, 2, 0, 0, ns_make({1}), ns_empty, description(""));
  pg_set_node(g, 4, 1, plr_none, ns_make({2}), ns_empty, std::nullopt);
  pg_set_node(g, 5, 4, 0, ns_make({0, 1}), ns_empty, description("y z"));
  return g;
}

TEST(Text, ParityFormat) {
  EXPECT_EQ(game_to_string(sample()),
            "parity 5;\n"
            "0 2 1 0,5 \"x\";\n"
            "1 3 1 ;\n"
            "2 0 0 1;\n"
            "5 4 0 0,1 \"y z\";\n");
  EXPECT_EQ(game_to_string(pg_create(0)), "parity -1;\n");
}

TEST(Text, OneLineForms) {
  EXPECT_EQ(format_game(sample()), "[0:2,1,{0,5};1:3,1,{};2:0,0,{1};4:1,-1,{2};5:4,0,{0,1}]");
  EXPECT_EQ(format_game(pg_create(0)), "[]");
  EXPECT_EQ(format_strategy(strategy{2, -1, 0}), "[0->2,1->_,2->0]");
  EXPECT_EQ(format_solution(solution{1, -1}), "[0:1,1:_]");
  EXPECT_EQ(format_solution(solution{}), "[]");
}

TEST(Text, DotDigraph) {
  paritygame g = pg_create(3);
  pg_set_node(g, 0, 2, 0, ns_make({1, 2}), ns_empty, description(""));
  pg_set_node(g, 1, 1, 1, ns_make({0, 2}), ns_empty, std::nullopt);
  pg_set_node(g, 2, 4, 1, ns_make({2}), ns_empty, description("d"));
  const std::string path = ::testing::TempDir() + "pg_dot_" + std::to_string(getpid()) + ".dot";
  // Node 0 is won by its owner (only the strategy edge in colour), node 1
  // by its owner's opponent (all edges), node 2 has no solution entry.
  to_dotty_file(g, solution{0, 0}, strategy{2, -1, 2}, path);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  EXPECT_EQ(text.str(),
            "digraph G {\n"
            "N0 [ shape=\"diamond\", label=\": 2\", color=\"green\" ];\n"
            "N0 -> N1 [ color=\"black\" ];\n"
            "N0 -> N2 [ color=\"green\" ];\n"
            "N1 [ shape=\"box\", label=\"1\", color=\"green\" ];\n"
            "N1 -> N0 [ color=\"green\" ];\n"
            "N1 -> N2 [ color=\"green\" ];\n"
            "N2 [ shape=\"box\", label=\"d: 4\", color=\"black\" ];\n"
            "N2 -> N2 [ color=\"black\" ];\n"
            "}\n");
  EXPECT_EQ(test::error_of([&] { to_dotty_file(g, {}, {}, "/nonexistent/dir/x.dot"); }),
            "Sys_error(\"/nonexistent/dir/x.dot: No such file or directory\")");
}

TEST(Text, TitleBanner) {
  EXPECT_EQ(Info::get_title("Ladder Game Generator"),
            "VOZerezu Collection Ver. 4.0: Ladder Game Generator\n"
            "The parity-game collection of zerl, the toolkit for coalgebraic modal logics\n"
            "Web site: the zerl source tree, parity-games/\n"
            "\n");
  EXPECT_STREQ(Info::version, "4.0");
}

// The writers on standard output, with their flushes, in a process.
TEST(Text, StandardOutputWriters) {
  auto r = zerl::test::run_process(PG_PROBE, {"print"});
  EXPECT_EQ(r.out,
            "parity 3;\n"
            "0 1 0 1 \"a\";\n"
            "1 2 1 0,1;\n"
            "paritysol 2;\n"
            "0 1 1;\n"
            "2 0;\n"
            "paritysol 2;\n");
  EXPECT_EQ(r.err, "Fatal error: exception Invalid_argument(\"index out of bounds\")\n");
  EXPECT_EQ(r.status, 2);
}

}  // namespace
}  // namespace zerl::Paritygame
