/*
 * Classifies a game by which players have choices, whether only one parity occurs and how many
 * strategies a player has, builds a per-node table of reachable opponent priorities, and converts
 * games into dynamic graphs. The table is built on a copy that loses its top priorities pass by
 * pass, each pass using strongly_connected_components and the local count_reach. Both the plain
 * and the strategy-restricted conversions go through to_dynamic.
 */
#include "paritygame/pg_stats.hpp"

#include "paritygame/pg_scc.hpp"
#include "paritygame/pg_subgames.hpp"
#include "runtime/conv.hpp"

namespace zerl::Paritygame {

std::pair<bool, bool> get_player_decision_info(const paritygame& g) {
  bool even_choice = false, odd_choice = false;
  // Stops once both flags are set; any owner other than plr_even sets the second flag.
  for (std::size_t i = 0; i < pg_size(g) && !(even_choice && odd_choice); ++i) {
    const game_node& r = g.cells[i];
    if (ns_count(r.successors) > 1) (r.owner == plr_even ? even_choice : odd_choice) = true;
  }
  return {even_choice, odd_choice};
}

std::optional<int> is_single_parity_game(const paritygame& g) {
  bool seen_even = false, seen_odd = false;
  for (std::size_t i = 0; i < pg_size(g) && !(seen_even && seen_odd); ++i) {
    const priority p = g.cells[i].prio;
    if (p >= 0) (even(p) ? seen_even : seen_odd) = true;
  }
  // Negative priorities were skipped, so a game with no priority >= 0 returns plr_odd.
  if (seen_even && seen_odd) return std::nullopt;
  return seen_even ? plr_even : plr_odd;
}

std::int64_t number_of_strategies(const paritygame& g, player pl, std::int64_t bound) {
  std::int64_t r = 1;
  pg_iterate(
      [&](node, const game_node& n) {
        // r stops growing once it reaches bound. Example: pl's nodes have 2 and 3 successors;
        // bound 5 gives 2, then 6, capped to 5 on return. A pl node without successors makes the
        // product 0.
        if (r < bound && n.owner == pl) r = wrap_mul(r, static_cast<std::int64_t>(ns_count(n.successors)));
      },
      g);
  return std::min(r, bound);
}

namespace {

// For every component: the sum of the counts of its successor components
// (once per path) plus its own nodes of priority p; successors first.
std::vector<std::int64_t> count_reach(const paritygame& h, const scc_decomposition& d, priority p) {
  // -1 marks a component not yet counted, and stays on components that no root reaches; the
  // explicit stack of frames stands in for recursion.
  std::vector<std::int64_t> count(d.components.size(), -1);
  struct Frame {
    int comp;
    std::size_t next;
    std::int64_t sum;
  };
  std::vector<Frame> stack;
  for (int r : d.roots) {
    if (count[static_cast<std::size_t>(r)] != -1) continue;
    stack.push_back(Frame{r, 0, 0});
    while (!stack.empty()) {
      Frame& f = stack.back();
      const auto& succ = d.topology[static_cast<std::size_t>(f.comp)];
      if (f.next < succ.size()) {
        const int k = succ[f.next++];
        const std::int64_t ck = count[static_cast<std::size_t>(k)];
        if (ck != -1) {
          f.sum = wrap_add(f.sum, ck);
        } else {
          stack.push_back(Frame{k, 0, 0});
        }
        continue;
      }
      std::int64_t total = f.sum;
      ns_iter(
          [&](node v) {
            if (pg_get_priority(h, v) == p) total = wrap_add(total, 1);
          },
          d.components[static_cast<std::size_t>(f.comp)]);
      count[static_cast<std::size_t>(f.comp)] = total;
      stack.pop_back();
      // A successor reached by two edges is added twice. Example: A leads to B and C, both lead to
      // D, and only A and D hold a priority-p node: D = 1, B = C = 1, A = 1 + 1 + 1 = 3.
      if (!stack.empty()) stack.back().sum = wrap_add(stack.back().sum, total);
    }
  }
  return count;
}

}  // namespace

std::vector<std::vector<std::int64_t>> compute_priority_reach_array(const paritygame& g, player pl) {
  const player opp = plr_opponent(pl);
  const priority m0 = pg_max_prio_for(g, opp);
  // Priority mo goes to column mo / 2, so opponent maximum 5 gives columns 0 to 2; with no
  // opponent priority, -1 / 2 truncates to 0 and a single column of 1s results.
  const std::size_t columns = static_cast<std::size_t>(m0 / 2) + 1;
  paritygame h = pg_copy(g);
  std::vector<std::vector<std::int64_t>> table(pg_size(h), std::vector<std::int64_t>(columns, 1));
  for (;;) {
    const priority mo = pg_max_prio_for(h, opp);
    const priority mp = pg_max_prio_for(h, pl);
    // Each pass removes at least one node: either those above the opponent's top priority, which
    // all have pl's parity, or those of that top priority once their counts are recorded.
    if (mo < 0) break;
    nodeset removed = ns_empty;
    if (mp > mo) {
      removed = collect_nodes_by_prio(h, [mo](priority p) { return p > mo; });
    } else {
      const scc_decomposition d = strongly_connected_components(h);
      const std::vector<std::int64_t> count = count_reach(h, d, mo);
      std::vector<node> marked;
      pg_iterate(
          [&](node i, const game_node& r) {
            const std::int64_t c = count[static_cast<std::size_t>(d.index[static_cast<std::size_t>(i)])];
            table[static_cast<std::size_t>(i)][static_cast<std::size_t>(mo / 2)] = wrap_add(c, 1);
            if (r.prio == mo) marked.push_back(i);
          },
          h);
      removed = ns_of_ascending(marked);
    }
    pg_remove_nodes(h, removed);
  }
  return table;
}

namespace {

dynamic_paritygame to_dynamic(const paritygame& g, const strategy* strat) {
  dynamic_paritygame d = dynamic_paritygame::make();
  pg_iterate([&](node i, const game_node& r) { d.add_node(i, std::make_tuple(r.prio, r.owner, r.desc)); }, g);
  pg_iterate(
      [&](node i, const game_node& r) {
        // A strategy entry other than -1 keeps only the chosen edge. All nodes are added in the
        // first pass, before any edge.
        const int choice = strat ? str_get(*strat, i) : -1;
        if (choice != -1) {
          d.add_edge(i, choice);
        } else {
          ns_iter([&](node j) { d.add_edge(i, j); }, r.successors);
        }
      },
      g);
  return d;
}

}  // namespace

dynamic_paritygame paritygame_to_dynamic_paritygame(const paritygame& g) { return to_dynamic(g, nullptr); }

dynamic_paritygame dynamic_subgame_by_strategy(const dynamic_paritygame& g, const strategy& strat) {
  return g.sub_graph_by_edge_pred([&](node u, node v) {
    const int choice = str_get(strat, u);
    return choice == -1 || choice == v;
  });
}

dynamic_paritygame paritygame_to_dynamic_paritygame_by_strategy(const paritygame& g, const strategy& strat) {
  return to_dynamic(g, &strat);
}

}  // namespace zerl::Paritygame
