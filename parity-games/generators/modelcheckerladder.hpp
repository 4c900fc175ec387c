// The model checker ladder game of n, built from its local description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Modelcheckerladder {

// What the generator read.
extern std::int64_t n;

// Sets the reference to its initial value and makes the game's builder.
void init();

// Words "n"; the help for any other number of words or a negative n.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Modelcheckerladder
