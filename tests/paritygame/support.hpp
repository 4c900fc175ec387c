// Helpers of the parity-game tests: small games written down by their
// edges, and checks of the errors the collection raises.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Paritygame::test {

// The report text of the error fn raises, or "" when it raises none.
template <class F>
std::string error_of(F&& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.report();
  }
  return "";
}

inline const char* const kIndexError = "Invalid_argument(\"index out of bounds\")";

struct NodeSpec {
  priority prio;
  player owner;
  std::vector<node> succs;
};

// Node i gets spec i, described by its number.
inline paritygame game_of(const std::vector<NodeSpec>& spec) {
  return pg_init(static_cast<std::int64_t>(spec.size()), [&](node i) {
    const NodeSpec& s = spec[static_cast<std::size_t>(i)];
    return std::make_tuple(s.prio, s.owner, s.succs, description(std::to_string(i)));
  });
}

}  // namespace zerl::Paritygame::test
