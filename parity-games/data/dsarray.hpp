// Helpers over plain arrays (std::vector values, never changed here) and
// the growable array with its replaceable capacity policy.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dslist.hpp"
#include "data/dsmaths.hpp"
#include "runtime/error.hpp"

namespace zerl::Dsarray {

namespace detail {
[[noreturn]] void out_of_bounds();  // Invalid_argument "index out of bounds"
inline std::size_t index(std::int64_t i) { return static_cast<std::size_t>(i); }
inline std::int64_t size_of(std::size_t n) { return static_cast<std::int64_t>(n); }
}  // namespace detail

namespace ArrayUtils {

// The list's elements, the last one first.
template <class T>
std::vector<T> of_rev_list(const std::vector<T>& xs) { return std::vector<T>(xs.rbegin(), xs.rend()); }

// (sorted array, position -> index in a, index in a -> position); both
// functions leave arguments outside 0 .. n-1 as they are.
template <class T, class C>
std::tuple<std::vector<T>, std::function<std::int64_t(std::int64_t)>, std::function<std::int64_t(std::int64_t)>>
sort_with_permutations(const std::vector<T>& a, const C& cmp) {
  const std::size_t n = a.size();
  auto perm = std::make_shared<std::vector<std::int64_t>>(n);
  std::iota(perm->begin(), perm->end(), 0);
  std::sort(perm->begin(), perm->end(),
            [&](std::int64_t i, std::int64_t j) { return cmp(a[detail::index(i)], a[detail::index(j)]) < 0; });
  auto inv = std::make_shared<std::vector<std::int64_t>>(n);
  std::vector<T> sorted;
  sorted.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    (*inv)[detail::index((*perm)[k])] = detail::size_of(k);
    sorted.push_back(a[detail::index((*perm)[k])]);
  }
  auto lookup = [](std::shared_ptr<std::vector<std::int64_t>> table) {
    return [table](std::int64_t i) {
      return i >= 0 && i < detail::size_of(table->size()) ? (*table)[detail::index(i)] : i;
    };
  };
  return {std::move(sorted), lookup(perm), lookup(inv)};
}

template <class T>
bool mem(const T& x, const std::vector<T>& a) { return std::find(a.begin(), a.end(), x) != a.end(); }

// p(i, a[i]) for every index.
template <class T, class P>
bool forall(const std::vector<T>& a, P p) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!p(detail::size_of(i), a[i])) return false;
  return true;
}
template <class T, class P>
bool exists(const std::vector<T>& a, P p) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (p(detail::size_of(i), a[i])) return true;
  return false;
}

template <class P, class T>
std::vector<T> filter(P p, const std::vector<T>& a) {
  std::vector<T> r;
  for (const T& x : a)
    if (p(x)) r.push_back(x);
  return r;
}

// left, f(i, a[i]) separated by sep, right.
template <class F, class T>
std::string custom_formati(const F& f, const std::string& left, const std::string& right, const std::string& sep,
                           const std::vector<T>& a) {
  std::string s = left;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += sep;
    s += f(detail::size_of(i), a[i]);
  }
  return s + right;
}
using Dslist::ListUtils::custom_format;
template <class F>
auto format(F f) {
  return [f = std::move(f)](const auto& a) { return custom_format(f, "[", "]", ", ", a); };
}
template <class F>
auto format_plain(F f) {
  return [f = std::move(f)](const auto& a) { return custom_format(f, "", "", " ", a); };
}
template <class F>
auto formati(F f) {
  return [f = std::move(f)](const auto& a) { return custom_formati(f, "[", "]", ", ", a); };
}
template <class F>
auto format_plaini(F f) {
  return [f = std::move(f)](const auto& a) { return custom_formati(f, "", "", " ", a); };
}

// The first index from start upward whose element satisfies p; Not_found
// when none does or start is at or past the end, "index out of bounds" for
// a negative start.
template <class P, class T>
std::int64_t find2(P p, const std::vector<T>& a, std::int64_t start) {
  for (std::int64_t i = start; i < detail::size_of(a.size()); ++i) {
    if (i < 0) detail::out_of_bounds();
    if (p(a[detail::index(i)])) return i;
  }
  throw NotFound();
}
template <class P, class T>
std::int64_t find(P p, const std::vector<T>& a) { return find2(p, a, 0); }
template <class T>
std::int64_t index_of2(const std::vector<T>& a, const T& x, std::int64_t start) {
  return find2([&x](const T& y) { return x == y; }, a, start);
}
template <class T>
std::int64_t index_of(const std::vector<T>& a, const T& x) { return index_of2(a, x, 0); }

// The last index from start downward whose element satisfies p; Not_found
// when none does or start is negative, "index out of bounds" for a start
// at or past the end.
template <class P, class T>
std::int64_t find2_last(P p, const std::vector<T>& a, std::int64_t start) {
  for (std::int64_t i = start; i >= 0; --i) {
    if (i >= detail::size_of(a.size())) detail::out_of_bounds();
    if (p(a[detail::index(i)])) return i;
  }
  throw NotFound();
}
template <class P, class T>
std::int64_t find_last(P p, const std::vector<T>& a) { return find2_last(p, a, detail::size_of(a.size()) - 1); }
template <class T>
std::int64_t index_of2_last(const std::vector<T>& a, const T& x, std::int64_t start) {
  return find2_last([&x](const T& y) { return x == y; }, a, start);
}
template <class T>
std::int64_t index_of_last(const std::vector<T>& a, const T& x) {
  return index_of2_last(a, x, detail::size_of(a.size()) - 1);
}

// The index of the first least element; 0 for the empty array.
template <class C, class T>
std::int64_t min_elt_idx(const C& cmp, const std::vector<T>& a) {
  return detail::size_of(Dslist::ListUtils::first_least(cmp, a));
}
template <class C>
auto max_elt_idx(C cmp) {
  return [cmp = std::move(cmp)](const auto& a) {
    return min_elt_idx([&cmp](const auto& x, const auto& y) { return cmp(y, x); }, a);
  };
}
// The empty array fails with "index out of bounds".
template <class C, class T>
const T& min_elt(const C& cmp, const std::vector<T>& a) {
  if (a.empty()) detail::out_of_bounds();
  return a[detail::index(min_elt_idx(cmp, a))];
}
template <class C>
auto max_elt(C cmp) {
  return [cmp = std::move(cmp)](const auto& a) -> decltype(auto) {
    if (a.empty()) detail::out_of_bounds();
    return a[detail::index(max_elt_idx(cmp)(a))];
  };
}

// A uniformly random order, drawing from the process-wide generator with
// the bounds n, n-1, ..., 1.
template <class T>
std::vector<T> shuffle(const std::vector<T>& a) {
  const std::size_t n = a.size();
  std::vector<std::size_t> pool(n);
  std::iota(pool.begin(), pool.end(), 0);
  std::vector<T> r;
  r.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto j = static_cast<std::size_t>(Dsmaths::RandomUtils::draw(detail::size_of(n - i)));
    r.push_back(a[pool[j]]);
    pool[j] = pool[n - i - 1];
  }
  return r;
}

}  // namespace ArrayUtils

// Arrays and lists are both vectors: the integer formatters are the lists'.
namespace IntArrayUtils {
using Dslist::IntListUtils::custom_format;
using Dslist::IntListUtils::format;
using Dslist::IntListUtils::format_plain;
}  // namespace IntArrayUtils

// A capacity policy: (length about to be, current capacity) -> capacity.
using CapacityUpdater = std::function<std::int64_t(std::int64_t, std::int64_t)>;

namespace detail {
inline std::int64_t default_capacity(std::int64_t n, std::int64_t c) { return n <= c && c <= 3 * n ? c : 2 * n; }
// The cell holding a policy; arrays made by map share it.
struct UpdaterCell {
  CapacityUpdater f;
  bool is_default;
  std::int64_t ask(std::int64_t n, std::int64_t c) const { return is_default ? default_capacity(n, c) : f(n, c); }
};
std::shared_ptr<UpdaterCell> default_updater_cell();
[[noreturn]] void dyn_error(const char* text);  // Invalid_argument text
}  // namespace detail

// A growable array over a backing store whose size (the capacity) follows
// the policy. Arrays are changed in place and never copied implicitly
// (copy() makes a separate one). Cells past the length are never read, so
// the store holds only the elements and is not filled with the filler. The
// store lives on the heap, shared with the iterators made from the array:
// they stay valid when the array moves or ends.
template <class T>
class DynArray {
 public:
  // A moved-from array is a new empty one with the same filler and the
  // default policy.
  DynArray(DynArray&& o) : DynArray(o.filler_, detail::default_updater_cell()) { swap(o); }
  DynArray& operator=(DynArray&& o) {
    DynArray taken(std::move(o));
    swap(taken);
    return *this;
  }
  DynArray(const DynArray&) = delete;
  DynArray& operator=(const DynArray&) = delete;

  // c when n <= c <= 3n, else 2n.
  static std::int64_t default_capacity_updater(std::int64_t n, std::int64_t c) { return detail::default_capacity(n, c); }
  CapacityUpdater get_capacity_updater() const {
    return updater_->is_default ? CapacityUpdater(&detail::default_capacity) : updater_->f;
  }
  // Takes effect at the next operation that consults the policy.
  void set_capacity_updater(CapacityUpdater f) {
    using Plain = std::int64_t (*)(std::int64_t, std::int64_t);
    bool is_default = false;
    if (f.target_type() == typeid(Plain)) {
      const Plain plain = *f.template target<Plain>();
      is_default = plain == &detail::default_capacity || plain == &DynArray::default_capacity_updater;
    }
    updater_->is_default = is_default;
    updater_->f = std::move(f);
  }

  static DynArray create(T filler) { return DynArray(std::move(filler), detail::default_updater_cell()); }
  // f(0), ..., f(n-1) in this order, capacity n; a negative n fails with
  // Invalid_argument "Array.init".
  template <class F>
  static DynArray init(T filler, std::int64_t n, F f) {
    if (n < 0) detail::dyn_error("Array.init");
    DynArray a = create(std::move(filler));
    a.reserve(n);
    for (std::int64_t i = 0; i < n; ++i) a.store_->push_back(f(i));
    return a;
  }
  // Its own length, its own policy cell with the same policy, its own store
  // of the same capacity.
  DynArray copy() const {
    DynArray a(filler_, std::make_shared<detail::UpdaterCell>(*updater_));
    a.reserve(cap_);
    a.store_->insert(a.store_->end(), store_->begin(), store_->end());
    return a;
  }

  // Length 0 and capacity 0; the policy is not consulted.
  void clear() {
    *store_ = std::vector<T>();
    cap_ = 0;
  }
  std::int64_t length() const { return detail::size_of(store_->size()); }
  std::int64_t capacity() const { return cap_; }

  const T& get(std::int64_t i) const { return get_in(*store_, i); }
  void set(std::int64_t i, T x) {
    if (i < 0 || i >= length()) detail::dyn_error("DynArray.set: index out of bounds");
    (*store_)[detail::index(i)] = std::move(x);
  }

  void insert(std::int64_t i, T x) {
    if (i < 0 || i > length()) detail::dyn_error("DynArray.insert: index out of bounds");
    update_capacity(length() + 1);
    if (length() >= cap_) detail::out_of_bounds();
    store_->insert(store_->begin() + i, std::move(x));
  }
  void add(T x) {
    const std::int64_t n = length();
    if (n < cap_ && updater_->is_default && 3 * (n + 1) >= cap_) {
      store_->push_back(std::move(x));
      return;
    }
    insert(n, std::move(x));
  }

  // The elements of a at the end of b; a is unchanged, and appending an
  // array to itself doubles it.
  static void append(const DynArray& a, DynArray& b) {
    const std::int64_t la = a.length(), lb = b.length();
    b.update_capacity(la + lb);
    if (la + lb > b.cap_) detail::out_of_bounds();
    for (std::int64_t i = 0; i < la; ++i) b.store_->push_back((*a.store_)[detail::index(i)]);
  }

  // Elements length .. n-1 become x when n is above the length; x is taken
  // by value, as it may be an element of the array and the store may move.
  void fill(std::int64_t n, T x) {
    const std::int64_t m = std::max(length(), n);
    update_capacity(m);
    if (m > cap_) detail::out_of_bounds();
    store_->resize(detail::index(m), x);
  }

  void delete_(std::int64_t i) {
    if (i < 0 || i >= length()) detail::dyn_error("DynArray.delete: index out of bounds");
    const std::int64_t n = length() - 1;
    const std::int64_t want = updater_->ask(n, cap_);
    if (want == cap_) {
      store_->erase(store_->begin() + i);
      return;
    }
    // The new store receives the remaining elements; a refused store
    // leaves the array as it was.
    check_store(want, n);
    std::vector<T> fresh;
    fresh.reserve(detail::index(want));
    for (std::int64_t j = 0; j < n; ++j) fresh.push_back(std::move((*store_)[detail::index(j < i ? j : j + 1)]));
    install(std::move(fresh), want);
  }
  // Under the default policy an empty array refuses with "Array.make".
  void delete_last() {
    const std::int64_t n = length() - 1;
    const std::int64_t want = updater_->ask(n, cap_);
    if (want != cap_) check_store(want, std::max<std::int64_t>(0, std::min(n, cap_)));
    if (n < 0) detail::out_of_bounds();
    if (want != cap_) {
      std::vector<T> fresh;
      fresh.reserve(detail::index(want));
      fresh.insert(fresh.end(), std::make_move_iterator(store_->begin()), std::make_move_iterator(store_->end() - 1));
      install(std::move(fresh), want);
    } else {
      store_->pop_back();
    }
  }
  T pop() {
    T x = get(length() - 1);
    delete_(length() - 1);
    return x;
  }
  // Moves the last element into place i.
  void delete_disregarding_ordering(std::int64_t i) {
    T last = get(length() - 1);
    set(i, std::move(last));
    delete_(length() - 1);
  }
  // Removes and returns an element drawn with the process-wide generator.
  T take_random() {
    const std::int64_t i = Dsmaths::RandomUtils::draw(length());
    T x = get(i);
    delete_disregarding_ordering(i);
    return x;
  }

  // The traversals take the length once. Each step hands the callback a
  // copy of the current element, so the callback may change the array; an
  // element it removed ends the traversal with "index out of bounds".
  template <class F>
  void iter(F f) const {
    const std::int64_t n = length();
    for (std::int64_t i = 0; i < n; ++i) f(cell(i));
  }
  template <class F>
  void iteri(F f) const {
    const std::int64_t n = length();
    for (std::int64_t i = 0; i < n; ++i) f(i, cell(i));
  }
  template <class F>
  void map_inplace(F f) {
    const std::int64_t n = length();
    for (std::int64_t i = 0; i < n; ++i) set(i, f(cell(i)));
  }
  // acc := f(acc, x) in index order.
  template <class F, class A>
  A fold_left(F f, A acc) const {
    const std::int64_t n = length();
    for (std::int64_t i = 0; i < n; ++i) acc = f(std::move(acc), cell(i));
    return acc;
  }
  std::vector<T> to_array() const { return *store_; }
  std::vector<T> to_list() const { return to_array(); }

  // A new array with the new filler and the same policy cell: a policy set
  // on either later changes both. Its capacity is its length.
  template <class U, class F>
  DynArray<U> map(U filler, F f) const {
    DynArray<U> r(std::move(filler), updater_);
    const std::int64_t n = length();
    r.reserve(n);
    for (std::int64_t i = 0; i < n; ++i) r.store_->push_back(f(cell(i)));
    return r;
  }

  // Each run reads the store as it is then, with get, and stops at false;
  // the callback gets a copy, as in the traversals.
  Iterator<T> to_iterator() const {
    return [store = store_](const std::function<bool(const T&)>& g) {
      const std::int64_t n = detail::size_of(store->size());
      for (std::int64_t i = 0; i < n && g(T(get_in(*store, i))); ++i) {
      }
    };
  }
  Iterator<std::pair<std::int64_t, T>> to_iteratori() const {
    return [store = store_](const std::function<bool(const std::pair<std::int64_t, T>&)>& g) {
      const std::int64_t n = detail::size_of(store->size());
      for (std::int64_t i = 0; i < n && g({i, get_in(*store, i)}); ++i) {
      }
    };
  }
  // Runs the iterator once, adding what it yields at the end.
  void append_iterator(const Iterator<T>& it) {
    it([this](const T& x) {
      add(x);
      return true;
    });
  }

 private:
  template <class U>
  friend class DynArray;

  DynArray(T filler, std::shared_ptr<detail::UpdaterCell> updater)
      : filler_(std::move(filler)), updater_(std::move(updater)), store_(std::make_shared<std::vector<T>>()) {}

  static const T& get_in(const std::vector<T>& store, std::int64_t i) {
    if (i < 0 || i >= detail::size_of(store.size())) detail::dyn_error("DynArray.get: index out of bounds");
    return store[detail::index(i)];
  }

  // A copy of element i, which a traversal's callback may have removed.
  T cell(std::int64_t i) const {
    if (i >= length()) detail::out_of_bounds();
    return (*store_)[detail::index(i)];
  }

  void swap(DynArray& o) {
    using std::swap;
    swap(cap_, o.cap_);
    swap(filler_, o.filler_);
    swap(updater_, o.updater_);
    swap(store_, o.store_);
  }

  void reserve(std::int64_t want) {
    store_->reserve(detail::index(want));
    cap_ = want;
  }
  void install(std::vector<T> fresh, std::int64_t want) {
    *store_ = std::move(fresh);
    cap_ = want;
  }
  // A store of want cells can be made and take the first keep elements.
  static void check_store(std::int64_t want, std::int64_t keep) {
    if (want < 0) detail::dyn_error("Array.make");
    if (keep > want) detail::out_of_bounds();
  }

  // Asks the policy for a length n about to be; a new store takes the
  // elements (the first min(n, capacity) cells must fit).
  void update_capacity(std::int64_t n) {
    const std::int64_t want = updater_->ask(n, cap_);
    if (want == cap_) return;
    check_store(want, std::max<std::int64_t>(0, std::min(n, cap_)));
    std::vector<T> fresh;
    fresh.reserve(detail::index(want));
    fresh.insert(fresh.end(), std::make_move_iterator(store_->begin()), std::make_move_iterator(store_->end()));
    install(std::move(fresh), want);
  }

  std::int64_t cap_ = 0;
  T filler_;
  std::shared_ptr<detail::UpdaterCell> updater_;
  std::shared_ptr<std::vector<T>> store_;
};

}  // namespace zerl::Dsarray
