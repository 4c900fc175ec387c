// Games explored from a local description.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "paritygame/pg_build.hpp"
#include "support.hpp"

namespace zerl::Paritygame {
namespace {

using Edges = std::vector<std::pair<node, node>>;

// Collects each edge as a (source, target) pair in the order pg_edge_iterate visits them, so a
// test can compare the whole edge list with one equality.
Edges edges_of(const paritygame& g) {
  Edges e;
  pg_edge_iterate([&](node u, node v) { e.emplace_back(u, v); }, g);
  return e;
}

// A description over named nodes; records the order in which nodes are
// explored.
struct Named {
  // Successor lists by node name; lookup goes through at, so a name without an entry throws
  // std::out_of_range, which the error test relies on.
  std::map<std::string, std::vector<std::string>> succ;
  std::vector<std::string> init;
  // Appended by the successor callback each time the builder asks for a node's successors, so its
  // length counts explorations and its order is the visiting order.
  std::vector<std::string> explored;

  // Names compare lexicographically, the owner is the name length mod 2, the priority is the first
  // letter's distance from 'a' and the description is the name itself; the lambdas capturing this
  // read this object's fields, so it must outlive the returned game.
  local_game<std::string> game() {
    return local_game<std::string>{
        [](const std::string& a, const std::string& b) { return a.compare(b); },
        [](const std::string& x) { return player(x.size() % 2); },
        [](const std::string& x) { return priority(x[0] - 'a'); },
        [this](const std::string& x) {
          explored.push_back(x);
          return succ.at(x);
        },
        [](const std::string& x) { return description(x); },
        [this] { return init; },
    };
  }
};

TEST(Build, NumbersNodesInOrderOfDiscovery) {
  Named d{{{"a", {"b", "c"}}, {"b", {"a"}}, {"c", {"c"}}}, {"a"}, {}};
  Build<std::string> b(d.game());
  paritygame g = b.build();
  EXPECT_EQ(pg_size(g), 3u);
  EXPECT_EQ(d.explored, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(pg_get_desc_(g, 0), "a");
  EXPECT_EQ(pg_get_desc_(g, 1), "b");
  EXPECT_EQ(pg_get_desc_(g, 2), "c");
  // Node 2 is c, whose priority is 'c' - 'a' = 2; node 0 is a, whose owner is length 1 mod 2 = 1.
  EXPECT_EQ(pg_get_priority(g, 2), 2);
  EXPECT_EQ(pg_get_owner(g, 0), 1);
  // Edges come out ordered by source and then target, with c's self-loop kept as 2 to 2.
  EXPECT_EQ(edges_of(g), (Edges{{0, 1}, {0, 2}, {1, 0}, {2, 2}}));
}

TEST(Build, InitialNodesAreNumberedFirstAndExploredOnce) {
  Named d{{{"a", {"c", "b"}}, {"b", {"d"}}, {"c", {"b", "b"}}, {"d", {}}}, {"a", "b"}, {}};
  Build<std::string> b(d.game());
  paritygame g = b.build();
  EXPECT_EQ(pg_get_desc_(g, 0), "a");
  EXPECT_EQ(pg_get_desc_(g, 1), "b");
  EXPECT_EQ(pg_get_desc_(g, 2), "c");
  EXPECT_EQ(pg_get_desc_(g, 3), "d");
  // Depth first: c before the pending b; b reached from c first.
  EXPECT_EQ(d.explored, (std::vector<std::string>{"a", "c", "b", "d"}));
  // a names its successors as c, b, but its edges list 0 to 1 before 0 to 2, so edge order follows
  // the node numbers, not the description's order.
  EXPECT_EQ(edges_of(g), (Edges{{0, 1}, {0, 2}, {1, 3}, {2, 1}}));
}

TEST(Build, FromNodesAndEmptyStarts) {
  Named d{{{"a", {"b"}}, {"b", {}}}, {}, {}};
  Build<std::string> b(d.game());
  // With no initial nodes, build yields a game of size 0 and explores nothing.
  EXPECT_EQ(pg_size(b.build()), 0u);
  paritygame g = b.build_from_node("b");
  EXPECT_EQ(pg_size(g), 1u);
  EXPECT_EQ(pg_get_desc_(g, 0), "b");
  // Every build numbers from 0 again.
  paritygame h = b.build_from_nodes({"a"});
  // From a: a is 0 and b is 1, both defined, so the size equals the node count.
  EXPECT_EQ(pg_size(h), 2u);
  EXPECT_EQ(pg_node_count(h), 2u);
  EXPECT_EQ(edges_of(h), (Edges{{0, 1}}));
}

TEST(Build, ErrorsOfTheDescriptionEndTheBuild) {
  // a's successor zz has no entry in succ, so at throws and the exception leaves build unchanged.
  Named d{{{"a", {"zz"}}}, {"a"}, {}};
  Build<std::string> b(d.game());
  EXPECT_THROW(b.build(), std::out_of_range);
}

// A long path over pairs is explored without deep recursion.
TEST(Build, LongChains) {
  using P = std::pair<int, int>;
  // A path of 200000 nodes; a search that nested one call per node would go that deep.
  const int n = 200000;
  // The comparison callback is null here, and the test still expects a complete build.
  Build<P> b(local_game<P>{
      nullptr,
      [](const P& x) { return player(x.first % 2); },
      [](const P& x) { return priority(x.second); },
      [](const P& x) { return x.first + 1 < n ? std::vector<P>{{x.first + 1, x.second ^ 1}} : std::vector<P>{}; },
      [](const P&) { return description(); },
      [] { return std::vector<P>{{0, 0}}; },
  });
  paritygame g = b.build();
  ASSERT_EQ(pg_size(g), static_cast<std::size_t>(n));
  // Discovery follows the path, so node k is the pair with first field k; for k = 199999 the
  // second field, flipped once per step from 0, is 199999 mod 2 = 1.
  EXPECT_EQ(pg_get_priority(g, n - 1), (n - 1) % 2);
  // Node 41 has exactly one successor, the next node on the path.
  EXPECT_EQ(ns_elements(pg_get_successors(g, 41)), std::vector<node>{42});
}

}  // namespace
}  // namespace zerl::Paritygame
