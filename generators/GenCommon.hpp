// What the two generator programs share: name schemes of atoms, worlds,
// labels and fixpoint variables, random generators of such names and of
// sublists, a weighted choice of small numbers that prefers low values,
// the cell holding the generator of role names, and the players' names.
//
// Everything here builds generators; nothing draws. GenCommon_init builds
// the generators and fills the role cell; call it once at start-up, before
// any of prop(), rel(), rels() or fp_var().
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/random.hpp"

namespace zerl {

// Builds the component's generators and sets the role cell to a0 .. a9.
// Draws nothing and cannot fail.
void GenCommon_init();

namespace GenCommon {

// Drawing runs f(x) for each x of l in list order (f is applied when the
// generator is made) and concatenates the lists drawn.
template <class T, class Fn>
auto flatten_lm(Fn&& f, const std::vector<T>& l) {
  using G = std::decay_t<std::invoke_result_t<Fn&, const T&>>;
  using U = typename G::value_type;  // a vector
  std::vector<G> gens;
  gens.reserve(l.size());
  for (const T& x : l) gens.push_back(f(x));
  return Gen<U>([gens = std::move(gens)](auto& rs) -> U {
    U r;
    for (const G& g : gens) {
      U part = g(rs);
      r.insert(r.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return r;
  });
}

namespace detail {
// k drawn uniformly in lo .. length of l, then a k-element subset of l.
template <class T>
Gen<std::vector<T>> subset_from(std::int64_t lo, const std::vector<T>& l) {
  const auto hi = static_cast<std::int64_t>(l.size());
  if (hi < lo) throw InvalidArgument("Random.int_range");  // as the ranged integers refuse it
  return Gen<std::vector<T>>([lo, hi, xs = l](auto& rs) -> std::vector<T> {
    const auto k = static_cast<std::size_t>(rs.in_range(lo, hi));
    return gen::sample_in_order(rs, xs, k);
  });
}
}  // namespace detail

// A subset of l of a size drawn uniformly in 0 .. length of l.
template <class T>
Gen<std::vector<T>> subset(const std::vector<T>& l) {
  return detail::subset_from(0, l);
}

// As subset, the size drawn in 1 .. length of l; an empty l fails with
// InvalidArgument when the generator is made.
template <class T>
Gen<std::vector<T>> non_empty_subset(const std::vector<T>& l) {
  return detail::subset_from(1, l);
}

// p followed by i in decimal.
std::string prefix_num(const std::string& p, std::int64_t i);

// prefix_num with the prefix fixed; the series read the prefix.
struct PrefixNamer {
  const char* prefix;
  std::string operator()(std::int64_t i) const { return prefix_num(prefix, i); }
};

inline constexpr PrefixNamer prop_name{"p"};
inline constexpr PrefixNamer world_name{"s"};
inline constexpr PrefixNamer relation_name{"a"};
inline constexpr PrefixNamer fp_var_name{"fp"};

// An integer in 0 .. n-1, i drawn with weight 2(n - i), straight from a
// random state: one bounded draw, as a weighted choice makes it. A negative
// n fails with InvalidArgument when made; drawing from NonUniformNat(0)
// fails with InvalidArgument.
class NonUniformNat {
 public:
  explicit NonUniformNat(std::int64_t n);
  std::int64_t operator()(RandomState& rs) const;
  // n: the number of values.
  std::int64_t size() const { return static_cast<std::int64_t>(ends_.size()); }

 private:
  std::vector<std::uint64_t> ends_;  // cumulative weights
  // For small total weights, the value of each draw below the total.
  std::vector<std::uint8_t> value_of_;
};

// NonUniformNat(n) as a generator.
Gen<std::int64_t> non_uniform_nat(std::int64_t n);

// p0 .. p9, weighted toward p0.
const Gen<std::string>& prop();
// The number after "p" that prop() draws.
const NonUniformNat& prop_index();
// The generator of role names now in the cell: a0 .. a9 until
// set_unimodal. The copy returned is not affected by later changes.
Gen<std::string> rel();
// Makes the cell always give the default role " ".
void set_unimodal();
// [a0; ..; ak] with k in 0 .. 8, weighted toward k = 0.
const Gen<std::vector<std::string>>& rels();
// fp0 .. fp9, weighted toward fp0.
const Gen<std::string>& fp_var();

// The players of a game: 0 and 1.
inline constexpr const char* eloise = "eloise";
inline constexpr const char* abelard = "abelard";

}  // namespace GenCommon
}  // namespace zerl
