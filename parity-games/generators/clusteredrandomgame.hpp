// Clustered random games: successors inside nested clusters of consecutive
// nodes, plus random edges between the clusters of each level.
#pragma once

#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Clusteredrandomgame {

// Words "n p l h r a b x y"; the help for any other number of words.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Clusteredrandomgame
