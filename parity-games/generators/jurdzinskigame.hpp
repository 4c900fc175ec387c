// The Jurdzinski game of height h and width w as a max-parity game, built
// from its local description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Jurdzinskigame {

// What the generator read.
extern std::int64_t height;
extern std::int64_t width;

// Sets the references to their initial values and makes the game's
// builder.
void init();

// Words "h w"; the help when one is missing, not a number or negative.
Paritygame::paritygame generator_game_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Jurdzinskigame
