// The recursive dull game of index k, built from its local description. It
// has no help: a word count other than one fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Recursivedullgame {

// What the generator read.
extern std::int64_t n;

// Sets the reference to its initial value and makes the game's builder.
void init();

// Words "k"; Failure "specify index of game" for any other number of words.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Recursivedullgame
