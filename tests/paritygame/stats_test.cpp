// Facts about games.
#include <gtest/gtest.h>

#include "paritygame/pg_stats.hpp"
#include "support.hpp"

namespace zerl::Paritygame {
namespace {

using test::game_of;
using Table = std::vector<std::vector<std::int64_t>>;

// Player 0 has choices at nodes 0 and 3 and player 1 has one at node 2, so both sides are true.
// The second game, where only player 1's node 1 has two successors, shows that the pair lists
// player 0 first.
TEST(Stats, ChoicesParitiesAndStrategyCounts) {
  paritygame g = game_of({{0, 0, {0, 1}}, {2, 1, {0}}, {4, 1, {0, 1, 2}}, {6, 0, {0, 1, 2}}});
  EXPECT_EQ(get_player_decision_info(g), std::make_pair(true, true));
  EXPECT_EQ(get_player_decision_info(game_of({{0, 0, {0}}, {1, 1, {0, 1}}})), std::make_pair(false, true));
  EXPECT_EQ(is_single_parity_game(g), std::optional<int>(0));
  EXPECT_EQ(is_single_parity_game(pg_create(0)), std::optional<int>(1));
  EXPECT_EQ(is_single_parity_game(game_of({{3, 0, {}}, {2, 0, {}}})), std::nullopt);
  // Player 0's counts multiply, 2 × 3 = 6. Player 1's 1 × 3 = 3 is cut to the bound 2, and bounds
  // 1 and 0 cut player 0's count the same way.
  EXPECT_EQ(number_of_strategies(g, plr_even, 100), 6);
  EXPECT_EQ(number_of_strategies(g, plr_odd, 2), 2);
  EXPECT_EQ(number_of_strategies(g, plr_even, 1), 1);
  EXPECT_EQ(number_of_strategies(g, plr_even, 0), 0);
  // Node 0 of player 0 has no successor, so the product 0 × 2 leaves no strategy at all.
  EXPECT_EQ(number_of_strategies(game_of({{0, 0, {}}, {0, 0, {0, 1}}}), plr_even, 100), 0);
}

TEST(Stats, PriorityReach) {
  // Opponent (player 1) priorities 3 and 1; node 2 of priority 3 alone in a
  // component without successors.
  paritygame g = game_of({{0, 0, {1, 2}}, {1, 1, {0}}, {3, 1, {}}, {2, 0, {3}}});
  // The table has one row per node and one column per opponent priority, so four rows of two.
  EXPECT_EQ(compute_priority_reach_array(g, plr_even), (Table{{2, 2}, {2, 2}, {1, 2}, {1, 1}}));
  // A player whose opponent has no priority: one column of 1s.
  EXPECT_EQ(compute_priority_reach_array(game_of({{0, 0, {0}}, {2, 1, {0}}}), plr_even), (Table{{1}, {1}}));
  // An empty game raises the index error here.
  EXPECT_EQ(test::error_of([] { compute_priority_reach_array(pg_create(0), plr_odd); }), test::kIndexError);
}

// (node, data, successors) of every node, ascending.
std::vector<std::string> listing(const dynamic_paritygame& d) {
  std::vector<std::string> out;
  // iter hands over each node with its entry of data, predecessor and successor sets; the listing
  // skips the predecessors.
  d.iter([&](node x, const dynamic_paritygame::entry& e) {
    const auto& [data, pred, succ] = e;
    std::string line = std::to_string(x);
    for (const std::string& field :
         {std::to_string(std::get<0>(data)), std::to_string(std::get<1>(data)), std::get<2>(data).value_or("-")}) {
      // The first field follows the node number after a colon and each later one follows a comma,
      // giving for example "0:1,0,0".
      line += line.find(':') == std::string::npos ? ':' : ',';
      line += field;
    }
    line += " ->";
    succ.iter([&](node y) {
      line += ' ';
      line += std::to_string(y);
    });
    out.push_back(line);
  });
  return out;
}

TEST(Stats, DynamicGames) {
  paritygame g = game_of({{1, 0, {1, 2}}, {2, 1, {0}}, {3, 0, {}}, {4, 1, {0}}});
  // Priority -1 marks node 3 as undefined, so the dynamic game holds only nodes 0 to 2.
  pg_set_priority(g, 3, -1);
  using Lines = std::vector<std::string>;
  const dynamic_paritygame d = paritygame_to_dynamic_paritygame(g);
  EXPECT_EQ(d.size(), 3);
  EXPECT_EQ(listing(d), (Lines{"0:1,0,0 -> 1 2", "1:2,1,1 -> 0", "2:3,0,2 ->"}));
  EXPECT_EQ(listing(dynamic_subgame_by_strategy(d, strategy{-1, -1, -1})), (Lines{"0:1,0,0 -> 1 2", "1:2,1,1 -> 0", "2:3,0,2 ->"}));
  // Strategy entry 1 cuts node 0 to its edge to node 1, and node 2 leaves the listing along with
  // the dropped edge.
  EXPECT_EQ(listing(dynamic_subgame_by_strategy(d, strategy{1, -1, -1})), (Lines{"0:1,0,0 -> 1", "1:2,1,1 -> 0"}));
  EXPECT_EQ(listing(paritygame_to_dynamic_paritygame_by_strategy(g, strategy{2, -1, -1, -1})),
            (Lines{"0:1,0,0 -> 2", "1:2,1,1 -> 0", "2:3,0,2 ->"}));
  // Node 0's chosen successor 3 is the undefined cell, which raises Not_found; a strategy shorter
  // than the game raises the index error instead.
  EXPECT_EQ(test::error_of([&] { paritygame_to_dynamic_paritygame_by_strategy(g, strategy{3, -1, -1}); }), "Not_found");
  EXPECT_EQ(test::error_of([&] { paritygame_to_dynamic_paritygame_by_strategy(g, strategy{-1}); }), test::kIndexError);
  pg_add_edge(g, 2, 3);  // into the undefined cell
  // An edge into the undefined cell makes even the plain conversion raise Not_found.
  EXPECT_EQ(test::error_of([&] { paritygame_to_dynamic_paritygame(g); }), "Not_found");
}

}  // namespace
}  // namespace zerl::Paritygame
