/*
 * Implements the float and wrapping-integer combinatorics and the random choices. randrange and
 * get_pairwise_different_from_range size their range with range_size and take every number from
 * draw, which forwards to random_int.
 */
#include "data/dsmaths.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace zerl::Dsmaths {

namespace FloatUtils {

double factorial(std::int64_t n) {
  double r = 1.0;
  for (std::int64_t i = 2; i <= n; ++i) r *= static_cast<double>(i);
  return r;
}

double choose(std::int64_t n, std::int64_t k) {
  if (k > n || k < 0) return 0.0;
  double r = 1.0;
  for (std::int64_t i = 1; i <= k; ++i) r = r * static_cast<double>(n - i + 1) / static_cast<double>(i);
  return r;
}

}  // namespace FloatUtils

namespace IntUtils {

std::int64_t power(std::int64_t a, std::int64_t b) {
  const double x = std::pow(static_cast<double>(a), static_cast<double>(b));
  // A NaN result fails both comparisons and also gives 0.
  if (!(x >= static_cast<double>(kMinInt) && x < static_cast<double>(kMaxInt))) return 0;
  return static_cast<std::int64_t>(x);
}

std::int64_t factorial(std::int64_t n) {
  std::int64_t r = 1;
  for (std::int64_t i = 2; i <= n; ++i) r = wrap_mul(r, i);
  return r;
}

std::int64_t choose(std::int64_t n, std::int64_t k) {
  if (k > n || k < 0) return 0;
  std::int64_t r = 1;
  // Before step i, r holds choose(n, i-1), so while the product does not wrap it divides exactly
  // by i; n=4, k=2 gives 4, then 4*3/2 = 6.
  for (std::int64_t i = 1; i <= k; ++i) r = wrap_mul(r, n - i + 1) / i;
  return r;
}

}  // namespace IntUtils

namespace RandomUtils {

RandomState& default_state() { return process_random(); }

std::vector<std::int64_t> system_seed() {
  std::random_device rd;
  std::vector<std::int64_t> seed;
  for (int i = 0; i < 4; ++i) seed.push_back(static_cast<std::int64_t>(rd()));
  return seed;
}

void self_init() {
  std::uint64_t mixed = 0;
  // Folds the four seed words into one value by multiply-then-xor, done unsigned so overflow wraps
  // with defined behaviour.
  for (std::int64_t word : system_seed()) mixed = mixed * 0x100000001b3ULL ^ static_cast<std::uint64_t>(word);
  default_state() = RandomState(mixed);
}

std::int64_t draw(std::int64_t bound) { return random_int(bound); }

namespace {

// hi - lo + 1, wrapping at 63 bits as the integers do.
std::int64_t range_size(std::int64_t lo, std::int64_t hi) { return wrap_add(wrap_add(hi, -lo), 1); }

}  // namespace

std::int64_t randrange(std::int64_t lo, std::int64_t hi) { return wrap_add(lo, draw(range_size(lo, hi))); }

std::vector<std::int64_t> get_pairwise_different_from_range(std::int64_t k, std::int64_t lo, std::int64_t hi) {
  const std::int64_t n = range_size(lo, hi);
  if (k > n) throw Not_Enough_Choices();
  if (k < 0) throw InvalidArgument("Array.init");
  const std::int64_t m = n - k + 1;
  std::vector<std::int64_t> r(static_cast<std::size_t>(k));
  for (auto& x : r) x = draw(m);
  // Sorted draws below n - k + 1 are non-decreasing, so adding i makes them strictly increasing,
  // and the last lands at most n - 1 above lo. For lo=10, hi=14, k=3: n=5, m=3, and draws 2, 0, 2
  // sort to 0, 2, 2 and give 10, 13, 14.
  std::sort(r.begin(), r.end());
  for (std::size_t i = 0; i < r.size(); ++i)
    r[i] = wrap_add(r[i], wrap_add(static_cast<std::int64_t>(i), lo));
  return r;
}

}  // namespace RandomUtils

}  // namespace zerl::Dsmaths
