// The random game generators: what every drawn game satisfies.
#include <gtest/gtest.h>

#include <functional>

#include "clusteredrandomgame.hpp"
#include "paritygame/support.hpp"
#include "randomgame.hpp"
#include "steadygame.hpp"
#include "support.hpp"

namespace zerl {
namespace {

using namespace Paritygame;
using Paritygame::test::error_of;

constexpr int kRuns = 20;

// Every node i of g is described by i, has an owner 0 or 1, and satisfies check.
void for_each_node(const paritygame& g, const std::function<void(node, const game_node&)>& check) {
  for (node i = 0; static_cast<std::size_t>(i) < pg_size(g); ++i) {
    const game_node& r = pg_get_node(g, i);
    EXPECT_EQ(r.desc, description(std::to_string(i)));
    EXPECT_TRUE(r.owner == 0 || r.owner == 1);
    check(i, r);
  }
}

paritygame draw(const Generatorregistry::game_generator& generator, const std::vector<std::string>& words) {
  zerl::test::start_collection();
  return generator(words);
}

TEST(Randomgame, DegreesAndPrioritiesStayInTheirRanges) {
  for (int run = 0; run < kRuns; ++run) {
    const paritygame g = draw(Randomgame::random_game_func, {"5", "3", "2", "2"});
    ASSERT_EQ(pg_size(g), 5u);
    for_each_node(g, [](node, const game_node& r) {
      EXPECT_EQ(ns_count(r.successors), 2u);
      EXPECT_LE(ns_max_elt(r.successors), 4);
      EXPECT_TRUE(r.prio >= 0 && r.prio <= 3);
    });
  }
}

TEST(Randomgame, AFifthWordForbidsSelfLoops) {
  for (int run = 0; run < kRuns; ++run) {
    const paritygame g = draw(Randomgame::random_game_func, {"4", "1", "3", "3", "no"});
    for_each_node(g, [](node i, const game_node& r) {
      EXPECT_EQ(ns_count(r.successors), 3u);
      EXPECT_FALSE(ns_mem(i, r.successors));
    });
  }
}

TEST(Randomgame, BadCountsFail) {
  EXPECT_EQ(pg_size(draw(Randomgame::random_game_func, {"0", "3", "1", "2"})), 0u);
  EXPECT_EQ(error_of([] { draw(Randomgame::random_game_func, {"3", "1", "4", "4"}); }),
            "Dsmaths.RandomUtils.Not_Enough_Choices");
  EXPECT_EQ(error_of([] { draw(Randomgame::random_game_func, {"3", "1", "2", "1"}); }),
            "Invalid_argument(\"Random.int\")");
}

TEST(Clusteredrg, WithoutRecursionOneClusterOfAllNodes) {
  // Depth 0, or a lowest breadth above n: the degree is capped by the
  // cluster, so every node has all nodes as successors.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"5", "2", "7", "9", "0", "1", "2", "3", "4"},
        std::vector<std::string>{"5", "2", "7", "9", "1", "6", "7", "3", "4"}}) {
    const paritygame g = draw(Clusteredrandomgame::generator_game_func, words);
    ASSERT_EQ(pg_size(g), 5u);
    for_each_node(g, [](node, const game_node& r) {
      EXPECT_EQ(ns_elements(r.successors), (std::vector<node>{0, 1, 2, 3, 4}));
      EXPECT_TRUE(r.prio >= 0 && r.prio <= 2);
    });
  }
}

TEST(Clusteredrg, SuccessorsStayInsideTheTwoClusters) {
  for (int run = 0; run < kRuns; ++run) {
    // Two clusters of consecutive nodes, one successor each, no edges between.
    const paritygame g = draw(Clusteredrandomgame::generator_game_func, {"8", "1", "1", "1", "1", "2", "2", "0", "0"});
    for_each_node(g, [](node, const game_node& r) { EXPECT_EQ(ns_count(r.successors), 1u); });
    bool split = false;
    for (node cut = 1; cut < 8; ++cut) {
      bool inside = true;
      pg_edge_iterate([&](node i, node j) { inside = inside && (i < cut) == (j < cut); }, g);
      split = split || inside;
    }
    EXPECT_TRUE(split) << game_to_string(g);
  }
}

TEST(Clusteredrg, InterConnectionEdgesAddToTheClusters) {
  for (int run = 0; run < kRuns; ++run) {
    const paritygame g = draw(Clusteredrandomgame::generator_game_func, {"6", "0", "1", "1", "1", "3", "3", "4", "4"});
    std::size_t edges = 0;
    for_each_node(g, [&](node, const game_node& r) { edges += ns_count(r.successors); });
    // One successor per node, and at most four more between the clusters.
    EXPECT_GE(edges, 6u);
    EXPECT_LE(edges, 10u);
  }
}

TEST(Steadygame, OneNodeGetsItsOnlyTarget) {
  const paritygame g = draw(Steadygame::generator_game_func, {"1", "1", "1", "1", "1"});
  ASSERT_EQ(pg_size(g), 1u);
  EXPECT_EQ(ns_elements(pg_get_successors(g, 0)), std::vector<node>{0});
  EXPECT_EQ(pg_size(draw(Steadygame::generator_game_func, {"0", "1", "2", "1", "2"})), 0u);
}

TEST(Steadygame, EveryNodeReachesItsLowestDegrees) {
  for (int run = 0; run < kRuns; ++run) {
    // Nothing ever leaves outs or ins: the loop ends when every node has
    // two out-edges and two in-edges.
    const paritygame g = draw(Steadygame::generator_game_func, {"30", "2", "2", "2", "2"});
    ASSERT_EQ(pg_size(g), 30u);
    for_each_node(g, [](node i, const game_node& r) {
      EXPECT_EQ(r.prio, i);
      EXPECT_GE(ns_count(r.successors), 2u);
      EXPECT_GE(ns_count(r.predecessors), 2u);
    });
  }
}

TEST(Steadygame, ANodeStopsAtItsHighestOutDegree) {
  for (int run = 0; run < kRuns; ++run) {
    const paritygame g = draw(Steadygame::generator_game_func, {"30", "1", "2", "1", "1"});
    for_each_node(g, [](node i, const game_node& r) {
      EXPECT_GE(ns_count(r.successors), 1u);
      EXPECT_LE(ns_count(r.successors), 2u);
      EXPECT_FALSE(ns_mem(i, r.successors));
    });
  }
}

TEST(Steadygame, SaturatedSourcesTakeTheTargetDrawn) {
  // Two nodes that each need three out-edges: after the other node, every
  // target is the source itself or a successor already.
  for (int run = 0; run < kRuns; ++run) {
    const paritygame g = draw(Steadygame::generator_game_func, {"2", "3", "3", "1", "1"});
    for_each_node(g, [](node i, const game_node& r) { EXPECT_TRUE(ns_mem(1 - i, r.successors)); });
  }
}

}  // namespace
}  // namespace zerl
