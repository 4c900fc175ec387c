#include "paritygame/pg_attractor.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace zerl::Paritygame {

namespace {

// Whether every member of s from *from upward satisfies p; if not, *from
// becomes the first member that does not. The walk starts at *from, so
// the members below it are not looked at again.
template <class P>
bool all_from(const nodeset& s, node* from, P p, std::vector<const Dsset::AvlTree::Node<node>*>& stack) {
  stack.clear();
  for (auto* n = s.tree().root(); n;) {
    if (n->value() >= *from) {
      stack.push_back(n);
      n = n->left;
    } else {
      n = n->right;
    }
  }
  while (!stack.empty()) {
    const auto* n = stack.back();
    stack.pop_back();
    if (!p(n->value())) {
      *from = n->value();
      return false;
    }
    for (n = n->right; n; n = n->left) stack.push_back(n);
  }
  return true;
}

// Per opponent node met so far, its least successor not yet seen attracted.
// An entry is made on first touch in an open-addressed table, so a call
// pays for the nodes it meets, not for the size of the game.
class ResumePoints {
 public:
  // The entry of v >= 0, made on first touch; valid until the next at().
  node& at(node v) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    Slot& s = find(v);
    if (s.key == nd_none) {
      s = Slot{v, std::numeric_limits<node>::min()};
      ++used_;
    }
    return s.from;
  }

 private:
  struct Slot {
    node key = nd_none;
    node from = 0;
  };

  Slot& find(node v) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (static_cast<std::uint64_t>(v) * 0x9E3779B97F4A7C15ULL >> 32) & mask;
    while (slots_[i].key != nd_none && slots_[i].key != v) i = (i + 1) & mask;
    return slots_[i];
  }
  void grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.key != nd_none) find(s.key) = s;
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace

nodeset attr_closure_inplace_(const paritygame& g, strategy& strat, player pl, const nodeset& region,
                              bool include, const std::function<bool(node)>& filter, bool overwrite) {
  nodeset attr = ns_empty;
  std::deque<node> queue;
  auto schedule = [&](node v) {
    ns_iter(
        [&](node u) {
          if (filter(u)) queue.push_back(u);
        },
        pg_get_predecessors(g, v));
  };
  auto attracted = [&](node w) { return ns_mem(w, attr) || (!include && ns_mem(w, region)); };
  // Nodes only ever become attracted, so an opponent node's check resumes
  // at its least successor not yet seen attracted and every edge is
  // followed once, however often the node is queued.
  ResumePoints unchecked;
  std::vector<const Dsset::AvlTree::Node<node>*> stack;
  ns_iter(
      [&](node v) {
        if (include) attr = ns_add(v, attr);
        schedule(v);
      },
      region);
  while (!queue.empty()) {
    const node v = queue.front();
    queue.pop_front();
    if (ns_mem(v, attr)) continue;
    const game_node& r = pg_get_node(g, v);
    if (r.owner == pl) {
      node move = nd_none;
      ns_iter(
          [&](node w) {
            if (filter(w) && move == nd_none && attracted(w)) move = w;
          },
          r.successors);
      if (move == nd_none) continue;
      attr = ns_add(v, attr);
      if (overwrite || str_get(strat, v) < 0) str_set(strat, v, move);
      schedule(v);
    } else if (all_from(r.successors, &unchecked.at(v), attracted, stack)) {
      attr = ns_add(v, attr);
      schedule(v);
    }
  }
  return attr;
}

nodeset attr_closure_inplace(const paritygame& g, strategy& strat, player pl, const nodeset& region) {
  return attr_closure_inplace_(g, strat, pl, region, true, [](node) { return true; }, true);
}

std::pair<nodeset, nodeset> attractor_closure_inplace_sol_strat(const paritygame& g, solution& sol,
                                                                strategy& strat, const nodeset& win0,
                                                                const nodeset& win1) {
  nodeset a0 = attr_closure_inplace_(g, strat, plr_even, win0, true,
                                     [&](node v) { return !ns_mem(v, win1); }, true);
  nodeset a1 = attr_closure_inplace_(g, strat, plr_odd, win1, true,
                                     [&](node v) { return !ns_mem(v, win0); }, true);
  ns_iter([&](node v) { sol_set(sol, v, plr_even); }, a0);
  ns_iter([&](node v) { sol_set(sol, v, plr_odd); }, a1);
  return {a0, a1};
}

NodeSet diamond(const paritygame& g, const NodeSet& s) {
  NodeSet d;
  for (node v : s) {
    ns_iter(
        [&](node u) {
          if (pg_isDefined(g, u)) d.insert(u);
        },
        pg_get_predecessors(g, v));
  }
  return d;
}

NodeSet box(const paritygame& g, const NodeSet& s) {
  NodeSet b;
  for (node v : diamond(g, s)) {
    if (pg_isDefined(g, v) && ns_for_all([&](node w) { return s.count(w) > 0; }, pg_get_successors(g, v)))
      b.insert(v);
  }
  return b;
}

}  // namespace zerl::Paritygame
