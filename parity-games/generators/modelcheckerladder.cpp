/*
 * Builds the model checker ladder game of n from a local description explored from a(0), with
 * player 1 owning every node. The nodes a(i), b(i) and c(i) run over i = 0..n: b offers c(i) or
 * a(i+1), c goes to a(i+1), and a(n) closes the ladder back to a(0). The closures read the global
 * n, so init must run before the generator sets n and builds.
 */
#include "modelcheckerladder.hpp"

#include <compare>
#include <optional>

#include "paritygame/generatorregistry.hpp"
#include "paritygame/pg_build.hpp"

namespace zerl::Modelcheckerladder {

using namespace Paritygame;

std::int64_t n = 0;

namespace {

struct LadderNode {
  enum class Kind { a, b, c } kind;
  std::int64_t i;
  auto operator<=>(const LadderNode&) const = default;
};
using K = LadderNode::Kind;

local_game<LadderNode> ModelcheckerLadderGame() {
  local_game<LadderNode> g;
  g.compare = [](const LadderNode& x, const LadderNode& y) { return Dsbasedata::Comparators::structural(x, y); };
  g.owner = [](const LadderNode&) -> player { return 1; };
  g.prio = [](const LadderNode& v) -> priority {
    switch (v.kind) {
      // With n = 2: a(0) gets 4, a(1) gets 2, a(2) gets 0, c(0) gets 3 and c(1) gets 1.
      case K::a: return v.i == n ? 0 : 2 * (n - v.i);
      case K::b: return 0;
      case K::c: return 2 * (n - v.i) - 1;
    }
    return 0;
  };
  g.successors = [](const LadderNode& v) -> std::vector<LadderNode> {
    switch (v.kind) {
      case K::a: return {v.i == n ? LadderNode{K::a, 0} : LadderNode{K::b, v.i}};
      case K::b: return {{K::c, v.i}, {K::a, v.i + 1}};
      case K::c: return {{K::a, v.i + 1}};
    }
    return {};
  };
  g.show_node = [](const LadderNode& v) -> description {
    std::string s = v.kind == K::a ? "a" : v.kind == K::b ? "b" : "c";
    // A node is shown by its distance from the top, so a(0) prints as a followed by n.
    s += std::to_string(n - v.i);
    return s;
  };
  g.initnodes = [] { return std::vector<LadderNode>{{K::a, 0}}; };
  return g;
}

std::optional<Build<LadderNode>> instance;

[[noreturn]] void help() {
  Generatorregistry::show_help("Modelchecker Ladder Game Generator",
                               {"Usage: modelcheckerladder n\n\n",
                                "       where n = n-th model checker ladder game\n\n"});
}

}  // namespace

void init() {
  n = 0;
  instance.emplace(ModelcheckerLadderGame());
}

// A negative n is refused with the help: a(n) would never be reached and
// the exploration would not end.
paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.size() != 1) help();
  n = Generatorregistry::read_number(words[0]);
  if (n < 0) help();
  return instance->build();
}

void register_() {
  Generatorregistry::register_generator(generator_game_func, "modelcheckerladder", "Model Checker Ladder");
}

}  // namespace zerl::Modelcheckerladder
