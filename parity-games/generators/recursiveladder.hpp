// The recursive ladder game of n: 5n nodes in layers of up to five.
#pragma once

#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Recursiveladder {

// Words "n"; the help for any other number of words.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Recursiveladder
