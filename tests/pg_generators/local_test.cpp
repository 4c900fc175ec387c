// The generators over local descriptions: their node tables.
#include <gtest/gtest.h>

#include "langincl.hpp"
#include "modelcheckerladder.hpp"
#include "support.hpp"
#include "towersofhanoi.hpp"

namespace zerl {
namespace {

using test::game_text;

// Compares the printed text of the games from the model checker ladder, language inclusion and
// Towers of Hanoi generators with expected tables. Each line gives a node, its priority, its
// owner, its successors and its description, and the header gives the highest node index. Nodes
// are numbered in the order their states are found from the start, which gets 0. Each test calls
// the generator's init before building.
TEST(Modelcheckerladder, NodesNumberedInTheOrderOfDiscovery) {
  Modelcheckerladder::init();
  // a0 leads back to node 0: to itself for n = 0, and to a2 for n = 2 after the walk down b2, c2,
  // a1, b1 and c1.
  EXPECT_EQ(game_text(Modelcheckerladder::generator_game_func, {"0"}), "parity 0;\n0 0 1 0 \"a0\";\n");
  EXPECT_EQ(game_text(Modelcheckerladder::generator_game_func, {"2"}),
            "parity 6;\n"
            "0 4 1 1 \"a2\";\n"
            "1 0 1 2,3 \"b2\";\n"
            "2 3 1 3 \"c2\";\n"
            "3 2 1 4 \"a1\";\n"
            "4 0 1 5,6 \"b1\";\n"
            "5 1 1 6 \"c1\";\n"
            "6 0 1 0 \"a0\";\n");
}

TEST(Langincl, NodesNumberedInTheOrderOfDiscovery) {
  Langincl::init();
  EXPECT_EQ(game_text(Langincl::generator_game_func, {"1"}),
            "parity 3;\n"
            "0 2 1 1,2 \"(0,0)\";\n"
            "1 0 1 0,3 \"(0,1)\";\n"
            "2 1 1 0 \"(1,1)\";\n"
            "3 2 1 1 \"(1,0)\";\n");
  // With no symbols, the start pair has no successors, which leaves the successor field empty
  // between the owner and the quoted description.
  EXPECT_EQ(game_text(Langincl::generator_game_func, {"0"}), "parity 0;\n0 2 1  \"(0,0)\";\n");
  Langincl::init();
  // A second word of 3 lets both components reach 2, giving seven pairs instead of four.
  EXPECT_EQ(game_text(Langincl::generator_game_func, {"1", "3"}),
            "parity 6;\n"
            "0 2 1 1,2 \"(0,0)\";\n"
            "1 0 1 3,4 \"(0,1)\";\n"
            "2 1 1 6 \"(1,1)\";\n"
            "3 2 1 0,5 \"(0,2)\";\n"
            "4 2 1 6 \"(1,2)\";\n"
            "5 2 1 6 \"(1,0)\";\n"
            "6 2 1 1 \"(2,0)\";\n");
}

TEST(Towersofhanoi, PositionsNumberedInTheOrderOfDiscovery) {
  Towersofhanoi::init();
  // Every position has priority 1 except the whole tower on the middle peg, which loops on itself
  // with priority 0. Player 0 owns all nodes.
  EXPECT_EQ(game_text(Towersofhanoi::towers_of_hanoi_func, {"1"}),
            "parity 2;\n"
            "0 1 0 1,2 \"[1] [] []\";\n"
            "1 1 0 0,2 \"[] [] [1]\";\n"
            "2 0 0 2 \"[] [1] []\";\n");
  // Two discs give 3^2 = 9 positions. Each peg lists its discs top first, so [1,2] holds disc 1
  // above disc 2.
  EXPECT_EQ(game_text(Towersofhanoi::towers_of_hanoi_func, {"2"}),
            "parity 8;\n"
            "0 1 0 1,2 \"[1,2] [] []\";\n"
            "1 1 0 0,2,3 \"[2] [] [1]\";\n"
            "2 1 0 0,1,4 \"[2] [1] []\";\n"
            "3 1 0 1,7,8 \"[] [2] [1]\";\n"
            "4 1 0 2,5,6 \"[] [1] [2]\";\n"
            "5 1 0 4,6 \"[] [] [1,2]\";\n"
            "6 1 0 4,5,7 \"[1] [] [2]\";\n"
            "7 1 0 3,6,8 \"[1] [2] []\";\n"
            "8 0 0 8 \"[] [1,2] []\";\n");
}

TEST(Towersofhanoi, EveryPositionOnceAndTheFinishedOneWins) {
  Towersofhanoi::init();
  test::start_collection();
  const Paritygame::paritygame g = Towersofhanoi::towers_of_hanoi_func({"5"});
  // Five discs give 3^5 = 243 positions, each reached once, and exactly one of them, the finished
  // tower, has priority 0.
  ASSERT_EQ(Paritygame::pg_size(g), 243u);
  std::size_t finished = 0;
  Paritygame::pg_iterate(
      [&](Paritygame::node, const Paritygame::game_node& r) { finished += r.prio == 0; }, g);
  EXPECT_EQ(finished, 1u);
  EXPECT_EQ(*Paritygame::pg_get_desc(g, 0), "[1,2,3,4,5] [] []");
}

}  // namespace
}  // namespace zerl
