/*
 * Builds the language inclusion game from the words n and optional m by handing a local
 * description to a builder that explores it from node (0,0). Nodes pair a position of the guessing
 * automaton with a state of the deterministic one, and player 1 owns every node. The closures read
 * the globals n and m when the game is built, so init must run first and the generator sets them
 * before calling build.
 */
#include "langincl.hpp"

#include <optional>
#include <utility>

#include "paritygame/generatorregistry.hpp"
#include "paritygame/pg_build.hpp"
#include "runtime/conv.hpp"

namespace zerl::Langincl {

using namespace Paritygame;

std::int64_t n = 0;
std::int64_t m = 2;

namespace {

// (position of the guessing automaton, state of the deterministic one)
using LangNode = std::pair<std::int64_t, std::int64_t>;

// Truncated remainder; by zero it fails as integer division does.
std::int64_t rem(std::int64_t a, std::int64_t b) {
  if (b == 0) throw DivisionByZero();
  // Any a modulo -1 is 0, and returning it directly skips a % -1, which overflows for the smallest
  // int64.
  if (b == -1) return 0;
  return a % b;
}

std::int64_t dettrans(std::int64_t q, std::int64_t x) {
  // With n = 2 and m = 2: dettrans(0,1) = 2, dettrans(2,1) = 0, and dettrans(0,2) = 3 since 0 mod
  // 2 is not 1.
  if (rem(q, n) == x - 1) return rem(wrap_add(q, n), wrap_mul(m, n));
  return n + x - 1;
}

local_game<LangNode> LangInclGame() {
  local_game<LangNode> g;
  g.compare = [](const LangNode& a, const LangNode& b) { return Dsbasedata::Comparators::structural(a, b); };
  g.owner = [](const LangNode&) -> player { return 1; };
  g.prio = [](const LangNode& v) -> priority {
    // Even deterministic states get 2; odd ones get 1 away from position 0 and 0 at it.
    if (v.second % 2 == 0) return 2;
    return v.first > 0 ? 1 : 0;
  };
  g.successors = [](const LangNode& v) -> std::vector<LangNode> {
    const auto [p, q] = v;
    const std::int64_t last = wrap_mul(m - 2, n);
    if (p == 0) {
      std::vector<LangNode> r;
      for (std::int64_t x = 1; x <= n; ++x) r.emplace_back(0, dettrans(q, x));
      for (std::int64_t x = 1; x <= n; ++x) r.emplace_back(x, dettrans(q, x));
      return r;
    }
    // With m = 2, last is 0, so any guessed symbol p returns at once to position 0 reading p.
    if (p > last) return {{0, dettrans(q, p - last)}};
    return {{p + n, dettrans(q, rem(p, n))}};
  };
  g.show_node = [](const LangNode& v) -> description {
    std::string s = "(";
    s += std::to_string(v.first);
    s += ',';
    s += std::to_string(v.second);
    s += ')';
    return s;
  };
  g.initnodes = [] { return std::vector<LangNode>{{0, 0}}; };
  return g;
}

std::optional<Build<LangNode>> instance;

}  // namespace

void init() {
  n = 0;
  m = 2;
  instance.emplace(LangInclGame());
}

paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.empty() || words.size() > 2)
    Generatorregistry::show_help(
        "Language Inclusion Problem Game Generator",
        {"Usage: langincl n [m]\n\n",
         "       where n = number of alphabet symbols for the language of infinitely many repetitions'\n",
         "             m = length of parts with repeated symbols (>=2), default is 2\n\n"});
  n = Generatorregistry::read_number(words[0]);
  if (words.size() == 2) m = Generatorregistry::read_number(words[1]);
  return instance->build();
}

void register_() {
  Generatorregistry::register_generator(generator_game_func, "langincl", "Language Inclusion Problem Game");
}

}  // namespace zerl::Langincl
