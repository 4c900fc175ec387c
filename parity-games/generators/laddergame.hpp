// The ladder game of n: 2n nodes around a ring, each with edges to the next
// two.
#pragma once

#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Laddergame {

// Words "n"; the help for any other number of words.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Laddergame
