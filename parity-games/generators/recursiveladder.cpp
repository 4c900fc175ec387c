/*
 * Builds the recursive ladder game of n directly into a game of 5n cells, and fill sets each
 * node's priority, owner, description and out-edges. The loop visits layers 0 to n. Layer 0 holds
 * only C, D and E, and layer n holds only A and B, so the highest node is B(n) = 5n-1. For n = 1
 * the nodes are C0=0, D0=1, E0=2, A1=3 and B1=4.
 */
#include "recursiveladder.hpp"

#include "paritygame/generatorregistry.hpp"
#include "runtime/conv.hpp"

namespace zerl::Recursiveladder {

using namespace Paritygame;

namespace {

void fill(paritygame& g, std::int64_t v, std::int64_t prio, std::int64_t owner,
          const std::vector<std::int64_t>& succs) {
  const node u = static_cast<node>(v);
  pg_set_priority(g, u, prio);
  pg_set_owner(g, u, static_cast<player>(owner));
  pg_set_desc(g, u, std::to_string(v));
  for (std::int64_t w : succs) pg_add_edge(g, u, static_cast<node>(w));
}

}  // namespace

// Layer i holds A(i) = 5i-2 and B(i) = 5i-1 for 1 <= i <= n, and C(i) = 5i,
// D(i) = 5i+1 and E(i) = 5i+2 for 0 <= i < n.
paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.size() != 1)
    Generatorregistry::show_help("Recursive Ladder Game Generator",
                                 {"Usage: recursiveladder n\n\n", "       where n = n-th recursive ladder game\n\n"});
  const std::int64_t n = Generatorregistry::read_number(words[0]);
  // A negative n makes pg_create throw "Array.make".
  paritygame g = pg_create(wrap_mul(5, n));
  for (std::int64_t i = 0; i <= n; ++i) {
    const std::int64_t b = 5 * i;
    if (i >= 1) {
      // A(i) has priority 1 on even layers and 0 on odd ones, and it moves to D(i-1) = 5i-4 or to
      // B(i).
      fill(g, b - 2, 1 - i % 2, (i + 1) % 2, {b - 4, b - 1});
      if (i < n) {
        // B(i) moves to A(i) or C(i). In layer n there is no C(n), so B(n) has only A(n) as a
        // successor.
        fill(g, b - 1, 1 - i % 2, i % 2, {b - 2, b});
      } else {
        fill(g, b - 1, 1 - i % 2, i % 2, {b - 2});
      }
    }
    if (i < n) {
      // C(i) has the highest priority of its layer and moves to B(i+1) = 5i+4 or D(i).
      fill(g, b, 3 * i + 5, (i + 1) % 2, {b + 4, b + 1});
      std::vector<std::int64_t> d;
      if (i > 0) d.push_back(b - 4);
      // D(i) links to D(i-1) and D(i+1) only when those exist: for n = 1, D0 gets neither and
      // keeps only E0.
      if (i < n - 1) d.push_back(b + 6);
      d.push_back(b + 2);
      fill(g, b + 1, 3 * i + 4, i % 2, d);
      fill(g, b + 2, 3 * i + 3, (i + 1) % 2, {b + 1, b + 4});
    }
  }
  return g;
}

void register_() {
  Generatorregistry::register_generator(generator_game_func, "recursiveladder", "Recursive Ladder Game");
}

}  // namespace zerl::Recursiveladder
