// The game structure, node sets, players, solutions and strategies.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "data/dsmaths.hpp"
#include "paritygame/paritygame.hpp"
#include "support.hpp"

namespace zerl::Paritygame {
namespace {

using test::error_of;
using test::kIndexError;

std::vector<node> elems(const nodeset& s) { return ns_elements(s); }

TEST(Game, FreshGameHasOnlyUndefinedCells) {
  // pg_create(4) gives four cells and none of them is defined: pg_size counts cells, pg_node_count
  // counts defined nodes, and pg_iterate skips undefined cells.
  paritygame g = pg_create(4);
  EXPECT_EQ(pg_size(g), 4u);
  EXPECT_EQ(pg_node_count(g), 0u);
  int calls = 0;
  pg_iterate([&](node, const game_node&) { ++calls; }, g);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(pg_isDefined(g, 3));
  EXPECT_EQ(pg_get_owner(g, 3), plr_none);
  EXPECT_EQ(pg_get_desc(g, 3), std::nullopt);
  // A negative size is rejected with the array-allocation error text, while size 0 is allowed.
  EXPECT_EQ(error_of([] { pg_create(-1); }), "Invalid_argument(\"Array.make\")");
  EXPECT_EQ(pg_size(pg_create(0)), 0u);
}

TEST(Game, InitFillsNodesAndBothEndsOfEdges) {
  // Node i gets priority i, owner i mod 2, one edge to (i + 1) mod 3 and its decimal string as
  // description, which makes the cycle 0 to 1 to 2 to 0.
  paritygame g = pg_init(3, [](node i) {
    return std::make_tuple(priority(i), player(i % 2), std::vector<node>{(i + 1) % 3}, description(std::to_string(i)));
  });
  EXPECT_EQ(elems(pg_get_successors(g, 2)), std::vector<node>{0});
  // pg_init also fills the target ends, so node 0's predecessor set is {2}.
  EXPECT_EQ(elems(pg_get_predecessors(g, 0)), std::vector<node>{2});
  EXPECT_EQ(pg_edge_count(g), 3u);
  EXPECT_EQ(pg_node_count(g), 3u);
  EXPECT_EQ(pg_get_priority(g, 2), 2);
  EXPECT_EQ(pg_get_owner(g, 1), 1);
  EXPECT_EQ(pg_get_desc_(g, 1), "1");
  std::vector<std::pair<node, node>> edges;
  pg_edge_iterate([&](node u, node v) { edges.emplace_back(u, v); }, g);
  EXPECT_EQ(edges, (std::vector<std::pair<node, node>>{{0, 1}, {1, 2}, {2, 0}}));
}

TEST(Game, EdgesAreKeptOnBothEnds) {
  paritygame g = pg_create(3);
  pg_add_edge(g, 0, 1);
  // The repeated edge leaves a single entry, because successors and predecessors are sets.
  pg_add_edge(g, 0, 1);
  EXPECT_EQ(elems(pg_get_successors(g, 0)), std::vector<node>{1});
  EXPECT_EQ(elems(pg_get_predecessors(g, 1)), std::vector<node>{0});
  pg_add_edge(g, 2, 2);
  EXPECT_EQ(elems(pg_get_successors(g, 2)), std::vector<node>{2});
  EXPECT_EQ(elems(pg_get_predecessors(g, 2)), std::vector<node>{2});
  pg_del_edge(g, 2, 2);
  EXPECT_TRUE(ns_is_empty(pg_get_successors(g, 2)));
  EXPECT_TRUE(ns_is_empty(pg_get_predecessors(g, 2)));
  pg_del_edge(g, 1, 0);  // absent: nothing changes
  EXPECT_EQ(elems(pg_get_successors(g, 0)), std::vector<node>{1});
  // The source end is done before the target end fails.
  EXPECT_EQ(error_of([&] { pg_add_edge(g, 1, 7); }), kIndexError);
  // The call threw, yet node 1 keeps 7 in its successor set, so the change to the source end is
  // not undone.
  EXPECT_EQ(elems(pg_get_successors(g, 1)), std::vector<node>{7});
  EXPECT_EQ(error_of([&] { pg_get_node(g, -1); }), kIndexError);
  // Node 3 is one past the last cell of a size-3 game.
  EXPECT_EQ(error_of([&] { pg_set_priority(g, 3, 0); }), kIndexError);
}

TEST(Game, UndefinedNodesKeepTheirEdgesUntilRemoved) {
  // Successor sets are {1} for node 0, {0, 1, 2} for node 1 and {1} for node 2.
  paritygame g = test::game_of({{1, 0, {1}}, {2, 1, {0, 1, 2}}, {3, 0, {1}}});
  // Priority -1 makes node 0 undefined: the node count drops to 2 and pg_iterate skips it, but the
  // edge 0 to 1 stays in both sets.
  pg_set_priority(g, 0, -1);
  EXPECT_EQ(pg_node_count(g), 2u);
  std::vector<node> seen;
  pg_iterate([&](node i, const game_node&) { seen.push_back(i); }, g);
  EXPECT_EQ(seen, (std::vector<node>{1, 2}));
  EXPECT_EQ(elems(pg_get_successors(g, 0)), std::vector<node>{1});
  EXPECT_EQ(elems(pg_get_predecessors(g, 1)), (std::vector<node>{0, 1, 2}));
  // The defined sources give 1 to 0, 1 to 1, 1 to 2 and 2 to 1, which is 4; the edge 0 to 1 has an
  // undefined source.
  EXPECT_EQ(pg_edge_count(g), 4u);  // the undefined node's edge is not counted

  // Removing node 1 clears its cell and strips it from its neighbours' sets, which takes away each
  // of the four counted edges.
  pg_remove_nodes(g, ns_make({1}));
  EXPECT_FALSE(pg_isDefined(g, 1));
  EXPECT_EQ(pg_get_owner(g, 1), plr_none);
  EXPECT_EQ(pg_get_desc(g, 1), std::nullopt);
  for (node v : {0, 1, 2}) {
    EXPECT_FALSE(ns_mem(1, pg_get_successors(g, v))) << v;
    EXPECT_FALSE(ns_mem(1, pg_get_predecessors(g, v))) << v;
  }
  EXPECT_TRUE(ns_is_empty(pg_get_successors(g, 1)));
  EXPECT_TRUE(ns_is_empty(pg_get_predecessors(g, 1)));
  EXPECT_EQ(pg_edge_count(g), 0u);
}

TEST(Game, Descriptions) {
  paritygame g = pg_create(3);
  pg_set_priority(g, 1, 0);
  // An empty description reads back as nullopt through pg_get_desc but as "" through pg_get_desc_.
  pg_set_desc_(g, 1, "");
  EXPECT_EQ(pg_get_desc(g, 1), std::nullopt);
  EXPECT_EQ(pg_get_desc_(g, 1), "");
  pg_set_desc_(g, 2, "x");
  EXPECT_EQ(pg_get_desc(g, 2), description("x"));
  EXPECT_EQ(pg_find_desc(g, std::nullopt), 0);  // the first undefined cell
  EXPECT_EQ(pg_find_desc(g, description("x")), 2);
  // A description that no cell holds throws Not_found.
  EXPECT_EQ(error_of([&] { pg_find_desc(g, description("y")); }), "Not_found");
}

TEST(Game, CopySortAndMap) {
  paritygame g = test::game_of({{5, 0, {1}}, {-1, 1, {}}, {1, 1, {0}}});
  // The copy is independent: setting h's priority leaves g's at 5.
  paritygame h = pg_copy(g);
  pg_set_priority(h, 0, 9);
  EXPECT_EQ(pg_get_priority(g, 0), 5);
  EXPECT_FALSE(pg_isDefined(h, 1));
  EXPECT_EQ(pg_get_owner(h, 1), plr_none);  // a fresh undefined cell
  EXPECT_EQ(elems(pg_get_successors(h, 2)), std::vector<node>{0});

  // pg_mapi visits every cell, including the undefined node 1 with priority -1, which pg_iterate
  // would skip.
  auto prios = pg_mapi([](node i, const game_node& r) { return std::make_pair(i, r.prio); }, g);
  EXPECT_EQ(prios, (std::vector<std::pair<node, priority>>{{0, 5}, {1, -1}, {2, 1}}));

  // The comparator returns -1, 0 or 1, since the bool from a.prio > b.prio converts to 1 or 0;
  // afterwards the cells hold priorities -1, 1, 5.
  pg_sort_entries([](const game_node& a, const game_node& b) { return a.prio < b.prio ? -1 : a.prio > b.prio; }, g);
  EXPECT_EQ(pg_get_priority(g, 0), -1);
  // The cell now at 2 holds the old node 0, and its successor set {1} moved along with it
  // unchanged.
  EXPECT_EQ(pg_get_priority(g, 2), 5);
  EXPECT_EQ(elems(pg_get_successors(g, 2)), std::vector<node>{1});  // not renumbered
}

TEST(NodeSets, OrderAndQueries) {
  // The duplicate 3 is stored once, so the count is 3.
  const nodeset s = ns_make({3, 1, 2, 3});
  EXPECT_EQ(ns_count(s), 3u);
  EXPECT_EQ(elems(s), (std::vector<node>{1, 2, 3}));
  // Each member is put at the front, so a result of 3, 2, 1 shows the fold visits members in
  // ascending order.
  auto consed = ns_fold([](std::vector<node> acc, node v) {
    acc.insert(acc.begin(), v);
    return acc;
  }, std::vector<node>{}, s);
  EXPECT_EQ(consed, (std::vector<node>{3, 2, 1}));
  std::vector<node> asked;
  // ns_find tries members in ascending order and stops at the first match, so only 1 and 2 are
  // tried.
  EXPECT_EQ(ns_find([&](node v) {
    asked.push_back(v);
    return v >= 2;
  }, s), 2);
  EXPECT_EQ(asked, (std::vector<node>{1, 2}));
  EXPECT_EQ(error_of([&] { ns_find([](node v) { return v > 5; }, s); }), "Not_found");
  EXPECT_EQ(error_of([] { ns_min_elt(ns_empty); }), "Not_found");
  EXPECT_EQ(ns_max_elt(s), 3);
  // Mapping can merge members: 1, 2, 3 mod 2 give 1, 0, 1, leaving {0, 1}.
  EXPECT_EQ(elems(ns_map([](node v) { return v % 2; }, s)), (std::vector<node>{0, 1}));
  EXPECT_EQ(elems(ns_filter([](node v) { return v != 2; }, s)), (std::vector<node>{1, 3}));
  EXPECT_EQ(elems(ns_union(s, ns_make({0, 9}))), (std::vector<node>{0, 1, 2, 3, 9}));
  // The comparison is lexicographic: {1, 2} comes before {1, 3}.
  EXPECT_LT(ns_compare(ns_make({1, 2}), ns_make({1, 3})), 0);
}

TEST(NodeSets, RandomChoices) {
  const nodeset s = ns_make({3, 1, 2});
  std::set<node> drawn;
  for (int k = 0; k < 200; ++k) {
    EXPECT_EQ(ns_max(s, [](node a, node b) { return a < b; }), 3);
    drawn.insert(ns_some(s));
    const player p = plr_random();
    EXPECT_TRUE(p == plr_even || p == plr_odd);
  }
  EXPECT_EQ(drawn, (std::set<node>{1, 2, 3}));
  // The member at the drawn position of the ascending order.
  std::vector<node> thirds;
  // t holds 0, 3, ..., 2997, which is 1000 members, so the member at ascending position r is 3r.
  for (node v = 0; v < 3000; v += 3) thirds.push_back(v);
  const nodeset t = ns_make(thirds);
  RandomState& state = Dsmaths::RandomUtils::default_state();
  for (int k = 0; k < 20; ++k) {
    // Saving and restoring the default state makes ns_some draw the same r from 1000 that draw
    // just returned.
    const RandomState before = state;
    const std::int64_t r = Dsmaths::RandomUtils::draw(1000);
    state = before;
    EXPECT_EQ(ns_some(t), 3 * r);
  }
  // Drawing from an empty set fails with the random-integer error, and so does ns_max on an empty
  // set.
  EXPECT_EQ(error_of([] { ns_some(ns_empty); }), "Invalid_argument(\"Random.int\")");
  EXPECT_EQ(error_of([] { ns_max(ns_empty, [](node, node) { return false; }); }), "Invalid_argument(\"Random.int\")");
}

TEST(Players, ParityOfPriorities) {
  // For -3, odd and even both report false, and plr_benefits returns -1.
  EXPECT_FALSE(odd(-3));
  EXPECT_FALSE(even(-3));
  EXPECT_EQ(plr_benefits(-3), -1);
  EXPECT_EQ(plr_benefits(4), plr_even);
  EXPECT_EQ(plr_benefits(7), plr_odd);
  EXPECT_TRUE(prio_good_for_player(4, plr_even));
  EXPECT_TRUE(prio_good_for_player(5, plr_odd));
  EXPECT_FALSE(prio_good_for_player(-3, plr_odd));
  EXPECT_EQ(plr_opponent(plr_odd), plr_even);
  std::vector<player> order;
  plr_iterate([&](player p) { order.push_back(p); });
  // plr_iterate visits player 0 first and then player 1.
  EXPECT_EQ(order, (std::vector<player>{0, 1}));
}

TEST(Solutions, CreateAccessAndMerge) {
  paritygame g = pg_create(3);
  // The solution is sized by g's cells and starts with no node solved.
  solution s = sol_create(g);
  EXPECT_EQ(sol_number_solved(s), 0u);
  sol_set(s, 2, 1);
  EXPECT_EQ(sol_get(s, 2), 1);
  EXPECT_EQ(error_of([&] { sol_get(s, 3); }), kIndexError);
  EXPECT_EQ(error_of([] { str_make(-1); }), "Invalid_argument(\"Array.make\")");
  // Node i maps to 2i, which gives {0, 2, 4} for three cells.
  EXPECT_EQ(sol_init(g, [](node i) { return 2 * i; }), (solution{0, 2, 4}));

  solution a{-1, 1, -1};
  merge_solutions_inplace(a, solution{0, -1, -1, 7});  // read up to a's length
  // Index 0 takes 0 from the other solution; index 1 keeps 1 because the other has -1 there; the
  // other's 7 at index 3 is not read.
  EXPECT_EQ(a, (solution{0, 1, -1}));

  solution same{1};
  // Both solutions have a winner at node 0, and even the equal value 1 counts as a clash.
  EXPECT_EQ(error_of([&] { merge_solutions_inplace(same, solution{1}); }), "Paritygame.Unmergable");

  strategy partial{-1, 4, -1};
  // Index 0 takes 3 from the other strategy; at index 1 the values 4 and 5 clash and the merge
  // throws.
  EXPECT_EQ(error_of([&] { merge_strategies_inplace(partial, strategy{3, 5, 6}); }), "Paritygame.Unmergable");
  EXPECT_EQ(partial, (strategy{3, 4, -1}));  // entries before the clash are merged
  strategy longer{-1, -1};
  // The other strategy has length 1: index 0 takes 2, then reading index 1 fails.
  EXPECT_EQ(error_of([&] { merge_strategies_inplace(longer, strategy{2}); }), kIndexError);
  EXPECT_EQ(longer, (strategy{2, -1}));
}

}  // namespace
}  // namespace zerl::Paritygame
