// Attractors, dominions and local solvers, checked on small games and
// against a brute-force solution of random games.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "paritygame/pg_attractor.hpp"
#include "paritygame/pg_dominion.hpp"
#include "paritygame/pg_subgames.hpp"
#include "support.hpp"

namespace zerl::Paritygame {
namespace {

using test::format_game_like;
using test::game_of;
using Nodes = std::vector<node>;

TEST(Attractor, ForcesThePlayIntoTheRegion) {
  // 0 (player 1) -> 1; 1 (player 0) -> 2, 3; 3 -> 3.
  paritygame g = game_of({{0, 1, {1}}, {0, 0, {2, 3}}, {0, 1, {2}}, {0, 1, {3}}});
  strategy s = str_create(g);
  EXPECT_EQ(ns_elements(attr_closure_inplace(g, s, plr_even, ns_make({2}))), (Nodes{0, 1, 2}));
  EXPECT_EQ(s, (strategy{-1, 2, -1, -1}));

  // Without the region: node 1 enters with its move into it, node 2 only
  // if it is attracted itself (it is: its only edge leads to itself).
  strategy t{-1, 7, -1, -1};
  auto all = [](node) { return true; };
  EXPECT_EQ(ns_elements(attr_closure_inplace_(g, t, plr_even, ns_make({2}), false, all, false)), (Nodes{0, 1, 2}));
  EXPECT_EQ(t[1], 7);  // not overwritten
  paritygame h = game_of({{0, 0, {1}}, {0, 1, {0}}});
  strategy u = str_create(h);
  EXPECT_EQ(ns_elements(attr_closure_inplace_(h, u, plr_even, ns_make({1}), false, all, true)), (Nodes{0, 1}));
  paritygame k = game_of({{0, 0, {1}}, {0, 0, {}}});
  EXPECT_EQ(ns_elements(attr_closure_inplace_(k, u, plr_even, ns_make({1}), false, all, true)), (Nodes{0}));

  // The filter keeps node 0 out of the queue.
  strategy f = str_create(g);
  EXPECT_EQ(ns_elements(attr_closure_inplace_(g, f, plr_even, ns_make({2}), true, [](node v) { return v != 0; }, true)),
            (Nodes{1, 2}));
}

TEST(Attractor, BothPlayersIntoSolution) {
  paritygame g = game_of({{0, 0, {1, 2}}, {0, 1, {1}}, {0, 1, {2, 0}}});
  solution sol = sol_create(g);
  strategy strat = str_create(g);
  auto [a0, a1] = attractor_closure_inplace_sol_strat(g, sol, strat, ns_make({1}), ns_make({2}));
  EXPECT_EQ(ns_elements(a0), (Nodes{0, 1}));
  EXPECT_EQ(ns_elements(a1), (Nodes{2}));
  EXPECT_EQ(sol, (solution{0, 0, 1}));
  EXPECT_EQ(strat[0], 1);
}

TEST(Attractor, DiamondAndBox) {
  paritygame g = game_of({{0, 0, {1}}, {0, 1, {0, 2}}, {0, 0, {}}, {0, 1, {0}}});
  pg_set_priority(g, 3, -1);
  EXPECT_EQ(diamond(g, NodeSet{0}), (NodeSet{1}));  // 3 is undefined
  EXPECT_EQ(box(g, NodeSet{0, 1}), (NodeSet{0}));
  EXPECT_EQ(box(g, NodeSet{0, 1, 2, 3}), (NodeSet{0, 1}));  // the defined nodes with successors
}

// Outside the attractor, the player's nodes have no edge into it and the
// opponent's nodes an edge out of it; inside, the player's nodes have a
// recorded move into it and the opponent's nodes no way out.
TEST(Attractor, IsClosedOnRandomGames) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(rng() % 15);
    paritygame g = test::random_game(rng, n, 4, 3, true);
    const player pl = static_cast<player>(round % 2);
    nodeset region = ns_empty;
    for (int v = 0; v < n; ++v) {
      if (rng() % 4 == 0) region = ns_add(v, region);
    }
    strategy s = str_create(g);
    const nodeset a = attr_closure_inplace(g, s, pl, region);
    EXPECT_TRUE(ns_for_all([&](node v) { return ns_mem(v, a); }, region));
    for (node v = 0; v < n; ++v) {
      const nodeset& succ = pg_get_successors(g, v);
      const bool own = pg_get_owner(g, v) == pl;
      auto inside = [&](node w) { return ns_mem(w, a); };
      if (!ns_mem(v, a)) {
        EXPECT_FALSE(ns_is_empty(succ) ? false : own ? ns_exists(inside, succ) : ns_for_all(inside, succ));
      } else if (!ns_mem(v, region)) {
        if (own) {
          EXPECT_TRUE(ns_mem(s[static_cast<std::size_t>(v)], succ));
          EXPECT_TRUE(inside(s[static_cast<std::size_t>(v)]));
        } else {
          EXPECT_TRUE(ns_for_all(inside, succ));
        }
      }
    }
  }
}

// The attractor as the least fixpoint, round by round: a node passing the
// filter enters when it is pl's with a successor that passes the filter
// and counts as attracted, or the opponent's with successors all of which
// count as attracted (at least one, or it is never queued).
std::vector<bool> attractor_fixpoint(const paritygame& g, player pl, const nodeset& region, bool include,
                                     const std::function<bool(node)>& filter) {
  const std::size_t n = pg_size(g);
  std::vector<bool> in(n, false);
  auto attracted = [&](node w) { return in[static_cast<std::size_t>(w)] || (!include && ns_mem(w, region)); };
  if (include) ns_iter([&](node v) { in[static_cast<std::size_t>(v)] = true; }, region);
  for (bool grew = true; grew;) {
    grew = false;
    for (node v = 0; v < static_cast<node>(n); ++v) {
      const nodeset& succ = pg_get_successors(g, v);
      if (in[static_cast<std::size_t>(v)] || !filter(v) || ns_is_empty(succ)) continue;
      const bool enters = pg_get_owner(g, v) == pl
                              ? ns_exists([&](node w) { return filter(w) && attracted(w); }, succ)
                              : ns_for_all(attracted, succ);
      if (enters) in[static_cast<std::size_t>(v)] = grew = true;
    }
  }
  return in;
}

std::vector<bool> members(const nodeset& s, std::size_t n) {
  std::vector<bool> in(n, false);
  ns_iter([&](node v) { in[static_cast<std::size_t>(v)] = true; }, s);
  return in;
}

// From every attracted node, pl's recorded moves (which pass the filter)
// and every edge of the other nodes lead into the region without a cycle.
void expect_attracting_strategy(const paritygame& g, const strategy& s, player pl, const nodeset& region,
                                const std::function<bool(node)>& filter, const std::vector<bool>& in) {
  std::vector<int> state(pg_size(g), 0);  // 1 on the path, 2 leads into the region
  std::function<bool(node)> leads_in = [&](node v) {
    const std::size_t i = static_cast<std::size_t>(v);
    if (ns_mem(v, region)) return true;
    if (!in[i] || state[i] == 1) return false;
    if (state[i] == 2) return true;
    state[i] = 1;
    const nodeset& succ = pg_get_successors(g, v);
    if (pg_get_owner(g, v) == pl) {
      if (!ns_mem(s[i], succ) || !filter(s[i]) || !leads_in(s[i])) return false;
    } else if (!ns_for_all(leads_in, succ)) {
      return false;
    }
    state[i] = 2;
    return true;
  };
  for (node v = 0; v < static_cast<node>(pg_size(g)); ++v) {
    if (in[static_cast<std::size_t>(v)]) {
      EXPECT_TRUE(leads_in(v)) << v;
    }
  }
}

// A chain of player-0 nodes i -> i-1 into the target 0, a player-1 node
// 1 + d with an edge to every chain node, a player-0 node 2 + d choosing
// between it and a trap 3 + d, and a player-1 node 4 + d with an edge to
// the trap as well.
TEST(Attractor, WideOpponentNode) {
  const node d = 3000;
  const node wide = d + 1, chooser = d + 2, trap = d + 3, escapes = d + 4;
  std::vector<test::NodeSpec> spec;
  for (node i = 0; i <= d; ++i) spec.push_back({0, plr_even, i > 0 ? Nodes{i - 1} : Nodes{}});
  Nodes all_chain;
  for (node i = 1; i <= d; ++i) all_chain.push_back(i);
  spec.push_back({0, plr_odd, all_chain});
  spec.push_back({0, plr_even, {wide, trap}});
  spec.push_back({1, plr_odd, {trap}});
  Nodes to_trap = all_chain;
  to_trap.push_back(trap);
  spec.push_back({0, plr_odd, to_trap});
  const paritygame g = game_of(spec);
  const nodeset target = ns_make({0});
  auto all = [](node) { return true; };

  strategy s = str_create(g);
  const nodeset a = attr_closure_inplace(g, s, plr_even, target);
  const std::vector<bool> in = members(a, pg_size(g));
  EXPECT_EQ(in, attractor_fixpoint(g, plr_even, target, true, all));
  EXPECT_TRUE(in[static_cast<std::size_t>(wide)] && in[static_cast<std::size_t>(chooser)]);
  EXPECT_FALSE(in[static_cast<std::size_t>(trap)] || in[static_cast<std::size_t>(escapes)]);
  EXPECT_EQ(s[static_cast<std::size_t>(chooser)], wide);
  for (node i = 1; i <= d; ++i) ASSERT_EQ(s[static_cast<std::size_t>(i)], i - 1);
  expect_attracting_strategy(g, s, plr_even, target, all, in);

  // Both regions at once: the trap is player 1's, and the node that can
  // escape there is his too.
  solution sol = sol_create(g);
  strategy t = str_create(g);
  auto [a0, a1] = attractor_closure_inplace_sol_strat(g, sol, t, target, ns_make({trap}));
  EXPECT_EQ(members(a0, pg_size(g)), in);
  EXPECT_EQ(ns_elements(a1), (Nodes{trap, escapes}));
  s[static_cast<std::size_t>(escapes)] = trap;
  EXPECT_EQ(t, s);
}

// Random games with a few wide nodes, regions and filters, with and
// without the region included: the set agrees with the fixpoint and the
// moves attract.
TEST(Attractor, AgreesWithTheFixpoint) {
  std::mt19937 rng(23);
  for (int round = 0; round < 400; ++round) {
    const int n = 2 + static_cast<int>(rng() % 40);
    std::vector<test::NodeSpec> spec;
    for (int v = 0; v < n; ++v) {
      test::NodeSpec sp{0, static_cast<player>(rng() % 2), {}};
      const bool wide = rng() % 8 == 0;
      const int degree = wide ? n : static_cast<int>(rng() % 3);
      for (int k = 0; k < degree; ++k) {
        if (!wide || rng() % 4 != 0) sp.succs.push_back(wide ? k : static_cast<node>(rng() % n));
      }
      spec.push_back(std::move(sp));
    }
    const paritygame g = game_of(spec);
    const player pl = static_cast<player>(rng() % 2);
    const bool include = rng() % 2 == 0;
    nodeset region = ns_empty;
    std::vector<bool> blocked(static_cast<std::size_t>(n));
    for (int v = 0; v < n; ++v) {
      if (rng() % 5 == 0) region = ns_add(v, region);
      blocked[static_cast<std::size_t>(v)] = rng() % 6 == 0;
    }
    const std::function<bool(node)> filter = [&](node v) { return !blocked[static_cast<std::size_t>(v)]; };
    strategy s = str_create(g);
    const nodeset a = attr_closure_inplace_(g, s, pl, region, include, filter, true);
    const std::vector<bool> in = members(a, pg_size(g));
    ASSERT_EQ(in, attractor_fixpoint(g, pl, region, include, filter)) << round << " " << format_game_like(g);
    expect_attracting_strategy(g, s, pl, region, filter, in);
  }
}

// Many attractors of one or two nodes in one game of clusters of up to
// a hundred nodes, some with a node wide across its cluster: each agrees
// with the fixpoint and its moves attract.
TEST(Attractor, SmallRegionsOfALargeGame) {
  std::mt19937 rng(31);
  std::vector<test::NodeSpec> spec;
  while (spec.size() < 10000) {
    const int first = static_cast<int>(spec.size()), size = 1 + static_cast<int>(rng() % 100);
    for (int v = 0; v < size; ++v) {
      test::NodeSpec sp{0, static_cast<player>(rng() % 2), {}};
      const int degree = rng() % 10 == 0 ? size : static_cast<int>(rng() % 4);
      for (int k = 0; k < degree; ++k) sp.succs.push_back(first + static_cast<node>(rng() % size));
      spec.push_back(std::move(sp));
    }
  }
  const paritygame g = game_of(spec);
  const int n = static_cast<int>(pg_size(g));
  for (int round = 0; round < 100; ++round) {
    const player pl = static_cast<player>(rng() % 2);
    const bool include = rng() % 2 == 0;
    const node v = static_cast<node>(rng() % n);
    const nodeset region = rng() % 2 ? ns_make({v}) : ns_make({v, static_cast<node>(rng() % n)});
    const node blocked = static_cast<node>(rng() % n);
    const std::function<bool(node)> filter = [&](node w) { return w != blocked; };
    strategy s = str_create(g);
    const nodeset a = attr_closure_inplace_(g, s, pl, region, include, filter, true);
    const std::vector<bool> in = members(a, pg_size(g));
    ASSERT_EQ(in, attractor_fixpoint(g, pl, region, include, filter)) << round;
    expect_attracting_strategy(g, s, pl, region, filter, in);
  }
}

// The winner of every node, by trying every positional strategy of both
// players: player 0 wins from v when some strategy of hers beats every
// strategy of his. Needs a successor at every node.
solution brute_force(const paritygame& g) {
  const int n = static_cast<int>(pg_size(g));
  std::vector<Nodes> succ;
  for (int v = 0; v < n; ++v) succ.push_back(ns_elements(pg_get_successors(g, v)));
  auto strategies = [&](player p) {
    std::vector<Nodes> all{Nodes(static_cast<std::size_t>(n), nd_none)};
    for (int v = 0; v < n; ++v) {
      if (pg_get_owner(g, v) != p) continue;
      std::vector<Nodes> next;
      for (const Nodes& s : all) {
        for (node w : succ[static_cast<std::size_t>(v)]) {
          next.push_back(s);
          next.back()[static_cast<std::size_t>(v)] = w;
        }
      }
      all = std::move(next);
    }
    return all;
  };
  const auto s0 = strategies(plr_even), s1 = strategies(plr_odd);
  solution sol(static_cast<std::size_t>(n), plr_odd);
  for (int start = 0; start < n; ++start) {
    for (const Nodes& a : s0) {
      bool wins_all = true;
      for (const Nodes& b : s1) {
        std::vector<int> step(static_cast<std::size_t>(n), -1);
        std::vector<node> path;
        node v = start;
        while (step[static_cast<std::size_t>(v)] < 0) {
          step[static_cast<std::size_t>(v)] = static_cast<int>(path.size());
          path.push_back(v);
          const Nodes& s = pg_get_owner(g, v) == plr_even ? a : b;
          v = s[static_cast<std::size_t>(v)];
        }
        priority top = -1;
        for (std::size_t i = static_cast<std::size_t>(step[static_cast<std::size_t>(v)]); i < path.size(); ++i)
          top = std::max(top, pg_get_priority(g, path[i]));
        if (top % 2 == 1) {
          wins_all = false;
          break;
        }
      }
      if (wins_all) {
        sol[static_cast<std::size_t>(start)] = plr_even;
        break;
      }
    }
  }
  return sol;
}

// The recursive solver over attractors and subgames.
solution zielonka(const paritygame& g) {
  const std::size_t n = pg_size(g);
  if (n == 0) return {};
  const priority p = pg_max_prio(g);
  const player pl = plr_benefits(p), op = plr_opponent(pl);
  strategy scratch = str_create(g);
  const nodeset a = attr_closure_inplace(g, scratch, pl, pg_prio_nodes(g, p));
  auto [h, to_new, to_old] = subgame_by_node_filter(g, [&](node v) { return !ns_mem(v, a); });
  const solution w = zielonka(h);
  nodeset lost = ns_empty;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i] == op) lost = ns_add(to_old(static_cast<node>(i)), lost);
  }
  solution sol(n, pl);
  if (ns_is_empty(lost)) return sol;
  const nodeset b = attr_closure_inplace(g, scratch, op, lost);
  auto [h2, to_new2, to_old2] = subgame_by_node_filter(g, [&](node v) { return !ns_mem(v, b); });
  const solution w2 = zielonka(h2);
  for (std::size_t v = 0; v < n; ++v) {
    sol[v] = ns_mem(static_cast<node>(v), b) ? op : w2[static_cast<std::size_t>(to_new2(static_cast<node>(v)))];
  }
  return sol;
}

std::pair<solution, strategy> solve(const paritygame& g) { return {zielonka(g), str_create(g)}; }

nodeset won_by(const solution& sol, player pl) {
  nodeset s = ns_empty;
  for (std::size_t v = 0; v < sol.size(); ++v) {
    if (sol[v] == pl) s = ns_add(static_cast<node>(v), s);
  }
  return s;
}

// Winning regions computed over attractors and subgames agree with brute
// force, and each is a dominion of its winner.
TEST(Attractor, SolvesRandomGamesAsBruteForceDoes) {
  std::mt19937 rng(5);
  int won[2] = {0, 0};
  for (int round = 0; round < 150; ++round) {
    const int n = 1 + static_cast<int>(rng() % 7);
    paritygame g = test::random_game(rng, n, 5, 2);
    const solution expected = brute_force(g);
    for (int w : expected) ++won[w];
    ASSERT_EQ(zielonka(g), expected) << format_game_like(g);
    plr_iterate([&](player pl) {
      const nodeset w = won_by(expected, pl);
      if (ns_is_empty(w)) return;
      EXPECT_TRUE(pg_set_closed(g, w, pl));
      EXPECT_TRUE(pg_set_dominion(solve, g, w, pl).has_value());
      const nodeset other = won_by(expected, plr_opponent(pl));
      if (!ns_is_empty(other)) {
        EXPECT_FALSE(pg_set_dominion(solve, g, ns_union(w, other), pl).has_value());
      }
    });
  }
}


TEST(Dominion, ClosedSetsAndTheirStrategies) {
  paritygame g = game_of({{0, 0, {1}}, {2, 1, {0, 2}}, {1, 0, {}}, {4, 0, {3}}});
  EXPECT_FALSE(pg_set_closed(g, ns_make({2}), plr_even));  // her node without successors
  EXPECT_TRUE(pg_set_closed(g, ns_make({2}), plr_odd));
  EXPECT_TRUE(pg_set_closed(g, ns_make({0, 1}), plr_odd));
  EXPECT_FALSE(pg_set_closed(g, ns_make({0, 1}), plr_even));

  // The solver's strategy is carried back to the game's numbers.
  auto fixed = [](const paritygame& h) { return std::make_pair(solution(pg_size(h), 1), strategy{1, 0}); };
  auto d = pg_set_dominion(fixed, g, ns_make({0, 1}), plr_odd);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(*d, (strategy{1, 0, -1, -1}));
  auto undecided = [](const paritygame& h) { return std::make_pair(solution{1, -1}, str_create(h)); };
  EXPECT_FALSE(pg_set_dominion(undecided, g, ns_make({0, 1}), plr_odd).has_value());
  // The whole result counts, also past the subgame's nodes.
  auto longer = [](const paritygame&) { return std::make_pair(solution{1, 1, 0}, strategy{1, 0, -1}); };
  EXPECT_FALSE(pg_set_dominion(longer, g, ns_make({0, 1}), plr_odd).has_value());
  auto shorter = [](const paritygame&) { return std::make_pair(solution{1}, strategy{1, 0}); };
  EXPECT_EQ(test::error_of([&] { pg_set_dominion(shorter, g, ns_make({0, 1}), plr_odd); }), test::kIndexError);
  EXPECT_FALSE(pg_set_dominion(fixed, g, ns_make({0}), plr_even).has_value());  // not closed
}

TEST(Dominion, LocalSolvers) {
  paritygame g = game_of({{0, 0, {1, 2}}, {1, 1, {3}}, {2, 0, {0}}, {3, 1, {3}}, {4, 0, {1}}});
  // A local solution that always chooses the first successor follows one path.
  int asked = 0;
  partial_solver first = [&](const partial_paritygame& v) -> local_solution {
    return [&asked, v](node x) {
      ++asked;
      return std::make_pair(plr_even, std::optional<node>(Dsbasedata::Enumerators::head(v.delta(x))));
    };
  };
  auto [sol, strat] = partially_solve_dominion(g, 0, first);
  EXPECT_EQ(sol, (solution{0, 0, -1, 0, -1}));
  EXPECT_EQ(strat, (strategy{1, 3, -1, 3, -1}));
  EXPECT_EQ(asked, 3);

  // Without choices every successor is expanded, depth first.
  std::vector<node> order;
  partial_solver none = [&](const partial_paritygame&) -> local_solution {
    return [&](node x) {
      order.push_back(x);
      return std::make_pair(plr_odd, std::optional<node>());
    };
  };
  partially_solve_dominion(g, 0, none);
  EXPECT_EQ(order, (std::vector<node>{0, 1, 3, 2}));

  // One run per undecided node; decided nodes look like sinks of their winner.
  int runs = 0;
  std::vector<std::pair<priority, player>> seen_data;
  partial_solver counting = [&](const partial_paritygame& v) -> local_solution {
    ++runs;
    if (v.start == 4) {
      seen_data.push_back(v.data(1));
      EXPECT_EQ(Dsbasedata::Enumerators::to_list(v.delta(1)), std::vector<node>{1});
    }
    return [](node) { return std::make_pair(plr_odd, std::optional<node>()); };
  };
  auto [all, s2] = partially_solve_game(g, counting);
  EXPECT_EQ(all, (solution{1, 1, 1, 1, 1}));
  EXPECT_EQ(runs, 2);  // from 0 (reaching 1, 2, 3) and from 4
  EXPECT_EQ(seen_data, (std::vector<std::pair<priority, player>>{{1, 1}}));

  partial_solver undecided = [](const partial_paritygame&) -> local_solution {
    return [](node) { return std::make_pair(-1, std::optional<node>()); };
  };
  EXPECT_EQ(test::error_of([&] { partially_solve_dominion(g, 0, undecided); }),
            "Failure(\"partial solver: winner must be 0 or 1\")");
}

TEST(Dominion, CountingView) {
  paritygame g = game_of({{0, 0, {1}}, {1, 1, {0}}});
  auto [counter, view] = induce_counting_partialparitygame(g, 0);
  view.data(1);
  view.delta(1);
  view.desc(1);
  EXPECT_EQ(*counter, 1);
  EXPECT_EQ(view.desc(0), description("0"));
  EXPECT_EQ(*counter, 2);
  EXPECT_EQ(view.data(1), (std::pair<priority, player>{1, 1}));
}

}  // namespace
}  // namespace zerl::Paritygame
