// Builds, writes and frees parity games of 10^6 nodes: a ladder filled
// node by node, a random game with three successors per node, and a ladder
// explored from a local description. Reports seconds, the bytes per node
// taken from the heap and the node pools, the live bytes per node of the
// game itself, and the peak resident size. Then attractors of games with
// one wide opponent node, of 10^5 and 10^6 nodes, and many one-node
// attractors in games of self-loops of 10^3 and 10^6 nodes.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

#include "paritygame/paritygame.hpp"
#include "paritygame/pg_attractor.hpp"
#include "paritygame/pg_build.hpp"
#include "paritygame/pg_scc.hpp"
#include "paritygame/pg_text.hpp"
#include "runtime/node.hpp"

namespace {

std::uint64_t allocations = 0;
std::uint64_t allocated_bytes = 0;

}  // namespace

void* operator new(std::size_t n) {
  ++allocations;
  allocated_bytes += n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace zerl::Paritygame;
namespace node_pool = zerl::node_pool;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

long peak_rss_kib() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// Cells, one tree node per member of an edge set, and descriptions too long
// to be kept in the cell.
double live_bytes_per_node(const paritygame& g) {
  const std::size_t tree_node = node_pool::rounded(sizeof(zerl::Dsset::AvlTree::detail::Node<node>));
  std::size_t bytes = sizeof(game_node) * pg_size(g);
  for (const game_node& r : g.cells) {
    bytes += tree_node * (ns_count(r.successors) + ns_count(r.predecessors));
    if (r.desc && r.desc->capacity() > std::string().capacity()) bytes += r.desc->capacity() + 1;
  }
  return static_cast<double>(bytes) / static_cast<double>(pg_size(g));
}

template <class Make>
void measure(const char* what, Make make) {
  const std::uint64_t a0 = allocations, b0 = allocated_bytes + node_pool::reserved_bytes();
  auto t = Clock::now();
  paritygame g = make();
  const double built = since(t);
  const std::uint64_t a1 = allocations, b1 = allocated_bytes + node_pool::reserved_bytes();
  const double live = live_bytes_per_node(g);
  const double n = static_cast<double>(pg_size(g));
  t = Clock::now();
  const std::string text = game_to_string(g);
  const double written = since(t);
  t = Clock::now();
  const scc_decomposition d = strongly_connected_components(g);
  const double scc = since(t);
  t = Clock::now();
  g = paritygame();
  const double freed = since(t);
  std::printf("%-16s %.0f nodes  build %.2f s (%.1f heap allocations, %.0f bytes taken, %.0f live bytes per node)"
              "  write %.2f s (%zu bytes)  sccs %.2f s (%zu)  free %.2f s\n",
              what, n, built, static_cast<double>(a1 - a0) / n, static_cast<double>(b1 - b0) / n, live, written,
              text.size(), scc, d.components.size(), freed);
}

// A target 0, a chain of player-0 nodes i -> i-1 for i = 1..n and one
// player-1 node with an edge to every node of the chain, attracted towards
// {0} for player 0: every node enters, the wide node last.
void wide_opponent_attractor(node n) {
  const paritygame g = pg_init(n + 2, [n](node i) {
    std::vector<node> succs;
    if (i > 0 && i <= n) succs.push_back(i - 1);
    if (i == n + 1) {
      succs.reserve(static_cast<std::size_t>(n));
      for (node j = 1; j <= n; ++j) succs.push_back(j);
    }
    return std::make_tuple(priority(0), player(i == n + 1 ? plr_odd : plr_even), std::move(succs), description());
  });
  strategy strat = str_create(g);
  const std::uint64_t a0 = allocations, b0 = allocated_bytes + node_pool::reserved_bytes();
  const auto t = Clock::now();
  const nodeset a = attr_closure_inplace(g, strat, plr_even, ns_make({0}));
  const double seconds = since(t);
  const std::uint64_t a1 = allocations, b1 = allocated_bytes + node_pool::reserved_bytes();
  const double nodes = static_cast<double>(pg_size(g));
  std::printf("wide opponent, attractor %7d nodes  %.3f s  (%zu attracted; %.2f heap allocations, %.1f bytes taken "
              "per node)\n",
              n + 2, seconds, ns_count(a), static_cast<double>(a1 - a0) / nodes, static_cast<double>(b1 - b0) / nodes);
}

// Attractors of single nodes in a game where every node loops to itself:
// each call visits one node, whatever the size of the game.
void one_node_attractors(node n) {
  const paritygame g = pg_init(n, [](node i) {
    return std::make_tuple(priority(0), player(i % 2), std::vector<node>{i}, description());
  });
  strategy strat = str_create(g);
  const int calls = 10000;
  std::size_t attracted = 0;
  const auto t = Clock::now();
  for (int k = 0; k < calls; ++k) {
    const node v = static_cast<node>((static_cast<std::int64_t>(k) * 7919) % n);
    attracted += ns_count(attr_closure_inplace(g, strat, plr_even, ns_make({v})));
  }
  const double seconds = since(t);
  std::printf("one-node attractors, %7d nodes  %.2f us per call  (%d calls, %zu attracted)\n", n,
              seconds * 1e6 / calls, calls, attracted);
}

}  // namespace

int main() {
  const int n = 1000000;
  measure("ladder, pg_init", [&] {
    return pg_init(n, [&](node i) {
      return std::make_tuple(priority(i % 2), player(i % 2), std::vector<node>{(i + 1) % n, (i + 2) % n},
                             description(std::to_string(i)));
    });
  });
  std::uint64_t seed = 7;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<node>((seed >> 33) % 1000000);
  };
  measure("random, pg_init", [&] {
    return pg_init(n, [&](node i) {
      return std::make_tuple(priority(next() % 100), player(next() % 2), std::vector<node>{next(), next(), next()},
                             description(std::to_string(i)));
    });
  });
  measure("ladder, Build", [&] {
    Build<std::pair<int, int>> b(local_game<std::pair<int, int>>{
        nullptr,
        [](const std::pair<int, int>& x) { return player(x.second); },
        [](const std::pair<int, int>& x) { return priority(x.second); },
        [&](const std::pair<int, int>& x) {
          const int i = x.first;
          return std::vector<std::pair<int, int>>{{(i + 1) % (n / 2), 0}, {(i + 1) % (n / 2), 1}};
        },
        [](const std::pair<int, int>& x) {
          return description(std::to_string(x.first) + "," + std::to_string(x.second));
        },
        [] { return std::vector<std::pair<int, int>>{{0, 0}}; },
    });
    return b.build();
  });
  std::printf("peak RSS: %ld KiB\n", peak_rss_kib());
  wide_opponent_attractor(100000 - 2);
  wide_opponent_attractor(n - 2);
  one_node_attractors(1000);
  one_node_attractors(n);
}
