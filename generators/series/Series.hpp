// The formula series, written once against builder records.
//
// ForLogic<L, M> is the record of series for one PropLogic L and one
// ModalLogic M. Each group of series is a mixin over the whole record
// (`template <class Self> struct Group : SeriesGroup<Group, Self>`), in a
// header of its own; a series calls the others
// through self(), so it always calls those of the same record. Series
// that take further builder records (a FixpointLogic, a TemporalLogic, a
// second ModalLogic) or indices take them as template parameters of the
// member function, first the records, then the indices, then the sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZerlUtils.hpp"
#include "runtime/error.hpp"

namespace zerl::series {

// f applied to x n + 1 times when n >= 1, once when n <= 0.
template <class X, class Fn>
X nesting(std::int64_t n, X x, Fn&& f) {
  X r = f(std::move(x));
  for (std::int64_t i = 1; i <= n; ++i) r = f(std::move(r));
  return r;
}

// s and i, then "__" and the elements of l separated by "_" when l is not
// empty: X3, X4__2_1.
std::string namescheme(const std::string& s, std::int64_t i, const std::vector<std::int64_t>& l);

// The i-th element of l, counting from 1.
template <class T>
const T& at(std::int64_t i, const std::vector<T>& l) {
  if (i < 1) throw InvalidArgument("List.nth");
  if (static_cast<std::uint64_t>(i) > l.size()) throw Failure("nth");
  return l[static_cast<std::size_t>(i - 1)];
}

// The first n elements of l.
template <class T>
std::vector<T> bar(std::int64_t n, const std::vector<T>& l) {
  return TList::take(n, l);
}

// l with x appended.
template <class T>
std::vector<T> col(T x, std::vector<T> l) {
  l.push_back(std::move(x));
  return l;
}

// The record's own data and the helpers every series uses.
template <class L, class M>
struct SeriesBase {
  using F = typename L::formula_type;

  L l;
  M m;

  // The atom s^i.
  F ap(const std::string& s, std::int64_t i) const { return l.prop(s + std::to_string(i)); }
  // big_disj[f(lo); ...; f(hi)] and big_conj likewise.
  template <class Fn>
  F or_range(std::int64_t lo, std::int64_t hi, Fn&& f) const {
    return l.big_disj(over_range(lo, hi, f));
  }
  template <class Fn>
  F and_range(std::int64_t lo, std::int64_t hi, Fn&& f) const {
    return l.big_conj(over_range(lo, hi, f));
  }

 private:
  template <class Fn>
  static std::vector<F> over_range(std::int64_t lo, std::int64_t hi, Fn& f) {
    std::vector<F> r;
    for (std::int64_t i : TList::range(lo, hi)) r.push_back(f(i));
    return r;
  }
};

// Gives the mixin Group<Self> access to the whole record; the base is
// distinct per group, so the record holds each one once.
template <template <class> class Group, class Self>
struct SeriesGroup {
 protected:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

}  // namespace zerl::series
