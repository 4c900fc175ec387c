// Graph searches over graphs given by a start node and a successor
// function, and two explicit directed graphs with data on their nodes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dslist.hpp"
#include "data/dsset.hpp"
#include "runtime/error.hpp"

namespace zerl::Dsgraph {

namespace GraphUtils {

template <class N>
using successors = std::function<Iterator<N>(const N&)>;
// Answers whether a node was seen before, and records it when not.
template <class N>
using occurrence = std::function<bool(const N&)>;

template <class N>
struct rooted_graph {
  N start;
  successors<N> next;
};
template <class N>
struct rooted_graph_with_pred {
  N start;
  successors<N> next;
  successors<N> prev;
};

template <class N, class Cmp>
occurrence<N> default_occurrence_func(Cmp cmp) {
  auto seen = std::make_shared<Dsset::TreeSet<N, Cmp>>(Dsset::TreeSet<N, Cmp>::empty(std::move(cmp)));
  return [seen](const N& v) {
    if (seen->mem(v)) return true;
    *seen = seen->add(v);
    return false;
  };
}
template <class N>
occurrence<N> default_occurrence_func() { return default_occurrence_func<N>(Dsbasedata::Comparators::Default{}); }

namespace detail {
enum class step { skip, expand, stop };
// Depth first from start, with a stack of its own: visit(v) tells whether
// to pass over v, go on to its successors (in the order of next(v), each
// one's own successors before the next one) or stop. Answers whether a
// visit stopped the walk. Each successor iterator runs to its end before
// the first of its nodes is visited.
template <class N, class Visit>
bool depth_first(const N& start, const successors<N>& next, Visit visit) {
  std::vector<N> pending{start};
  while (!pending.empty()) {
    const N v = std::move(pending.back());
    pending.pop_back();
    const step s = visit(v);
    if (s == step::stop) return true;
    if (s == step::skip) continue;
    const std::size_t first = pending.size();
    next(v)([&](const N& w) {
      pending.push_back(w);
      return true;
    });
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
  }
  return false;
}
}  // namespace detail

// Whether a node satisfying p is reachable; the start is tested too.
template <class N, class P>
bool is_reachable2(const occurrence<N>& occ, const rooted_graph<N>& g, P p) {
  return detail::depth_first(g.start, g.next, [&](const N& v) {
    if (occ(v)) return detail::step::skip;
    return p(v) ? detail::step::stop : detail::step::expand;
  });
}
template <class N, class P>
bool is_reachable(const rooted_graph<N>& g, P p) {
  return is_reachable2(default_occurrence_func<N>(), g, std::move(p));
}

// f(node, least distance) once per reachable node, level by level. Nodes
// are marked when taken; within a distance the successor lists of the node
// handled last come first.
template <class N, class F>
void iterate_with_minimal_distance2(const occurrence<N>& occ, const rooted_graph<N>& g, F f) {
  std::vector<std::vector<N>> level{{g.start}};
  for (std::int64_t d = 0; !level.empty(); ++d) {
    std::vector<std::vector<N>> next_level;
    for (const auto& list : level) {
      for (const N& v : list) {
        if (occ(v)) continue;
        f(v, d);
        next_level.push_back(Dsbasedata::Iterators::to_list(g.next(v)));
      }
    }
    // The lists were added at the back; the level takes them newest first.
    level.assign(std::make_move_iterator(next_level.rbegin()), std::make_move_iterator(next_level.rend()));
  }
}
template <class N, class F>
void iterate_with_minimal_distance(const rooted_graph<N>& g, F f) {
  iterate_with_minimal_distance2(default_occurrence_func<N>(), g, std::move(f));
}

namespace detail {
// dist(v): 0 for the start, else 1 + the greatest dist over prev(v), each
// node's computed once and kept, depth first over the predecessors with a
// stack of its own.
template <class N>
class MaximalDistance {
 public:
  MaximalDistance(N start, successors<N> prev) : start_(std::move(start)), prev_(std::move(prev)) {}

  std::int64_t operator()(const N& v) {
    if (auto d = enter(v)) return *d;
    for (;;) {
      Frame& f = stack_.back();
      if (f.next == f.preds.size()) {
        pending_ = pending_.remove(f.node);
        const std::int64_t d = 1 + Dslist::ListUtils::max_elt(Dsbasedata::Comparators::default_)(f.ds);
        known_ = known_.add(f.node, d);
        stack_.pop_back();
        if (stack_.empty()) return d;
        stack_.back().ds.push_back(d);
        continue;
      }
      const N u = f.preds[f.next++];
      if (auto d = enter(u)) stack_.back().ds.push_back(*d);
    }
  }

 private:
  struct Frame {
    N node;
    std::vector<N> preds;
    std::size_t next = 0;
    std::vector<std::int64_t> ds;
  };

  // The distance of v when it is known at once; otherwise v's frame is
  // pushed.
  std::optional<std::int64_t> enter(const N& v) {
    if (auto d = known_.find_opt(v)) return *d;
    if (Dsbasedata::Comparators::structural(v, start_) == 0) {
      known_ = known_.add(v, 0);
      return 0;
    }
    if (pending_.mem(v)) throw Failure("GraphUtils: cycle avoiding the start");
    pending_ = pending_.add(v);
    Frame f{v, {}, 0, {}};
    prev_(v)([&](const N& u) {
      f.preds.push_back(u);
      return true;
    });
    stack_.push_back(std::move(f));
    return std::nullopt;
  }

  N start_;
  successors<N> prev_;
  Dsset::TreeMap<N, std::int64_t> known_;
  Dsset::TreeSet<N> pending_;  // the nodes whose frames are on the stack
  std::vector<Frame> stack_;
};
}  // namespace detail

// f(node, greatest distance from the start along predecessor chains) once
// per reachable node, in depth-first order. A reachable node other than the
// start without predecessors fails with Failure "tl"; a cycle that avoids
// the start fails with Failure "GraphUtils: cycle avoiding the start".
template <class N, class F>
void iterate_with_maximal_distance_single_loop2(const occurrence<N>& occ, const rooted_graph_with_pred<N>& g, F f) {
  detail::MaximalDistance<N> dist(g.start, g.prev);
  detail::depth_first(g.start, g.next, [&](const N& v) {
    if (occ(v)) return detail::step::skip;
    f(v, dist(v));
    return detail::step::expand;
  });
}
template <class N, class F>
void iterate_with_maximal_distance_single_loop(const rooted_graph_with_pred<N>& g, F f) {
  iterate_with_maximal_distance_single_loop2(default_occurrence_func<N>(), g, std::move(f));
}

// Every node reachable from the start, the start included.
template <class N, class Cmp>
Dsset::TreeSet<N, Cmp> build_reachability_set2(Cmp cmp, const rooted_graph<N>& g) {
  auto set = Dsset::TreeSet<N, Cmp>::empty(std::move(cmp));
  detail::depth_first(g.start, g.next, [&](const N& v) {
    if (set.mem(v)) return detail::step::skip;
    set = set.add(v);
    return detail::step::expand;
  });
  return set;
}
template <class N>
Dsset::TreeSet<N> build_reachability_set(const rooted_graph<N>& g) {
  return build_reachability_set2(Dsbasedata::Comparators::Default{}, g);
}

}  // namespace GraphUtils

// A graph keyed by node values, compared structurally, with data on its
// nodes and any number of extra node orderings kept up to date.
template <class N, class D>
class DynamicGraph {
 public:
  using node_set = Dsset::TreeSet<N>;
  using ordering = Dsset::TreeSet<N, CompareFn<N>>;
  using entry = std::tuple<D, node_set, node_set>;  // data, predecessors, successors

  DynamicGraph(DynamicGraph&&) noexcept = default;
  DynamicGraph& operator=(DynamicGraph&&) noexcept = default;
  DynamicGraph(const DynamicGraph&) = delete;
  DynamicGraph& operator=(const DynamicGraph&) = delete;

  static DynamicGraph make() { return DynamicGraph(); }
  // A new graph with its own cells; the sets are shared.
  DynamicGraph copy_graph() const {
    DynamicGraph g;
    g.orderings_ = orderings_;
    nodes_.iter([&g](const N& x, const entry& e) { g.nodes_ = g.nodes_.add(x, e); });
    g.size_ = size_;
    return g;
  }
  // An empty graph with the same orderings at the same indices.
  DynamicGraph head_copy() const {
    DynamicGraph g;
    for (const auto& o : orderings_) g.orderings_.push_back(ordering::empty(o.get_compare()));
    return g;
  }

  // Registers an ordering holding every current node; returns its index.
  std::int64_t add_cmp(CompareFn<N> cmp) {
    ordering o = nodes_.fold([](const N& x, const entry&, ordering acc) { return acc.add(x); }, ordering::empty(cmp));
    orderings_.push_back(std::move(o));
    return static_cast<std::int64_t>(orderings_.size()) - 1;
  }

  std::int64_t size() const { return size_; }
  bool has_node(const N& x) const { return nodes_.mem(x); }
  bool has_edge(const N& x, const N& y) const {
    auto e = nodes_.find_opt(x);
    return e && std::get<2>(*e).mem(y);
  }
  const D& get_node_data(const N& x) const { return std::get<0>(nodes_.find(x)); }
  const node_set& get_node_pred(const N& x) const { return std::get<1>(nodes_.find(x)); }
  const node_set& get_node_succ(const N& x) const { return std::get<2>(nodes_.find(x)); }
  void set_node_data(const N& x, D d) {
    entry e = nodes_.find(x);
    std::get<0>(e) = std::move(d);
    nodes_ = nodes_.add(x, e);
  }

  // An existing node keeps its data.
  void add_node(const N& x, D d) {
    if (has_node(x)) return;
    nodes_ = nodes_.add(x, entry(std::move(d), node_set(), node_set()));
    ++size_;
    for (auto& o : orderings_) o = o.add(x);
  }
  void del_node(const N& x) {
    if (!has_node(x)) return;
    --size_;
    // The sets are copied: updates replace the entries they live in.
    const node_set succ = get_node_succ(x);
    succ.iter([&](const N& y) { update(y, 1, [&](const node_set& s) { return s.remove(x); }); });
    const node_set pred = get_node_pred(x);
    pred.iter([&](const N& y) { update(y, 2, [&](const node_set& s) { return s.remove(x); }); });
    nodes_ = nodes_.remove(x);
    for (auto& o : orderings_) o = o.remove(x);
  }
  // Both ends must be nodes (Not_found otherwise, and nothing changes).
  void add_edge(const N& x, const N& y) {
    nodes_.find(x);
    nodes_.find(y);
    update(x, 2, [&](const node_set& s) { return s.add(y); });
    update(y, 1, [&](const node_set& s) { return s.add(x); });
  }
  void del_edge(const N& x, const N& y) {
    if (!has_node(x) || !has_node(y)) return;
    update(x, 2, [&](const node_set& s) { return s.remove(y); });
    update(y, 1, [&](const node_set& s) { return s.remove(x); });
  }

  // f(x, (data, predecessors, successors)) ascending.
  template <class F>
  void iter(F f) const {
    nodes_.iter(f);
  }
  // f(x) in the order of ordering i; an unknown index fails with
  // Invalid_argument "index out of bounds".
  template <class F>
  void iter_by(F f, std::int64_t i) const {
    if (i < 0 || i >= static_cast<std::int64_t>(orderings_.size())) throw InvalidArgument("index out of bounds");
    orderings_[static_cast<std::size_t>(i)].iter(f);
  }

  // The edges p accepts, with their ends and the ends' data.
  template <class P>
  DynamicGraph sub_graph_by_edge_pred(P p) const {
    DynamicGraph g = head_copy();
    nodes_.iter([&](const N& x, const entry& e) {
      std::get<2>(e).iter([&](const N& y) {
        if (!p(x, y)) return;
        g.add_node(x, std::get<0>(e));
        g.add_node(y, get_node_data(y));
        g.add_edge(x, y);
      });
    });
    return g;
  }
  // The nodes that f collects from x (f(v, include) calls include on the
  // nodes that belong too) and every edge between them.
  template <class F>
  DynamicGraph sub_graph_by_node_closure(const N& x, F f) const {
    DynamicGraph g = head_copy();
    std::function<void(const N&)> include = [&](const N& v) {
      if (g.has_node(v)) return;
      g.add_node(v, get_node_data(v));
      f(v, include);
    };
    include(x);
    // Walks a handle of its own: adding edges replaces g's map.
    const auto kept = g.nodes_;
    kept.iter([&](const N& v, const entry&) {
      get_node_succ(v).iter([&](const N& w) {
        if (g.has_node(w)) g.add_edge(v, w);
      });
    });
    return g;
  }

  // Whether a node accepted by found is reachable from x through nodes
  // accepted by follow; x itself is tested by neither. Depth first, with a
  // walk over the successors of every node on the path.
  template <class Follow, class Found>
  bool depth_find(const N& x, Follow follow, Found found) const {
    node_set visited = node_set().add(x);
    std::vector<Dsset::AvlTree::Cursor<N>> path;
    path.emplace_back(get_node_succ(x).tree());
    while (!path.empty()) {
      const N* next = path.back().next();
      if (!next) {
        path.pop_back();
        continue;
      }
      const N w = *next;
      if (!follow(w)) continue;
      if (found(w)) return true;
      if (visited.mem(w)) continue;
      visited = visited.add(w);
      path.emplace_back(get_node_succ(w).tree());
    }
    return false;
  }

 private:
  DynamicGraph() : nodes_(Dsset::TreeMap<N, entry>::empty_def()) {}

  // Replaces edge set k (1 predecessors, 2 successors) of x by f of it.
  template <class F>
  void update(const N& x, int k, F f) {
    entry e = nodes_.find(x);
    if (k == 1) {
      std::get<1>(e) = f(std::get<1>(e));
    } else {
      std::get<2>(e) = f(std::get<2>(e));
    }
    nodes_ = nodes_.add(x, e);
  }

  std::vector<ordering> orderings_;
  Dsset::TreeMap<N, entry> nodes_;
  std::int64_t size_ = 0;
};

// A graph keyed by identity: its nodes are cells made by the graph, ordered
// by their ids, each with an optional content and its edge sets.
template <class C>
class Digraph {
 public:
  struct node_record;
  using node = Dsbasedata::CompRef::Ref<node_record>;
  using node_set = Dsset::TreeSet<node, Dsbasedata::CompRef::Compare>;
  struct node_record {
    std::optional<C> content;
    node_set fwd;
    node_set bwd;
  };

  Digraph(Digraph&&) noexcept = default;
  Digraph& operator=(Digraph&& o) noexcept {
    if (this != &o) {
      release_edges();
      nodes_ = std::move(o.nodes_);
      made_ = std::move(o.made_);
      node_count_ = o.node_count_;
      edge_count_ = o.edge_count_;
    }
    return *this;
  }
  Digraph(const Digraph&) = delete;
  Digraph& operator=(const Digraph&) = delete;
  // Nodes hold each other through their edge sets; the graph's end clears
  // the edge sets of every node it made, deleted ones too, so that those
  // cycles are freed: edges live as long as their graph.
  ~Digraph() { release_edges(); }

  static int compare(const node& a, const node& b) { return Dsbasedata::CompRef::compare(a, b); }
  static bool equal(const node& a, const node& b) { return Dsbasedata::CompRef::equal(a, b); }
  static node_set empty_nodes() { return node_set(); }
  static Digraph create() { return Digraph(); }

  std::int64_t node_count() const { return node_count_; }
  std::int64_t edge_count() const { return edge_count_; }
  const node_set& get_nodes() const { return nodes_; }

  node add_empty_node() {
    node n = Dsbasedata::CompRef::newref(node_record{});
    made_.push_back(n);
    nodes_ = nodes_.add(n);
    ++node_count_;
    return n;
  }
  node add_node(C c) {
    node n = add_empty_node();
    set_content(n, std::move(c));
    return n;
  }
  // Takes x out of the graph and its neighbours' edge sets; x keeps its
  // content and its own edges (but for a loop, which leaves its backward
  // set). A loop counts as one edge.
  void del_node(const node& x) {
    if (!nodes_.mem(x)) return;
    // The sets are copied: a loop edits x's own record.
    const node_set fwd = get_fwd_edges(x);
    fwd.iter([&](const node& y) { edit(y, [&](node_record& r) { r.bwd = r.bwd.remove(x); }); });
    const node_set bwd = get_bwd_edges(x);
    bwd.iter([&](const node& y) { edit(y, [&](node_record& r) { r.fwd = r.fwd.remove(x); }); });
    nodes_ = nodes_.remove(x);
    --node_count_;
    edge_count_ -= get_fwd_edges(x).cardinal() + get_bwd_edges(x).cardinal();
  }
  void add_edge(const node& x, const node& y) {
    if (get_fwd_edges(x).mem(y)) return;
    edit(x, [&](node_record& r) { r.fwd = r.fwd.add(y); });
    edit(y, [&](node_record& r) { r.bwd = r.bwd.add(x); });
    ++edge_count_;
  }
  void del_edge(const node& x, const node& y) {
    if (!get_fwd_edges(x).mem(y)) return;
    edit(x, [&](node_record& r) { r.fwd = r.fwd.remove(y); });
    edit(y, [&](node_record& r) { r.bwd = r.bwd.remove(x); });
    --edge_count_;
  }

  // Not_found for a node without content.
  static const C& get_content(const node& n) { return Dsbasedata::OptionUtils::get_some(n.get().content); }
  static void set_content(const node& n, C c) {
    edit(n, [&](node_record& r) { r.content = std::move(c); });
  }
  static const node_set& get_fwd_edges(const node& n) { return n.get().fwd; }
  static const node_set& get_bwd_edges(const node& n) { return n.get().bwd; }

 private:
  Digraph() = default;
  void release_edges() noexcept {
    for (const node& n : made_) edit(n, [](node_record& r) { r.fwd = r.bwd = node_set(); });
  }
  template <class F>
  static void edit(const node& n, F f) {
    node_record r = n.get();
    f(r);
    n.set(std::move(r));
  }

  node_set nodes_;
  std::vector<node> made_;
  std::int64_t node_count_ = 0;
  std::int64_t edge_count_ = 0;
};

}  // namespace zerl::Dsgraph
