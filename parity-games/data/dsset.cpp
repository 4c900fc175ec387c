/*
 * Holds the out-of-line AVL balance failure, raising Invalid_argument "AvlTree.balance", and the
 * shared integer interval domain, whose predecessor, successor and difference b - a run in
 * unsigned arithmetic so they wrap at the ends of the 64-bit range.
 */
#include "data/dsset.hpp"

#include <cstdint>

#include "data/dsset_intervals.hpp"

namespace zerl::Dsset::AvlTree::detail {

void balance_failed() { throw InvalidArgument("AvlTree.balance"); }

}  // namespace zerl::Dsset::AvlTree::detail

namespace zerl::Dsset::IntervalSetFuncs {

namespace {
// Machine arithmetic wraps around at the ends of the range.
std::int64_t wrapped(std::uint64_t x) { return static_cast<std::int64_t>(x); }
std::uint64_t bits(std::int64_t x) { return static_cast<std::uint64_t>(x); }
}  // namespace

std::shared_ptr<const interval_domain<std::int64_t>> int_intervalset() {
  // Built once as a function-local static; every call returns the same shared pointer.
  static const auto d = std::make_shared<const interval_domain<std::int64_t>>(interval_domain<std::int64_t>{
      Dsbasedata::Comparators::Default{},
      [](const std::int64_t& x) { return wrapped(bits(x) - 1); },
      [](const std::int64_t& x) { return wrapped(bits(x) + 1); },
      [](const std::int64_t& a, const std::int64_t& b) { return wrapped(bits(b) - bits(a)); },
  });
  return d;
}

}  // namespace zerl::Dsset::IntervalSetFuncs
