#include "clusteredrandomgame.hpp"

#include <algorithm>
#include <tuple>

#include "data/dsmaths.hpp"
#include "paritygame/generatorregistry.hpp"
#include "runtime/conv.hpp"

namespace zerl::Clusteredrandomgame {

using namespace Paritygame;
using namespace Dsmaths::RandomUtils;

namespace {

struct Bounds {
  std::int64_t l, h, a, b, x, y;  // out-degree, breadth, inter-connection edges
};

// A cluster lo .. hi at depth d; once split, its parts begin at cuts[0..]
// and the next one to generate is cuts[next].
struct Cluster {
  std::int64_t lo, hi, d;
  std::vector<std::int64_t> cuts;
  std::size_t next = 0;
};

// Fills succ for the nodes lo .. hi: a cluster at depth 0 or smaller than a
// draws its nodes' successors among its own nodes; any other is split into
// parts of depth d-1, generated in order, and then gets its inter-connection
// edges. Walks the clusters with an explicit stack.
void generate(std::vector<std::vector<node>>& succ, const Bounds& k, std::int64_t depth, std::int64_t lo,
              std::int64_t hi) {
  std::vector<Cluster> stack;
  stack.push_back({lo, hi, depth, {}, 0});
  while (!stack.empty()) {
    Cluster& c = stack.back();
    const std::int64_t size = c.hi - c.lo + 1;
    if (c.cuts.empty()) {
      if (c.d == 0 || size < k.a) {
        for (std::int64_t i = c.lo; i <= c.hi; ++i) {
          const auto picked =
              get_pairwise_different_from_range(std::min(size, randrange(k.l, k.h)), c.lo, c.hi);
          succ[static_cast<std::size_t>(i)].assign(picked.begin(), picked.end());
        }
        stack.pop_back();
        continue;
      }
      const std::int64_t parts = std::min(size, randrange(k.a, k.b));
      c.cuts = get_pairwise_different_from_range(wrap_add(parts, -1), c.lo + 1, c.hi);
      c.cuts.insert(c.cuts.begin(), c.lo);
      c.cuts.push_back(c.hi + 1);
    }
    if (c.next + 1 < c.cuts.size()) {
      const Cluster part{c.cuts[c.next], c.cuts[c.next + 1] - 1, wrap_add(c.d, -1), {}, 0};
      ++c.next;
      stack.push_back(part);
      continue;
    }
    const std::int64_t m = randrange(k.x, k.y);
    for (std::int64_t e = 0; e < m; ++e) {
      const std::int64_t u = randrange(c.lo, c.hi);
      const std::int64_t v = randrange(c.lo, c.hi);
      succ[static_cast<std::size_t>(u)].push_back(static_cast<node>(v));
    }
    stack.pop_back();
  }
}

[[noreturn]] void help() {
  Generatorregistry::show_help("Clustered Random Game Generator",
                               {"Usage: clusteredrandomgame n p l h r a b x y\n\n",
                                "       where n = Number of nodes\n",
                                "             p = Highest possibly occurring priority\n",
                                "             l = Lowest possible out-degree in the lowest layer\n",
                                "             h = Highest possible out-degree in the lowest layer\n",
                                "             r = Recursion depth\n",
                                "             a = Lowest possible recursion breadth\n",
                                "             b = Highest possible recursion breadth\n",
                                "             x = Lowest possible inter-connection edges\n",
                                "             y = Highest possible inter-connection edges\n\n"});
}

}  // namespace

// Repeated successors give one edge. A negative depth never reaches 0: clusters are then split until they are
// smaller than a, which ends only when a >= 2 (a cluster split into a
// single part would be split again without end); with a < 2 the help is
// shown.
paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.size() != 9) help();
  std::int64_t v[9];
  for (std::size_t i = 0; i < 9; ++i) v[i] = Generatorregistry::read_number(words[i]);
  const auto [n, p, l, h, r, a, b, x, y] = v;
  if (r < 0 && a < 2) help();
  self_init();
  if (n < 0) throw InvalidArgument("Array.make");
  std::vector<std::vector<node>> succ(static_cast<std::size_t>(n));
  generate(succ, Bounds{l, h, a, b, x, y}, r, 0, n - 1);
  return pg_init(n, [&](node i) {
    const player owner = static_cast<player>(draw(2));
    const priority prio = draw(wrap_add(p, 1));
    return std::tuple(prio, owner, std::move(succ[static_cast<std::size_t>(i)]), description(std::to_string(i)));
  });
}

void register_() {
  Generatorregistry::register_generator(generator_game_func, "clusteredrg", "Clustered Random Game");
}

}  // namespace zerl::Clusteredrandomgame
