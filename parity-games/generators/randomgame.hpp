// Random games: independent random out-degrees and successors.
#pragma once

#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Randomgame {

// Words "n p l h [x]"; the help for any other number of words.
Paritygame::paritygame random_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Randomgame
