// The clique game: n nodes, each with an edge to every other node (and to
// itself when asked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Cliquegame {

// What the generator read.
extern std::int64_t n;
extern bool with_self_cycles;

// Sets the references to their initial values.
void init();

// Words "n [self]"; the help when n is missing or not a number.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Cliquegame
