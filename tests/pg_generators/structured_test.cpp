// The generators that build games of a fixed shape: their node tables.
#include <gtest/gtest.h>

#include "cliquegame.hpp"
#include "jurdzinskigame.hpp"
#include "laddergame.hpp"
#include "recursivedullgame.hpp"
#include "recursiveladder.hpp"
#include "support.hpp"

namespace zerl {
namespace {

using test::game_text;

// Compares the printed text of the fixed-shape games from the ladder, clique, recursive ladder,
// Jurdzinski and recursive dull generators with expected tables. Each line gives a node, its
// priority, its owner, its successors and its description, under a header with the highest node
// index. Where size 0 is tried, the game is empty and the header reads -1. The clique, Jurdzinski
// and recursive dull generators are initialised before use, and the two ladder generators are
// called directly.
TEST(Laddergame, EachNodeLeadsToTheNextTwoAroundTheLadder) {
  // Ladder n has 2n nodes. Node i leads to i+1 and i+2 modulo 2n and has priority and owner i mod
  // 2. For n = 3, node 4 leads to 5 and 0.
  EXPECT_EQ(game_text(Laddergame::generator_game_func, {"1"}),
            "parity 1;\n"
            "0 0 0 0,1 \"0\";\n"
            "1 1 1 0,1 \"1\";\n");
  EXPECT_EQ(game_text(Laddergame::generator_game_func, {"3"}),
            "parity 5;\n"
            "0 0 0 1,2 \"0\";\n"
            "1 1 1 2,3 \"1\";\n"
            "2 0 0 3,4 \"2\";\n"
            "3 1 1 4,5 \"3\";\n"
            "4 0 0 0,5 \"4\";\n"
            "5 1 1 0,1 \"5\";\n");
  EXPECT_EQ(game_text(Laddergame::generator_game_func, {"0"}), "parity -1;\n");
}

TEST(Cliquegame, SelfLoopsOnlyWithTheSingleWordSelf) {
  const std::string without =
      "parity 2;\n"
      "0 0 0 1,2 \"0\";\n"
      "1 1 1 0,2 \"1\";\n"
      "2 2 0 0,1 \"2\";\n";
  Cliquegame::init();
  // Without self, node i leads to every other node and has priority i and owner i mod 2.
  EXPECT_EQ(game_text(Cliquegame::generator_game_func, {"3"}), without);
  EXPECT_EQ(game_text(Cliquegame::generator_game_func, {"3", "self"}),
            "parity 2;\n"
            "0 0 0 0,1,2 \"0\";\n"
            "1 1 1 0,1,2 \"1\";\n"
            "2 2 0 0,1,2 \"2\";\n");
  // The loops need exactly two words, with self spelt in lower case. An extra word or other casing
  // leaves them out.
  EXPECT_EQ(game_text(Cliquegame::generator_game_func, {"3", "self", "extra"}), without);
  EXPECT_EQ(game_text(Cliquegame::generator_game_func, {"3", "Self"}), without);
}

TEST(Recursiveladder, LayersOfFiveNodes) {
  // One layer has five nodes, and node 0 has the highest priority, 5.
  EXPECT_EQ(game_text(Recursiveladder::generator_game_func, {"1"}),
            "parity 4;\n"
            "0 5 1 1,4 \"0\";\n"
            "1 4 0 2 \"1\";\n"
            "2 3 1 1,4 \"2\";\n"
            "3 0 0 1,4 \"3\";\n"
            "4 0 1 3 \"4\";\n");
  // Two layers: D(0) and D(1) are linked, B(1) leads on to C(1).
  EXPECT_EQ(game_text(Recursiveladder::generator_game_func, {"2"}),
            "parity 9;\n"
            "0 5 1 1,4 \"0\";\n"
            "1 4 0 2,6 \"1\";\n"
            "2 3 1 1,4 \"2\";\n"
            "3 0 0 1,4 \"3\";\n"
            "4 0 1 3,5 \"4\";\n"
            "5 8 0 6,9 \"5\";\n"
            "6 7 1 1,7 \"6\";\n"
            "7 6 0 6,9 \"7\";\n"
            "8 1 1 6,9 \"8\";\n"
            "9 1 0 8 \"9\";\n");
  EXPECT_EQ(game_text(Recursiveladder::generator_game_func, {"0"}), "parity -1;\n");
}

TEST(Jurdzinskigame, NodesNumberedInTheOrderOfDiscovery) {
  Jurdzinskigame::init();
  // Nodes are L, R and A at (row, column), numbered as found from L(0,0). Height 0 and width 0
  // still give three nodes. A third word is ignored.
  EXPECT_EQ(game_text(Jurdzinskigame::generator_game_func, {"0", "0"}),
            "parity 2;\n"
            "0 0 0 1 \"L(0,0)\";\n"
            "1 1 1 0,2 \"R(0,0)\";\n"
            "2 0 0 1 \"L(0,1)\";\n");
  EXPECT_EQ(game_text(Jurdzinskigame::generator_game_func, {"2", "2", "ignored"}),
            "parity 11;\n"
            "0 0 0 1 \"L(0,0)\";\n"
            "1 1 1 0,2,3 \"R(0,0)\";\n"
            "2 0 0 1,4 \"L(0,1)\";\n"
            "3 2 0 1,7,10 \"R(1,0)\";\n"
            "4 1 1 2,5,6 \"R(0,1)\";\n"
            "5 0 0 4 \"L(0,2)\";\n"
            "6 2 0 4,7,8 \"R(1,1)\";\n"
            "7 2 1 3,6,9 \"L(1,1)\";\n"
            "8 2 1 6 \"L(1,2)\";\n"
            "9 3 0 6 \"A(1,1)\";\n"
            "10 2 1 3,11 \"L(1,0)\";\n"
            "11 3 0 3 \"A(1,0)\";\n");
}

TEST(Recursivedullgame, NodesNumberedInTheOrderOfDiscovery) {
  Recursivedullgame::init();
  // Each index k adds u_k, which loops on itself, and a chain of v nodes down to v0, which loops
  // on itself. v_j has priority j + 2. The u nodes are numbered first, and player 0 owns every
  // node.
  EXPECT_EQ(game_text(Recursivedullgame::generator_game_func, {"1"}),
            "parity 2;\n"
            "0 1 0 0,1 \"u1\";\n"
            "1 3 0 2 \"v1\";\n"
            "2 2 0 2 \"v0\";\n");
  EXPECT_EQ(game_text(Recursivedullgame::generator_game_func, {"2"}),
            "parity 5;\n"
            "0 1 0 0,2 \"u1\";\n"
            "1 1 0 1,4 \"u2\";\n"
            "2 3 0 3 \"v1\";\n"
            "3 2 0 3 \"v0\";\n"
            "4 5 0 5 \"v3\";\n"
            "5 4 0 2 \"v2\";\n");
  EXPECT_EQ(game_text(Recursivedullgame::generator_game_func, {"0"}), "parity -1;\n");
}

}  // namespace
}  // namespace zerl
