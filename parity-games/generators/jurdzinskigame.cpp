/*
 * Describes the Jurdzinski game locally, as rows i of nodes L(i,j), R(i,j) and A(i,j), each giving
 * its owner, priority and successors from its own indices and the global height and width. The
 * game begins at L(0,0), and the description is passed to Build, which produces the game. init
 * must run before generator_game_func, because it is what creates the Build instance that the
 * generator later dereferences.
 */
#include "jurdzinskigame.hpp"

#include <compare>
#include <optional>

#include "paritygame/generatorregistry.hpp"
#include "paritygame/pg_build.hpp"

namespace zerl::Jurdzinskigame {

using namespace Paritygame;

std::int64_t height = 0;
std::int64_t width = 0;

namespace {

struct JNode {
  enum class Kind { L, R, A } kind;
  std::int64_t i;
  std::int64_t j;
  // The defaulted ordering compares kind first, then i, then j.
  auto operator<=>(const JNode&) const = default;
};
using K = JNode::Kind;

// j == 0 is tested before j < width, so with width 0 the node L(i,0) still takes the first branch.
// Example: L(2,1) with width 3 goes to R(2,0), A(2,1) and R(2,1).
std::vector<JNode> successors(const JNode& v) {
  const auto [kind, i, j] = v;
  switch (kind) {
    case K::L:
      if (j == 0) {
        if (i == 0) return {{K::R, 0, 0}};
        return {{K::A, i, 0}, {K::R, i, 0}};
      }
      if (j < width) {
        if (i == 0) return {{K::R, 0, j - 1}, {K::R, 0, j}};
        return {{K::R, i, j - 1}, {K::A, i, j}, {K::R, i, j}};
      }
      return {{K::R, i, j - 1}};
    case K::R: {
      std::vector<JNode> r{{K::L, i, j}, {K::L, i, j + 1}};
      if (i != 0) {
        r.push_back({K::R, 0, j});
      } else {
        // R nodes of row 0 join every other row of the same column, while R nodes of other rows
        // join only row 0.
        for (std::int64_t k = 1; k < height; ++k) r.push_back({K::R, k, j});
      }
      return r;
    }
    case K::A: return {{K::R, i, j}};
  }
  return {};
}

local_game<JNode> JGame() {
  local_game<JNode> g;
  g.compare = [](const JNode& a, const JNode& b) { return Dsbasedata::Comparators::structural(a, b); };
  // Row 0 swaps the owners that L and R nodes have in the other rows.
  g.owner = [](const JNode& v) -> player {
    switch (v.kind) {
      case K::L: return v.i == 0 ? 0 : 1;
      case K::R: return v.i == 0 ? 1 : 0;
      case K::A: return 0;
    }
    return 0;
  };
  // Example: in row 2, L and R nodes get priority 4 and the A node gets 5, while row 0 uses
  // priorities 0 and 1.
  g.prio = [](const JNode& v) -> priority {
    if (v.kind == K::A) return 2 * v.i + 1;
    if (v.i == 0) return v.kind == K::L ? 0 : 1;
    return 2 * v.i;
  };
  g.successors = successors;
  g.show_node = [](const JNode& v) -> description {
    std::string s = v.kind == K::L ? "L(" : v.kind == K::R ? "R(" : "A(";
    s += std::to_string(v.i);
    s += ',';
    s += std::to_string(v.j);
    s += ')';
    return s;
  };
  g.initnodes = [] { return std::vector<JNode>{{K::L, 0, 0}}; };
  return g;
}

// Stays empty until init emplaces the Build instance.
std::optional<Build<JNode>> instance;

[[noreturn]] void help() {
  Generatorregistry::show_help("Jurdzinski Game Generator",
                               {"Usage: jurdzinskigame h w\n\n",
                                "       generates the Jurdzinski game of height h and width w for h,w >= 0\n",
                                "       as a max-parity game\n\n"});
}

}  // namespace

void init() {
  height = 0;
  width = 0;
  instance.emplace(JGame());
}

paritygame generator_game_func(const std::vector<std::string>& words) {
  try {
    if (words.size() < 2) help();
    height = Generatorregistry::read_number(words[0]);
    width = Generatorregistry::read_number(words[1]);
  } catch (const Failure&) {
    help();
  }
  // A number that was read but is negative also leads to the help text.
  if (height < 0 || width < 0) help();
  return instance->build();
}

void register_() {
  Generatorregistry::register_generator(generator_game_func, "jurdzinskigame", "Jurdzinski Game");
}

}  // namespace zerl::Jurdzinskigame
