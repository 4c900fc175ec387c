// Random values: one 64-bit engine, an unbiased bounded draw, generators
// (immutable function objects from a random state to a value) with their
// combinators, fixed points of sized steps, and finite lazy sequences for
// shrink candidates.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/seq.hpp"

namespace zerl {

namespace random_detail {
__extension__ typedef unsigned __int128 u128;
// Throws InvalidArgument(text); out of line to keep the header light.
[[noreturn]] void invalid(const char* text);
}  // namespace random_detail

// xoshiro256** seeded through splitmix64.
class RandomState {
 public:
  explicit RandomState(std::uint64_t seed);
  // A fresh seed from std::random_device.
  static RandomState from_system();

  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // Uniform in 0 .. n-1 (multiply and reject); n = 0 fails with
  // InvalidArgument("Random.int").
  std::uint64_t below(std::uint64_t n) {
    if (n == 0) random_detail::invalid("Random.int");
    random_detail::u128 m = static_cast<random_detail::u128>(next()) * n;
    auto low = static_cast<std::uint64_t>(m);
    if (low < n) {
      const std::uint64_t threshold = (0 - n) % n;
      while (low < threshold) {
        m = static_cast<random_detail::u128>(next()) * n;
        low = static_cast<std::uint64_t>(m);
      }
    }
    return static_cast<std::uint64_t>(m >> 64);
  }

  // Uniform in lo .. hi, both included; hi < lo fails with
  // InvalidArgument("Random.int").
  std::int64_t in_range(std::int64_t lo, std::int64_t hi) {
    if (hi < lo) random_detail::invalid("Random.int");
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    const std::uint64_t r = span == UINT64_MAX ? next() : below(span + 1);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + r);
  }

  bool coin() { return (next() >> 63) != 0; }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

// The process-wide pseudo-random state, apart from the states that the
// programs hand to their generators. It starts from a fixed seed; whoever
// wants a system seed assigns RandomState::from_system() to it.
RandomState& process_random();

// Uniform in 0 .. bound-1 from the process-wide state; bound <= 0 fails with
// InvalidArgument("Random.int").
inline std::int64_t random_int(std::int64_t bound) {
  if (bound <= 0) random_detail::invalid("Random.int");
  return static_cast<std::int64_t>(process_random().below(static_cast<std::uint64_t>(bound)));
}

inline bool random_bool() { return process_random().coin(); }

// A generator of T: cheap to copy, shares one immutable callable.
template <class T>
class Gen {
 public:
  using value_type = T;

  struct Impl {
    virtual ~Impl() = default;
    virtual T draw(RandomState& rs) const = 0;
  };

  template <class F>
    requires(!std::same_as<std::decay_t<F>, Gen> &&
             std::convertible_to<std::invoke_result_t<const std::decay_t<F>&, RandomState&>, T>)
  explicit Gen(F&& f) : impl_(std::make_shared<const Of<std::decay_t<F>>>(std::forward<F>(f))) {}

  T operator()(RandomState& rs) const { return impl_->draw(rs); }

 private:
  template <class F>
  struct Of final : Impl {
    explicit Of(F fn) : f(std::move(fn)) {}
    T draw(RandomState& rs) const override { return f(rs); }
    F f;
  };
  std::shared_ptr<const Impl> impl_;
};

// A generator from a callable RandomState& -> T, T deduced.
template <class F>
auto make_gen(F&& f) {
  using T = std::decay_t<std::invoke_result_t<const std::decay_t<F>&, RandomState&>>;
  return Gen<T>(std::forward<F>(f));
}

// A function from an argument (a size, or bound names and a size) to a
// generator: the `self` of a sized step. Cheap to copy.
template <class T, class Arg = std::int64_t>
class SizedGen {
 public:
  struct Impl {
    virtual ~Impl() = default;
    virtual Gen<T> at(const Arg& a) const = 0;
  };

  explicit SizedGen(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

  template <class F>
    requires(!std::same_as<std::decay_t<F>, SizedGen> &&
             !std::convertible_to<std::decay_t<F>, std::shared_ptr<const Impl>> &&
             std::convertible_to<std::invoke_result_t<const std::decay_t<F>&, const Arg&>, Gen<T>>)
  explicit SizedGen(F&& f) : impl_(std::make_shared<const Of<std::decay_t<F>>>(std::forward<F>(f))) {}

  Gen<T> operator()(const Arg& a) const { return impl_->at(a); }

 private:
  template <class F>
  struct Of final : Impl {
    explicit Of(F fn) : f(std::move(fn)) {}
    Gen<T> at(const Arg& a) const override { return f(a); }
    F f;
  };
  std::shared_ptr<const Impl> impl_;
};

// A sized step: (self, argument) -> generator.
template <class T, class Arg = std::int64_t>
using SizedStep = std::function<Gen<T>(const SizedGen<T, Arg>&, const Arg&)>;

namespace gen {

template <class T>
Gen<std::decay_t<T>> pure(T&& v) {
  return Gen<std::decay_t<T>>([v = std::forward<T>(v)](RandomState&) { return v; });
}

template <class A, class F>
auto map(const Gen<A>& g, F f) {
  using R = std::decay_t<std::invoke_result_t<const F&, A>>;
  return Gen<R>([g, f = std::move(f)](RandomState& rs) { return f(g(rs)); });
}

// Draws from g1, then g2.
template <class A, class B, class F>
auto map2(const Gen<A>& g1, const Gen<B>& g2, F f) {
  using R = std::decay_t<std::invoke_result_t<const F&, A, B>>;
  return Gen<R>([g1, g2, f = std::move(f)](RandomState& rs) {
    A a = g1(rs);
    B b = g2(rs);
    return f(std::move(a), std::move(b));
  });
}

// Draws from g1, g2, then g3.
template <class A, class B, class C, class F>
auto map3(const Gen<A>& g1, const Gen<B>& g2, const Gen<C>& g3, F f) {
  using R = std::decay_t<std::invoke_result_t<const F&, A, B, C>>;
  return Gen<R>([g1, g2, g3, f = std::move(f)](RandomState& rs) {
    A a = g1(rs);
    B b = g2(rs);
    C c = g3(rs);
    return f(std::move(a), std::move(b), std::move(c));
  });
}

// Draws a from g, then from the generator f(a).
template <class A, class F>
auto bind(const Gen<A>& g, F f) {
  using GR = std::decay_t<std::invoke_result_t<const F&, A>>;
  using R = typename GR::value_type;
  return Gen<R>([g, f = std::move(f)](RandomState& rs) { return f(g(rs))(rs); });
}

template <class A, class B>
Gen<std::pair<A, B>> pair(const Gen<A>& ga, const Gen<B>& gb) {
  return Gen<std::pair<A, B>>([ga, gb](RandomState& rs) {
    A a = ga(rs);
    B b = gb(rs);
    return std::pair<A, B>(std::move(a), std::move(b));
  });
}

// Uniform in 0 .. n; n < 0 fails with InvalidArgument("Random.int").
inline Gen<std::int64_t> int_bound(std::int64_t n) {
  if (n < 0) random_detail::invalid("Random.int");
  const auto count = static_cast<std::uint64_t>(n) + 1;
  return Gen<std::int64_t>(
      [count](RandomState& rs) { return static_cast<std::int64_t>(rs.below(count)); });
}

// Uniform in lo .. hi; hi < lo fails with InvalidArgument("Random.int_range").
inline Gen<std::int64_t> int_range(std::int64_t lo, std::int64_t hi) {
  if (hi < lo) random_detail::invalid("Random.int_range");
  return Gen<std::int64_t>([lo, hi](RandomState& rs) { return rs.in_range(lo, hi); });
}

inline Gen<bool> boolean() {
  return Gen<bool>([](RandomState& rs) { return rs.coin(); });
}

// Weighted choice: an alternative of weight w among a total W is drawn from
// with probability w/W. A negative weight (or a total beyond 2^63-1) fails
// with InvalidArgument("Random.frequency") when made; a total of 0, the empty
// list included, fails with InvalidArgument("Random.int") when drawn.
template <class T>
Gen<T> frequency(const std::vector<std::pair<std::int64_t, Gen<T>>>& alternatives) {
  std::vector<std::uint64_t> ends;
  std::vector<Gen<T>> gens;
  ends.reserve(alternatives.size());
  gens.reserve(alternatives.size());
  std::uint64_t total = 0;
  for (const auto& [w, g] : alternatives) {
    if (w < 0) random_detail::invalid("Random.frequency");
    total += static_cast<std::uint64_t>(w);
    if (total > static_cast<std::uint64_t>(INT64_MAX)) random_detail::invalid("Random.frequency");
    ends.push_back(total);
    gens.push_back(g);
  }
  return Gen<T>([ends = std::move(ends), gens = std::move(gens), total](RandomState& rs) {
    const std::uint64_t r = rs.below(total);
    const auto i = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), r) - ends.begin());
    return gens[i](rs);
  });
}

// Uniform choice among generators; an empty list fails with
// InvalidArgument("Random.int") when drawn.
template <class T>
Gen<T> oneof(std::vector<Gen<T>> gens) {
  return Gen<T>([gens = std::move(gens)](RandomState& rs) {
    return gens[static_cast<std::size_t>(rs.below(gens.size()))](rs);
  });
}

// Uniform choice among values; an empty list fails with
// InvalidArgument("Random.int") when drawn.
template <class T>
Gen<T> oneofl(std::vector<T> values) {
  return Gen<T>([values = std::move(values)](RandomState& rs) {
    return values[static_cast<std::size_t>(rs.below(values.size()))];
  });
}

// Draws from each generator in list order.
template <class T>
Gen<std::vector<T>> sequence(std::vector<Gen<T>> gens) {
  return Gen<std::vector<T>>([gens = std::move(gens)](RandomState& rs) {
    std::vector<T> r;
    r.reserve(gens.size());
    for (const auto& g : gens) r.push_back(g(rs));
    return r;
  });
}

// A uniformly random k-element subset of xs, in the order of xs
// (selection sampling). Requires k <= xs.size().
template <class T>
std::vector<T> sample_in_order(RandomState& rs, const std::vector<T>& xs, std::size_t k) {
  if (k > xs.size()) random_detail::invalid("Random.subset");
  std::vector<T> r;
  r.reserve(k);
  std::size_t left = xs.size();
  for (std::size_t i = 0; r.size() < k; ++i, --left) {
    if (rs.below(left) < k - r.size()) r.push_back(xs[i]);
  }
  return r;
}

// A uniformly random k-element subset of xs, in array order; k outside
// 0 .. xs.size() fails with InvalidArgument("Random.subset") when made.
template <class T>
Gen<std::vector<T>> array_subset(std::int64_t k, std::vector<T> xs) {
  if (k < 0 || static_cast<std::uint64_t>(k) > xs.size()) random_detail::invalid("Random.subset");
  return Gen<std::vector<T>>([k = static_cast<std::size_t>(k), xs = std::move(xs)](RandomState& rs) {
    return sample_in_order(rs, xs, k);
  });
}

// The fixed point g of a sized step: g(a) = step(g, a). The step is called
// each time g is applied; recursion through self should be delayed to draw
// time (inside bind or a choice) or go to strictly smaller arguments.
template <class T, class Arg = std::int64_t, class Step>
SizedGen<T, Arg> fix(Step step) {
  struct Node final : SizedGen<T, Arg>::Impl, std::enable_shared_from_this<Node> {
    explicit Node(Step s) : step(std::move(s)) {}
    Gen<T> at(const Arg& a) const override {
      return step(SizedGen<T, Arg>(this->shared_from_this()), a);
    }
    Step step;
  };
  return SizedGen<T, Arg>(std::make_shared<const Node>(std::move(step)));
}

template <class T>
T draw(const Gen<T>& g, RandomState& rs) {
  return g(rs);
}

// n values in the order drawn; n < 0 fails with InvalidArgument("Random.draw_n").
template <class T>
std::vector<T> draw_n(const Gen<T>& g, std::int64_t n, RandomState& rs) {
  if (n < 0) random_detail::invalid("Random.draw_n");
  std::vector<T> r;
  r.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) r.push_back(g(rs));
  return r;
}

}  // namespace gen

}  // namespace zerl
