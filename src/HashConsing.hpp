// Hash-consing for tree-shaped values: one shared record per structurally
// distinct node, with a unique tag, its cached hash, its plain form and,
// optionally, the record of its negation, made at the same moment.
//
// Make<Ops> is instantiated over a node description:
//   using node = ...; using fml = ...;
//   static bool equal(const node& looked_up, const node& stored);
//   static std::int64_t hash(const node&);
//   static fml toFml(const node&);
//   static node negNde(const node&);   // may read the children's neg
// Records live as long as their table, which holds them strongly.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "runtime/conv.hpp"

namespace zerl::HashConsing {

template <class Node, class Fml>
struct hash_consed {
  hash_consed(Node n, std::int64_t h, std::int64_t tg, Fml f, const hash_consed* ng)
      : node(std::move(n)), hkey(h), tag(tg), fml(std::move(f)), neg(ng) {}

  Node node;
  std::int64_t hkey;  // the node's hash, non-negative
  std::int64_t tag;   // unique in its table, in order of creation
  Fml fml;
  const hash_consed* neg;  // itself when its negation was not made with it

 private:
  template <class Ops>
  friend struct Make;
  hash_consed* next = nullptr;  // the rest of its bucket
};

template <class Ops>
struct Make {
  using node = typename Ops::node;
  using fml = typename Ops::fml;
  using record = hash_consed<node, fml>;
  using t = const record*;

  class table {
   public:
    table(table&& o) noexcept
        : with_neg_(o.with_neg_), count_(o.count_), buckets_(std::move(o.buckets_)),
          chunks_(std::exchange(o.chunks_, {})) {}
    table& operator=(table&& o) noexcept {
      std::swap(with_neg_, o.with_neg_);
      std::swap(count_, o.count_);
      std::swap(buckets_, o.buckets_);
      std::swap(chunks_, o.chunks_);
      return *this;
    }
    ~table() {
      for (chunk& c : chunks_) {
        for (std::size_t i = 0; i < c.used; ++i) c.data[i].~record();
        ::operator delete(c.data, std::align_val_t{alignof(record)});
      }
    }

   private:
    friend struct Make;
    table(std::size_t buckets, bool with_neg) : with_neg_(with_neg), buckets_(buckets, nullptr) {}

    template <class... A>
    record* make(A&&... args) {
      if (chunks_.empty() || chunks_.back().used == chunks_.back().size) {
        const std::size_t size = chunks_.empty() ? 16 : std::min<std::size_t>(chunks_.back().size * 2, 1 << 16);
        void* p = ::operator new(size * sizeof(record), std::align_val_t{alignof(record)});
        chunks_.push_back(chunk{static_cast<record*>(p), 0, size});
      }
      chunk& c = chunks_.back();
      record* r = new (c.data + c.used) record(std::forward<A>(args)...);
      ++c.used;
      return r;
    }

    struct chunk {
      record* data;
      std::size_t used;
      std::size_t size;
    };

    bool with_neg_;
    std::int64_t count_ = 0;
    std::vector<record*> buckets_;
    std::vector<chunk> chunks_;
  };

  // A table of `size` buckets (clamped to 1 .. kMaxArrayLength).
  static table create(std::int64_t size, bool with_neg) {
    const std::int64_t n = size < 1 ? 1 : size > kMaxArrayLength ? kMaxArrayLength : size;
    return table(static_cast<std::size_t>(n), with_neg);
  }
  static table create(bool with_neg) { return create(1, with_neg); }

  // The unique record of n; makes it (and, pairing negations, the record of
  // its negation) when absent.
  static t hashcons(table& tb, const node& n) {
    const std::int64_t h = realhash(n);
    const std::size_t nb = tb.buckets_.size();
    record*& head = tb.buckets_[static_cast<std::size_t>(h) % nb];
    if (record* r = find(head, n)) return r;
    record* rn = tb.make(n, h, tb.count_, Ops::toFml(n), nullptr);
    rn->neg = rn;
    rn->next = head;
    head = rn;
    if (!tb.with_neg_) {
      tb.count_ += 1;
    } else {
      node m = Ops::negNde(n);
      const std::int64_t hm = realhash(m);
      record*& mhead = tb.buckets_[static_cast<std::size_t>(hm) % nb];
      if (find(mhead, m)) {
        tb.count_ += 1;
      } else {
        fml fm = Ops::toFml(m);
        record* rm = tb.make(std::move(m), hm, tb.count_ + 1, std::move(fm), rn);
        rn->neg = rm;
        rm->next = mhead;
        mhead = rm;
        tb.count_ += 2;
      }
    }
    if (tb.count_ > 2 * static_cast<std::int64_t>(nb)) resize(tb);
    return rn;
  }

  // Records made so far, negation records included.
  static std::int64_t length(const table& tb) { return tb.count_; }

  // Buckets in index order, each from its head.
  template <class F>
  static void iter(F&& f, const table& tb) {
    for (const record* head : tb.buckets_) {
      for (const record* r = head; r != nullptr; r = r->next) f(r);
    }
  }

  template <class A, class F>
  static A fold(F&& f, A acc, const table& tb) {
    iter([&](t r) { acc = f(std::move(acc), r); }, tb);
    return acc;
  }

 private:
  static std::int64_t realhash(const node& n) { return Ops::hash(n) & kMaxInt; }

  static record* find(record* r, const node& n) {
    for (; r != nullptr; r = r->next) {
      if (Ops::equal(n, r->node)) return r;
    }
    return nullptr;
  }

  static void resize(table& tb) {
    const std::size_t nb = tb.buckets_.size();
    const std::size_t size = std::min<std::size_t>(2 * nb + 1, kMaxArrayLength);
    if (size <= nb) return;
    std::vector<record*> fresh(size, nullptr);
    for (record* r : tb.buckets_) {
      while (r != nullptr) {
        record* rest = r->next;
        record*& head = fresh[static_cast<std::size_t>(r->hkey) % size];
        r->next = head;
        head = r;
        r = rest;
      }
    }
    tb.buckets_ = std::move(fresh);
  }
};

}  // namespace zerl::HashConsing
