// Strongly connected components and the component graph.
#include <gtest/gtest.h>

#include <queue>
#include <random>

#include "paritygame/pg_scc.hpp"
#include "support.hpp"

namespace zerl::Paritygame {
namespace {

using test::game_of;
using Ints = std::vector<int>;

TEST(Scc, SmallGraphs) {
  // An empty game has no components and no roots.
  scc_decomposition empty = strongly_connected_components(pg_create(0));
  EXPECT_TRUE(empty.components.empty());
  EXPECT_TRUE(empty.roots.empty());

  scc_decomposition loop = strongly_connected_components(game_of({{0, 0, {0}}}));
  // show_sccs prints the components as index to node set, the topology as index to successor
  // components, and then the roots.
  EXPECT_EQ(show_sccs(loop.components, loop.topology, loop.roots), "{0:{0}} {0->{}} {0}");
  EXPECT_EQ(loop.index, Ints{0});

  paritygame chain = game_of({{0, 0, {1}}, {1, 0, {2}}, {2, 1, {1}}});
  scc_decomposition d = strongly_connected_components(chain);
  // Nodes 1 and 2 form a cycle and share component 1; node 0 reaches it, so component 0 comes
  // first, is the only root, and 1 is the only leaf.
  EXPECT_EQ(show_sccs(d.components, d.topology, d.roots), "{0:{0},1:{1,2}} {0->{1},1->{}} {0}");
  EXPECT_EQ(sccs_compute_leaves(d.roots, d.topology), Ints{1});
  component_edges c = sccs_compute_connectors(chain, d);
  EXPECT_EQ(c.length(), 1u);
  // Connectors map each (source component, target component) pair to its crossing edges; only the
  // edge 0 to 1 crosses here.
  EXPECT_EQ(c.find({0, 1}), (std::vector<std::pair<node, node>>{{0, 1}}));

  // Node 1 is started after node 0 has finished, so it is found first.
  scc_decomposition apart = strongly_connected_components(game_of({{0, 0, {}}, {0, 0, {}}}));
  // The roots are listed as 1, 0, the reverse of the component order.
  EXPECT_EQ(show_sccs(apart.components, apart.topology, apart.roots), "{0:{1},1:{0}} {0->{},1->{}} {1,0}");

  paritygame unreached = game_of({{0, 0, {0}}, {1, 1, {1}}});
  pg_set_priority(unreached, 1, -1);
  // The undefined node 1 gets index -1 and no component.
  EXPECT_EQ(strongly_connected_components(unreached).index, (Ints{0, -1}));
}

TEST(Scc, ComponentGraphHelpers) {
  // 0 -> 1, 0 -> 2, 1 -> 3, 2 -> 3: a diamond of four components.
  const std::vector<Ints> topology{{2, 1}, {3}, {3}, {}};
  // Transposing gives each component its predecessors, so component 3 lists 2 and 1.
  EXPECT_EQ(sccs_compute_transposed_topology(topology), (std::vector<Ints>{{}, {0}, {0}, {2, 1}}));
  EXPECT_EQ(sccs_compute_leaves({0}, topology), Ints{3});
  // With no roots nothing is reached, so there are no leaves.
  EXPECT_EQ(sccs_compute_leaves({}, topology), Ints{});
  // A ladder of shared paths is walked in linear time.
  const int n = 2000;
  std::vector<Ints> ladder(n);
  // Rung i points to i + 2 and i + 1, so the number of distinct paths to the end grows
  // exponentially; finishing requires each component to be visited once.
  for (int i = 0; i + 2 < n; ++i) ladder[static_cast<std::size_t>(i)] = {i + 2, i + 1};
  ladder[n - 2] = {n - 1};
  EXPECT_EQ(sccs_compute_leaves({0}, ladder), Ints{n - 1});
}

// Brute-force reachability: a breadth-first search from each node, with reach[s][s] set so every
// node reaches itself.
std::vector<std::vector<bool>> reachability(const paritygame& g) {
  const std::size_t n = pg_size(g);
  std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
  for (std::size_t s = 0; s < n; ++s) {
    std::queue<node> q;
    q.push(static_cast<node>(s));
    reach[s][s] = true;
    while (!q.empty()) {
      const node v = q.front();
      q.pop();
      ns_iter([&](node w) {
        if (!reach[s][static_cast<std::size_t>(w)]) {
          reach[s][static_cast<std::size_t>(w)] = true;
          q.push(w);
        }
      }, pg_get_successors(g, v));
    }
  }
  return reach;
}

// On random graphs: the components partition the nodes into the classes of
// mutual reachability, numbered in topological order, and the component
// graph, roots, leaves and connectors agree with the edges.
TEST(Scc, AgreeWithReachabilityOnRandomGames) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(rng() % 12);
    paritygame g = test::random_game(rng, n, 3, 3, true);
    const scc_decomposition d = strongly_connected_components(g);
    const auto reach = reachability(g);
    std::vector<int> seen(static_cast<std::size_t>(n), 0);
    // Every node must lie in exactly one component, and its index must name that component.
    for (std::size_t k = 0; k < d.components.size(); ++k) {
      ns_iter([&](node v) {
        ++seen[static_cast<std::size_t>(v)];
        EXPECT_EQ(d.index[static_cast<std::size_t>(v)], static_cast<int>(k));
      }, d.components[k]);
    }
    std::vector<std::set<int>> succ(d.components.size());
    std::set<int> entered;
    std::set<std::pair<int, int>> pairs;
    for (int u = 0; u < n; ++u) {
      EXPECT_EQ(seen[static_cast<std::size_t>(u)], 1) << "round " << round;
      for (int v = 0; v < n; ++v) {
        const bool same = d.index[static_cast<std::size_t>(u)] == d.index[static_cast<std::size_t>(v)];
        // Two nodes share a component exactly when each reaches the other.
        EXPECT_EQ(same, reach[u][v] && reach[v][u]) << "round " << round;
      }
      ns_iter([&](node w) {
        const int a = d.index[static_cast<std::size_t>(u)], b = d.index[static_cast<std::size_t>(w)];
        if (a == b) return;
        // Components are numbered topologically: every crossing edge goes from a lower index to a
        // higher one.
        EXPECT_LT(a, b);
        succ[static_cast<std::size_t>(a)].insert(b);
        entered.insert(b);
      }, pg_get_successors(g, u));
    }
    std::set<int> leaves;
    Ints roots;
    for (std::size_t k = 0; k < d.components.size(); ++k) {
      // Each topology entry lists its successor components without repeats, in descending order.
      EXPECT_EQ(d.topology[k], Ints(succ[k].rbegin(), succ[k].rend()));
      // Roots are the components that no crossing edge enters; prepending puts them in descending
      // order.
      if (!entered.count(static_cast<int>(k))) roots.insert(roots.begin(), static_cast<int>(k));
      if (succ[k].empty()) leaves.insert(static_cast<int>(k));
      for (int j : succ[k]) pairs.insert({static_cast<int>(k), j});
    }
    EXPECT_EQ(d.roots, roots);
    // Every component is reached from some root, so the leaves found from the roots are exactly
    // the components without successors.
    EXPECT_EQ(sccs_compute_leaves(d.roots, d.topology), Ints(leaves.begin(), leaves.end()));
    const component_edges c = sccs_compute_connectors(g, d);
    std::size_t edges = 0;
    c.iter([&](const std::pair<int, int>& key, const std::vector<std::pair<node, node>>& list) {
      EXPECT_TRUE(pairs.count(key));
      for (auto [v, w] : list) {
        EXPECT_EQ(d.index[static_cast<std::size_t>(v)], key.first);
        EXPECT_EQ(d.index[static_cast<std::size_t>(w)], key.second);
      }
      edges += list.size();
    });
    EXPECT_EQ(c.length(), pairs.size());
    std::size_t crossing = 0;
    // Counts the edges whose ends lie in different components; the connectors must hold exactly
    // these.
    pg_edge_iterate([&](node u, node w) { crossing += d.index[static_cast<std::size_t>(u)] != d.index[static_cast<std::size_t>(w)]; }, g);
    EXPECT_EQ(edges, crossing);
  }
}

TEST(Scc, DeepGraphs) {
  const int n = 300000;
  // A ring of n nodes is one component; after the edge n - 1 to 0 is deleted it is a path of n
  // single-node components joined by n - 1 connector pairs, and a search that nested one call per
  // node would go 300000 deep.
  paritygame g = pg_init(n, [](node i) {
    return std::make_tuple(priority(0), plr_even, std::vector<node>{(i + 1) % n}, description());
  });
  EXPECT_EQ(strongly_connected_components(g).components.size(), 1u);
  pg_del_edge(g, n - 1, 0);
  const scc_decomposition d = strongly_connected_components(g);
  EXPECT_EQ(d.components.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(sccs_compute_connectors(g, d).length(), static_cast<std::size_t>(n - 1));
}

}  // namespace
}  // namespace zerl::Paritygame
