// The Towers of Hanoi reachability game: the positions of the puzzle, with
// the goal of moving the whole tower onto the middle peg, built from its
// local description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paritygame/paritygame.hpp"

namespace zerl::Towersofhanoi {

// What the generator read: the number of disks.
extern std::int64_t levels;

// Sets the reference to its initial value and makes the game's builder.
void init();

// Words "n"; the help for any other number of words or an n that is not
// a number of at least 1.
Paritygame::paritygame towers_of_hanoi_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Towersofhanoi
