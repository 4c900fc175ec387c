// Ordered sets that can print themselves.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/error.hpp"

namespace zerl::SetWithString {

namespace detail {
// The text of a set from its elements' texts in increasing order.
std::string layout(const std::vector<std::string>& increasing);
}  // namespace detail

// Ord provides the element type t, a total order
// `static int compare(const t&, const t&)` and a text form
// `static std::string to_string(const t&)`. The sets are values: the
// operations return new sets.
template <class Ord>
struct Make {
  using elt = typename Ord::t;
  struct Less {
    bool operator()(const elt& a, const elt& b) const { return Ord::compare(a, b) < 0; }
  };
  using t = std::set<elt, Less>;

  static t empty() { return t(); }
  static bool is_empty(const t& s) { return s.empty(); }
  static bool mem(const elt& x, const t& s) { return s.find(x) != s.end(); }
  // An element equal to x already in s stays.
  static t add(const elt& x, t s) {
    s.insert(x);
    return s;
  }
  static t singleton(const elt& x) { return t{x}; }
  static t remove(const elt& x, t s) {
    s.erase(x);
    return s;
  }
  static t of_list(const std::vector<elt>& l) { return t(l.begin(), l.end()); }
  static t union_(const t& a, t b) {
    for (const elt& x : a) b.insert(x);
    return b;
  }
  static t inter(const t& a, const t& b) {
    t r;
    for (const elt& x : a) {
      if (mem(x, b)) r.insert(r.end(), x);
    }
    return r;
  }
  static t diff(const t& a, const t& b) {
    t r;
    for (const elt& x : a) {
      if (!mem(x, b)) r.insert(r.end(), x);
    }
    return r;
  }
  static bool subset(const t& a, const t& b) {
    for (const elt& x : a) {
      if (!mem(x, b)) return false;
    }
    return true;
  }
  static bool equal(const t& a, const t& b) { return a.size() == b.size() && subset(a, b); }
  static std::size_t cardinal(const t& s) { return s.size(); }
  // In increasing order.
  static std::vector<elt> elements(const t& s) { return std::vector<elt>(s.begin(), s.end()); }
  // f(x, acc) for the elements in increasing order.
  template <class A, class F>
  static A fold(F&& f, const t& s, A init) {
    A acc = std::move(init);
    for (const elt& x : s) acc = f(x, std::move(acc));
    return acc;
  }
  template <class F>
  static void iter(F&& f, const t& s) {
    for (const elt& x : s) f(x);
  }
  template <class P>
  static bool for_all(P&& p, const t& s) {
    for (const elt& x : s) {
      if (!p(x)) return false;
    }
    return true;
  }
  template <class P>
  static bool exists(P&& p, const t& s) {
    for (const elt& x : s) {
      if (p(x)) return true;
    }
    return false;
  }
  template <class P>
  static t filter(P&& p, const t& s) {
    t r;
    for (const elt& x : s) {
      if (p(x)) r.insert(r.end(), x);
    }
    return r;
  }
  // NotFound on the empty set.
  static const elt& min_elt(const t& s) {
    if (s.empty()) throw NotFound();
    return *s.begin();
  }
  static const elt& max_elt(const t& s) {
    if (s.empty()) throw NotFound();
    return *s.rbegin();
  }

  static std::string to_string(const elt& x) { return Ord::to_string(x); }
  static int compare(const elt& a, const elt& b) { return Ord::compare(a, b); }

  // "\n{\n", the elements' texts largest first, separated by ",\n", then
  // "\n}\n".
  static std::string string_of(const t& s) {
    std::vector<std::string> texts;
    texts.reserve(s.size());
    for (const elt& x : s) texts.push_back(Ord::to_string(x));
    return detail::layout(texts);
  }
};

}  // namespace zerl::SetWithString
