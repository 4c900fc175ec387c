// Parity games: numbered nodes with a priority, an owner, successor and
// predecessor sets and an optional description, with the vocabulary of node
// sets and players that the collection is written in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/dsset.hpp"
#include "runtime/error.hpp"

namespace zerl::Paritygame {

// ---------------------------------------------------------------- nodes

using node = int;
inline constexpr node nd_none = -1;
inline node nd_make(node n) { return n; }
inline node nd_reveal(node n) { return n; }
std::string nd_to_string(node n);

// ------------------------------------------------------------ node sets

// Ordered sets of node numbers, ascending.
struct NodeCompare {
  int operator()(node a, node b) const { return a < b ? -1 : a > b ? 1 : 0; }
};
inline int ns_nodeCompare(node a, node b) { return NodeCompare()(a, b); }
using nodeset = Dsset::TreeSet<node, NodeCompare>;

inline const nodeset ns_empty = nodeset::empty(NodeCompare());
inline nodeset ns_make(const std::vector<node>& nodes) { return nodeset::of_list(NodeCompare(), nodes); }
// The set of strictly ascending nodes, built balanced in linear time.
nodeset ns_of_ascending(const std::vector<node>& nodes);
inline bool ns_is_empty(const nodeset& s) { return s.is_empty(); }
inline bool ns_mem(node v, const nodeset& s) { return s.mem(v); }
inline int ns_compare(const nodeset& a, const nodeset& b) { return a.compare(b); }
inline std::size_t ns_count(const nodeset& s) { return static_cast<std::size_t>(s.cardinal()); }
inline std::vector<node> ns_elements(const nodeset& s) { return s.elements(); }
inline node ns_min_elt(const nodeset& s) { return s.min_elt(); }  // NotFound when empty
inline node ns_max_elt(const nodeset& s) { return s.max_elt(); }  // NotFound when empty
inline node ns_choose(const nodeset& s) { return s.min_elt(); }
inline nodeset ns_add(node v, const nodeset& s) { return s.add(v); }
inline nodeset ns_remove(node v, const nodeset& s) { return s.remove(v); }
inline nodeset ns_union(const nodeset& a, const nodeset& b) { return a.union_(b); }

template <class F>
void ns_iter(F&& f, const nodeset& s) {
  s.iter([&f](node v) { f(v); });
}
template <class F>
nodeset ns_map(F&& f, const nodeset& s) {
  return s.map([&f](node v) { return static_cast<node>(f(v)); });
}
template <class P>
nodeset ns_filter(P&& p, const nodeset& s) {
  return s.filter([&p](node v) { return static_cast<bool>(p(v)); });
}
template <class P>
bool ns_exists(P&& p, const nodeset& s) {
  return s.exists([&p](node v) { return static_cast<bool>(p(v)); });
}
template <class P>
bool ns_for_all(P&& p, const nodeset& s) {
  return s.for_all([&p](node v) { return static_cast<bool>(p(v)); });
}
// f(accumulator, node) over the members, ascending.
template <class A, class F>
A ns_fold(F&& f, A init, const nodeset& s) {
  return s.fold([&f](node v, A acc) { return f(std::move(acc), v); }, std::move(init));
}
// The smallest member satisfying p; NotFound if none. p is not asked again
// once a member was found.
template <class P>
node ns_find(P&& p, const nodeset& s) {
  node found = nd_none;
  bool any = false;
  s.iter([&](node v) {
    if (!any && p(v)) {
      found = v;
      any = true;
    }
  });
  if (!any) throw NotFound();
  return found;
}
// A member drawn uniformly from the process-wide generator;
// Invalid_argument "Random.int" when empty.
node ns_some(const nodeset& s);
// A member greatest by less, starting from ns_some.
template <class L>
node ns_max(const nodeset& s, L&& less) {
  node c = ns_some(s);
  s.iter([&](node m) {
    if (less(c, m)) c = m;
  });
  return c;
}

// -------------------------------------------------- players and priorities

using player = int;
using priority = std::int64_t;
inline constexpr player plr_even = 0;
inline constexpr player plr_odd = 1;
inline constexpr player plr_none = -1;
// 0 or 1 with equal chance, from the process-wide generator.
player plr_random();
inline player plr_opponent(player p) { return 1 - p; }
// The remainder of p by 2, truncated towards zero.
inline player plr_benefits(priority p) { return static_cast<player>(p % 2); }
std::string plr_to_string(player p);
template <class F>
void plr_iterate(F&& f) {
  f(plr_even);
  f(plr_odd);
}
inline bool odd(priority p) { return p % 2 == 1; }
inline bool even(priority p) { return p % 2 == 0; }
inline bool prio_good_for_player(priority p, player pl) { return pl == plr_even ? even(p) : odd(p); }

// -------------------------------------------------------------- the game

using description = std::optional<std::string>;

// The record of one node.
struct game_node {
  priority prio = -1;  // -1: undefined node
  player owner = plr_none;
  nodeset successors = ns_empty;
  nodeset predecessors = ns_empty;
  description desc;
};

// The cells of a game, indexed by node number. A cell with a negative
// priority is an undefined node that every walk skips.
struct paritygame {
  std::vector<game_node> cells;
};

paritygame pg_create(std::int64_t n);  // Invalid_argument "Array.make" when n < 0
// Fills node i from f(i) = (priority, owner, successors, description), i
// ascending: priority, owner, description, then the edges in list order.
template <class F>
paritygame pg_init(std::int64_t n, F&& f);

inline std::size_t pg_size(const paritygame& g) { return g.cells.size(); }
std::size_t pg_node_count(const paritygame& g);
std::size_t pg_edge_count(const paritygame& g);
paritygame pg_copy(const paritygame& g);
// Every cell access fails with Invalid_argument "index out of bounds" for a
// node outside the game.
bool pg_isDefined(const paritygame& g, node i);
// The record stays valid until the cell changes.
const game_node& pg_get_node(const paritygame& g, node i);
void pg_set_node_(paritygame& g, node i, game_node record);
void pg_set_node(paritygame& g, node i, priority pr, player pl, nodeset succ, nodeset pred,
                 description desc);
priority pg_get_priority(const paritygame& g, node i);
player pg_get_owner(const paritygame& g, node i);
const nodeset& pg_get_successors(const paritygame& g, node i);
const nodeset& pg_get_predecessors(const paritygame& g, node i);
const description& pg_get_desc(const paritygame& g, node i);
void pg_set_priority(paritygame& g, node i, priority pr);
void pg_set_owner(paritygame& g, node i, player pl);
void pg_set_desc(paritygame& g, node i, description desc);
std::string pg_get_desc_(const paritygame& g, node i);            // "" when absent
void pg_set_desc_(paritygame& g, node i, const std::string& text);  // "" stores none
void pg_add_edge(paritygame& g, node u, node v);
void pg_del_edge(paritygame& g, node u, node v);
// f(i, record) for every defined node, i ascending.
template <class F>
void pg_iterate(F&& f, const paritygame& g);
// f(u, v) for every edge of a defined u, ascending.
template <class F>
void pg_edge_iterate(F&& f, const paritygame& g);
// f(i, cell i) for every cell, defined or not.
template <class F>
auto pg_mapi(F&& f, const paritygame& g);
// Sorts the cells in place; the node numbers in the edge sets stay as they are.
template <class C>
void pg_sort_entries(C&& cmp, paritygame& g);
node pg_find_desc(const paritygame& g, const description& d);  // NotFound if none
void pg_remove_nodes(paritygame& g, const nodeset& s);
void pg_remove_edges(paritygame& g, const std::vector<std::pair<node, node>>& edges);

// -------------------------------------------- solutions and strategies

// Winner per node (0, 1, or -1 for undecided) and chosen successor per node
// (-1 for none). Every access checks the index: Invalid_argument "index out
// of bounds".
using solution = std::vector<int>;
using strategy = std::vector<int>;

solution sol_create(const paritygame& g);
solution sol_make(std::int64_t n);  // Invalid_argument "Array.make" when n < 0
template <class F>
solution sol_init(const paritygame& g, F&& f);
int sol_get(const solution& s, node i);
void sol_set(solution& s, node i, int value);
template <class F>
void sol_iteri(F&& f, const solution& s);
std::size_t sol_number_solved(const solution& s);

inline strategy str_create(const paritygame& g) { return sol_create(g); }
inline strategy str_make(std::int64_t n) { return sol_make(n); }
template <class F>
strategy str_init(const paritygame& g, F&& f);
inline int str_get(const strategy& s, node i) { return sol_get(s, i); }
inline void str_set(strategy& s, node i, int value) { sol_set(s, i, value); }
template <class F>
void str_iteri(F&& f, const strategy& s);

// Copies b's decided entries into a; Unmergable when both decide an entry.
struct Unmergable : Exception {
  Unmergable() : Exception("Paritygame.Unmergable") {}
};
void merge_solutions_inplace(solution& a, const solution& b);
void merge_strategies_inplace(strategy& a, const strategy& b);

// ------------------------------------------------------ template bodies

namespace detail {
[[noreturn]] void index_out_of_bounds();
inline game_node& cell(paritygame& g, node i) {
  if (i < 0 || static_cast<std::size_t>(i) >= g.cells.size()) index_out_of_bounds();
  return g.cells[static_cast<std::size_t>(i)];
}
inline const game_node& cell(const paritygame& g, node i) {
  if (i < 0 || static_cast<std::size_t>(i) >= g.cells.size()) index_out_of_bounds();
  return g.cells[static_cast<std::size_t>(i)];
}
}  // namespace detail

template <class F>
paritygame pg_init(std::int64_t n, F&& f) {
  paritygame g = pg_create(n);
  for (node i = 0; static_cast<std::int64_t>(i) < n; ++i) {
    auto [pr, pl, succs, desc] = f(i);
    pg_set_priority(g, i, pr);
    pg_set_owner(g, i, pl);
    pg_set_desc(g, i, std::move(desc));
    for (node j : succs) pg_add_edge(g, i, j);
  }
  return g;
}

template <class F>
void pg_iterate(F&& f, const paritygame& g) {
  const std::size_t n = g.cells.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (g.cells[i].prio >= 0) f(static_cast<node>(i), g.cells[i]);
  }
}

template <class F>
void pg_edge_iterate(F&& f, const paritygame& g) {
  pg_iterate([&](node u, const game_node& r) { ns_iter([&](node v) { f(u, v); }, r.successors); }, g);
}

template <class F>
auto pg_mapi(F&& f, const paritygame& g) {
  using R = std::decay_t<decltype(f(node{}, g.cells[0]))>;
  std::vector<R> out;
  out.reserve(g.cells.size());
  for (std::size_t i = 0; i < g.cells.size(); ++i) out.push_back(f(static_cast<node>(i), g.cells[i]));
  return out;
}

template <class F>
solution sol_init(const paritygame& g, F&& f) {
  solution s(g.cells.size());
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<node>(i));
  return s;
}
template <class F>
strategy str_init(const paritygame& g, F&& f) {
  return sol_init(g, std::forward<F>(f));
}
template <class F>
void sol_iteri(F&& f, const solution& s) {
  for (std::size_t i = 0; i < s.size(); ++i) f(static_cast<node>(i), s[i]);
}
template <class F>
void str_iteri(F&& f, const strategy& s) {
  sol_iteri(std::forward<F>(f), s);
}

template <class C>
void pg_sort_entries(C&& cmp, paritygame& g) {
  std::stable_sort(g.cells.begin(), g.cells.end(),
            [&](const game_node& a, const game_node& b) { return cmp(a, b) < 0; });
}

}  // namespace zerl::Paritygame
