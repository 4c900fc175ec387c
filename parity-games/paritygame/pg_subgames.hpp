// Orderings of nodes by priority and reward, searches for the greatest node,
// collection of node sets, and subgames cut out by nodes, edges or
// strategies.
#pragma once

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Paritygame {

// The view of one cell that orderings compare: node, priority, owner,
// successors.
using node_tuple = std::tuple<node, priority, player, nodeset>;
using ordering = std::function<int(const node_tuple&, const node_tuple&)>;

// p when p is good for pl or negative, else -p.
priority reward(player pl, priority p);
int ord_prio(const node_tuple& x, const node_tuple& y);
int ord_rew_for(player pl, const node_tuple& x, const node_tuple& y);
// ord, with ties broken by node number.
int ord_total_by(const ordering& ord, const node_tuple& x, const node_tuple& y);

// The cell greatest by ord, undefined cells included; ties keep the lower
// number. Invalid_argument "index out of bounds" on a game of size 0.
node pg_max(const paritygame& g, const ordering& ord);
node pg_min(const paritygame& g, const ordering& ord);
node pg_max_prio_node(const paritygame& g);
node pg_max_rew_node_for(const paritygame& g, player pl);
priority pg_max_prio(const paritygame& g);
priority pg_min_prio(const paritygame& g);
// The highest priority of pl's parity, or -1 when there is none.
priority pg_max_prio_for(const paritygame& g, player pl);
priority pg_get_index(const paritygame& g);

// Every cell, defined or not, of priority p.
nodeset pg_prio_nodes(const paritygame& g, priority p);
std::vector<priority> pg_get_selected_priorities(const paritygame& g,
                                                 const std::function<bool(priority)>& pred);
std::vector<priority> pg_get_priorities(const paritygame& g);
nodeset collect_nodes(const paritygame& g, const std::function<bool(node, const game_node&)>& pred);
nodeset collect_nodes_by_prio(const paritygame& g, const std::function<bool(priority)>& pred);
// (defined nodes whose owner satisfies pred, the other defined nodes).
std::pair<nodeset, nodeset> collect_nodes_by_owner(const paritygame& g,
                                                   const std::function<bool(player)>& pred);
nodeset collect_max_prio_nodes(const paritygame& g);
// The nodes above the highest priority of the other parity, or of the
// highest priority when only one parity occurs.
nodeset collect_max_parity_nodes(const paritygame& g);

// Lookups between old and new node numbers; NotFound for unbound numbers.
using node_lookup = std::function<node(node)>;
// The defined nodes that pass pred, renumbered densely in ascending order,
// with the old-to-new and new-to-old lookups.
std::tuple<paritygame, node_lookup, node_lookup> subgame_by_node_filter(
    const paritygame& g, const std::function<bool(node)>& pred);
// Every cell copied, only the edges that pass pred.
paritygame subgame_by_edge_pred(const paritygame& g, const std::function<bool(node, node)>& pred);
// Only the cells that pass pred, with all their outgoing edges.
paritygame subgame_by_node_pred(const paritygame& g, const std::function<bool(node)>& pred);
// The edges u -> v with strat[u] < 0 or strat[u] = v.
paritygame subgame_by_strat(const paritygame& g, const strategy& strat);
// The edges u -> v with u not owned by pl or strat[u] = v.
paritygame subgame_by_strat_pl(const paritygame& g, const strategy& strat, player pl);
// The game induced by s, its members renumbered densely in ascending order.
// A member outside g fails with the index error before anything is done.
paritygame subgame_by_list(const paritygame& g, const nodeset& s);

}  // namespace zerl::Paritygame
