/*
 * Splits the nodes reached from a game's defined nodes into strongly connected components, and
 * derives the component graph, its leaves, its reverse, the edges between components and a printed
 * form. strongly_connected_components fills the scc_decomposition whose index, components,
 * topology and roots the other functions read. In it, topology[k] lists in descending order the
 * components that component k has edges into, and roots are the components no other component
 * enters. sccs_compute_leaves and sccs_compute_connectors walk that graph depth first from the
 * roots, and show_sccs only formats its parts.
 */
#include "paritygame/pg_scc.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace zerl::Paritygame {

namespace {

// Both the topology lists and the roots are handed out in this descending order.
std::vector<int> descending(const std::set<int>& s) { return std::vector<int>(s.rbegin(), s.rend()); }

// A bounds-checked conversion of a component or node number, failing with index out of bounds as
// cell access does.
template <class T>
std::size_t at(const std::vector<T>& a, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= a.size()) detail::index_out_of_bounds();
  return static_cast<std::size_t>(i);
}

// f appends the i-th item itself; join only puts commas between items.
template <class T, class F>
void join(std::string& s, const std::vector<T>& xs, F&& f) {
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i > 0) s += ',';
    f(i, xs[i]);
  }
}

}  // namespace

// Two passes with explicit stacks: finishing order along successors, then
// components in decreasing finishing order along predecessors.
scc_decomposition strongly_connected_components(const paritygame& g) {
  const std::size_t n = pg_size(g);
  std::vector<int> finish(n, -1), order(n, -1);
  std::vector<bool> visited(n, false);
  int c = 0;
  std::vector<node> stack;
  for (std::size_t i = 0; i < n; ++i) {
    // Only defined nodes start a walk, but successors are followed whatever their priority.
    if (g.cells[i].prio < 0 || visited[i]) continue;
    stack.push_back(static_cast<node>(i));
    while (!stack.empty()) {
      const node v = stack.back();
      stack.pop_back();
      const std::size_t vi = static_cast<std::size_t>(v);
      bool pushed = false;
      if (!visited[vi]) {
        visited[vi] = true;
        ns_iter(
            [&](node w) {
              if (visited[static_cast<std::size_t>(w)]) return;
              // v goes back under its first unvisited successor so that it is popped again once
              // they are done and finished then; successors are pushed ascending, so the largest
              // is explored first.
              if (!pushed) stack.push_back(v);
              pushed = true;
              stack.push_back(w);
            },
            g.cells[vi].successors);
      }
      // A node pushed by two parents is popped again after it has finished and is passed over
      // here.
      if (!pushed && finish[vi] == -1) {
        finish[vi] = c;
        order[static_cast<std::size_t>(c)] = v;
        ++c;
      }
    }
  }
  // For edges 0→1 and 1→1, node 1 finishes as 0 and node 0 as 1, so top starts at 1 and the second
  // pass begins at node 0.
  int top = c - 1;
  std::fill(visited.begin(), visited.end(), false);

  scc_decomposition d;
  d.index.assign(n, -1);
  std::vector<std::set<int>> topology;
  std::set<int> roots;
  std::vector<node> work, preds;
  while (top >= 0) {
    const int cur = static_cast<int>(d.components.size());
    topology.emplace_back();
    bool is_root = true;
    std::vector<node> members;
    work.push_back(order[static_cast<std::size_t>(top)]);
    while (!work.empty()) {
      const node v = work.back();
      work.pop_back();
      const std::size_t vi = static_cast<std::size_t>(v);
      // A node with no finish number was never reached in the first pass; it joins no component
      // and keeps index -1.
      if (visited[vi] || finish[vi] < 0) continue;
      visited[vi] = true;
      members.push_back(v);
      preds = ns_elements(g.cells[vi].predecessors);
      // Predecessors with a higher finish number are popped first; ties keep ascending node order.
      std::stable_sort(preds.begin(), preds.end(), [&](node a, node b) {
        return finish[static_cast<std::size_t>(a)] > finish[static_cast<std::size_t>(b)];
      });
      for (auto w = preds.rbegin(); w != preds.rend(); ++w) work.push_back(*w);
      for (node w : preds) {
        // Members of the current component still have index -1 here, so only predecessors in
        // earlier components add the edge k→cur and make cur a non-root; in the 0→1, 1→1 example,
        // component 1 = {1} meets predecessor 0 of component 0, which gives topology [[1],[]] and
        // roots [0].
        const int k = d.index[static_cast<std::size_t>(w)];
        if (k >= 0) {
          topology[static_cast<std::size_t>(k)].insert(cur);
          is_root = false;
        }
      }
    }
    if (is_root) roots.insert(cur);
    // Sorted because ns_of_ascending needs strictly ascending input.
    std::sort(members.begin(), members.end());
    for (node m : members) d.index[static_cast<std::size_t>(m)] = cur;
    d.components.push_back(ns_of_ascending(members));
    members.clear();
    while (top >= 0 && visited[static_cast<std::size_t>(order[static_cast<std::size_t>(top)])]) --top;
  }
  d.topology.reserve(topology.size());
  for (const auto& t : topology) d.topology.push_back(descending(t));
  d.roots = descending(roots);
  return d;
}

// Each component is walked once, however many paths lead to it.
std::vector<int> sccs_compute_leaves(const std::vector<int>& roots, const std::vector<std::vector<int>>& topology) {
  std::set<int> leaves;
  std::vector<bool> seen(topology.size(), false);
  std::vector<int> stack;
  for (int r : roots) {
    stack.push_back(r);
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      // A component number in roots or topology that is out of range fails here.
      const std::size_t ki = at(topology, k);
      if (seen[ki]) continue;
      seen[ki] = true;
      // The set returns the leaves ascending, whatever the walk order.
      if (topology[ki].empty()) leaves.insert(k);
      for (auto j = topology[ki].rbegin(); j != topology[ki].rend(); ++j) stack.push_back(*j);
    }
  }
  return std::vector<int>(leaves.begin(), leaves.end());
}

std::vector<std::vector<int>> sccs_compute_transposed_topology(const std::vector<std::vector<int>>& topology) {
  std::vector<std::vector<int>> t(topology.size());
  for (std::size_t i = 0; i < topology.size(); ++i) {
    for (int j : topology[i]) t[at(t, j)].push_back(static_cast<int>(i));
  }
  // Rows fill in ascending i, so reversing leaves each list descending, like topology's.
  for (auto& e : t) std::reverse(e.begin(), e.end());
  return t;
}

// Successor components are handled before their predecessor, so bindings
// are added leaves first.
component_edges sccs_compute_connectors(const paritygame& g, const scc_decomposition& d) {
  const auto& topology = d.topology;
  component_edges table(10);
  std::vector<bool> visited(topology.size(), false);
  struct Frame {
    int comp;
    std::size_t next;
  };
  std::vector<Frame> stack;
  auto enter = [&](int r) {
    const std::size_t ri = at(topology, r);
    // Leaves have no outgoing component edges, so they are neither entered nor connected; visited
    // keeps a component reached by several paths from being connected twice.
    if (topology[ri].empty() || visited[ri]) return;
    visited[ri] = true;
    stack.push_back(Frame{r, 0});
  };
  auto connect = [&](int r) {
    const std::size_t ri = static_cast<std::size_t>(r);
    std::map<int, std::vector<std::pair<node, node>>> edges;
    ns_iter(
        [&](node v) {
          ns_iter(
              [&](node w) {
                const int k = d.index[at(d.index, w)];
                // Edges are grouped by target component, in ascending (v, w) order before the
                // reversal below.
                if (k != r) edges[k].emplace_back(v, w);
              },
              pg_get_successors(g, v));
        },
        d.components[at(d.components, r)]);
    for (int j : topology[ri]) {
      std::vector<std::pair<node, node>> list = std::move(edges[j]);
      // Each stored list runs in descending (v, w) order.
      std::reverse(list.begin(), list.end());
      table.add({r, j}, std::move(list));
    }
  };
  for (int r : d.roots) {
    enter(r);
    while (!stack.empty()) {
      Frame& f = stack.back();
      const auto& succ = topology[static_cast<std::size_t>(f.comp)];
      if (f.next < succ.size()) {
        // Successors are entered one at a time, and a frame is connected only when all of them
        // have been popped.
        enter(succ[f.next++]);
      } else {
        const int r2 = f.comp;
        stack.pop_back();
        connect(r2);
      }
    }
  }
  return table;
}

std::string show_sccs(const std::vector<nodeset>& components, const std::vector<std::vector<int>>& topology,
                      const std::vector<int>& roots) {
  // For components [{0},{1}], topology [[1],[]] and roots [0] the result is {0:{0},1:{1}}
  // {0->{1},1->{}} {0}.
  std::string s = "{";
  join(s, components, [&](std::size_t k, const nodeset& c) {
    s += std::to_string(k) + ":{";
    join(s, ns_elements(c), [&](std::size_t, node v) { s += std::to_string(v); });
    s += '}';
  });
  s += "} {";
  join(s, topology, [&](std::size_t k, const std::vector<int>& t) {
    s += std::to_string(k) + "->{";
    join(s, t, [&](std::size_t, int j) { s += std::to_string(j); });
    s += '}';
  });
  s += "} {";
  join(s, roots, [&](std::size_t, int r) { s += std::to_string(r); });
  s += '}';
  return s;
}

}  // namespace zerl::Paritygame
