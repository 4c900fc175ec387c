// Dominion tests, and local solvers run over an on-demand view of a game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "data/dsbasedata.hpp"
#include "paritygame/paritygame.hpp"

namespace zerl::Paritygame {

// An on-demand view of a game that reads the game when it is asked.
struct partial_paritygame {
  node start;
  std::function<Dsbasedata::Enumerators::Enumerator<node>(node)> delta;  // successors, ascending
  std::function<std::pair<priority, player>(node)> data;
  std::function<description(node)> desc;
};
// The winner (0 or 1) of a node and the successor chosen there, if any.
using local_solution = std::function<std::pair<int, std::optional<node>>(node)>;
using partial_solver = std::function<local_solution(const partial_paritygame&)>;
using game_solver = std::function<std::pair<solution, strategy>(const paritygame&)>;

// Whether pl can keep the play in s: pl's members have a successor in s,
// the others have all their successors in s.
bool pg_set_closed(const paritygame& g, const nodeset& s, player pl);
// A strategy of pl that keeps the play in s and wins everywhere in it, if
// s is closed for pl and the solver gives pl all of s.
std::optional<strategy> pg_set_dominion(const game_solver& solver, const paritygame& g, const nodeset& s,
                                        player pl);
partial_paritygame induce_partialparitygame(const paritygame& g, node start);
// The view with a counter of the distinct nodes it was asked about.
std::pair<std::shared_ptr<std::int64_t>, partial_paritygame> induce_counting_partialparitygame(
    const paritygame& g, node start);
// The nodes that a local solver decides, expanded from start.
std::pair<solution, strategy> partially_solve_dominion(const paritygame& g, node start,
                                                       const partial_solver& solver);
// Local runs from every undecided node; later runs see decided nodes as
// sinks whose priority is their winner.
std::pair<solution, strategy> partially_solve_game(const paritygame& g, const partial_solver& solver);

}  // namespace zerl::Paritygame
