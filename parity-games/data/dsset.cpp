#include "data/dsset.hpp"

#include "data/dsset_intervals.hpp"

namespace zerl::Dsset::AvlTree::detail {

void balance_failed() { throw InvalidArgument("AvlTree.balance"); }

}  // namespace zerl::Dsset::AvlTree::detail

namespace zerl::Dsset::IntervalSetFuncs {

std::shared_ptr<const interval_domain<std::int64_t>> int_intervalset() {
  static const auto d = std::make_shared<const interval_domain<std::int64_t>>(interval_domain<std::int64_t>{
      Dsbasedata::Comparators::Default{},
      [](const std::int64_t& x) { return x - 1; },
      [](const std::int64_t& x) { return x + 1; },
      [](const std::int64_t& a, const std::int64_t& b) { return b - a; },
  });
  return d;
}

}  // namespace zerl::Dsset::IntervalSetFuncs
