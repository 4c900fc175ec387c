// Games from a local description: node values with functions for their
// successors, priority, owner and description, explored depth first from
// the initial values and numbered in the order they are first met.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "paritygame/paritygame.hpp"

namespace zerl::Paritygame {

template <class T>
struct local_game {
  CompareFn<T> compare;  // part of the description; the builder does not use it
  std::function<player(const T&)> owner;
  std::function<priority(const T&)> prio;
  std::function<std::vector<T>(const T&)> successors;
  std::function<description(const T&)> show_node;
  std::function<std::vector<T>()> initnodes;
};

// Node values are told apart by the structural order, not by the
// description's compare. Each build numbers its nodes from 0, so every
// build returns a game whose nodes are all defined.
template <class T>
class Build {
 public:
  explicit Build(local_game<T> game) : game_(std::move(game)) {}

  paritygame build() { return build_from_nodes(game_.initnodes()); }
  paritygame build_from_node(const T& x) { return build_from_nodes(std::vector<T>{x}); }
  paritygame build_from_nodes(const std::vector<T>& xs);

 private:
  struct Less {
    bool operator()(const T& a, const T& b) const {
      return Dsbasedata::Comparators::structural(a, b) < 0;
    }
  };
  struct Record {
    node i;
    priority prio;
    player owner;
    std::vector<node> succs;
    description desc;
  };

  node encode(const T& x) {
    auto [it, fresh] = table_.try_emplace(x, next_);
    if (fresh) ++next_;
    return it->second;
  }

  local_game<T> game_;
  std::map<T, node, Less> table_;
  node next_ = 0;
};

template <class T>
paritygame Build<T>::build_from_nodes(const std::vector<T>& xs) {
  table_.clear();
  next_ = 0;
  // The pending list with its front at the back.
  std::vector<std::pair<T, node>> pending;
  pending.reserve(xs.size());
  for (const T& x : xs) pending.emplace_back(x, encode(x));
  std::reverse(pending.begin(), pending.end());
  std::vector<bool> explored;
  std::vector<Record> records;
  while (!pending.empty()) {
    std::pair<T, node> top = std::move(pending.back());
    pending.pop_back();
    const T& x = top.first;
    const node i = top.second;
    if (static_cast<std::size_t>(i) < explored.size() && explored[static_cast<std::size_t>(i)]) continue;
    std::vector<T> succs = game_.successors(x);
    std::vector<node> js;
    js.reserve(succs.size());
    for (const T& s : succs) js.push_back(encode(s));
    for (std::size_t k = succs.size(); k-- > 0;) pending.emplace_back(std::move(succs[k]), js[k]);
    if (explored.size() < static_cast<std::size_t>(next_)) explored.resize(static_cast<std::size_t>(next_));
    explored[static_cast<std::size_t>(i)] = true;
    description d = game_.show_node(x);
    const priority p = game_.prio(x);
    const player o = game_.owner(x);
    records.push_back(Record{i, p, o, std::move(js), std::move(d)});
  }
  paritygame g = pg_create(static_cast<std::int64_t>(records.size()));
  // The last explored node first.
  for (std::size_t k = records.size(); k-- > 0;) {
    Record& r = records[k];
    pg_set_priority(g, r.i, r.prio);
    pg_set_owner(g, r.i, r.owner);
    pg_set_desc(g, r.i, std::move(r.desc));
    for (node j : r.succs) pg_add_edge(g, r.i, j);
    r.succs = {};
  }
  return g;
}

}  // namespace zerl::Paritygame
