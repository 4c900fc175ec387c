/*
 * Tests whether a node set is a dominion for a player, and runs local solvers over views of a game
 * that read it only when asked. pg_set_dominion first needs pg_set_closed, then solves the induced
 * subgame and maps its strategy back to the game's node numbers. induce_partialparitygame builds
 * views that read the game through a captured pointer. The counting view wraps the same three
 * functions to tally the distinct nodes asked about. Both partial solving entry points pass the
 * solver's answer to expand, which writes winners and chosen moves into a solution and a strategy
 * sized to the game.
 */
#include "paritygame/pg_dominion.hpp"

#include <algorithm>
#include <vector>

#include "paritygame/pg_subgames.hpp"

namespace zerl::Paritygame {

namespace Enumerators = Dsbasedata::Enumerators;

namespace {

// Decides v with f, following the chosen successors and, where none is
// chosen, every successor in ascending order, depth first.
void expand(const paritygame& g, const local_solution& f, solution& sol, strategy& strat, node start) {
  // Nodes still to visit; one that is already decided when popped is passed over by the undecided
  // check below.
  std::vector<node> pending{start};
  while (!pending.empty()) {
    node v = pending.back();
    pending.pop_back();
    // Follows the chain of chosen moves until it reaches a decided node: f(3) = (1, 5) decides 3
    // for player 1, records the move 3→5 and goes on at 5.
    while (sol_get(sol, v) < 0) {
      const auto [winner, choice] = f(v);
      // Another answer would leave v undecided and come back to it forever.
      if (winner != plr_even && winner != plr_odd) throw Failure("partial solver: winner must be 0 or 1");
      sol_set(sol, v, winner);
      if (!choice) {
        // With no chosen move, every successor is pushed in reverse, so the smallest is expanded
        // next.
        const std::vector<node> succs = ns_elements(pg_get_successors(g, v));
        for (auto w = succs.rbegin(); w != succs.rend(); ++w) pending.push_back(*w);
        break;
      }
      str_set(strat, v, *choice);
      v = *choice;
    }
  }
}

}  // namespace

// An empty s is closed for either player.
bool pg_set_closed(const paritygame& g, const nodeset& s, player pl) {
  return ns_for_all(
      [&](node v) {
        const game_node& r = pg_get_node(g, v);
        auto inside = [&](node w) { return ns_mem(w, s); };
        return r.owner == pl ? ns_exists(inside, r.successors) : ns_for_all(inside, r.successors);
      },
      s);
}

std::optional<strategy> pg_set_dominion(const game_solver& solver, const paritygame& g, const nodeset& s,
                                        player pl) {
  if (!pg_set_closed(g, s, pl)) return std::nullopt;
  const std::vector<node> members = ns_elements(s);
  // The loops below read subgame node m as members[m], the m-th smallest member, both for the
  // winners and for the chosen successors.
  const paritygame h = subgame_by_list(g, s);
  const auto [sol, strat] = solver(h);
  // Every entry of the result, also past the subgame's nodes; a shorter
  // result fails at its end.
  for (std::size_t m = 0; m < std::max(members.size(), sol.size()); ++m) {
    if (sol_get(sol, static_cast<node>(m)) != pl) return std::nullopt;
  }
  strategy result = str_create(g);
  for (std::size_t m = 0; m < members.size(); ++m) {
    const int choice = str_get(strat, static_cast<node>(m));
    // -1 means no move; any other value outside 0..members.size()-1 fails with index out of
    // bounds.
    if (choice == -1) continue;
    if (choice < 0 || static_cast<std::size_t>(choice) >= members.size()) detail::index_out_of_bounds();
    result[static_cast<std::size_t>(members[m])] = members[static_cast<std::size_t>(choice)];
  }
  return result;
}

partial_paritygame induce_partialparitygame(const paritygame& g, node start) {
  // The lambdas keep only this pointer, so g must outlive the view, and later changes to g show
  // through it.
  const paritygame* pg = &g;
  return partial_paritygame{
      start,
      [pg](node v) { return Enumerators::of_list(ns_elements(pg_get_successors(*pg, v))); },
      [pg](node v) { return std::make_pair(pg_get_priority(*pg, v), pg_get_owner(*pg, v)); },
      [pg](node v) { return pg_get_desc(*pg, v); },
  };
}

std::pair<std::shared_ptr<std::int64_t>, partial_paritygame> induce_counting_partialparitygame(
    const paritygame& g, node start) {
  auto counter = std::make_shared<std::int64_t>(0);
  auto seen = std::make_shared<std::vector<bool>>(pg_size(g), false);
  // Counts v once, however often and through whichever of the three functions it is asked; a node
  // outside the game at creation fails with index out of bounds.
  auto mark = [counter, seen](node v) {
    if (v < 0 || static_cast<std::size_t>(v) >= seen->size()) detail::index_out_of_bounds();
    if (!(*seen)[static_cast<std::size_t>(v)]) {
      (*seen)[static_cast<std::size_t>(v)] = true;
      ++*counter;
    }
  };
  partial_paritygame base = induce_partialparitygame(g, start);
  partial_paritygame view{
      start,
      [mark, f = base.delta](node v) {
        mark(v);
        return f(v);
      },
      [mark, f = base.data](node v) {
        mark(v);
        return f(v);
      },
      [mark, f = base.desc](node v) {
        mark(v);
        return f(v);
      },
  };
  return {counter, std::move(view)};
}

std::pair<solution, strategy> partially_solve_dominion(const paritygame& g, node start,
                                                       const partial_solver& solver) {
  solution sol = sol_create(g);
  strategy strat = str_create(g);
  // One solver run; expand decides only the nodes reachable from start through the solver's
  // answers.
  const local_solution f = solver(induce_partialparitygame(g, start));
  expand(g, f, sol, strat, start);
  return {std::move(sol), std::move(strat)};
}

std::pair<solution, strategy> partially_solve_game(const paritygame& g, const partial_solver& solver) {
  // The start of base is never read; each run below gets its own start i and reuses only base's
  // functions.
  const partial_paritygame base = induce_partialparitygame(g, 0);
  solution sol = sol_create(g);
  strategy strat = str_create(g);
  // Captures sol by reference, so each later run sees the nodes decided so far: a node won by
  // player 1 reads as priority 1 with its owner kept, and delta turns it into a self-loop that
  // player 1 wins.
  auto data = [&](node v) {
    const int w = sol_get(sol, v);
    return w == -1 ? base.data(v) : std::make_pair(static_cast<priority>(w), pg_get_owner(g, v));
  };
  auto delta = [&](node v) {
    return sol_get(sol, v) == -1 ? base.delta(v) : Enumerators::singleton(v);
  };
  for (std::size_t k = 0; k < pg_size(g); ++k) {
    const node i = static_cast<node>(k);
    // Skips decided nodes and cells with a negative owner, which is what a default game_node has.
    if (sol[k] != -1 || g.cells[k].owner < 0) continue;
    const local_solution f = solver(partial_paritygame{i, delta, data, base.desc});
    expand(g, f, sol, strat, i);
  }
  return {std::move(sol), std::move(strat)};
}

}  // namespace zerl::Paritygame
