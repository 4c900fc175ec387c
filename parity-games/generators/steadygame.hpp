// Steady random games: edges added one at a time until every node has enough
// out- and in-edges.
#pragma once

#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Steadygame {

// Words "n l h x y"; the help for any other number of words.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Steadygame
