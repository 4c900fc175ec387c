// Helpers of the parity-game tests: small games written down by their
// edges, and checks of the errors the collection raises.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Paritygame::test {

// The report text of the error fn raises, or "" when it raises none.
template <class F>
std::string error_of(F&& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.report();
  }
  return "";
}

inline const char* const kIndexError = "Invalid_argument(\"index out of bounds\")";

struct NodeSpec {
  priority prio;
  player owner;
  std::vector<node> succs;
};

// Node i gets spec i, described by its number.
inline paritygame game_of(const std::vector<NodeSpec>& spec) {
  return pg_init(static_cast<std::int64_t>(spec.size()), [&](node i) {
    const NodeSpec& s = spec[static_cast<std::size_t>(i)];
    return std::make_tuple(s.prio, s.owner, s.succs, description(std::to_string(i)));
  });
}

// Every cell with its five fields, for comparing whole games.
inline std::string format_game_like(const paritygame& g) {
  std::string s;
  for (std::size_t i = 0; i < pg_size(g); ++i) {
    const game_node& r = g.cells[i];
    s += std::to_string(i) + ":" + std::to_string(r.prio) + "," + std::to_string(r.owner) + ",{";
    for (node v : ns_elements(r.successors)) s += std::to_string(v) + " ";
    s += "},{";
    for (node v : ns_elements(r.predecessors)) s += std::to_string(v) + " ";
    s += "}," + (r.desc ? "\"" + *r.desc + "\"" : std::string("-")) + ";";
  }
  return s;
}

// A random game of n nodes with priorities below prios and one to
// max_degree successors per node (none when dead ends are allowed).
inline paritygame random_game(std::mt19937& rng, int n, int prios, int max_degree, bool dead_ends = false) {
  std::vector<NodeSpec> spec;
  for (int i = 0; i < n; ++i) {
    NodeSpec s{static_cast<priority>(rng() % prios), static_cast<player>(rng() % 2), {}};
    const int degree = static_cast<int>(rng() % max_degree) + (dead_ends ? 0 : 1);
    for (int k = 0; k < degree; ++k) s.succs.push_back(static_cast<node>(rng() % n));
    spec.push_back(std::move(s));
  }
  return game_of(spec);
}

}  // namespace zerl::Paritygame::test
