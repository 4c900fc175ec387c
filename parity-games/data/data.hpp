// Start-up of the parity-game collection's data library.
#pragma once

namespace zerl {

// Sets up the data library's modules in their order: lists, basic data,
// arrays, sets, caches, graphs, maths. Part of the program start-up.
void pg_data_init();

}  // namespace zerl
