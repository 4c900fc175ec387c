// Persistent lazy sequences: each traversal produces the elements anew.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zerl {

// A Seq holds a shared pointer to an immutable thunk, and copies share it. Each next() reruns the
// thunk, so elements are recomputed on every traversal rather than cached. A null thunk is the
// empty sequence.
template <class T>
class Seq {
 public:
  using value_type = T;
  using Step = std::optional<std::pair<T, Seq>>;

  Seq() = default;  // the empty sequence
  explicit Seq(std::function<Step()> next)
      : next_(std::make_shared<const std::function<Step()>>(std::move(next))) {}

  // The head and the rest, or absent at the end.
  Step next() const { return next_ ? (*next_)() : Step(); }

  static Seq empty() { return Seq(); }
  static Seq singleton(T x) { return cons(std::move(x), Seq()); }
  static Seq cons(T x, Seq rest) {
    // The head and rest are captured by value, and every call hands out copies of them.
    return Seq([x = std::move(x), rest = std::move(rest)]() -> Step { return std::make_pair(x, rest); });
  }
  static Seq of_vector(std::vector<T> v) {
    // All tails share one vector, and from_index builds each tail only when the previous step is
    // taken.
    auto shared = std::make_shared<const std::vector<T>>(std::move(v));
    return from_index(std::move(shared), 0);
  }

  Seq append(Seq b) const {
    Seq a = *this;
    return Seq([a = std::move(a), b = std::move(b)]() -> Step {
      Step s = a.next();
      // Once a runs out, the step is b's own first step. Until then, each step lazily appends b to
      // a's tail.
      if (!s) return b.next();
      return std::make_pair(std::move(s->first), s->second.append(b));
    });
  }

  template <class F>
  auto map(F f) const -> Seq<std::invoke_result_t<F&, const T&>> {
    using U = std::invoke_result_t<F&, const T&>;
    Seq s = *this;
    return Seq<U>([s = std::move(s), f = std::move(f)]() -> typename Seq<U>::Step {
      Step st = s.next();
      if (!st) return std::nullopt;
      return std::make_pair(f(st->first), st->second.map(f));
    });
  }

  // The concatenation of f(x) for every x.
  template <class F>
  auto flat_map(F f) const -> std::invoke_result_t<F&, const T&> {
    using S = std::invoke_result_t<F&, const T&>;
    Seq s = *this;
    return S([s = std::move(s), f = std::move(f)]() -> typename S::Step {
      Seq outer = s;
      // Outer elements whose f(x) is empty are skipped in this loop rather than by recursion.
      // Example: for [1, 2] with f(1) empty and f(2) = [a, b], the loop passes 1 and returns a
      // with rest [b] followed by flat_map over the empty remainder.
      for (;;) {
        Step o = outer.next();
        if (!o) return std::nullopt;
        auto inner = f(o->first).next();
        if (inner) return std::make_pair(std::move(inner->first), inner->second.append(o->second.flat_map(f)));
        outer = std::move(o->second);
      }
    });
  }

  template <class F>
  void iter(F&& f) const {
    // Each step calls next() on the previous step's tail, so each element's thunk runs once per
    // iteration.
    for (Step s = next(); s; s = s->second.next()) f(s->first);
  }

  // f(acc, x) for every x, from the first.
  template <class A, class F>
  A fold(F&& f, A init) const {
    A acc = std::move(init);
    // The accumulator is moved into f, so f receives it by value and its result replaces it.
    for (Step s = next(); s; s = s->second.next()) acc = f(std::move(acc), s->first);
    return acc;
  }

  std::vector<T> to_vector() const {
    std::vector<T> v;
    iter([&v](const T& x) { v.push_back(x); });
    return v;
  }

 private:
  static Seq from_index(std::shared_ptr<const std::vector<T>> v, std::size_t i) {
    return Seq([v = std::move(v), i]() -> Step {
      if (i >= v->size()) return std::nullopt;
      return std::make_pair((*v)[i], from_index(v, i + 1));
    });
  }

  std::shared_ptr<const std::function<Step()>> next_;
};

}  // namespace zerl
