// Generic list helpers and list formatters. Lists are std::vector values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/error.hpp"

namespace zerl::Dslist {

namespace ListUtils {

// left, f of each element with sep between them, right.
template <class F, class T>
std::string custom_format(const F& f, const std::string& left, const std::string& right,
                          const std::string& sep, const std::vector<T>& xs) {
  std::string s = left;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i > 0) s += sep;
    s += f(xs[i]);
  }
  s += right;
  return s;
}

// "[" elements separated by ", " "]".
template <class F>
auto format(F f) {
  return [f = std::move(f)](const auto& xs) { return custom_format(f, "[", "]", ", ", xs); };
}
// Elements separated by one blank, no brackets.
template <class F>
auto format_plain(F f) {
  return [f = std::move(f)](const auto& xs) { return custom_format(f, "", "", " ", xs); };
}

// f(0), ..., f(n-1), with f called from n-1 down to 0.
template <class F>
auto init(std::int64_t n, F f) -> std::vector<std::decay_t<std::invoke_result_t<F&, std::int64_t>>> {
  using T = std::decay_t<std::invoke_result_t<F&, std::int64_t>>;
  std::vector<std::optional<T>> tmp(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (std::int64_t i = n - 1; i >= 0; --i) tmp[static_cast<std::size_t>(i)].emplace(f(i));
  std::vector<T> r;
  r.reserve(tmp.size());
  for (auto& x : tmp) r.push_back(std::move(*x));
  return r;
}

template <class T>
std::vector<T> make(std::int64_t n, const T& x) {
  return std::vector<T>(n > 0 ? static_cast<std::size_t>(n) : 0, x);
}

// The shorter list first; for equal lengths the first pair that c does not
// find equal decides.
template <class C, class T>
int compare_lists(const C& c, const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int r = c(a[i], b[i]);
    if (r != 0) return r;
  }
  return 0;
}

template <class T>
std::vector<T> intersperse(const T& sep, const std::vector<T>& xs) {
  std::vector<T> r;
  if (xs.empty()) return r;
  r.reserve(2 * xs.size() - 1);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i > 0) r.push_back(sep);
    r.push_back(xs[i]);
  }
  return r;
}

// The index of the earliest of the smallest elements; 0 when there is none.
template <class C, class T>
std::size_t first_least(const C& c, const std::vector<T>& xs) {
  std::size_t m = 0;
  for (std::size_t i = 1; i < xs.size(); ++i)
    if (c(xs[i], xs[m]) < 0) m = i;
  return m;
}

// The earliest of the smallest elements; the empty list fails with
// Failure "tl".
template <class C, class T>
const T& min_elt(const C& c, const std::vector<T>& xs) {
  if (xs.empty()) throw Failure("tl");
  return xs[first_least(c, xs)];
}

// The function giving the earliest of a list's greatest elements.
template <class C>
auto max_elt(C c) {
  return [c = std::move(c)](const auto& xs) -> decltype(auto) {
    return min_elt([&c](const auto& x, const auto& y) { return c(y, x); }, xs);
  };
}

// The function applying f(i, x) to every element in order.
template <class F>
auto iteri(F f) {
  return [f = std::move(f)](const auto& xs) {
    for (std::size_t i = 0; i < xs.size(); ++i) f(static_cast<std::int64_t>(i), xs[i]);
  };
}

// The v of every element whose f gives some v, in list order; f runs from
// the last element to the first.
template <class F, class T>
auto filter_map(F f, const std::vector<T>& xs)
    -> std::vector<typename std::decay_t<std::invoke_result_t<F&, const T&>>::value_type> {
  using U = typename std::decay_t<std::invoke_result_t<F&, const T&>>::value_type;
  std::vector<U> r;
  for (std::size_t i = xs.size(); i-- > 0;) {
    auto v = f(xs[i]);
    if (v) r.push_back(std::move(*v));
  }
  return std::vector<U>(std::make_move_iterator(r.rbegin()), std::make_move_iterator(r.rend()));
}

}  // namespace ListUtils

namespace IntListUtils {

std::string custom_format(const std::string& left, const std::string& right, const std::string& sep,
                          const std::vector<std::int64_t>& xs);
std::string format(const std::vector<std::int64_t>& xs);        // [1, 2, 3]
std::string format_plain(const std::vector<std::int64_t>& xs);  // 1 2 3

}  // namespace IntListUtils

}  // namespace zerl::Dslist
