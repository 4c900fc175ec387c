#include "towersofhanoi.hpp"

#include <array>
#include <optional>

#include "paritygame/generatorregistry.hpp"
#include "paritygame/pg_build.hpp"

namespace zerl::Towersofhanoi {

using namespace Paritygame;

std::int64_t levels = 0;

namespace {

// A position: the peg (0, 1 or 2) of every disk, the smallest disk first.
// Each peg holds its disks in ascending order from the top, so this tells
// the positions apart exactly as the pegs' lists would.
using ToHNode = std::string;

// The top disk of every peg, 0 for an empty peg.
std::array<std::int64_t, 3> tops(const ToHNode& v) {
  std::array<std::int64_t, 3> t{0, 0, 0};
  for (std::size_t d = v.size(); d-- > 0;) t[static_cast<std::size_t>(v[d])] = static_cast<std::int64_t>(d) + 1;
  return t;
}

// The whole tower is on the middle peg.
bool finished(const ToHNode& v) { return v.find_first_not_of('\1') == std::string::npos; }

local_game<ToHNode> ToHGame() {
  local_game<ToHNode> g;
  g.compare = [](const ToHNode& a, const ToHNode& b) { return Dsbasedata::Comparators::structural(a, b); };
  g.owner = [](const ToHNode&) -> player { return 0; };
  g.prio = [](const ToHNode& v) -> priority { return finished(v) ? 0 : 1; };
  // The allowed moves, the last one tried first.
  g.successors = [](const ToHNode& v) -> std::vector<ToHNode> {
    if (finished(v)) return {v};
    static constexpr std::array<std::array<int, 2>, 6> kMoves{
        {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}}};
    const auto top = tops(v);
    std::vector<ToHNode> r;
    for (std::size_t k = kMoves.size(); k-- > 0;) {
      const auto [a, b] = kMoves[k];
      const std::int64_t disk = top[static_cast<std::size_t>(a)];
      const std::int64_t onto = top[static_cast<std::size_t>(b)];
      if (disk > 0 && (onto == 0 || disk < onto)) {
        ToHNode w = v;
        w[static_cast<std::size_t>(disk - 1)] = static_cast<char>(b);
        r.push_back(std::move(w));
      }
    }
    return r;
  };
  g.show_node = [](const ToHNode& v) -> description {
    std::string s;
    for (char peg = 0; peg < 3; ++peg) {
      if (peg > 0) s += ' ';
      s += '[';
      bool first = true;
      for (std::size_t d = 0; d < v.size(); ++d) {
        if (v[d] != peg) continue;
        if (!first) s += ',';
        s += std::to_string(d + 1);
        first = false;
      }
      s += ']';
    }
    return s;
  };
  g.initnodes = [] { return std::vector<ToHNode>{ToHNode(static_cast<std::size_t>(levels), '\0')}; };
  return g;
}

std::optional<Build<ToHNode>> instance;

[[noreturn]] void help() {
  Generatorregistry::show_help("Towers of Hanoi Reachability Game Generator",
                               {"Usage: towersofhanoi n \n\n",
                                "       where n = number of levels that the tower to be moved has (>= 1)\n\n"});
}

}  // namespace

void init() {
  levels = 0;
  instance.emplace(ToHGame());
}

paritygame towers_of_hanoi_func(const std::vector<std::string>& words) {
  if (words.size() != 1) help();
  try {
    levels = Generatorregistry::read_number(words[0]);
  } catch (const Failure&) {
    help();
  }
  if (levels < 1) help();
  return instance->build();
}

void register_() {
  Generatorregistry::register_generator(towers_of_hanoi_func, "towersofhanoi",
                                        "Towers of Hanoi Reachability Game");
}

}  // namespace zerl::Towersofhanoi
