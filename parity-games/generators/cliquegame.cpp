/*
 * Builds the clique game of n nodes, where node i has priority i, belongs to player i mod 2 and
 * has an edge to every node, including itself only when self cycles are on. The generator stores
 * the parsed words in the globals n and with_self_cycles, and the node function passed to pg_init
 * reads them from there.
 */
#include "cliquegame.hpp"

#include <tuple>

#include "paritygame/generatorregistry.hpp"

namespace zerl::Cliquegame {

using namespace Paritygame;

std::int64_t n = 0;
bool with_self_cycles = true;

void init() {
  n = 0;
  with_self_cycles = true;
}

namespace {
[[noreturn]] void help() {
  Generatorregistry::show_help("Clique Game Generator",
                               {"Usage: cliquegame n <cycles>\n\n", "       where n = Number of nodes\n",
                                "             <cycles> is either the string > self < or absent\n\n"});
}
}  // namespace

paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.empty()) help();
  try {
    n = Generatorregistry::read_number(words[0]);
  } catch (const Failure&) {
    help();
  }
  // Self cycles are on only with exactly two words; a third word turns them off, so "4 self x"
  // gives a game without them.
  with_self_cycles = words.size() == 2 && words[1] == "self";
  return pg_init(n, [](node i) {
    std::vector<node> succs;
    succs.reserve(static_cast<std::size_t>(n));
    for (node j = 0; j < n; ++j) {
      // Example: with n = 3 and no self cycles, node 1 gets successors 0 and 2.
      if (j != i || with_self_cycles) succs.push_back(j);
    }
    return std::tuple(priority{i}, player{i % 2}, std::move(succs), description(std::to_string(i)));
  });
}

void register_() { Generatorregistry::register_generator(generator_game_func, "cliquegame", "Clique Game"); }

}  // namespace zerl::Cliquegame
