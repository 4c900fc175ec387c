// Facts that classify a game, and conversion into dynamic parity games.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/dsgraph.hpp"
#include "paritygame/paritygame.hpp"

namespace zerl::Paritygame {

// (whether a node of player 0 has more than one successor, whether a node
// of another owner has).
std::pair<bool, bool> get_player_decision_info(const paritygame& g);
// Absent when both parities occur; else 0 when an even priority occurs,
// 1 otherwise.
std::optional<int> is_single_parity_game(const paritygame& g);
// The product of the successor counts of pl's nodes, capped at bound.
std::int64_t number_of_strategies(const paritygame& g, player pl, std::int64_t bound);
// One row per cell, one column per priority 2c + opp of the opponent:
// how many nodes of that priority can be reached, plus one, in the pass
// where it is the opponent's highest remaining priority; otherwise 1.
std::vector<std::vector<std::int64_t>> compute_priority_reach_array(const paritygame& g, player pl);

// A game as a graph with node data (priority, owner, description), to which
// nodes and edges can be added and from which they can be removed.
using dynamic_paritygame = Dsgraph::DynamicGraph<node, std::tuple<priority, player, description>>;

// The defined nodes and their edges; an edge to an undefined cell fails
// with NotFound.
dynamic_paritygame paritygame_to_dynamic_paritygame(const paritygame& g);
// The edges u -> v with strat[u] -1 or v; nodes left without edges go.
dynamic_paritygame dynamic_subgame_by_strategy(const dynamic_paritygame& g, const strategy& strat);
// The defined nodes with the edge u -> strat[u] where that is not -1, and
// all of u's edges elsewhere.
dynamic_paritygame paritygame_to_dynamic_paritygame_by_strategy(const paritygame& g, const strategy& strat);

}  // namespace zerl::Paritygame
