/*
 * Out-of-line helpers for the arrays: the two Invalid_argument throwers, and a fresh policy cell
 * marked default on each call.
 */
#include "data/dsarray.hpp"

namespace zerl::Dsarray {

namespace detail {

void out_of_bounds() { throw InvalidArgument("index out of bounds"); }
void dyn_error(const char* text) { throw InvalidArgument(text); }

std::shared_ptr<UpdaterCell> default_updater_cell() {
  return std::make_shared<UpdaterCell>(UpdaterCell{CapacityUpdater(&default_capacity), true});
}

}  // namespace detail

}  // namespace zerl::Dsarray
