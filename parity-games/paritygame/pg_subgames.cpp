/*
 * Compares nodes by priority or by reward for a player through three-way orderings, finds the
 * greatest or least cell under an ordering by a linear scan over every cell, and derives priority
 * queries, node-set collections and subgames from these. Orderings return -1, 0 or 1 on node
 * tuples built by tuple_of; pg_min and the priority queries all reduce to pg_max. The edge,
 * node-predicate and strategy subgames keep the original numbering, while subgame_by_node_filter
 * and subgame_by_list renumber densely.
 */
#include "paritygame/pg_subgames.hpp"

#include <algorithm>
#include <memory>

namespace zerl::Paritygame {

namespace {

int sign(priority a, priority b) { return a < b ? -1 : a > b ? 1 : 0; }

node_tuple tuple_of(const paritygame& g, std::size_t i) {
  const game_node& r = g.cells[i];
  return node_tuple(static_cast<node>(i), r.prio, r.owner, r.successors);
}

}  // namespace

// Example for pl = 0: priority 4 stays 4 and 3 becomes -3, so a high priority of pl's parity ranks
// best and a high opposing one worst. Negative priorities pass unchanged.
priority reward(player pl, priority p) { return p % 2 == pl || p < 0 ? p : -p; }

int ord_prio(const node_tuple& x, const node_tuple& y) { return sign(std::get<1>(x), std::get<1>(y)); }

int ord_rew_for(player pl, const node_tuple& x, const node_tuple& y) {
  const priority px = std::get<1>(x), py = std::get<1>(y);
  // A priority of -1 is compared raw, so such a cell ranks below every priority >= 0 instead of
  // above opposing priorities whose reward is negative; two such cells tie.
  if (px == -1 || py == -1) return sign(px, py);
  return sign(reward(pl, px), reward(pl, py));
}

int ord_total_by(const ordering& ord, const node_tuple& x, const node_tuple& y) {
  const int c = ord(x, y);
  return c != 0 ? c : sign(std::get<0>(x), std::get<0>(y));
}

node pg_max(const paritygame& g, const ordering& ord) {
  // Index 0 is checked first, so an empty game fails before cells[0] is read. Only a strictly
  // greater tuple replaces best, so ties keep the lower number.
  detail::cell(g, 0);
  node_tuple best = tuple_of(g, 0);
  for (std::size_t i = 1; i < pg_size(g); ++i) {
    node_tuple t = tuple_of(g, i);
    if (ord(best, t) < 0) best = std::move(t);
  }
  return std::get<0>(best);
}

node pg_min(const paritygame& g, const ordering& ord) {
  // Negating the ordering turns the maximum scan into a minimum scan; ties still go to the lower
  // number.
  return pg_max(g, [&ord](const node_tuple& x, const node_tuple& y) { return -ord(x, y); });
}

node pg_max_prio_node(const paritygame& g) { return pg_max(g, ord_prio); }

node pg_max_rew_node_for(const paritygame& g, player pl) {
  return pg_max(g, [pl](const node_tuple& x, const node_tuple& y) { return ord_rew_for(pl, x, y); });
}

priority pg_max_prio(const paritygame& g) { return pg_get_priority(g, pg_max_prio_node(g)); }
priority pg_min_prio(const paritygame& g) { return pg_get_priority(g, pg_min(g, ord_prio)); }

priority pg_max_prio_for(const paritygame& g, player pl) {
  // The node with the greatest reward has pl's parity whenever pl has any priority. Example:
  // priorities 1, 3, 4 give 4 for player 0 and 3 for player 1; priorities 2, 4 give -1 for player
  // 1, since the best reward -2 belongs to an even priority.
  const priority p = pg_get_priority(g, pg_max_rew_node_for(g, pl));
  return p % 2 == pl ? p : -1;
}

priority pg_get_index(const paritygame& g) {
  // Cells of priority -1 take part in both scans, so they can lower lo.
  const priority lo = pg_min_prio(g);
  return pg_max_prio(g) - lo + 1;
}

nodeset pg_prio_nodes(const paritygame& g, priority p) {
  std::vector<node> s;
  for (std::size_t i = 0; i < pg_size(g); ++i) {
    if (g.cells[i].prio == p) s.push_back(static_cast<node>(i));
  }
  return ns_of_ascending(s);
}

std::vector<priority> pg_get_selected_priorities(const paritygame& g,
                                                 const std::function<bool(priority)>& pred) {
  std::vector<priority> ps;
  pg_iterate(
      [&](node, const game_node& r) {
        if (pred(r.prio)) ps.push_back(r.prio);
      },
      g);
  std::sort(ps.begin(), ps.end());
  ps.erase(std::unique(ps.begin(), ps.end()), ps.end());
  return ps;
}

std::vector<priority> pg_get_priorities(const paritygame& g) {
  return pg_get_selected_priorities(g, [](priority) { return true; });
}

nodeset collect_nodes(const paritygame& g, const std::function<bool(node, const game_node&)>& pred) {
  std::vector<node> s;
  pg_iterate(
      [&](node i, const game_node& r) {
        if (pred(i, r)) s.push_back(i);
      },
      g);
  return ns_of_ascending(s);
}

nodeset collect_nodes_by_prio(const paritygame& g, const std::function<bool(priority)>& pred) {
  return collect_nodes(g, [&](node, const game_node& r) { return pred(r.prio); });
}

std::pair<nodeset, nodeset> collect_nodes_by_owner(const paritygame& g,
                                                   const std::function<bool(player)>& pred) {
  std::vector<node> yes, no;
  pg_iterate([&](node i, const game_node& r) { (pred(r.owner) ? yes : no).push_back(i); }, g);
  return {ns_of_ascending(yes), ns_of_ascending(no)};
}

nodeset collect_max_prio_nodes(const paritygame& g) {
  const priority m = pg_max_prio(g);
  return collect_nodes_by_prio(g, [m](priority p) { return p == m; });
}

nodeset collect_max_parity_nodes(const paritygame& g) {
  const priority p1 = pg_max_prio_for(g, plr_odd);
  const priority p0 = pg_max_prio_for(g, plr_even);
  // t is one above the lower of the two parity maxima, or the only maximum present. Example: even
  // maximum 6 and odd maximum 3 give t = 4, collecting priorities 4 and 6. With neither parity
  // present, t is -1 and every cell of priority -1 or more is collected.
  const priority t = p0 < 0 ? p1 : p1 < 0 ? p0 : std::min(p0, p1) + 1;
  return collect_nodes_by_prio(g, [t](priority p) { return p >= t; });
}

std::tuple<paritygame, node_lookup, node_lookup> subgame_by_node_filter(
    const paritygame& g, const std::function<bool(node)>& pred) {
  // The tables live in shared pointers so that each returned lookup owns its table after this
  // returns. Kept nodes are numbered in visiting order: keeping 2, 5 and 7 gives 0, 1, 2, so
  // old-to-new maps 5 to 1, new-to-old maps 2 to 7, and old-to-new of 3 throws NotFound.
  auto old_to_new = std::make_shared<std::vector<node>>(pg_size(g), nd_none);
  auto new_to_old = std::make_shared<std::vector<node>>();
  pg_iterate(
      [&](node i, const game_node&) {
        if (!pred(i)) return;
        (*old_to_new)[static_cast<std::size_t>(i)] = static_cast<node>(new_to_old->size());
        new_to_old->push_back(i);
      },
      g);
  paritygame h = pg_init(static_cast<std::int64_t>(new_to_old->size()), [&](node k) {
    const game_node& r = g.cells[static_cast<std::size_t>((*new_to_old)[static_cast<std::size_t>(k)])];
    std::vector<node> succs;
    ns_iter(
        [&](node w) {
          const node nw = (*old_to_new)[static_cast<std::size_t>(w)];
          // Edges into nodes that were filtered out are dropped.
          if (nw != nd_none) succs.push_back(nw);
        },
        r.successors);
    std::reverse(succs.begin(), succs.end());
    return std::make_tuple(r.prio, r.owner, std::move(succs), r.desc);
  });
  auto lookup = [](std::shared_ptr<std::vector<node>> table) {
    return [table = std::move(table)](node i) {
      if (i < 0 || static_cast<std::size_t>(i) >= table->size() || (*table)[static_cast<std::size_t>(i)] == nd_none)
        throw NotFound();
      return (*table)[static_cast<std::size_t>(i)];
    };
  };
  return {std::move(h), lookup(old_to_new), lookup(new_to_old)};
}

paritygame subgame_by_edge_pred(const paritygame& g, const std::function<bool(node, node)>& pred) {
  // Every cell is copied, so node numbers and the size match g.
  paritygame h = pg_create(static_cast<std::int64_t>(pg_size(g)));
  for (std::size_t k = 0; k < pg_size(g); ++k) {
    const node i = static_cast<node>(k);
    const game_node& r = g.cells[k];
    pg_set_priority(h, i, r.prio);
    pg_set_owner(h, i, r.owner);
    pg_set_desc(h, i, r.desc);
    ns_iter(
        [&](node j) {
          if (pred(i, j)) pg_add_edge(h, i, j);
        },
        r.successors);
  }
  return h;
}

paritygame subgame_by_node_pred(const paritygame& g, const std::function<bool(node)>& pred) {
  paritygame h = pg_create(static_cast<std::int64_t>(pg_size(g)));
  for (std::size_t k = 0; k < pg_size(g); ++k) {
    const node i = static_cast<node>(k);
    // Cells failing pred stay as pg_create left them, while kept cells still get edges into them.
    if (!pred(i)) continue;
    const game_node& r = g.cells[k];
    pg_set_priority(h, i, r.prio);
    pg_set_owner(h, i, r.owner);
    pg_set_desc(h, i, r.desc);
    ns_iter([&](node j) { pg_add_edge(h, i, j); }, r.successors);
  }
  return h;
}

paritygame subgame_by_strat(const paritygame& g, const strategy& strat) {
  return subgame_by_edge_pred(g, [&](node u, node v) {
    const int s = str_get(strat, u);
    // A negative entry keeps all of u's edges.
    return s < 0 || s == v;
  });
}

paritygame subgame_by_strat_pl(const paritygame& g, const strategy& strat, player pl) {
  // Nodes of pl keep only the edge to their strategy choice, so a pl node whose entry matches no
  // successor loses every edge.
  return subgame_by_edge_pred(
      g, [&](node u, node v) { return pg_get_owner(g, u) != pl || str_get(strat, u) == v; });
}

paritygame subgame_by_list(const paritygame& g, const nodeset& s) {
  std::vector<node> members = ns_elements(s);
  // Every member is checked before anything is built, so an invalid member throws before h exists.
  for (node v : members) detail::cell(g, v);
  std::vector<node> renumber(pg_size(g), nd_none);
  // renumber maps each member to its position in ns_elements order; nd_none marks non-members,
  // whose incoming edges are dropped below.
  for (std::size_t m = 0; m < members.size(); ++m) renumber[static_cast<std::size_t>(members[m])] = static_cast<node>(m);
  paritygame h = pg_create(static_cast<std::int64_t>(members.size()));
  for (std::size_t m = 0; m < members.size(); ++m) {
    const game_node& r = g.cells[static_cast<std::size_t>(members[m])];
    const node k = static_cast<node>(m);
    pg_set_priority(h, k, r.prio);
    pg_set_owner(h, k, r.owner);
    pg_set_desc(h, k, r.desc);
  }
  for (std::size_t m = 0; m < members.size(); ++m) {
    ns_iter(
        [&](node w) {
          const node nw = renumber[static_cast<std::size_t>(w)];
          if (nw != nd_none) pg_add_edge(h, static_cast<node>(m), nw);
        },
        g.cells[static_cast<std::size_t>(members[m])].successors);
  }
  return h;
}

}  // namespace zerl::Paritygame
