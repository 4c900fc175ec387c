/*
 * Tests GraphUtils searches over rooted graphs, each a start node with a successors function that
 * returns an iterator. It also tests two graph containers: DynamicGraph, keyed by node with data
 * and edge sets, and Digraph, with node handles. Searches track visited nodes through an
 * occurrence function, which reports whether a node was already seen and marks it; the variants
 * ending in 2 take one from the caller. Maximal distances also need predecessors, and they raise
 * Failure when a reachable node has no predecessors or lies on a cycle that avoids the start.
 * Chain tests run on a thread of their own, showing that the searches finish on a chain of a
 * million nodes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dsgraph.hpp"

namespace {

namespace GU = zerl::Dsgraph::GraphUtils;
using Graph = zerl::Dsgraph::DynamicGraph<int, std::string>;
using V = std::vector<int>;

// A graph given by successor lists.
GU::rooted_graph<int> rooted(int start, std::map<int, V> succ) {
  // The map is captured by value; a node absent from it has no successors.
  return {start, [succ](const int& v) {
            auto it = succ.find(v);
            return zerl::Dsbasedata::Iterators::of_list(it == succ.end() ? V{} : it->second);
          }};
}

TEST(GraphUtilsTest, Reachability) {
  int asked = 0;
  GU::rooted_graph<int> counting{0, [&asked](const int&) {
                                   ++asked;
                                   return zerl::Dsbasedata::Iterators::of_list(V{1});
                                 }};
  // The start itself satisfies the test, so the search returns before asking for any successor.
  EXPECT_TRUE(GU::is_reachable(counting, [](int v) { return v == 0; }));
  EXPECT_EQ(asked, 0);
  auto g = rooted(0, {{0, {1, 2}}, {1, {0}}, {2, {3}}});
  EXPECT_TRUE(GU::is_reachable(g, [](int v) { return v == 3; }));
  EXPECT_FALSE(GU::is_reachable(g, [](int v) { return v == 4; }));
  auto occ = GU::default_occurrence_func<int>();
  occ(0);
  // occ already marks 0 as seen, so the search treats the start as visited and finds nothing,
  // although every node would pass.
  EXPECT_FALSE(GU::is_reachable2(occ, g, [](int) { return true; }));
  // The cycle through 0 and 1 is visited once, and elements lists the nodes in ascending order.
  EXPECT_EQ(GU::build_reachability_set(g).elements(), (V{0, 1, 2, 3}));
  EXPECT_EQ(GU::build_reachability_set(rooted(7, {})).elements(), (V{7}));
}

TEST(GraphUtilsTest, MinimalDistancesByLevels) {
  // start 0 -> a 1, b 2; a -> c 3; b -> d 4, and 1 -> 4 -> 5 -> 3 longer.
  auto g = rooted(0, {{0, {1, 2}}, {1, {3}}, {2, {4}}, {4, {5}}, {5, {1}}});
  std::vector<std::pair<int, std::int64_t>> seen;
  GU::iterate_with_minimal_distance(g, [&](int v, std::int64_t d) { seen.emplace_back(v, d); });
  // Each node is reported once, with the fewest edges from the start. 3 gets 2 via 1, not 5 via 2,
  // 4, 5 and 1, and 1, reached again from 5, is not reported again.
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::int64_t>>{{0, 0}, {1, 1}, {2, 1}, {4, 2}, {3, 2}, {5, 3}}));
}

TEST(GraphUtilsTest, MaximalDistancesAlongPredecessors) {
  std::map<int, V> succ{{0, {1, 2}}, {1, {2, 0}}}, pred{{1, {0}}, {2, {0, 1}}, {0, {1}}};
  auto of = [](std::map<int, V> m) {
    return GU::successors<int>([m](const int& v) {
      auto it = m.find(v);
      return zerl::Dsbasedata::Iterators::of_list(it == m.end() ? V{} : it->second);
    });
  };
  std::map<int, std::int64_t> dist;
  GU::iterate_with_maximal_distance_single_loop(GU::rooted_graph_with_pred<int>{0, of(succ), of(pred)},
                                                [&](int v, std::int64_t d) { dist[v] = d; });
  // Distances are longest paths from the start, so 2 gets 2 via 1, while the edge from 1 back to 0
  // leaves the start at 0.
  EXPECT_EQ(dist, (std::map<int, std::int64_t>{{0, 0}, {1, 1}, {2, 2}}));

  // A reachable node without predecessors, and a cycle avoiding the start.
  auto f = [](int, std::int64_t) {};
  try {
    // Node 1 is reachable but has no predecessors, which ends the walk with a Failure whose text
    // is pinned here.
    GU::iterate_with_maximal_distance_single_loop(GU::rooted_graph_with_pred<int>{0, of({{0, {1}}}), of({})}, f);
    ADD_FAILURE();
  } catch (const zerl::Failure& e) {
    EXPECT_EQ(e.message, "tl");
  }
  // The cycle between 1 and 2 makes their longest distances unbounded, and the walk raises
  // Failure.
  EXPECT_THROW(GU::iterate_with_maximal_distance_single_loop(
                   GU::rooted_graph_with_pred<int>{0, of({{0, {1}}, {1, {2}}}), of({{1, {0, 2}}, {2, {1}}})}, f),
               zerl::Failure);
}

// The searches visit in the order of the successor lists, depth first.
TEST(GraphUtilsTest, DepthFirstOrder) {
  std::map<int, V> succ{{0, {2, 1}}, {2, {3}}, {1, {3, 4}}}, pred{{1, {0}}, {2, {0}}, {3, {2, 1}}, {4, {1}}};
  V tested;
  EXPECT_FALSE(GU::is_reachable(rooted(0, succ), [&](int v) {
    tested.push_back(v);
    return false;
  }));
  // 3 is reached through 2 first and is not visited again from 1.
  EXPECT_EQ(tested, (V{0, 2, 3, 1, 4}));
  tested.clear();
  EXPECT_TRUE(GU::is_reachable(rooted(0, succ), [&](int v) {
    tested.push_back(v);
    return v == 3;
  }));
  EXPECT_EQ(tested, (V{0, 2, 3}));

  std::vector<std::pair<int, std::int64_t>> seen;
  // Reuses rooted's successor function, taken from its next field.
  const auto of = [](const std::map<int, V>& m) { return rooted(0, m).next; };
  GU::iterate_with_maximal_distance_single_loop(GU::rooted_graph_with_pred<int>{0, of(succ), of(pred)},
                                                [&](int v, std::int64_t d) { seen.emplace_back(v, d); });
  // Nodes are reported in depth-first order; 3 gets 2 through either predecessor, since both are
  // at distance 1.
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::int64_t>>{{0, 0}, {2, 1}, {3, 2}, {1, 1}, {4, 2}}));
}

// Runs fn on a thread of its own, with a thread's ordinary stack.
template <class F>
void on_thread(F fn) {
  // An exception from fn is carried out of the thread and rethrown after join, so the caller sees
  // it.
  std::exception_ptr error;
  std::thread t([&] {
    try {
      fn();
    } catch (...) {
      error = std::current_exception();
    }
  });
  t.join();
  if (error) std::rethrow_exception(error);
}

// Far deeper than an ordinary stack holds one frame per node; sanitizer
// frames are several times larger, and their trees slower.
#ifdef __SANITIZE_ADDRESS__
constexpr int kChain = 100000;
#else
constexpr int kChain = 1000000;
#endif

// A chain 0 -> 1 -> ... -> kChain-1; with a shortcut, the start's first
// edge leads to the end.
GU::successors<int> chain(bool shortcut) {
  return [shortcut](const int& v) {
    // With the shortcut, only node 0 has two successors; the last node has none.
    return zerl::Dsbasedata::Iterators::of_list(v == 0 && shortcut ? V{kChain - 1, 1} : v + 1 < kChain ? V{v + 1} : V{});
  };
}
GU::occurrence<int> seen_chain_nodes() {
  // One flag per chain node, shared by every copy of the occurrence function so that all copies
  // see the same marks.
  auto seen = std::make_shared<std::vector<bool>>(kChain);
  return [seen](const int& v) {
    // Returns true for a repeat and marks a first visit.
    if ((*seen)[static_cast<std::size_t>(v)]) return true;
    (*seen)[static_cast<std::size_t>(v)] = true;
    return false;
  };
}

TEST(GraphUtilsTest, ChainsOnAnOrdinaryStack) {
  on_thread([] {
    const GU::rooted_graph<int> g{0, chain(false)};
    EXPECT_TRUE(GU::is_reachable2(seen_chain_nodes(), g, [](int v) { return v == kChain - 1; }));
    // No node passes, so the whole chain is walked without a match.
    EXPECT_FALSE(GU::is_reachable2(seen_chain_nodes(), g, [](int v) { return v < 0; }));
    EXPECT_EQ(GU::build_reachability_set(g).cardinal(), kChain);

    // The end is visited first; its distance needs the whole chain of
    // predecessors.
    const GU::successors<int> prev = [](const int& v) {
      // The end's predecessors are the node before it and, for the shortcut edge, 0.
      return zerl::Dsbasedata::Iterators::of_list(v == kChain - 1 ? V{v - 1, 0} : v > 0 ? V{v - 1} : V{});
    };
    std::int64_t calls = 0;
    bool exact = true;
    GU::iterate_with_maximal_distance_single_loop2(seen_chain_nodes(), GU::rooted_graph_with_pred<int>{0, chain(true), prev},
                                                   [&](int v, std::int64_t d) {
                                                     // Along the chain, the longest path to v has v
                                                     // edges, so each node must get exactly d = v. The
                                                     // end gets kChain - 1 despite its one-edge shortcut
                                                     // from 0.
                                                     exact = exact && d == v;
                                                     ++calls;
                                                   });
    // Each of the kChain nodes is reported exactly once.
    EXPECT_EQ(calls, kChain);
    EXPECT_TRUE(exact);
  });
}

Graph three_nodes() {
  Graph g = Graph::make();
  for (int i = 1; i <= 3; ++i) g.add_node(i, std::to_string(i));
  return g;
}

TEST(DynamicGraphTest, NodesEdgesOrderings) {
  Graph g = three_nodes();
  // Adding an existing node keeps its data.
  g.add_node(1, "other");
  EXPECT_EQ(g.get_node_data(1), "1");
  g.set_node_data(1, "one");
  EXPECT_EQ(g.get_node_data(1), "one");
  EXPECT_THROW(g.get_node_data(9), zerl::NotFound);

  // add_cmp registers an ordering and returns the number that iter_by takes; b - a gives
  // descending order.
  const std::int64_t down = g.add_cmp([](const int& a, const int& b) { return b - a; });
  g.add_node(4, "4");
  g.del_node(2);
  V order;
  g.iter_by([&](int v) { order.push_back(v); }, down);
  EXPECT_EQ(order, (V{4, 3, 1}));
  // 5 is not a registered ordering number, so iter_by refuses it.
  EXPECT_THROW(g.iter_by([](int) {}, 5), zerl::InvalidArgument);
  EXPECT_EQ(g.size(), 3);

  // head_copy has no nodes but keeps the ordering numbers, so iter_by with down still works on it.
  Graph h = g.head_copy();
  EXPECT_EQ(h.size(), 0);
  h.iter_by([](int) {}, down);

  // add_edge needs both ends and records nothing otherwise.
  EXPECT_THROW(g.add_edge(1, 9), zerl::NotFound);
  EXPECT_TRUE(g.get_node_succ(1).is_empty());
  g.add_edge(1, 3);
  // A repeated edge is stored once.
  g.add_edge(1, 3);
  EXPECT_EQ(g.get_node_succ(1).elements(), (V{3}));
  EXPECT_TRUE(g.has_edge(1, 3));
  g.del_edge(1, 3);
  EXPECT_FALSE(g.has_edge(1, 3));
  // del_edge also drops 1 from 3's predecessors.
  EXPECT_TRUE(g.get_node_pred(3).is_empty());
}

TEST(DynamicGraphTest, DeletingANodeWithALoop) {
  Graph g = three_nodes();
  g.add_edge(1, 1);
  g.add_edge(1, 2);
  g.add_edge(3, 1);
  Graph copy = g.copy_graph();
  // Deleting 1 must also clear its loop, its edge to 2 and the edge from 3 out of the other nodes'
  // sets; the copy keeps all of them.
  g.del_node(1);
  g.iter([](int v, const Graph::entry& e) {
    EXPECT_FALSE(std::get<1>(e).mem(1)) << v;
    EXPECT_FALSE(std::get<2>(e).mem(1)) << v;
  });
  EXPECT_FALSE(g.has_node(1));
  EXPECT_TRUE(copy.has_edge(1, 1));
  EXPECT_EQ(copy.size(), 3);
}

TEST(DynamicGraphTest, SubGraphsAndSearch) {
  Graph g = three_nodes();
  g.add_edge(1, 1);
  g.add_edge(1, 2);
  g.add_edge(2, 3);
  // Refusing every edge leaves no node in the result.
  EXPECT_EQ(g.sub_graph_by_edge_pred([](int, int) { return false; }).size(), 0);
  // Dropping only the loop keeps all three nodes, which lie on kept edges, together with their
  // data.
  Graph kept = g.sub_graph_by_edge_pred([](int x, int y) { return x != y; });
  EXPECT_EQ(kept.size(), 3);
  EXPECT_FALSE(kept.has_edge(1, 1));
  EXPECT_EQ(kept.get_node_data(3), "3");

  // With a closure that includes nothing, the result is node 1 alone, but with its loop.
  Graph alone = g.sub_graph_by_node_closure(1, [](int, const std::function<void(const int&)>&) {});
  EXPECT_EQ(alone.size(), 1);
  EXPECT_TRUE(alone.has_edge(1, 1));
  Graph closed = g.sub_graph_by_node_closure(1, [&g](int v, const std::function<void(const int&)>& include) {
    g.get_node_succ(v).iter([&](int w) { include(w); });
  });
  EXPECT_EQ(closed.size(), 3);
  EXPECT_TRUE(closed.has_edge(2, 3));

  auto yes = [](int) { return true; };
  // Only nodes passing the first predicate are entered, and 3 is found through 2.
  EXPECT_TRUE(g.depth_find(1, yes, [](int v) { return v == 3; }));
  // 2 is refused, so 3 cannot be reached from 1.
  EXPECT_FALSE(g.depth_find(1, [](int v) { return v != 2; }, [](int v) { return v == 3; }));
  // The start is not tested itself: 3 has no successors, so nothing passes. The loop on 0 below
  // lets 0 be found as its own successor.
  EXPECT_FALSE(g.depth_find(3, yes, yes));
  Graph loop = Graph::make();
  loop.add_node(0, "");
  loop.add_edge(0, 0);
  EXPECT_TRUE(loop.depth_find(0, yes, yes));
  // An unknown start raises NotFound.
  EXPECT_THROW(g.depth_find(9, yes, yes), zerl::NotFound);
}

TEST(DynamicGraphTest, DepthFindAlongAChainOnAnOrdinaryStack) {
  on_thread([] {
    using Chain = zerl::Dsgraph::DynamicGraph<int, int>;
    Chain g = Chain::make();
    // Nodes 0 to kChain - 1, with an edge from each node to the next.
    for (int v = 0; v < kChain; ++v) g.add_node(v, 0);
    for (int v = 0; v + 1 < kChain; ++v) g.add_edge(v, v + 1);
    auto yes = [](int) { return true; };
    EXPECT_TRUE(g.depth_find(0, yes, [](int v) { return v == kChain - 1; }));
    EXPECT_FALSE(g.depth_find(0, yes, [](int v) { return v < 0; }));
  });
}

TEST(DigraphTest, EdgesAndCounts) {
  using D = zerl::Dsgraph::Digraph<std::string>;
  D g = D::create();
  auto x = g.add_node("x");
  auto y = g.add_empty_node();
  auto z = g.add_node("z");
  EXPECT_EQ(D::get_content(x), "x");
  EXPECT_THROW(D::get_content(y), zerl::NotFound);
  // x compares below y.
  EXPECT_LT(D::compare(x, y), 0);
  g.add_edge(x, y);
  g.add_edge(x, y);
  // The second add of the same edge is not counted again, and deleting an absent edge leaves the
  // count at 0.
  EXPECT_EQ(g.edge_count(), 1);
  g.del_edge(x, y);
  EXPECT_EQ(g.edge_count(), 0);
  EXPECT_TRUE(D::get_fwd_edges(x).is_empty());
  EXPECT_TRUE(D::get_bwd_edges(y).is_empty());
  g.del_edge(x, y);
  EXPECT_EQ(g.edge_count(), 0);

  g.add_edge(z, z);
  g.add_edge(z, x);
  g.add_edge(y, x);
  EXPECT_EQ(g.edge_count(), 3);
  g.del_node(z);
  // Deleting z removes its loop and its edge to x, leaving only the edge from y to x.
  EXPECT_EQ(g.edge_count(), 1);
  EXPECT_EQ(g.node_count(), 2);
  EXPECT_FALSE(D::get_bwd_edges(x).mem(z));
  // z's own edge sets still hold x after the deletion; only the remaining nodes and the graph's
  // counts drop z.
  EXPECT_TRUE(D::get_fwd_edges(z).mem(x));
  EXPECT_FALSE(g.get_nodes().mem(z));
}

TEST(DigraphTest, EdgesLiveAsLongAsTheirGraph) {
  using D = zerl::Dsgraph::Digraph<int>;
  std::optional<D::node> kept;
  {
    D g = D::create();
    auto a = g.add_node(1);
    auto b = g.add_node(2);
    g.add_edge(a, b);
    g.add_edge(b, a);
    // kept copies the handle, which outlives the graph's scope.
    kept = a;
    EXPECT_EQ(D::get_fwd_edges(a).cardinal(), 1);
  }
  // Once the graph is gone, the node's edges are empty, but its content remains.
  EXPECT_TRUE(D::get_fwd_edges(*kept).is_empty());
  EXPECT_EQ(D::get_content(*kept), 1);
}

}  // namespace
