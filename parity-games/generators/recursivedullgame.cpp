/*
 * Describes the recursive dull game locally, where each node is a U or V kind with an index, and
 * the lambdas give its owner, priority, successors and name. The Build made in init turns this
 * description into a parity game, starting from the U nodes 1 to n. initnodes reads the global n
 * when the game is built, so generator_game_func has to store n before calling build, and init
 * must have run first.
 */
#include "recursivedullgame.hpp"

#include <compare>
#include <optional>

#include "paritygame/generatorregistry.hpp"
#include "paritygame/pg_build.hpp"

namespace zerl::Recursivedullgame {

using namespace Paritygame;

std::int64_t n = 0;

namespace {

struct DullNode {
  enum class Kind { V, U } kind;
  std::int64_t i;
  auto operator<=>(const DullNode&) const = default;
};
using K = DullNode::Kind;

local_game<DullNode> RecursiveDullGame() {
  local_game<DullNode> g;
  g.compare = [](const DullNode& a, const DullNode& b) { return Dsbasedata::Comparators::structural(a, b); };
  g.owner = [](const DullNode&) -> player { return 0; };
  // U nodes all have priority 1, and V node i has priority i+2, so v0 has 2 and v3 has 5.
  g.prio = [](const DullNode& v) -> priority { return v.kind == K::U ? 1 : v.i + 2; };
  g.successors = [](const DullNode& v) -> std::vector<DullNode> {
    // u_i moves either to v_(2i-1) or back to itself; for example, u3 goes to v5 or u3.
    if (v.kind == K::U) return {{K::V, 2 * v.i - 1}, v};
    // v0 loops on itself, and any other v_i steps down to v_(i-1), so every V chain ends in the
    // loop at v0.
    if (v.i == 0) return {v};
    return {{K::V, v.i - 1}};
  };
  g.show_node = [](const DullNode& v) -> description {
    std::string s = v.kind == K::U ? "u" : "v";
    s += std::to_string(v.i);
    return s;
  };
  g.initnodes = [] {
    // A negative n fails with "List.init". n = 0 gives no start nodes.
    if (n < 0) throw InvalidArgument("List.init");
    std::vector<DullNode> us;
    for (std::int64_t i = 1; i <= n; ++i) us.push_back({K::U, i});
    return us;
  };
  return g;
}

std::optional<Build<DullNode>> instance;

}  // namespace

void init() {
  n = 0;
  instance.emplace(RecursiveDullGame());
}

paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.size() != 1) throw Failure("specify index of game");
  n = Generatorregistry::read_number(words[0]);
  return instance->build();
}

void register_() {
  Generatorregistry::register_generator(generator_game_func, "recursivedullgame", "Recursive Dull Game");
}

}  // namespace zerl::Recursivedullgame
