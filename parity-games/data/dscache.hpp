// Memoised functions and dense integer indices for values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "data/dsarray.hpp"
#include "data/dsbasedata.hpp"
#include "data/dsset.hpp"

namespace zerl::Dscache {

namespace detail {
// A function, the map of its results so far and the count of entries.
template <class F, class A, class R, class Cmp>
struct Cache {
  F f;
  Dsset::TreeMap<A, R, Cmp> map;
  std::int64_t size = 0;

  // The stored result, or compute(x) stored and counted; a failing
  // computation stores nothing.
  template <class Compute>
  R get(const A& x, Compute compute) {
    if (auto hit = map.find_opt(x)) return *hit;
    R r = compute();
    map = map.add(x, r);
    ++size;
    return r;
  }
};
}  // namespace detail

namespace FunctionCache {

template <class A, class F, class Cmp>
using cache = std::shared_ptr<detail::Cache<F, A, std::decay_t<std::invoke_result_t<F&, const A&>>, Cmp>>;

template <class A, class F, class Cmp>
cache<A, F, Cmp> cache_function_make(F f, Cmp cmp) {
  using R = std::decay_t<std::invoke_result_t<F&, const A&>>;
  return std::make_shared<detail::Cache<F, A, R, Cmp>>(
      detail::Cache<F, A, R, Cmp>{std::move(f), Dsset::TreeMap<A, R, Cmp>::empty(std::move(cmp))});
}
// The memoised function; it keeps the cache alive.
template <class A, class F, class Cmp>
auto cache_function_get(const cache<A, F, Cmp>& c) {
  return [c](const A& x) { return c->get(x, [&] { return c->f(x); }); };
}
template <class A, class F, class Cmp>
std::int64_t cache_function_size(const cache<A, F, Cmp>& c) { return c->size; }
template <class A, class F, class Cmp>
auto cache_function(F f, Cmp cmp) {
  return cache_function_get<A, F, Cmp>(cache_function_make<A>(std::move(f), std::move(cmp)));
}

// Two arguments, keyed by the pair: first components decide, second ones
// break ties.
template <class A, class B, class F>
struct pair_function {
  F f;
  auto operator()(const std::pair<A, B>& p) { return f(p.first, p.second); }
};
template <class C1, class C2>
struct pair_compare {
  C1 c1;
  C2 c2;
  template <class P>
  int operator()(const P& p, const P& q) const { return Dsbasedata::Comparators::product(c1, c2, p, q); }
};
template <class A, class B, class F, class C1, class C2>
using cache2 = cache<std::pair<A, B>, pair_function<A, B, F>, pair_compare<C1, C2>>;

template <class A, class B, class F, class C1, class C2>
cache2<A, B, F, C1, C2> cache_function2_make(F f, C1 c1, C2 c2) {
  return cache_function_make<std::pair<A, B>>(pair_function<A, B, F>{std::move(f)},
                                              pair_compare<C1, C2>{std::move(c1), std::move(c2)});
}
template <class A, class B, class F, class C1, class C2>
auto cache_function2_get(const cache2<A, B, F, C1, C2>& c) {
  return [g = cache_function_get<std::pair<A, B>>(c)](const A& x, const B& y) { return g(std::pair<A, B>(x, y)); };
}
template <class A, class B, class F, class C1, class C2>
std::int64_t cache_function2_size(const cache2<A, B, F, C1, C2>& c) { return c->size; }
template <class A, class B, class F, class C1, class C2>
auto cache_function2(F f, C1 c1, C2 c2) {
  return cache_function2_get<A, B, F, C1, C2>(cache_function2_make<A, B>(std::move(f), std::move(c1), std::move(c2)));
}

}  // namespace FunctionCache

// f takes the memoised function first, so its recursive calls go through
// the cache: f(g, x) with R of type std::function<R(const A&)>.
namespace RecursiveFunctionCache {

template <class A, class R>
using memoised = std::function<R(const A&)>;
template <class A, class R, class Cmp>
using cache = std::shared_ptr<detail::Cache<std::function<R(const memoised<A, R>&, const A&)>, A, R, Cmp>>;

template <class A, class R, class Cmp>
cache<A, R, Cmp> cache_function_make(std::function<R(const memoised<A, R>&, const A&)> f, Cmp cmp) {
  using C = detail::Cache<std::function<R(const memoised<A, R>&, const A&)>, A, R, Cmp>;
  return std::make_shared<C>(C{std::move(f), Dsset::TreeMap<A, R, Cmp>::empty(std::move(cmp))});
}
template <class A, class R, class Cmp>
struct memo {
  cache<A, R, Cmp> c;
  R operator()(const A& x) const { return c->get(x, [&] { return c->f(memoised<A, R>(*this), x); }); }
};
template <class A, class R, class Cmp>
memoised<A, R> cache_function_get(const cache<A, R, Cmp>& c) { return memo<A, R, Cmp>{c}; }
template <class A, class R, class Cmp>
std::int64_t cache_function_size(const cache<A, R, Cmp>& c) { return c->size; }
template <class A, class R, class Cmp>
memoised<A, R> cache_function(std::function<R(const memoised<A, R>&, const A&)> f, Cmp cmp) {
  return cache_function_get(cache_function_make(std::move(f), std::move(cmp)));
}

}  // namespace RecursiveFunctionCache

namespace IntTypeCache {

// Dense indices 0, 1, 2, ... in the order values are first seen. The
// functions it hands out share its values and see later additions; they
// stay valid when the cache moves or ends.
template <class T, class Cmp = CompareFn<T>>
class Cache {
 public:
  // A moved-from cache is a new empty one with the same comparison.
  Cache(Cache&& o) : Cache(o.cmp_, o.filler_) { swap(o); }
  Cache& operator=(Cache&& o) {
    Cache taken(std::move(o));
    swap(taken);
    return *this;
  }
  Cache(const Cache&) = delete;
  Cache& operator=(const Cache&) = delete;

  static Cache make(Cmp cmp, T filler) { return Cache(std::move(cmp), std::move(filler)); }

  // Gives x the next index if it has none.
  void touch(const T& x) { encode(x); }
  std::int64_t encode(const T& x) {
    if (auto i = map_.find_opt(x)) return *i;
    const std::int64_t i = values_->length();
    values_->add(x);
    map_ = map_.add(x, i);
    return i;
  }
  // index -> value; an index outside 0 .. size-1 fails as DynArray.get.
  std::function<T(std::int64_t)> decode() const {
    return [values = values_](std::int64_t i) { return values->get(i); };
  }
  int compare(std::int64_t i, std::int64_t j) const { return cmp_(values_->get(i), values_->get(j)); }
  // The function running p on (index, value) in index order until p
  // answers false.
  std::function<void(const std::function<bool(const std::pair<std::int64_t, T>&)>&)> iterate() const {
    return values_->to_iteratori();
  }
  std::int64_t size() const { return values_->length(); }
  // f(value i, register) for i = 0, 1, ... while i is below the current
  // size; register(y) touches y and answers true.
  template <class F>
  void build_recursively(F f) {
    const std::function<bool(const T&)> reg = [this](const T& y) {
      touch(y);
      return true;
    };
    for (std::int64_t i = 0; i < size(); ++i) {
      const T x = values_->get(i);
      f(x, reg);
    }
  }

 private:
  Cache(Cmp cmp, T filler)
      : cmp_(cmp), filler_(std::move(filler)), map_(Dsset::TreeMap<T, std::int64_t, Cmp>::empty(std::move(cmp))),
        values_(std::make_shared<Dsarray::DynArray<T>>(Dsarray::DynArray<T>::create(filler_))) {}

  void swap(Cache& o) {
    using std::swap;
    swap(cmp_, o.cmp_);
    swap(filler_, o.filler_);
    swap(map_, o.map_);
    swap(values_, o.values_);
  }

  Cmp cmp_;
  T filler_;  // for the empty cache a move leaves behind
  Dsset::TreeMap<T, std::int64_t, Cmp> map_;
  std::shared_ptr<Dsarray::DynArray<T>> values_;
};

}  // namespace IntTypeCache

}  // namespace zerl::Dscache
