// Orderings, searches, node collection and subgames.
#include <gtest/gtest.h>

#include "paritygame/pg_subgames.hpp"
#include "support.hpp"

namespace zerl::Paritygame {
namespace {

using test::error_of;
using test::format_game_like;
using test::game_of;

TEST(Orderings, HighestPrioritiesPerParity) {
  paritygame g = game_of({{0, 0, {1}}, {3, 1, {2}}, {5, 0, {0}}, {3, 1, {0}}});
  EXPECT_EQ(pg_max_prio_for(g, plr_odd), 5);
  EXPECT_EQ(pg_max_prio_for(g, plr_even), 0);
  // Priority 5 is the highest and odd, and these are the nodes of priorities 3, 5 and 3; node 0's
  // priority 0 is not among them.
  EXPECT_EQ(ns_elements(collect_max_parity_nodes(g)), (std::vector<node>{1, 2, 3}));
  // Node 2 alone holds priority 5.
  EXPECT_EQ(pg_max_prio_node(g), 2);
  EXPECT_EQ(pg_max_rew_node_for(g, plr_even), 0);  // odd priorities are worth -p to player 0

  paritygame odd_only = game_of({{3, 0, {1}}, {5, 1, {0}}, {5, 0, {0}}});
  EXPECT_EQ(pg_max_prio_for(odd_only, plr_even), -1);
  // Node 0's odd priority 3 is left out here, which leaves the two nodes of priority 5.
  EXPECT_EQ(ns_elements(collect_max_parity_nodes(odd_only)), (std::vector<node>{1, 2}));
  EXPECT_EQ(pg_max_prio_node(odd_only), 1);  // ties keep the lower number
  EXPECT_EQ(ns_elements(collect_max_prio_nodes(odd_only)), (std::vector<node>{1, 2}));

  paritygame wide = game_of({{2, 0, {}}, {7, 0, {}}, {4, 1, {}}, {3, 1, {}}});
  EXPECT_EQ(pg_get_index(wide), 6);
  pg_set_priority(wide, 0, -1);  // an undefined cell takes part in the searches
  // The undefined cell's -1 now counts as the lowest priority, and the highest even one drops to
  // node 2's 4.
  EXPECT_EQ(pg_min_prio(wide), -1);
  EXPECT_EQ(pg_max_prio_for(wide, plr_even), 4);
  // The priority list is ascending and distinct and leaves out the -1 of the undefined cell.
  EXPECT_EQ(pg_get_priorities(wide), (std::vector<priority>{3, 4, 7}));
  EXPECT_EQ(pg_get_selected_priorities(wide, [](priority p) { return p % 2 == 1; }), (std::vector<priority>{3, 7}));
  EXPECT_EQ(ns_elements(pg_prio_nodes(wide, -1)), std::vector<node>{0});

  EXPECT_EQ(error_of([] { pg_max_prio(pg_create(0)); }), test::kIndexError);
  EXPECT_EQ(reward(plr_even, 3), -3);
  EXPECT_EQ(reward(plr_odd, 3), 3);
  EXPECT_EQ(reward(plr_even, -3), -3);
  const node_tuple a{0, 4, 0, ns_empty}, b{1, 4, 1, ns_empty};
  // ord_prio treats a and b, which share priority 4, as equal, while ord_total_by breaks that tie
  // and puts a first.
  EXPECT_EQ(ord_prio(a, b), 0);
  EXPECT_LT(ord_total_by(ord_prio, a, b), 0);
}

TEST(Collect, ByPredicates) {
  paritygame g = game_of({{1, 0, {1}}, {2, 1, {0}}, {3, 1, {2}}, {4, 0, {}}});
  pg_set_priority(g, 3, -1);
  // Node 3 is undefined and drops out of every collection below, whatever the predicate says.
  EXPECT_EQ(ns_elements(collect_nodes(g, [](node i, const game_node&) { return i != 1; })), (std::vector<node>{0, 2}));
  auto [mine, others] = collect_nodes_by_owner(g, [](player p) { return p == plr_odd; });
  EXPECT_EQ(ns_elements(mine), (std::vector<node>{1, 2}));
  EXPECT_EQ(ns_elements(others), std::vector<node>{0});
  EXPECT_EQ(ns_elements(collect_nodes_by_prio(g, [](priority p) { return p >= 2; })), (std::vector<node>{1, 2}));
}

TEST(Subgames, NodeFilterRenumbersDensely) {
  paritygame g = game_of({{0, 0, {1}}, {1, 1, {2}}, {2, 0, {3, 5}}, {3, 1, {0}}, {4, 0, {4}}, {5, 1, {2, 4}}});
  // Kept nodes 2 and 5 become 0 and 1 in ascending order, and edges to the dropped nodes 3 and 4
  // disappear. The two maps translate between old and new numbers.
  auto [h, to_new, to_old] = subgame_by_node_filter(g, [](node v) { return v == 2 || v == 5; });
  ASSERT_EQ(pg_size(h), 2u);
  EXPECT_EQ(to_new(2), 0);
  EXPECT_EQ(to_new(5), 1);
  EXPECT_EQ(to_old(1), 5);
  // Each map raises Not_found for a number outside its side: 3 was not kept, and h has no node 2.
  EXPECT_EQ(error_of([&] { to_new(3); }), "Not_found");
  EXPECT_EQ(error_of([&] { to_old(2); }), "Not_found");
  EXPECT_EQ(ns_elements(pg_get_successors(h, 0)), std::vector<node>{1});
  EXPECT_EQ(ns_elements(pg_get_successors(h, 1)), std::vector<node>{0});
  // Priority and description travel with the node, so new node 1 still shows 5.
  EXPECT_EQ(pg_get_priority(h, 1), 5);
  EXPECT_EQ(pg_get_desc_(h, 1), "5");
}

TEST(Subgames, ByEdgesNodesAndStrategies) {
  paritygame g = game_of({{0, 0, {1, 2}}, {1, 1, {0, 2}}, {2, 0, {2}}});
  pg_set_priority(g, 2, -1);
  // A strategy of all -1 changes nothing, down to the undefined cell.
  paritygame copy = subgame_by_strat(g, strategy{-1, -1, -1});
  EXPECT_EQ(format_game_like(g), format_game_like(copy));
  EXPECT_FALSE(pg_isDefined(copy, 2));

  // Node 0 keeps only its chosen successor 2, and node 1, whose entry is -1, keeps both edges.
  paritygame s = subgame_by_strat(g, strategy{2, -1, -1});
  EXPECT_EQ(ns_elements(pg_get_successors(s, 0)), std::vector<node>{2});
  EXPECT_EQ(ns_elements(pg_get_successors(s, 1)), (std::vector<node>{0, 2}));

  // Only player 1's nodes are cut to their strategy; the strategy is read
  // only there.
  paritygame p1 = subgame_by_strat_pl(g, strategy{-1, 0}, plr_odd);
  EXPECT_EQ(ns_elements(pg_get_successors(p1, 0)), (std::vector<node>{1, 2}));
  EXPECT_EQ(ns_elements(pg_get_successors(p1, 1)), std::vector<node>{0});
  // A strategy shorter than the game raises the index error.
  EXPECT_EQ(error_of([&] { subgame_by_strat(g, strategy{-1}); }), test::kIndexError);

  // Unlike the filter above, the node predicate keeps the numbering: dropped nodes stay behind as
  // undefined cells.
  paritygame n = subgame_by_node_pred(g, [](node v) { return v == 0; });
  EXPECT_TRUE(pg_isDefined(n, 0));
  EXPECT_FALSE(pg_isDefined(n, 1));
  EXPECT_EQ(ns_elements(pg_get_predecessors(n, 1)), std::vector<node>{0});  // kept edge into a dropped node
  // A dropped node loses its own successors.
  EXPECT_TRUE(ns_is_empty(pg_get_successors(n, 1)));
}

TEST(Subgames, InducedByASet) {
  paritygame g = game_of({{0, 0, {1, 3}}, {1, 1, {2, 3}}, {2, 0, {0}}, {3, 1, {3, 0}}});
  const std::string before = format_game_like(g);
  // Old nodes 1 and 3 become 0 and 1 whatever the order the set is written in. Only edges inside
  // the set survive, so both nodes keep just an edge to new node 1.
  paritygame h = subgame_by_list(g, ns_make({3, 1}));
  ASSERT_EQ(pg_size(h), 2u);
  EXPECT_EQ(pg_get_priority(h, 0), 1);
  EXPECT_EQ(pg_get_desc_(h, 1), "3");
  EXPECT_EQ(ns_elements(pg_get_successors(h, 0)), std::vector<node>{1});
  EXPECT_EQ(ns_elements(pg_get_successors(h, 1)), std::vector<node>{1});
  EXPECT_EQ(format_game_like(g), before);
  EXPECT_EQ(pg_size(subgame_by_list(g, ns_empty)), 0u);
  // Node 9 lies outside the four-node game and raises the index error, and g is still unchanged
  // after the failure.
  EXPECT_EQ(error_of([&] { subgame_by_list(g, ns_make({1, 9})); }), test::kIndexError);
  EXPECT_EQ(format_game_like(g), before);
}

}  // namespace
}  // namespace zerl::Paritygame
