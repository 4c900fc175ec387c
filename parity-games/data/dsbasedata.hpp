// Small general helpers of the data library: optional values, pairs and
// triples, comparisons and formatters with their combinators, stoppable
// iterators, lazy enumerators, domains, recycled integer ids, identity cells
// and bit vectors.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/error.hpp"

namespace zerl {

// A comparison answers a negative integer, zero or a positive integer.
template <class T>
using CompareFn = std::function<int(const T&, const T&)>;
template <class T>
using FormatFn = std::function<std::string(const T&)>;

// An iterator feeds its elements to a callback that answers true to go on
// and false to stop; a full iterator cannot be stopped.
template <class T>
using Iterator = std::function<void(const std::function<bool(const T&)>&)>;
template <class T>
using FullIterator = std::function<void(const std::function<void(const T&)>&)>;

namespace Dsbasedata {

// Runs the module's set-up: a fresh id assignment for identity cells.
void init();

namespace OptionUtils {

template <class T>
bool is_none(const std::optional<T>& o) { return !o; }
template <class T>
bool is_some(const std::optional<T>& o) { return o.has_value(); }
template <class T>
const T& get_some(const std::optional<T>& o) {
  if (!o) throw NotFound();
  return *o;
}
template <class T, class F>
auto map_some(const std::optional<T>& o, F f) -> std::optional<std::decay_t<std::invoke_result_t<F&, const T&>>> {
  if (!o) return std::nullopt;
  return f(*o);
}
template <class T, class F, class D>
auto resolve(const std::optional<T>& o, F f, D d) {
  using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
  return o ? R(f(*o)) : R(std::move(d));
}

}  // namespace OptionUtils

namespace Tuple {

template <class A, class B>
std::pair<A, B> assemble(A a, B b) { return {std::move(a), std::move(b)}; }
template <class A, class B>
const A& fst(const std::pair<A, B>& p) { return p.first; }
template <class A, class B>
const B& snd(const std::pair<A, B>& p) { return p.second; }
// The first component for index 0, the second for any other index.
template <class A>
const A& get(const std::pair<A, A>& p, std::int64_t i) { return i == 0 ? p.first : p.second; }

}  // namespace Tuple

namespace Triple {

template <class A, class B, class C>
std::tuple<A, B, C> assemble(A a, B b, C c) { return {std::move(a), std::move(b), std::move(c)}; }
template <class A, class B, class C>
const A& fst(const std::tuple<A, B, C>& t) { return std::get<0>(t); }
template <class A, class B, class C>
const B& snd(const std::tuple<A, B, C>& t) { return std::get<1>(t); }
template <class A, class B, class C>
const C& trd(const std::tuple<A, B, C>& t) { return std::get<2>(t); }
// The first component for index 0, the second for 1, the third otherwise.
template <class A>
const A& get(const std::tuple<A, A, A>& t, std::int64_t i) {
  return i == 0 ? std::get<0>(t) : i == 1 ? std::get<1>(t) : std::get<2>(t);
}

}  // namespace Triple

namespace Comparators {

namespace detail {

template <class T>
struct is_pair : std::false_type {};
template <class A, class B>
struct is_pair<std::pair<A, B>> : std::true_type {};
template <class T>
struct is_tuple : std::false_type {};
template <class... Ts>
struct is_tuple<std::tuple<Ts...>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
int sign(const T& a, const T& b) { return a < b ? -1 : b < a ? 1 : 0; }

}  // namespace detail

// The structural order: numbers by value (a NaN equal to itself and below
// every other float), texts bytewise, pairs, tuples and lists
// lexicographically (a prefix first), absent before present; other types by
// their own ordering operators.
template <class T>
int structural(const T& a, const T& b) {
  using namespace detail;
  if constexpr (std::is_floating_point_v<T>) {
    if (a < b) return -1;
    if (b < a) return 1;
    if (a == b) return 0;
    const bool na = a != a, nb = b != b;
    return na && nb ? 0 : na ? -1 : 1;
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    return sign(a, b);
  } else if constexpr (std::is_same_v<T, std::string>) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  } else if constexpr (is_pair<T>::value) {
    const int c = structural(a.first, b.first);
    return c != 0 ? c : structural(a.second, b.second);
  } else if constexpr (is_tuple<T>::value) {
    return std::apply(
        [&b](const auto&... xs) {
          return std::apply(
              [&](const auto&... ys) {
                int c = 0;
                ((c = c != 0 ? c : structural(xs, ys)), ...);
                return c;
              },
              b);
        },
        a);
  } else if constexpr (is_vector<T>::value) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      const int c = structural(a[i], b[i]);
      if (c != 0) return c;
    }
    return sign(a.size(), b.size());
  } else if constexpr (is_optional<T>::value) {
    if (!a || !b) return sign(a.has_value(), b.has_value());
    return structural(*a, *b);
  } else if constexpr (std::three_way_comparable<T>) {
    const auto c = a <=> b;
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  } else {
    return sign(a, b);
  }
}

// The default comparison as a function object: stateless, so a set that
// carries it costs no space and its calls inline.
struct Default {
  template <class T>
  int operator()(const T& a, const T& b) const { return structural(a, b); }
};
inline constexpr Default default_{};

// Every pair of values is equal.
struct NoCompare {
  template <class T>
  int operator()(const T&, const T&) const { return 0; }
};
inline constexpr NoCompare nocompare{};

template <class C1, class C2, class A, class B>
int product(const C1& c1, const C2& c2, const std::pair<A, B>& p, const std::pair<A, B>& q) {
  const int c = c1(p.first, q.first);
  return c != 0 ? c : c2(p.second, q.second);
}

namespace detail {
template <std::size_t I, class Tup, class... Cs>
int product_from(const Tup& p, const Tup& q, const std::tuple<const Cs&...>& cs) {
  if constexpr (I == sizeof...(Cs)) {
    return 0;
  } else {
    const int c = std::get<I>(cs)(std::get<I>(p), std::get<I>(q));
    return c != 0 ? c : product_from<I + 1>(p, q, cs);
  }
}
}  // namespace detail

// Lexicographic over 3, 4 and 5 components: the first comparison that is
// not 0 decides, and the later ones are not called.
template <class C1, class C2, class C3, class A, class B, class C>
int product3(const C1& c1, const C2& c2, const C3& c3, const std::tuple<A, B, C>& p,
             const std::tuple<A, B, C>& q) {
  return detail::product_from<0>(p, q, std::tuple<const C1&, const C2&, const C3&>(c1, c2, c3));
}
template <class C1, class C2, class C3, class C4, class A, class B, class C, class D>
int product4(const C1& c1, const C2& c2, const C3& c3, const C4& c4, const std::tuple<A, B, C, D>& p,
             const std::tuple<A, B, C, D>& q) {
  return detail::product_from<0>(
      p, q, std::tuple<const C1&, const C2&, const C3&, const C4&>(c1, c2, c3, c4));
}
template <class C1, class C2, class C3, class C4, class C5, class A, class B, class C, class D, class E>
int product5(const C1& c1, const C2& c2, const C3& c3, const C4& c4, const C5& c5,
             const std::tuple<A, B, C, D, E>& p, const std::tuple<A, B, C, D, E>& q) {
  return detail::product_from<0>(
      p, q, std::tuple<const C1&, const C2&, const C3&, const C4&, const C5&>(c1, c2, c3, c4, c5));
}

// c1 on the two values, and c2 on the same two when c1 gives 0.
template <class C1, class C2, class T>
int inner_product(const C1& c1, const C2& c2, const T& x, const T& y) {
  const int c = c1(x, y);
  return c != 0 ? c : c2(x, y);
}

template <class C, class T>
int option_compare(const C& c, const std::optional<T>& o1, const std::optional<T>& o2) {
  if (!o1) return o2 ? -1 : 0;
  if (!o2) return 1;
  return c(*o1, *o2);
}

template <class C, class F, class T>
int by_map(const C& c, const F& f, const T& x, const T& y) { return c(f(x), f(y)); }
template <class F, class T>
int by_default_map(const F& f, const T& x, const T& y) { return structural(f(x), f(y)); }

}  // namespace Comparators

namespace Formators {

std::string def_int(std::int64_t n);
std::string def_string(const std::string& s);
std::string def_bool(bool b);

// "(" f(a) "," g(b) ")", no blanks.
template <class F, class G, class A, class B>
std::string product(const F& f, const G& g, const std::pair<A, B>& p) {
  return "(" + f(p.first) + "," + g(p.second) + ")";
}
template <class F, class G, class H, class A, class B, class C>
std::string product3(const F& f, const G& g, const H& h, const std::tuple<A, B, C>& t) {
  return "(" + f(std::get<0>(t)) + "," + g(std::get<1>(t)) + "," + h(std::get<2>(t)) + ")";
}
// The absent text, or the present text followed by "(" f(x) ")".
template <class F, class T>
std::string option_format(const std::string& none, const std::string& some, const F& f,
                          const std::optional<T>& o) {
  if (!o) return none;
  return some + "(" + f(*o) + ")";
}

}  // namespace Formators

namespace Iterators {

template <class T>
bool is_empty(const Iterator<T>& it) {
  bool empty = true;
  it([&](const T&) {
    empty = false;
    return false;
  });
  return empty;
}

template <class T>
std::int64_t cardinal(const Iterator<T>& it) {
  std::int64_t n = 0;
  it([&](const T&) {
    ++n;
    return true;
  });
  return n;
}

template <class T>
T first(const Iterator<T>& it) {
  std::optional<T> r;
  it([&](const T& x) {
    r = x;
    return false;
  });
  if (!r) throw NotFound();
  return *r;
}

template <class T, class F>
void iter(const Iterator<T>& it, F f) {
  it([&](const T& x) {
    f(x);
    return true;
  });
}

template <class F, class T>
auto map(F f, Iterator<T> it) -> Iterator<std::decay_t<std::invoke_result_t<F&, const T&>>> {
  using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
  return [f = std::move(f), it = std::move(it)](const std::function<bool(const U&)>& g) {
    it([&](const T& x) { return g(f(x)); });
  };
}

template <class T, class P>
bool exists(const Iterator<T>& it, P p) {
  bool found = false;
  it([&](const T& x) {
    if (p(x)) found = true;
    return !found;
  });
  return found;
}

template <class T, class P>
bool forall(const Iterator<T>& it, P p) {
  bool all = true;
  it([&](const T& x) {
    if (!p(x)) all = false;
    return all;
  });
  return all;
}

// The accumulator becomes f(x, accumulator) for every x in turn.
template <class T, class F, class A>
A fold(const Iterator<T>& it, F f, A acc) {
  it([&](const T& x) {
    acc = f(x, std::move(acc));
    return true;
  });
  return acc;
}

template <class P, class T>
Iterator<T> filter(P p, Iterator<T> it) {
  return [p = std::move(p), it = std::move(it)](const std::function<bool(const T&)>& g) {
    it([&](const T& x) { return !p(x) || g(x); });
  };
}

template <class T>
std::vector<T> to_list(const Iterator<T>& it) {
  std::vector<T> r;
  it([&](const T& x) {
    r.push_back(x);
    return true;
  });
  return r;
}

template <class T>
Iterator<T> of_list(std::vector<T> xs) {
  auto shared = std::make_shared<const std::vector<T>>(std::move(xs));
  return [shared](const std::function<bool(const T&)>& g) {
    for (const T& x : *shared)
      if (!g(x)) return;
  };
}

// Runs it once, completely, and iterates over what it gave.
template <class T>
Iterator<T> explicit_(const Iterator<T>& it) { return of_list(to_list(it)); }

template <class T>
Iterator<T> singleton(T x) {
  return [x = std::move(x)](const std::function<bool(const T&)>& g) { g(x); };
}

template <class T>
std::vector<T> to_array(const Iterator<T>& it) { return to_list(it); }
template <class T>
Iterator<T> of_array(std::vector<T> xs) { return of_list(std::move(xs)); }

// The full iterator still walks every element after a stop; the consumer
// sees none of them.
template <class T>
Iterator<T> of_full_iterator(FullIterator<T> full) {
  return [full = std::move(full)](const std::function<bool(const T&)>& g) {
    bool go = true;
    full([&](const T& x) {
      if (go) go = g(x);
    });
  };
}

// The elements of it1, or those of it2 when it1 yields none.
template <class T>
Iterator<T> second_if_first_empty(Iterator<T> it1, Iterator<T> it2) {
  return [it1 = std::move(it1), it2 = std::move(it2)](const std::function<bool(const T&)>& g) {
    bool any = false;
    it1([&](const T& x) {
      any = true;
      return g(x);
    });
    if (!any) it2(g);
  };
}

// The elements of it1, then those of it2; a stop during it1 ends the run.
template <class T>
Iterator<T> attach(Iterator<T> it1, Iterator<T> it2) {
  return [it1 = std::move(it1), it2 = std::move(it2)](const std::function<bool(const T&)>& g) {
    bool go = true;
    it1([&](const T& x) { return go = g(x); });
    if (go) it2(g);
  };
}

template <class T>
Iterator<T> flatten(Iterator<Iterator<T>> its) {
  return [its = std::move(its)](const std::function<bool(const T&)>& g) {
    bool go = true;
    its([&](const Iterator<T>& inner) {
      inner([&](const T& x) { return go = g(x); });
      return go;
    });
  };
}

namespace detail {
template <class I>
struct element_of;
template <class U>
struct element_of<Iterator<U>> {
  using type = U;
};
template <class G, class T>
using inner_element = typename element_of<std::decay_t<std::invoke_result_t<G&, const T&>>>::type;
}  // namespace detail

// The elements of the iterator g(x) for every x of it, without pairing.
template <class T, class G>
Iterator<detail::inner_element<G, T>> mapped_product(Iterator<T> it, G g) {
  using U = detail::inner_element<G, T>;
  return [it = std::move(it), g = std::move(g)](const std::function<bool(const U&)>& consumer) {
    bool go = true;
    it([&](const T& x) {
      g(x)([&](const U& y) { return go = consumer(y); });
      return go;
    });
  };
}

// The pairs (x, y) with x of it1 and y of the iterator g(x).
template <class T, class G>
Iterator<std::pair<T, detail::inner_element<G, T>>> depend_product(Iterator<T> it1, G g) {
  using U = detail::inner_element<G, T>;
  using P = std::pair<T, U>;
  return [it1 = std::move(it1), g = std::move(g)](const std::function<bool(const P&)>& consumer) {
    bool go = true;
    it1([&](const T& x) {
      g(x)([&](const U& y) { return go = consumer(P(x, y)); });
      return go;
    });
  };
}

// The pairs (x, y) with x of it1 (outer) and y of it2 (run again for every x).
template <class T, class U>
Iterator<std::pair<T, U>> product(Iterator<T> it1, Iterator<U> it2) {
  return depend_product(std::move(it1), [it2 = std::move(it2)](const T&) { return it2; });
}

// Absent first, then every element as present.
template <class T>
Iterator<std::optional<T>> option_iterator(Iterator<T> it) {
  return [it = std::move(it)](const std::function<bool(const std::optional<T>&)>& g) {
    if (!g(std::nullopt)) return;
    it([&](const T& x) { return g(std::optional<T>(x)); });
  };
}

}  // namespace Iterators

namespace UniqueIntegerAssignment {

struct Assignment {
  std::int64_t next = 0;
  std::vector<std::int64_t> released;  // the latest release last
};

Assignment new_assignment();
// The id released last, else the next fresh one.
std::int64_t assign(Assignment& a);
void release(Assignment& a, std::int64_t id);

}  // namespace UniqueIntegerAssignment

namespace CompRef {

// The assignment every identity cell of the process draws its id from.
UniqueIntegerAssignment::Assignment& uia();

// A mutable cell with an id fixed at creation; copies of the handle are the
// same cell.
template <class T>
class Ref {
 public:
  std::int64_t id() const { return cell_->id; }
  const T& get() const { return cell_->value; }
  void set(T v) const { cell_->value = std::move(v); }

 private:
  struct Cell {
    std::int64_t id;
    T value;
  };
  explicit Ref(std::shared_ptr<Cell> c) : cell_(std::move(c)) {}
  std::shared_ptr<Cell> cell_;

  template <class U>
  friend Ref<U> newref(U v);
  template <class U>
  friend bool equal(const Ref<U>& a, const Ref<U>& b);
};

template <class T>
Ref<T> newref(T v) {
  const std::int64_t id = UniqueIntegerAssignment::assign(uia());
  return Ref<T>(std::make_shared<typename Ref<T>::Cell>(typename Ref<T>::Cell{id, std::move(v)}));
}
// Gives the id back; the cell stays usable.
template <class T>
void freeref(const Ref<T>& r) { UniqueIntegerAssignment::release(uia(), r.id()); }
template <class T>
const T& getref(const Ref<T>& r) { return r.get(); }
template <class T>
void setref(const Ref<T>& r, T v) { r.set(std::move(v)); }
template <class T>
int compare(const Ref<T>& a, const Ref<T>& b) { return Comparators::structural(a.id(), b.id()); }
// The same cell, not equal contents.
template <class T>
bool equal(const Ref<T>& a, const Ref<T>& b) { return a.cell_ == b.cell_; }

// compare as a function object.
struct Compare {
  template <class T>
  int operator()(const Ref<T>& a, const Ref<T>& b) const { return compare(a, b); }
};

}  // namespace CompRef

namespace Enumerators {

// Empty, or an element with a function that builds the rest anew on every
// call.
template <class T>
class Enumerator {
 public:
  Enumerator() = default;
  Enumerator(T head, std::function<Enumerator()> rest)
      : cell_(std::make_shared<const Cell>(Cell{std::move(head), std::move(rest)})) {}

  bool is_empty() const { return !cell_; }
  const T& head() const {
    if (!cell_) throw NotFound();
    return cell_->head;
  }
  Enumerator tail() const {
    if (!cell_) throw NotFound();
    return cell_->rest();
  }

 private:
  struct Cell {
    T head;
    std::function<Enumerator()> rest;
  };
  std::shared_ptr<const Cell> cell_;
};

// step maps a state to nothing (the end) or to (next state, element); the
// first step runs at once.
template <class S, class Step>
auto make(Step step, S s) {
  using R = std::decay_t<std::invoke_result_t<Step&, const S&>>;
  using T = std::decay_t<typename R::value_type::second_type>;
  auto shared = std::make_shared<const Step>(std::move(step));
  struct Maker {
    static Enumerator<T> run(const std::shared_ptr<const Step>& st, const S& state) {
      auto r = (*st)(state);
      if (!r) return Enumerator<T>();
      S next = std::move(r->first);
      return Enumerator<T>(std::move(r->second), [st, next = std::move(next)] { return run(st, next); });
    }
  };
  return Maker::run(shared, s);
}

template <class T>
bool empty(const Enumerator<T>& e) { return e.is_empty(); }
template <class T>
const T& head(const Enumerator<T>& e) { return e.head(); }
template <class T>
Enumerator<T> tail(const Enumerator<T>& e) { return e.tail(); }
// (rest, first element).
template <class T>
std::pair<Enumerator<T>, T> next(const Enumerator<T>& e) {
  const T& h = e.head();
  return {e.tail(), h};
}

// The rest after a stop is never built.
template <class T>
Iterator<T> to_iterator(Enumerator<T> e) {
  return [e = std::move(e)](const std::function<bool(const T&)>& g) {
    Enumerator<T> cur = e;
    while (!cur.is_empty() && g(cur.head())) cur = cur.tail();
  };
}

template <class T>
Enumerator<T> of_array(std::vector<T> xs) {
  auto shared = std::make_shared<const std::vector<T>>(std::move(xs));
  return make(
      [shared](const std::size_t& i) -> std::optional<std::pair<std::size_t, T>> {
        if (i >= shared->size()) return std::nullopt;
        return std::make_pair(i + 1, (*shared)[i]);
      },
      std::size_t{0});
}
template <class T>
Enumerator<T> of_list(std::vector<T> xs) { return of_array(std::move(xs)); }

template <class T>
Enumerator<T> singleton(T x) {
  return make(
      [](const std::optional<T>& s) -> std::optional<std::pair<std::optional<T>, T>> {
        if (!s) return std::nullopt;
        return std::make_pair(std::optional<T>(), *s);
      },
      std::optional<T>(std::move(x)));
}

template <class F, class T>
auto map(F f, const Enumerator<T>& e) -> Enumerator<std::decay_t<std::invoke_result_t<F&, const T&>>> {
  using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
  if (e.is_empty()) return Enumerator<U>();
  U h = f(e.head());
  return Enumerator<U>(std::move(h), [f, e] { return map(f, e.tail()); });
}

template <class T>
std::vector<T> to_list(const Enumerator<T>& e) {
  std::vector<T> r;
  to_iterator(e)([&](const T& x) {
    r.push_back(x);
    return true;
  });
  return r;
}

}  // namespace Enumerators

namespace Domain {

template <class T>
struct Dom {
  CompareFn<T> compare;
  FormatFn<T> format;
};

template <class T>
Dom<T> make(CompareFn<T> c, FormatFn<T> f) { return {std::move(c), std::move(f)}; }
template <class T>
const CompareFn<T>& compare(const Dom<T>& d) { return d.compare; }
template <class T>
const FormatFn<T>& format(const Dom<T>& d) { return d.format; }

template <class A, class B>
Dom<std::pair<A, B>> product(const Dom<A>& d1, const Dom<B>& d2) {
  return {[c1 = d1.compare, c2 = d2.compare](const std::pair<A, B>& p, const std::pair<A, B>& q) {
            return Comparators::product(c1, c2, p, q);
          },
          [f1 = d1.format, f2 = d2.format](const std::pair<A, B>& p) { return Formators::product(f1, f2, p); }};
}

// Absent first; "None", or "Some(" text ")".
template <class T>
Dom<std::optional<T>> option_domain(const Dom<T>& d) {
  return {[c = d.compare](const std::optional<T>& a, const std::optional<T>& b) {
            return Comparators::option_compare(c, a, b);
          },
          [f = d.format](const std::optional<T>& o) { return Formators::option_format("None", "Some", f, o); }};
}

}  // namespace Domain

// Fixed-length bit vectors; bit 0 is the least significant. No operation
// changes a vector.
namespace Bits {

using bits = std::vector<bool>;

std::int64_t len(const bits& b);
// Negative lengths fail with Invalid_argument "Array.make".
bits make(std::int64_t n, bool v);
bits zero(std::int64_t n);
bits one(std::int64_t n);  // all bits set
bits onei(std::int64_t n, std::int64_t i);
// The smallest index holding v; n for absent false, -1 for absent true.
std::int64_t least(const bits& b, bool v);
std::int64_t least_zero(const bits& b);
std::int64_t least_one(const bits& b);
// The largest index holding v; -1 for absent false, n for absent true.
std::int64_t greatest(const bits& b, bool v);
std::int64_t greatest_zero(const bits& b);
std::int64_t greatest_one(const bits& b);
// Counts over the indices 0 .. k-1; k outside 0 .. n fails with
// Invalid_argument "index out of bounds".
std::int64_t numb_zero_below(const bits& b, std::int64_t k);
std::int64_t numb_one_below(const bits& b, std::int64_t k);
bits inc(const bits& b);
bits shl(const bits& b);
bits shr(const bits& b);
bits shri(const bits& b, std::int64_t k);
std::int64_t to_int(const bits& b);
bits of_int(std::int64_t x);
bits not_(const bits& b);
bits mult(const bits& a, const bits& b);

}  // namespace Bits

}  // namespace Dsbasedata
}  // namespace zerl
