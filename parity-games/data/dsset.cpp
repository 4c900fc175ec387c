#include "data/dsset.hpp"

namespace zerl::Dsset::AvlTree::detail {

void balance_failed() { throw InvalidArgument("AvlTree.balance"); }

}  // namespace zerl::Dsset::AvlTree::detail
