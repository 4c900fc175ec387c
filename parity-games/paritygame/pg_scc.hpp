// Strongly connected components of a game graph and the component graph
// derived from them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "paritygame/paritygame.hpp"
#include "runtime/hashtbl.hpp"

namespace zerl::Paritygame {

// Components are numbered in the order they are found, which is a
// topological order of the component graph: every edge between two
// components leads to a higher number.
struct scc_decomposition {
  std::vector<nodeset> components;
  std::vector<int> index;                // per cell; -1 for cells of no component
  std::vector<std::vector<int>> topology;  // successor components, descending
  std::vector<int> roots;                // components without entering edges, descending
};

struct ComponentPairHash {
  std::size_t operator()(const std::pair<int, int>& p) const {
    return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.first)) << 32) |
                                      static_cast<std::uint32_t>(p.second));
  }
};
// (component a, component b) -> the node edges from a into b.
using component_edges = Hashtbl<std::pair<int, int>, std::vector<std::pair<node, node>>, ComponentPairHash>;

scc_decomposition strongly_connected_components(const paritygame& g);
// The components without successor components reachable from the roots,
// ascending.
std::vector<int> sccs_compute_leaves(const std::vector<int>& roots, const std::vector<std::vector<int>>& topology);
// Entry j lists the components that lead to j, descending.
std::vector<std::vector<int>> sccs_compute_transposed_topology(const std::vector<std::vector<int>>& topology);
// The node edges between every component reachable from the roots and each
// of its successor components.
component_edges sccs_compute_connectors(const paritygame& g, const scc_decomposition& d);
// {0:{members},...} {0->{successors},...} {roots}
std::string show_sccs(const std::vector<nodeset>& components, const std::vector<std::vector<int>>& topology,
                      const std::vector<int>& roots);

}  // namespace zerl::Paritygame
