/*
 * Builds the ladder game from one word n: a ring of 2n nodes, node i with priority and owner i mod
 * 2, moving to the next two nodes modulo 2n and described by its number.
 */
#include "laddergame.hpp"

#include <tuple>

#include "paritygame/generatorregistry.hpp"
#include "runtime/conv.hpp"

namespace zerl::Laddergame {

using namespace Paritygame;

paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.size() != 1)
    Generatorregistry::show_help("Ladder Game Generator",
                                 {"Usage: laddergame n\n\n", "       where n = n-th ladder game\n\n"});
  // With n = 3 the ring has 6 nodes and node 5 moves to 0 and 1.
  const std::int64_t size = wrap_mul(2, Generatorregistry::read_number(words[0]));
  return pg_init(size, [size](node i) {
    return std::tuple(priority{i % 2}, player{i % 2},
                      std::vector<node>{static_cast<node>((i + 1) % size), static_cast<node>((i + 2) % size)},
                      description(std::to_string(i)));
  });
}

void register_() { Generatorregistry::register_generator(generator_game_func, "laddergame", "Ladder Game"); }

}  // namespace zerl::Laddergame
