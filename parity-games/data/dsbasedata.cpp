/*
 * Implements the default formatters, the recycling id assignment and the bit-vector operations.
 * One module-wide assignment backs every identity cell through uia; init replaces it with a fresh
 * one, so ids drawn earlier can be handed out again. The bit operations return new vectors and
 * leave their inputs unchanged.
 */
#include "data/dsbasedata.hpp"

#include <string>

namespace zerl::Dsbasedata {

namespace {
UniqueIntegerAssignment::Assignment the_uia;
}

void init() { the_uia = UniqueIntegerAssignment::new_assignment(); }

namespace Formators {
std::string def_int(std::int64_t n) { return std::to_string(n); }
std::string def_string(const std::string& s) { return s; }
std::string def_bool(bool b) { return b ? "true" : "false"; }
}  // namespace Formators

namespace UniqueIntegerAssignment {

Assignment new_assignment() { return Assignment{}; }

// Latest released id first, then fresh ones: releasing 4 then 1 with next at 6, assign gives 1, 4,
// 6.
std::int64_t assign(Assignment& a) {
  if (!a.released.empty()) {
    const std::int64_t id = a.released.back();
    a.released.pop_back();
    return id;
  }
  return a.next++;
}

void release(Assignment& a, std::int64_t id) {
  // Releasing the newest fresh id just lowers the counter: with next at 3, releasing 2 makes next
  // 2.
  if (id == a.next - 1) {
    --a.next;
  } else {
    a.released.push_back(id);
  }
}

}  // namespace UniqueIntegerAssignment

namespace CompRef {
// A reference, so callers see the assignment init installs.
UniqueIntegerAssignment::Assignment& uia() { return the_uia; }
}  // namespace CompRef

namespace Bits {

namespace {
void check_length(std::int64_t n) {
  if (n < 0) throw InvalidArgument("Array.make");
}
}  // namespace

std::int64_t len(const bits& b) { return static_cast<std::int64_t>(b.size()); }

bits make(std::int64_t n, bool v) {
  check_length(n);
  return bits(static_cast<std::size_t>(n), v);
}
bits zero(std::int64_t n) { return make(n, false); }
bits one(std::int64_t n) { return make(n, true); }
bits onei(std::int64_t n, std::int64_t i) {
  bits b = make(n, false);
  // An index outside 0 .. n-1 leaves every bit clear.
  if (i >= 0 && i < n) b[static_cast<std::size_t>(i)] = true;
  return b;
}

std::int64_t least(const bits& b, bool v) {
  for (std::size_t i = 0; i < b.size(); ++i)
    if (b[i] == v) return static_cast<std::int64_t>(i);
  return v ? -1 : len(b);
}
std::int64_t least_zero(const bits& b) { return least(b, false); }
std::int64_t least_one(const bits& b) { return least(b, true); }

std::int64_t greatest(const bits& b, bool v) {
  for (std::size_t i = b.size(); i-- > 0;)
    if (b[i] == v) return static_cast<std::int64_t>(i);
  return v ? len(b) : -1;
}
std::int64_t greatest_zero(const bits& b) { return greatest(b, false); }
std::int64_t greatest_one(const bits& b) { return greatest(b, true); }

namespace {
std::int64_t count_below(const bits& b, std::int64_t k, bool v) {
  if (k < 0 || k > len(b)) throw InvalidArgument("index out of bounds");
  std::int64_t n = 0;
  for (std::int64_t i = 0; i < k; ++i) n += b[static_cast<std::size_t>(i)] == v;
  return n;
}
}  // namespace

std::int64_t numb_zero_below(const bits& b, std::int64_t k) { return count_below(b, k, false); }
std::int64_t numb_one_below(const bits& b, std::int64_t k) { return count_below(b, k, true); }

bits inc(const bits& b) {
  const std::int64_t k = least_zero(b);
  bits r = b;
  // Flips bits 0 .. k: [1,1,0] (3) becomes [0,0,1] (4); with all ones k is n, so the value wraps
  // to 0.
  for (std::int64_t i = 0; i <= k && i < len(b); ++i) r[static_cast<std::size_t>(i)] = !r[static_cast<std::size_t>(i)];
  return r;
}

bits shl(const bits& b) {
  bits r(b.size(), false);
  // Bit i moves to i+1 and the top bit drops, doubling modulo 2^n.
  for (std::size_t i = 1; i < b.size(); ++i) r[i] = b[i - 1];
  return r;
}

bits shr(const bits& b) { return shri(b, 1); }

bits shri(const bits& b, std::int64_t k) {
  if (b.empty()) return b;
  if (k < 0) throw InvalidArgument("index out of bounds");
  bits r(b.size(), false);
  const std::int64_t n = len(b);
  // Bit i takes bit i+k; the top k bits, or all when k >= n, become zero.
  for (std::int64_t i = 0; i + k < n; ++i) r[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i + k)];
  return r;
}

std::int64_t to_int(const bits& b) {
  std::uint64_t acc = 0;
  // Top bit first, doubling each step: [1,0,1] gives 5; unsigned arithmetic lets long vectors
  // wrap.
  for (std::size_t i = b.size(); i-- > 0;) acc = 2 * acc + (b[i] ? 1 : 0);
  return static_cast<std::int64_t>(acc);
}

bits of_int(std::int64_t x) {
  bits r;
  // Least bit first, stopping at zero: 6 gives [0,1,1], 0 the empty vector, and a negative x all
  // 64 bits of its two's complement.
  for (std::uint64_t u = static_cast<std::uint64_t>(x); u != 0; u /= 2) r.push_back(u % 2 == 1);
  return r;
}

bits not_(const bits& b) {
  bits r = b;
  r.flip();
  return r;
}

bits mult(const bits& a, const bits& b) {
  // As long as the longer input; positions past the shorter one stay zero.
  bits r(a.size() > b.size() ? a.size() : b.size(), false);
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) r[i] = a[i] && b[i];
  return r;
}

}  // namespace Bits

}  // namespace zerl::Dsbasedata
