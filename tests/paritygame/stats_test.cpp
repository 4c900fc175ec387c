// Facts about games.
#include <gtest/gtest.h>

#include "paritygame/pg_stats.hpp"
#include "support.hpp"

namespace zerl::Paritygame {
namespace {

using test::game_of;
using Table = std::vector<std::vector<std::int64_t>>;

TEST(Stats, ChoicesParitiesAndStrategyCounts) {
  paritygame g = game_of({{0, 0, {0, 1}}, {2, 1, {0}}, {4, 1, {0, 1, 2}}, {6, 0, {0, 1, 2}}});
  EXPECT_EQ(get_player_decision_info(g), std::make_pair(true, true));
  EXPECT_EQ(get_player_decision_info(game_of({{0, 0, {0}}, {1, 1, {0, 1}}})), std::make_pair(false, true));
  EXPECT_EQ(is_single_parity_game(g), std::optional<int>(0));
  EXPECT_EQ(is_single_parity_game(pg_create(0)), std::optional<int>(1));
  EXPECT_EQ(is_single_parity_game(game_of({{3, 0, {}}, {2, 0, {}}})), std::nullopt);
  EXPECT_EQ(number_of_strategies(g, plr_even, 100), 6);
  EXPECT_EQ(number_of_strategies(g, plr_odd, 2), 2);
  EXPECT_EQ(number_of_strategies(g, plr_even, 1), 1);
  EXPECT_EQ(number_of_strategies(g, plr_even, 0), 0);
  EXPECT_EQ(number_of_strategies(game_of({{0, 0, {}}, {0, 0, {0, 1}}}), plr_even, 100), 0);
}

TEST(Stats, PriorityReach) {
  // Opponent (player 1) priorities 3 and 1; node 2 of priority 3 alone in a
  // component without successors.
  paritygame g = game_of({{0, 0, {1, 2}}, {1, 1, {0}}, {3, 1, {}}, {2, 0, {3}}});
  EXPECT_EQ(compute_priority_reach_array(g, plr_even), (Table{{2, 2}, {2, 2}, {1, 2}, {1, 1}}));
  // A player whose opponent has no priority: one column of 1s.
  EXPECT_EQ(compute_priority_reach_array(game_of({{0, 0, {0}}, {2, 1, {0}}}), plr_even), (Table{{1}, {1}}));
  EXPECT_EQ(test::error_of([] { compute_priority_reach_array(pg_create(0), plr_odd); }), test::kIndexError);
}

}  // namespace
}  // namespace zerl::Paritygame
