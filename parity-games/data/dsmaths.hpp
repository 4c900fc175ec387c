// Numeric helpers of the data library: combinatorics over floats and
// machine integers, and the process-wide pseudo-random generator with the
// random choices of the game generators. Big integers and fractions are in
// dsmaths_big.hpp.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/conv.hpp"
#include "runtime/error.hpp"
#include "runtime/random.hpp"

namespace zerl::Dsmaths {

namespace FloatUtils {

double factorial(std::int64_t n);  // 1.0 for n <= 1
// The running product of (n - i + 1) / i; 0.0 when k > n or k < 0.
double choose(std::int64_t n, std::int64_t k);
template <class F>
double sum(std::int64_t lo, std::int64_t hi, F f) {
  double s = 0.0;
  for (std::int64_t i = lo; i <= hi; ++i) s += f(i);
  return s;
}
template <class F>
double prod(std::int64_t lo, std::int64_t hi, F f) {
  double p = 1.0;
  for (std::int64_t i = lo; i <= hi; ++i) p *= f(i);
  return p;
}

}  // namespace FloatUtils

// Machine integers wrap at 63 bits.
namespace IntUtils {

// a to the power b computed in floating point and truncated; 0 when the
// result is not a machine integer.
std::int64_t power(std::int64_t a, std::int64_t b);
std::int64_t factorial(std::int64_t n);  // 1 for n <= 1
// r := r * (n - i + 1) / i for i = 1 .. k; 0 when k > n or k < 0.
std::int64_t choose(std::int64_t n, std::int64_t k);
template <class F>
std::int64_t sum(std::int64_t lo, std::int64_t hi, F f) {
  std::int64_t s = 0;
  for (std::int64_t i = lo; i <= hi; ++i) s = wrap_add(s, f(i));
  return s;
}
template <class F>
std::int64_t prod(std::int64_t lo, std::int64_t hi, F f) {
  std::int64_t p = 1;
  for (std::int64_t i = lo; i <= hi; ++i) p = wrap_mul(p, f(i));
  return p;
}

}  // namespace IntUtils

namespace RandomUtils {

struct Not_Enough_Choices : Exception {
  Not_Enough_Choices() : Exception("Dsmaths.RandomUtils.Not_Enough_Choices") {}
};

// The process-wide pseudo-random state (the runtime's process_random(),
// shared with the generate-and-compare library): fixed until the first
// self_init, separate from the per-run states of the random-value generators.
RandomState& default_state();
// The seed the system offers for self-seeding.
std::vector<std::int64_t> system_seed();
// Seeds the process-wide state from system_seed().
void self_init();
// Uniform in 0 .. bound-1 from the process-wide state; a bound that is not
// positive fails with Invalid_argument "Random.int".
std::int64_t draw(std::int64_t bound);

// Uniform in lo .. hi: lo + draw(hi - lo + 1), wrapping at 63 bits.
std::int64_t randrange(std::int64_t lo, std::int64_t hi);
// k distinct integers of lo .. hi in increasing order: k draws below
// n - k + 1, sorted, entry i raised by lo + i. Not every subset is equally
// likely. k above the size of the range fails with Not_Enough_Choices, a
// negative k with Invalid_argument "Array.init".
std::vector<std::int64_t> get_pairwise_different_from_range(std::int64_t k, std::int64_t lo, std::int64_t hi);

}  // namespace RandomUtils

}  // namespace zerl::Dsmaths
