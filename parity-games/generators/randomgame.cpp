/*
 * Reads four or five number words and builds a game of n nodes in which each node gets,
 * independently of the others, a random out-degree from randrange(l, h), that many pairwise
 * different successors, an owner drawn from two values and a priority drawn from p plus one
 * values. pg_init calls the lambda once per node and takes back its priority, owner, successors
 * and description.
 */
#include "randomgame.hpp"

#include <tuple>

#include "data/dsmaths.hpp"
#include "paritygame/generatorregistry.hpp"
#include "runtime/conv.hpp"

namespace zerl::Randomgame {

using namespace Paritygame;
using namespace Dsmaths::RandomUtils;

paritygame random_game_func(const std::vector<std::string>& words) {
  if (words.size() < 4 || words.size() > 5)
    Generatorregistry::show_help("Random Game Generator",
                                 {"Usage: randomgame n p l h [x]\n\n", "       where n = Number of nodes\n",
                                  "             p = Highest possibly occurring priority\n",
                                  "             l = Lowest possible out-degree\n",
                                  "             h = Highest possible out-degree\n",
                                  "             x = disable self-cycles\n\n"});
  const std::int64_t n = Generatorregistry::read_number(words[0]);
  const std::int64_t p = Generatorregistry::read_number(words[1]);
  const std::int64_t l = Generatorregistry::read_number(words[2]);
  const std::int64_t h = Generatorregistry::read_number(words[3]);
  // Any fifth word disables self-cycles; only the word count is looked at, never the word itself.
  const bool self_cycles = words.size() == 4;
  self_init();
  return pg_init(n, [&](node i) {
    const std::int64_t degree = randrange(l, h);
    // Without self-cycles the pick comes from a range one value shorter, and every pick at or
    // above i is shifted up by one. This skips i and keeps the picks distinct: with n = 4 and node
    // 1, picks 0, 1, 2 become 0, 2, 3.
    std::vector<std::int64_t> picked = get_pairwise_different_from_range(degree, 0, self_cycles ? n - 1 : n - 2);
    std::vector<node> succs(picked.begin(), picked.end());
    if (!self_cycles) {
      for (node& j : succs) j += j >= i;
    }
    const player owner = static_cast<player>(draw(2));
    const priority prio = draw(wrap_add(p, 1));
    return std::tuple(prio, owner, std::move(succs), description(std::to_string(i)));
  });
}

void register_() { Generatorregistry::register_generator(random_game_func, "randomgame", "Random Game"); }

}  // namespace zerl::Randomgame
