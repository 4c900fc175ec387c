/*
 * Stores a parity game as a vector of cells indexed by node number. Each cell holds a priority, an
 * owner, successor and predecessor sets, and an optional description; a cell with a negative
 * priority counts as undefined. Every edge is recorded at both ends, so pg_add_edge and
 * pg_del_edge update the source's successors and the target's predecessors together. Solutions and
 * strategies are int vectors that use -1 for unset. Every indexed access to them is
 * bounds-checked, and they merge only where at most one side is set.
 */
#include "paritygame/paritygame.hpp"

#include <limits>

#include "data/dsmaths.hpp"

namespace zerl::Paritygame {

namespace detail {
// Thrown by checked below for any index outside the solution vector.
void index_out_of_bounds() { throw InvalidArgument("index out of bounds"); }
}  // namespace detail

using detail::cell;

std::string nd_to_string(node n) { return std::to_string(n); }

std::string plr_to_string(player p) { return std::to_string(p); }

namespace {
// Builds a balanced tree from the half-open slice [lo, hi) of an ascending vector by rooting it at
// the middle element. For nodes 1 to 5 the root is 3, with 2 over 1 on the left and 5 over 4 on
// the right.
Dsset::AvlTree::Tree<node> balanced(const std::vector<node>& v, std::size_t lo, std::size_t hi) {
  if (lo >= hi) return {};
  const std::size_t mid = lo + (hi - lo) / 2;
  return Dsset::AvlTree::create(v[mid], balanced(v, lo, mid), balanced(v, mid + 1, hi));
}
}  // namespace

// No comparisons are made while building, so the input must already be strictly ascending for the
// set to be ordered.
nodeset ns_of_ascending(const std::vector<node>& nodes) {
  return nodeset(NodeCompare(), balanced(nodes, 0, nodes.size()));
}

player plr_random() { return static_cast<player>(Dsmaths::RandomUtils::draw(2)); }

// The walk stops at the member drawn.
node ns_some(const nodeset& s) {
  // draw picks a position r, and the cursor then steps r times in tree order from the first
  // member.
  std::int64_t r = Dsmaths::RandomUtils::draw(s.cardinal());
  Dsset::AvlTree::Cursor<node> members(s.tree());
  const node* v = members.next();
  for (; r > 0; --r) v = members.next();
  return *v;
}

// ------------------------------------------------------------- the game

paritygame pg_create(std::int64_t n) {
  // A negative size fails with "Array.make", as a negative array size would.
  if (n < 0) throw InvalidArgument("Array.make");
  // Node numbers are machine ints; a bigger game could never be held.
  if (n > std::numeric_limits<node>::max()) throw OutOfMemory();
  paritygame g;
  g.cells.resize(static_cast<std::size_t>(n));
  return g;
}

std::size_t pg_node_count(const paritygame& g) {
  std::size_t c = 0;
  // Only defined cells count. Removed nodes keep their slot with priority -1.
  for (const game_node& r : g.cells) c += r.prio >= 0;
  return c;
}

std::size_t pg_edge_count(const paritygame& g) {
  std::size_t c = 0;
  for (const game_node& r : g.cells) {
    if (r.prio >= 0) c += ns_count(r.successors);
  }
  return c;
}

paritygame pg_copy(const paritygame& g) {
  paritygame h;
  h.cells.resize(g.cells.size());
  for (std::size_t i = 0; i < g.cells.size(); ++i) {
    // Only defined cells are copied. The others keep the copy's default-constructed cell, so the
    // copy has the same size and numbering.
    if (g.cells[i].prio >= 0) h.cells[i] = g.cells[i];
  }
  return h;
}

bool pg_isDefined(const paritygame& g, node i) { return cell(g, i).prio >= 0; }
const game_node& pg_get_node(const paritygame& g, node i) { return cell(g, i); }
void pg_set_node_(paritygame& g, node i, game_node record) { cell(g, i) = std::move(record); }

void pg_set_node(paritygame& g, node i, priority pr, player pl, nodeset succ, nodeset pred,
                 description desc) {
  cell(g, i) = game_node{pr, pl, std::move(succ), std::move(pred), std::move(desc)};
}

priority pg_get_priority(const paritygame& g, node i) { return cell(g, i).prio; }
player pg_get_owner(const paritygame& g, node i) { return cell(g, i).owner; }
const nodeset& pg_get_successors(const paritygame& g, node i) { return cell(g, i).successors; }
const nodeset& pg_get_predecessors(const paritygame& g, node i) { return cell(g, i).predecessors; }
const description& pg_get_desc(const paritygame& g, node i) { return cell(g, i).desc; }

void pg_set_priority(paritygame& g, node i, priority pr) { cell(g, i).prio = pr; }
void pg_set_owner(paritygame& g, node i, player pl) { cell(g, i).owner = pl; }
void pg_set_desc(paritygame& g, node i, description desc) { cell(g, i).desc = std::move(desc); }

std::string pg_get_desc_(const paritygame& g, node i) {
  const description& d = cell(g, i).desc;
  // An absent description reads as the empty string, and pg_set_desc_ stores an empty string as
  // absent, so the two agree both ways.
  return d ? *d : std::string();
}

void pg_set_desc_(paritygame& g, node i, const std::string& text) {
  pg_set_desc(g, i, text.empty() ? description() : description(text));
}

// The source end first, then the target end read afresh, so that a self
// loop sees its own update.
void pg_add_edge(paritygame& g, node u, node v) {
  game_node& a = cell(g, u);
  a.successors = ns_add(v, a.successors);
  game_node& b = cell(g, v);
  b.predecessors = ns_add(u, b.predecessors);
}

void pg_del_edge(paritygame& g, node u, node v) {
  game_node& a = cell(g, u);
  a.successors = ns_remove(v, a.successors);
  game_node& b = cell(g, v);
  b.predecessors = ns_remove(u, b.predecessors);
}

// This is a linear scan in node order: the first cell whose description is equal wins, and
// NotFound is thrown if none matches.
node pg_find_desc(const paritygame& g, const description& d) {
  for (std::size_t i = 0; i < g.cells.size(); ++i) {
    if (g.cells[i].desc == d) return static_cast<node>(i);
  }
  throw NotFound();
}

void pg_remove_nodes(paritygame& g, const nodeset& s) {
  ns_iter(
      [&](node v) {
        // The sets are copied first because pg_del_edge replaces them, so each iteration runs over
        // a fixed snapshot.
        const nodeset succ = pg_get_successors(g, v);
        ns_iter([&](node w) { pg_del_edge(g, v, w); }, succ);
        const nodeset pred = pg_get_predecessors(g, v);
        ns_iter([&](node w) { pg_del_edge(g, w, v); }, pred);
        // Priority -1 marks the cell as undefined, so counting and copying skip it from now on.
        pg_set_priority(g, v, -1);
        pg_set_owner(g, v, plr_none);
        pg_set_desc(g, v, description());
      },
      s);
}

void pg_remove_edges(paritygame& g, const std::vector<std::pair<node, node>>& edges) {
  for (const auto& [u, v] : edges) pg_del_edge(g, u, v);
}

// ---------------------------------------------- solutions and strategies

solution sol_create(const paritygame& g) { return solution(g.cells.size(), -1); }

solution sol_make(std::int64_t n) {
  if (n < 0) throw InvalidArgument("Array.make");
  return solution(static_cast<std::size_t>(n), -1);
}

namespace {
std::size_t checked(const solution& s, node i) {
  // A negative index, or one at or past the end, raises InvalidArgument.
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) detail::index_out_of_bounds();
  return static_cast<std::size_t>(i);
}

// Fills a's unset entries from b. b must be at least as long as a, or the check throws. An entry
// set on both sides throws Unmergable, even when the two values are equal. For example, a=[-1,2]
// and b=[0,-1] give [0,2], while a=[1] and b=[1] throw.
void merge_inplace(std::vector<int>& a, const std::vector<int>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int bi = b[checked(b, static_cast<node>(i))];
    if (a[i] == -1) {
      a[i] = bi;
    } else if (bi != -1) {
      throw Unmergable();
    }
  }
}
}  // namespace

int sol_get(const solution& s, node i) { return s[checked(s, i)]; }
void sol_set(solution& s, node i, int value) { s[checked(s, i)] = value; }

std::size_t sol_number_solved(const solution& s) {
  std::size_t c = 0;
  for (int x : s) c += x != -1;
  return c;
}

void merge_solutions_inplace(solution& a, const solution& b) { merge_inplace(a, b); }
void merge_strategies_inplace(strategy& a, const strategy& b) { merge_inplace(a, b); }

}  // namespace zerl::Paritygame
