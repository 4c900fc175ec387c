// General helpers shared by the formula library, the model values, the
// readers and the generators: array, list, lazy-sequence, text and hash-table
// helpers, small combinators, the agent set and shrink trees.
//
// Lists and arrays are std::vector values; structural equality is
// operator== of the element type (for shared values, identity).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "runtime/seq.hpp"
#include <vector>

#include "runtime/error.hpp"
#include "runtime/hashtbl.hpp"

namespace zerl {

// Sets the component's initial state (the agent set 1, 2, 3). Part of the
// program start-up sequence.
void ZerlUtils_init();

// ---------------------------------------------------------------------------
// Absent values.

struct No_value : Exception {
  No_value() : Exception("Zerl.ZerlUtils.No_value") {}
};

template <class T>
T fromSome(const std::optional<T>& o) {
  if (!o) throw No_value();
  return *o;
}

// ---------------------------------------------------------------------------
// Either a, or b, or both.

template <class A, class B>
class These {
 public:
  enum class Kind { This, That, Both };

  static These This(A a) { return These(std::move(a), std::nullopt); }
  static These That(B b) { return These(std::nullopt, std::move(b)); }
  static These Both(A a, B b) { return These(std::move(a), std::move(b)); }

  Kind kind() const { return !b_ ? Kind::This : !a_ ? Kind::That : Kind::Both; }
  // a for This and Both, absent for That.
  const std::optional<A>& fst() const { return a_; }
  // b for That and Both, absent for This.
  const std::optional<B>& snd() const { return b_; }

 private:
  These(std::optional<A> a, std::optional<B> b) : a_(std::move(a)), b_(std::move(b)) {}
  std::optional<A> a_;
  std::optional<B> b_;
};

// f(a) for This a, g(b) for That b, h(a, b) for Both (a, b).
template <class A, class B, class F, class G, class H>
auto these(F&& f, G&& g, H&& h, const These<A, B>& t) {
  switch (t.kind()) {
    case These<A, B>::Kind::This: return f(*t.fst());
    case These<A, B>::Kind::That: return g(*t.snd());
    default: return h(*t.fst(), *t.snd());
  }
}

// ---------------------------------------------------------------------------
// Integers.

bool isEven(std::int64_t n);
bool isOdd(std::int64_t n);
// Greatest common divisor, never negative (but for the wrapped smallest
// integer); ggT(0, 0) = 0.
std::int64_t ggT(std::int64_t a, std::int64_t b);
// Least common multiple: 0 when a or b is 0; the product wraps at 63 bits.
std::int64_t kgV(std::int64_t a, std::int64_t b);

// ---------------------------------------------------------------------------
// Combinators.

template <class T>
T id(T x) {
  return x;
}

template <class A, class B>
A const_(A a, const B&) {
  return a;
}

// x -> f(g(x))
template <class F, class G>
auto compose(F f, G g) {
  return [f = std::move(f), g = std::move(g)](auto&& x) { return f(g(std::forward<decltype(x)>(x))); };
}

// (a, b) -> f(b, a)
template <class F>
auto flip(F f) {
  return [f = std::move(f)](auto&& a, auto&& b) {
    return f(std::forward<decltype(b)>(b), std::forward<decltype(a)>(a));
  };
}

template <class T, class F>
void foreach_l(const std::vector<T>& l, F&& f) {
  for (const T& x : l) f(x);
}

// Calls f() n times; not at all when n < 1.
template <class F>
void repeat(std::int64_t n, F&& f) {
  for (std::int64_t i = 0; i < n; ++i) f();
}

// Calls f(x), returns x.
template <class T, class F>
T tee(F&& f, T x) {
  f(x);
  return x;
}

template <class F, class A, class B>
auto map_fst(F&& f, const std::pair<A, B>& p) {
  return std::make_pair(f(p.first), p.second);
}

template <class F, class A, class B>
auto map_snd(F&& f, const std::pair<A, B>& p) {
  return std::make_pair(p.first, f(p.second));
}

// Calls f(x) when c is false.
template <class F, class T>
void unless(bool c, F&& f, const T& x) {
  if (!c) f(x);
}

// f applied to the pair (a, b).
template <class F, class A, class B>
auto curry(F&& f, A a, B b) {
  return f(std::make_pair(std::move(a), std::move(b)));
}

// f(a, b) for the pair (a, b).
template <class F, class A, class B>
auto uncurry(F&& f, const std::pair<A, B>& p) {
  return f(p.first, p.second);
}


// ---------------------------------------------------------------------------
// Arrays.

namespace TArray {

template <class T, class P>
bool all(P&& p, const std::vector<T>& a) {
  for (const T& x : a) {
    if (!p(x)) return false;
  }
  return true;
}

template <class T, class P>
bool any(P&& p, const std::vector<T>& a) {
  for (const T& x : a) {
    if (p(x)) return true;
  }
  return false;
}

template <class T>
bool elem(const T& x, const std::vector<T>& a) {
  return std::find(a.begin(), a.end(), x) != a.end();
}

template <class T>
bool included(const std::vector<T>& a, const std::vector<T>& b) {
  for (const T& x : a) {
    if (!elem(x, b)) return false;
  }
  return true;
}

template <class T, class F>
std::string mk_string(const std::string& left, const std::string& sep, const std::string& right, F&& f,
                      const std::vector<T>& a) {
  std::string s = left;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += sep;
    s += f(a[i]);
  }
  s += right;
  return s;
}

template <class T, class F>
std::string to_string(F&& f, const std::vector<T>& a) {
  return mk_string("[| ", " ", "|]", f, a);
}

// Without adjacent repetitions.
template <class T>
std::vector<T> uniq(const std::vector<T>& a) {
  std::vector<T> r;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i == 0 || !(a[i] == a[i - 1])) r.push_back(a[i]);
  }
  return r;
}

// The x of a with eq(x, y) for some y of b, in reverse order of a.
template <class T, class U, class Eq>
std::vector<T> intersect(Eq&& eq, const std::vector<T>& a, const std::vector<U>& b) {
  std::vector<T> r;
  for (auto x = a.rbegin(); x != a.rend(); ++x) {
    for (const U& y : b) {
      if (eq(*x, y)) {
        r.push_back(*x);
        break;
      }
    }
  }
  return r;
}

template <class T>
std::vector<T> tail(const std::vector<T>& a) {
  if (a.empty()) throw InvalidArgument("Array.sub");
  return std::vector<T>(a.begin() + 1, a.end());
}

}  // namespace TArray

// ---------------------------------------------------------------------------
// Lists.

namespace TList {

template <class T>
std::vector<T> return_(T x) {
  return std::vector<T>{std::move(x)};
}

template <class T>
std::vector<T> drop(std::int64_t n, const std::vector<T>& l) {
  if (n <= 0) return l;
  if (static_cast<std::uint64_t>(n) >= l.size()) return {};
  return std::vector<T>(l.begin() + n, l.end());
}

template <class T>
std::vector<T> take(std::int64_t n, const std::vector<T>& l) {
  if (n <= 0) return {};
  if (static_cast<std::uint64_t>(n) >= l.size()) return l;
  return std::vector<T>(l.begin(), l.begin() + n);
}

template <class A, class B>
std::vector<std::pair<A, B>> zip(const std::vector<A>& a, const std::vector<B>& b) {
  std::vector<std::pair<A, B>> r;
  const std::size_t n = std::min(a.size(), b.size());
  r.reserve(n);
  for (std::size_t i = 0; i < n; ++i) r.emplace_back(a[i], b[i]);
  return r;
}

// All sublists: those of the tail, then the head in front of each of them
// in reverse order.
template <class T>
std::vector<std::vector<T>> powerset(const std::vector<T>& l) {
  std::vector<std::vector<T>> p{{}};
  for (auto h = l.rbegin(); h != l.rend(); ++h) {
    const std::size_t n = p.size();
    p.reserve(2 * n);
    for (std::size_t i = n; i-- > 0;) {
      std::vector<T> s;
      s.reserve(p[i].size() + 1);
      s.push_back(*h);
      s.insert(s.end(), p[i].begin(), p[i].end());
      p.push_back(std::move(s));
    }
  }
  return p;
}

template <class T>
std::vector<std::vector<std::vector<T>>> powerups(const std::vector<T>& l) {
  using L = std::vector<T>;
  using LL = std::vector<L>;
  std::vector<LL> r{LL{}, LL{L{}}};
  for (auto h = l.rbegin(); h != l.rend(); ++h) {
    std::vector<LL> next;
    next.reserve(2 * r.size());
    for (auto s = r.rbegin(); s != r.rend(); ++s) {
      LL t = *s;
      for (const L& m : *s) {
        L hm{*h};
        hm.insert(hm.end(), m.begin(), m.end());
        t.push_back(std::move(hm));
      }
      next.push_back(std::move(t));
    }
    for (auto s = r.rbegin(); s != r.rend(); ++s) {
      LL t{L{*h}};
      t.insert(t.end(), s->begin(), s->end());
      next.push_back(std::move(t));
    }
    r = std::move(next);
  }
  return r;
}

// (x, y) for x of a and y of b, x varying slowest.
template <class A, class B>
std::vector<std::pair<A, B>> prod(const std::vector<A>& a, const std::vector<B>& b) {
  std::vector<std::pair<A, B>> r;
  r.reserve(a.size() * b.size());
  for (const A& x : a) {
    for (const B& y : b) r.emplace_back(x, y);
  }
  return r;
}

template <class T>
bool empty(const std::vector<T>& l) {
  return l.empty();
}

template <class T, class F>
std::string mk_string(const std::string& left, const std::string& sep, const std::string& right, F&& f,
                      const std::vector<T>& l) {
  return TArray::mk_string(left, sep, right, f, l);
}

// The elements at positions i to j - 1.
template <class T>
std::vector<T> sublist(std::int64_t i, std::int64_t j, const std::vector<T>& l) {
  return take(j - i, drop(i, l));
}

template <class T, class F>
std::string string_of_list(F&& f, const std::vector<T>& l) {
  return mk_string("[", ", ", "]", f, l);
}

// f of every element, in the order of l; f is applied from the last element
// to the first.
template <class T, class F>
auto safe_map(F&& f, const std::vector<T>& l) -> std::vector<std::invoke_result_t<F&, const T&>> {
  std::vector<std::invoke_result_t<F&, const T&>> r;
  r.reserve(l.size());
  for (auto x = l.rbegin(); x != l.rend(); ++x) r.push_back(f(*x));
  std::reverse(r.begin(), r.end());
  return r;
}

template <class T>
std::vector<T> safe_append(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> r;
  r.reserve(a.size() + b.size());
  r.insert(r.end(), a.begin(), a.end());
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

// The cartesian product, the first list varying slowest.
template <class T>
std::vector<std::vector<T>> combinations(const std::vector<std::vector<T>>& ls) {
  std::vector<std::vector<T>> r{{}};
  for (auto l = ls.rbegin(); l != ls.rend(); ++l) {
    std::vector<std::vector<T>> next;
    next.reserve(l->size() * r.size());
    for (const T& y : *l) {
      for (const std::vector<T>& c : r) {
        std::vector<T> yc;
        yc.reserve(c.size() + 1);
        yc.push_back(y);
        yc.insert(yc.end(), c.begin(), c.end());
        next.push_back(std::move(yc));
      }
    }
    r = std::move(next);
  }
  return r;
}

// a, a + 1, ..., b; empty when b = a - 1; InvalidArgument("List.init") when
// b < a - 1.
std::vector<std::int64_t> range(std::int64_t a, std::int64_t b);

// eq(x, y) with x the element under test and y a kept one. The first
// occurrences, in reverse order of their first occurrence.
template <class T, class Eq>
std::vector<T> nubBy(Eq&& eq, const std::vector<T>& l) {
  std::vector<T> kept;  // in order of keeping; reversed at the end
  for (const T& x : l) {
    bool seen = false;
    for (auto y = kept.rbegin(); y != kept.rend(); ++y) {
      if (eq(x, *y)) {
        seen = true;
        break;
      }
    }
    if (!seen) kept.push_back(x);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

template <class T>
std::vector<T> nub(const std::vector<T>& l) {
  return nubBy([](const T& x, const T& y) { return x == y; }, l);
}

// f(seed) absent ends the list; f(seed) = (x, next) gives x, then the
// unfolding of next.
template <class S, class F>
auto unfoldr(F&& f, S seed) {
  using P = typename std::invoke_result_t<F&, const S&>::value_type;
  std::vector<typename P::first_type> r;
  for (auto st = f(seed); st; st = f(st->second)) r.push_back(st->first);
  return r;
}

template <class T>
bool subsetEq(const std::vector<T>& a, const std::vector<T>& b) {
  return TArray::included(a, b);
}

// Walks l keeping the elements that no kept one is below; a newly kept
// element removes the kept ones it is below. The most recently kept first.
template <class T, class Leq>
std::vector<T> minima_by(Leq&& leq, const std::vector<T>& l) {
  std::vector<T> kept;  // most recently kept last; reversed at the end
  for (const T& x : l) {
    bool dominated = false;
    for (auto y = kept.rbegin(); y != kept.rend(); ++y) {
      if (leq(*y, x)) {
        dominated = true;
        break;
      }
    }
    if (dominated) continue;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const T& y) { return leq(x, y); }), kept.end());
    kept.push_back(x);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

// op(... op(f(x1), f(x2)) ..., f(xn)).
template <class T, class Op, class F>
auto concat_mapl(Op&& op, F&& f, const std::vector<T>& l) {
  if (l.empty()) throw Failure("concat_map called on empty list");
  auto acc = f(l[0]);
  for (std::size_t i = 1; i < l.size(); ++i) acc = op(std::move(acc), f(l[i]));
  return acc;
}

// (take i l, drop i l) for i = 0 .. length of l.
template <class T>
std::vector<std::pair<std::vector<T>, std::vector<T>>> splits(const std::vector<T>& l) {
  std::vector<std::pair<std::vector<T>, std::vector<T>>> r;
  r.reserve(l.size() + 1);
  for (std::size_t i = 0; i <= l.size(); ++i) {
    r.emplace_back(std::vector<T>(l.begin(), l.begin() + i), std::vector<T>(l.begin() + i, l.end()));
  }
  return r;
}

// The elements of a not in b, in order, repetitions kept.
template <class T>
std::vector<T> minus(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> r;
  for (const T& x : a) {
    if (!TArray::elem(x, b)) r.push_back(x);
  }
  return r;
}

template <class T>
const T& last(const std::vector<T>& l) {
  if (l.empty()) throw Failure("last element");
  return l.back();
}

}  // namespace TList

// ---------------------------------------------------------------------------
// Lazy sequences.

namespace TSeq {

// All sublists: those of the tail, then the head in front of each of them in
// the same order.
template <class T>
Seq<std::vector<T>> powerseq(const std::vector<T>& l) {
  using L = std::vector<T>;
  Seq<L> p = Seq<L>::singleton(L{});
  for (auto h = l.rbegin(); h != l.rend(); ++h) {
    p = p.append(p.map([h = *h](const L& s) {
      L hs;
      hs.reserve(s.size() + 1);
      hs.push_back(h);
      hs.insert(hs.end(), s.begin(), s.end());
      return hs;
    }));
  }
  return p;
}

template <class T, class Op, class F>
auto concat_mapl(Op&& op, F&& f, const Seq<T>& s) {
  auto st = s.next();
  if (!st) throw Failure("concat_map called on empty sequence");
  auto acc = f(st->first);
  for (st = st->second.next(); st; st = st->second.next()) acc = op(std::move(acc), f(st->first));
  return acc;
}

// The lazy cartesian product, the first sequence varying slowest; no
// sequences give one empty sequence.
template <class T>
Seq<Seq<T>> combinations(const Seq<Seq<T>>& ss) {
  using S = Seq<Seq<T>>;
  return S([ss]() -> typename S::Step {
    auto st = ss.next();
    if (!st) return S::singleton(Seq<T>()).next();
    Seq<Seq<T>> rest = st->second;
    return st->first
        .flat_map([rest](const T& y) {
          return combinations(rest).map([y](const Seq<T>& c) { return Seq<T>::cons(y, c); });
        })
        .next();
  });
}

}  // namespace TSeq

// ---------------------------------------------------------------------------
// Texts.

namespace TString {

// The part of s before the first c; NotFound when c does not occur.
std::string take_until(char c, const std::string& s);
std::string bracket(const std::string& l, const std::string& r, const std::string& s);
std::string paren(const std::string& s);
// s between double quotes, nothing escaped.
std::string qoute(const std::string& s);
// Whether s holds only blanks, tabs, line feeds, carriage returns and form
// feeds.
bool isWhitespace(const std::string& s);

}  // namespace TString

// s split at runs of blanks, tabs and commas, each piece read by
// int_of_string.
std::vector<std::int64_t> intlist_of_string(const std::string& s);

// s escaped as a string literal body, then "#" as a blank and "/" as ":".
std::string clean_filename(const std::string& s);

// ---------------------------------------------------------------------------
// Hash tables.

namespace THashtbl {

// A new table with k -> f(k, v) for every binding of t, added in t's
// iteration order: of hidden bindings the oldest ends visible.
template <class K, class V, class H, class E, class F>
auto imap(F&& f, const Hashtbl<K, V, H, E>& t) {
  Hashtbl<K, std::invoke_result_t<F&, const K&, const V&>, H, E> r(t.length());
  t.iter([&](const K& k, const V& v) { r.add(k, f(k, v)); });
  return r;
}

template <class K, class V, class H, class E, class F>
auto map(F&& f, const Hashtbl<K, V, H, E>& t) {
  return imap([&f](const K&, const V& v) { return f(v); }, t);
}

// k -> (value in t1, visible value in t2) for every key of t1; NotFound
// when t2 lacks a key. Of several bindings in t1 the last met stays.
template <class K, class V1, class V2, class H, class E, class H2, class E2>
Hashtbl<K, std::pair<V1, V2>, H, E> strength(const Hashtbl<K, V1, H, E>& t1, const Hashtbl<K, V2, H2, E2>& t2) {
  Hashtbl<K, std::pair<V1, V2>, H, E> r(16);
  t1.iter([&](const K& k, const V1& v) { r.replace(k, std::make_pair(v, t2.find(k))); });
  return r;
}

// Binds k -> v when k is unbound, else replaces its value old by f(old, v).
template <class K, class V, class H, class E, class F>
void add_with(Hashtbl<K, V, H, E>& t, F&& f, const K& k, V v) {
  if (t.mem(k)) {
    t.replace(k, f(t.find(k), std::move(v)));
  } else {
    t.add(k, std::move(v));
  }
}

}  // namespace THashtbl

// ---------------------------------------------------------------------------
// The process-wide agent set. An update stores a new array; a reader that
// keeps the array it got keeps the old set.

using AgentArray = std::shared_ptr<const std::vector<std::int64_t>>;

// The stored array itself.
AgentArray cl_get_agents();
std::int64_t cl_get_num_agents();
// The given numbers, ascending, each once.
void cl_set_agents(const std::vector<std::int64_t>& a);
// 1, 2, ..., n; InvalidArgument("Array.init") for negative n, the set
// unchanged.
void cl_set_num_agents(std::int64_t n);

// ---------------------------------------------------------------------------
// Shrink trees: a value described by its parts, with a function that
// rebuilds it from new values of the parts.

template <class T>
class shrink_tree {
 public:
  using Rebuild = std::function<T(const std::vector<T>&)>;

  static shrink_tree Leaf(T value) { return shrink_tree(std::make_shared<const Repr>(LeafRepr{std::move(value)})); }
  static shrink_tree Node(std::vector<shrink_tree> children, Rebuild rebuild, std::int64_t height) {
    return shrink_tree(
        std::make_shared<const Repr>(NodeRepr{std::move(children), std::move(rebuild), height}));
  }

  bool is_leaf() const { return std::holds_alternative<LeafRepr>(*repr_); }
  // Of a Leaf.
  const T& value() const { return std::get<LeafRepr>(*repr_).value; }
  // Of a Node.
  const std::vector<shrink_tree>& children() const { return std::get<NodeRepr>(*repr_).children; }
  const Rebuild& rebuild() const { return std::get<NodeRepr>(*repr_).rebuild; }
  std::int64_t height() const { return std::get<NodeRepr>(*repr_).height; }

 private:
  struct LeafRepr {
    T value;
  };
  struct NodeRepr {
    std::vector<shrink_tree> children;
    Rebuild rebuild;
    std::int64_t height;
  };
  using Repr = std::variant<LeafRepr, NodeRepr>;

  explicit shrink_tree(std::shared_ptr<const Repr> r) : repr_(std::move(r)) {}
  std::shared_ptr<const Repr> repr_;
};

namespace Tree {

// Where simplifyLeft reports a node without children.
inline constexpr const char* kMatchFile = "src/ZerlUtils";
inline constexpr int kSimplifyLeftLine = 174;
inline constexpr int kSimplifyLeftColumn = 20;

template <class T>
std::int64_t getHeight(const shrink_tree<T>& t) {
  return t.is_leaf() ? 0 : t.height();
}

namespace detail {
template <class T>
bool checkIfGivenHeight(std::int64_t h, const shrink_tree<T>& t) {
  return getHeight(t) == h;
}
}  // namespace detail

// Replaces the bottom node of the leftmost longest path by its first child.
template <class T>
std::optional<shrink_tree<T>> simplify(const shrink_tree<T>& t) {
  if (t.is_leaf()) return std::nullopt;
  const std::int64_t h = t.height();
  if (h == 1) {
    if (t.children().empty()) throw Failure("hd");
    return t.children().front();
  }
  std::vector<shrink_tree<T>> children;
  children.reserve(t.children().size());
  bool done = false;
  for (const shrink_tree<T>& c : t.children()) {
    if (!done && !c.is_leaf() && c.height() == h - 1) {
      children.push_back(*simplify(c));
      done = true;
    } else {
      children.push_back(c);
    }
  }
  const bool kept = std::any_of(children.begin(), children.end(),
                                [h](const shrink_tree<T>& c) { return detail::checkIfGivenHeight(h - 1, c); });
  return shrink_tree<T>::Node(std::move(children), t.rebuild(), kept ? h : h - 1);
}

// The root's first child.
template <class T>
std::optional<shrink_tree<T>> simplifyLeft(const shrink_tree<T>& t) {
  if (t.is_leaf()) return std::nullopt;
  if (t.children().empty()) throw MatchFailure(kMatchFile, kSimplifyLeftLine, kSimplifyLeftColumn);
  return t.children().front();
}

// The root's last child.
template <class T>
std::optional<shrink_tree<T>> simplifyRight(const shrink_tree<T>& t) {
  if (t.is_leaf()) return std::nullopt;
  return TList::last(t.children());
}

template <class T>
std::optional<shrink_tree<T>> simplifyDummy(const shrink_tree<T>&) {
  return std::nullopt;
}

// The value the tree stands for.
template <class T>
T parse_back(const shrink_tree<T>& t) {
  if (t.is_leaf()) return t.value();
  std::vector<T> values;
  values.reserve(t.children().size());
  for (const shrink_tree<T>& c : t.children()) values.push_back(parse_back(c));
  return t.rebuild()(values);
}

}  // namespace Tree

}  // namespace zerl
