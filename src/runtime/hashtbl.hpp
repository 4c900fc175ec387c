// A chained hash table with several bindings per key: a new binding of a key
// hides the previous one until it goes away. Iteration visits the keys in the
// order of their first insertion and, for one key, its bindings newest first.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/error.hpp"

namespace zerl {

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class Hashtbl {
 public:
  using key_type = K;
  using mapped_type = V;

  // n is a size hint only.
  explicit Hashtbl(std::size_t n = 16) { index_.reserve(n); }
  static Hashtbl create(std::size_t n) { return Hashtbl(n); }

  // A new binding of k; an earlier one of k stays, hidden.
  void add(const K& k, V v) {
    auto [it, fresh] = index_.try_emplace(k, entries_.size());
    if (fresh) entries_.push_back(Entry{k, {}});
    entries_[it->second].values.push_back(std::move(v));
    ++length_;
  }

  // Replaces the visible binding of k, or adds one when k is unbound.
  void replace(const K& k, V v) {
    auto it = index_.find(k);
    if (it == index_.end()) {
      add(k, std::move(v));
      return;
    }
    entries_[it->second].values.back() = std::move(v);
  }

  // The visible binding of k; NotFound when k is unbound. The reference
  // stays valid until the table changes.
  const V& find(const K& k) const {
    auto it = index_.find(k);
    if (it == index_.end()) throw NotFound();
    return entries_[it->second].values.back();
  }

  std::optional<V> find_opt(const K& k) const {
    auto it = index_.find(k);
    if (it == index_.end()) return std::nullopt;
    return entries_[it->second].values.back();
  }

  bool mem(const K& k) const { return index_.find(k) != index_.end(); }

  // The number of bindings, hidden ones included.
  std::size_t length() const { return length_; }

  // f(key, value) for every binding, in iteration order.
  template <class F>
  void iter(F&& f) const {
    for (const Entry& e : entries_) {
      for (auto v = e.values.rbegin(); v != e.values.rend(); ++v) f(e.key, *v);
    }
  }

  // f(key, value, acc) for every binding, in iteration order.
  template <class A, class F>
  A fold(F&& f, A init) const {
    A acc = std::move(init);
    for (const Entry& e : entries_) {
      for (auto v = e.values.rbegin(); v != e.values.rend(); ++v) acc = f(e.key, *v, std::move(acc));
    }
    return acc;
  }

 private:
  struct Entry {
    K key;
    std::vector<V> values;  // oldest first; the last one is visible
  };
  std::unordered_map<K, std::size_t, Hash, Eq> index_;
  std::vector<Entry> entries_;
  std::size_t length_ = 0;
};

}  // namespace zerl
