// A hash table with several bindings per key: a new binding of a key hides
// the previous one until it goes away. Iteration visits the keys in the
// order of their first insertion and, for one key, its bindings newest first.
//
// Built for many tiny tables (a world's move table, a coalition map): the
// keys and their visible bindings sit in one flat array in insertion order,
// searched linearly while the table is small; only beyond kSmall keys, or
// once a key has a hidden binding, does a side part hold a hash index and
// the hidden bindings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/node.hpp"

namespace zerl {

namespace hashtbl_detail {
// Small arrays from the node pools, larger ones from the heap.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    return static_cast<T*>(bytes <= node_pool::kMaxBytes ? node_pool::allocate(bytes) : ::operator new(bytes));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes <= node_pool::kMaxBytes) {
      node_pool::deallocate(p, bytes);
    } else {
      ::operator delete(p);
    }
  }
  friend bool operator==(const PoolAllocator&, const PoolAllocator&) noexcept { return true; }
};
}  // namespace hashtbl_detail

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class Hashtbl {
 public:
  using key_type = K;
  using mapped_type = V;

  // Tables with at most this many keys are searched without an index.
  static constexpr std::size_t kSmall = 8;

  // n is a size hint only.
  explicit Hashtbl(std::size_t n = 16) { entries_.reserve(n); }
  static Hashtbl create(std::size_t n) { return Hashtbl(n); }

  Hashtbl(const Hashtbl& o) : entries_(o.entries_) {
    if (o.side_) side_ = std::make_unique<Side>(*o.side_);
  }
  Hashtbl& operator=(const Hashtbl& o) {
    if (this != &o) *this = Hashtbl(o);
    return *this;
  }
  Hashtbl(Hashtbl&&) noexcept = default;
  Hashtbl& operator=(Hashtbl&&) noexcept = default;
  ~Hashtbl() = default;

  // A new binding of k; an earlier one of k stays, hidden.
  void add(const K& k, V v) {
    const std::uint64_t h = spread(k);
    if (Entry* e = lookup(k, h)) {
      Side& s = side();
      s.hidden.push_back(Hidden{std::move(e->value), e->older});
      e->value = std::move(v);
      e->older = static_cast<std::uint32_t>(s.hidden.size());
      return;
    }
    entries_.push_back(Entry{k, std::move(v), 0});
    if (side_ && !side_->slots.empty()) {
      index_insert(h, entries_.size() - 1);
    } else if (entries_.size() > kSmall) {
      build_index();
    }
  }

  // Replaces the visible binding of k, or adds one when k is unbound.
  void replace(const K& k, V v) {
    if (Entry* e = lookup(k, spread(k))) {
      e->value = std::move(v);
    } else {
      add(k, std::move(v));
    }
  }

  // The visible binding of k; NotFound when k is unbound. The reference
  // stays valid until the table changes.
  const V& find(const K& k) const {
    const Entry* e = lookup(k, spread(k));
    if (e == nullptr) throw NotFound();
    return e->value;
  }

  std::optional<V> find_opt(const K& k) const {
    const Entry* e = lookup(k, spread(k));
    if (e == nullptr) return std::nullopt;
    return e->value;
  }

  bool mem(const K& k) const { return lookup(k, spread(k)) != nullptr; }

  // The number of bindings, hidden ones included.
  std::size_t length() const { return entries_.size() + (side_ ? side_->hidden.size() : 0); }

  // f(key, value) for every binding, in iteration order.
  template <class F>
  void iter(F&& f) const {
    for (const Entry& e : entries_) {
      f(e.key, e.value);
      for (std::uint32_t o = e.older; o != 0; o = side_->hidden[o - 1].older) f(e.key, side_->hidden[o - 1].value);
    }
  }

  // f(key, value, acc) for every binding, in iteration order.
  template <class A, class F>
  A fold(F&& f, A init) const {
    A acc = std::move(init);
    iter([&](const K& k, const V& v) { acc = f(k, v, std::move(acc)); });
    return acc;
  }

 private:
  struct Entry {
    K key;
    V value;              // the visible binding
    std::uint32_t older;  // 1 + the index in Side::hidden of the next older binding; 0: none
  };
  struct Hidden {
    V value;
    std::uint32_t older;
  };
  // The index slot of an entry: the high bits of its spread hash and 1 + its
  // position; 0 is empty.
  struct Slot {
    std::uint32_t hash;
    std::uint32_t entry;
  };
  struct Side {
    std::vector<Slot> slots;  // empty, or a power of two at most half full
    std::vector<Hidden> hidden;
  };

  static std::uint64_t spread(const K& k) {
    return static_cast<std::uint64_t>(Hash{}(k)) * 0x9e3779b97f4a7c15ULL;
  }
  static std::uint32_t slot_hash(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32); }

  Side& side() {
    if (!side_) side_ = std::make_unique<Side>();
    return *side_;
  }

  const Entry* lookup(const K& k, std::uint64_t h) const {
    if (!side_ || side_->slots.empty()) {
      for (const Entry& e : entries_) {
        if (Eq{}(e.key, k)) return &e;
      }
      return nullptr;
    }
    const std::vector<Slot>& slots = side_->slots;
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t sh = slot_hash(h);
    for (std::size_t i = sh & mask; slots[i].entry != 0; i = (i + 1) & mask) {
      if (slots[i].hash == sh && Eq{}(entries_[slots[i].entry - 1].key, k)) return &entries_[slots[i].entry - 1];
    }
    return nullptr;
  }
  Entry* lookup(const K& k, std::uint64_t h) {
    return const_cast<Entry*>(static_cast<const Hashtbl*>(this)->lookup(k, h));
  }

  void index_insert(std::uint64_t h, std::size_t pos) {
    std::vector<Slot>& slots = side_->slots;
    if (2 * entries_.size() > slots.size()) {
      build_index();
      return;
    }
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t sh = slot_hash(h);
    std::size_t i = sh & mask;
    while (slots[i].entry != 0) i = (i + 1) & mask;
    slots[i] = Slot{sh, static_cast<std::uint32_t>(pos + 1)};
  }

  // An index of every entry, with room to grow.
  void build_index() {
    std::size_t cap = 16;
    while (cap < 4 * entries_.size()) cap *= 2;
    std::vector<Slot>& slots = side().slots;
    slots.assign(cap, Slot{0, 0});
    const std::size_t mask = cap - 1;
    for (std::size_t p = 0; p < entries_.size(); ++p) {
      const std::uint32_t sh = slot_hash(spread(entries_[p].key));
      std::size_t i = sh & mask;
      while (slots[i].entry != 0) i = (i + 1) & mask;
      slots[i] = Slot{sh, static_cast<std::uint32_t>(p + 1)};
    }
  }

  // One per key, in order of first insertion.
  std::vector<Entry, hashtbl_detail::PoolAllocator<Entry>> entries_;
  std::unique_ptr<Side> side_;
};

}  // namespace zerl
