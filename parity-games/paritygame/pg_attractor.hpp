// Attractors: the nodes from which a player can force the play into a
// region, computed in place with the attracting moves, and the one-step
// operators diamond and box.
#pragma once

#include <functional>
#include <set>
#include <utility>

#include "paritygame/paritygame.hpp"

namespace zerl::Paritygame {

// The standard ordered sets of nodes and of node pairs.
using NodeSet = std::set<node>;
using NodePairSet = std::set<std::pair<node, node>>;

// The attractor of region for pl. filter decides which nodes are queued and
// which successors may serve as a move; with include false the region
// counts as attracted without being part of the result. The moves of pl's
// nodes go into strat, over an earlier entry only when overwrite is set.
nodeset attr_closure_inplace_(const paritygame& g, strategy& strat, player pl, const nodeset& region,
                              bool include, const std::function<bool(node)>& filter, bool overwrite);
nodeset attr_closure_inplace(const paritygame& g, strategy& strat, player pl, const nodeset& region);
// (attractor of win0 for player 0 avoiding win1, attractor of win1 for
// player 1 avoiding win0), recorded in sol and strat; a node in both is
// won by player 1.
std::pair<nodeset, nodeset> attractor_closure_inplace_sol_strat(const paritygame& g, solution& sol,
                                                                strategy& strat, const nodeset& win0,
                                                                const nodeset& win1);

// The defined predecessors of the members.
NodeSet diamond(const paritygame& g, const NodeSet& s);
// The members of diamond(s) all of whose successors are in s.
NodeSet box(const paritygame& g, const NodeSet& s);

}  // namespace zerl::Paritygame
