// The game of a language inclusion problem: an automaton that guesses
// repeated symbols against a deterministic one, built from its local
// description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Langincl {

// What the generator read: the number of symbols and the length of the
// parts with repeated symbols.
extern std::int64_t n;
extern std::int64_t m;

// Sets the references to their initial values and makes the game's
// builder.
void init();

// Words "n [m]"; the help for any other number of words.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Langincl
