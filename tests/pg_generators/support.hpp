// Helpers of the game generator tests.
#pragma once

#include <string>
#include <vector>

#include "data/data.hpp"
#include "paritygame/generators.hpp"
#include "paritygame/pg_text.hpp"

namespace zerl::test {

// The collection's start-up, once per process.
inline void start_collection() {
  static const bool started = [] {
    pg_data_init();
    Generators::init();
    return true;
  }();
  (void)started;
}

// The game in the "parity" format: every node with its priority, owner,
// successors and description.
template <class F>
std::string game_text(F generator, const std::vector<std::string>& words) {
  start_collection();
  return Paritygame::game_to_string(generator(words));
}

}  // namespace zerl::test
