#include "steadygame.hpp"

#include <algorithm>
#include <tuple>

#include "data/dsarray.hpp"
#include "data/dsmaths.hpp"
#include "paritygame/generatorregistry.hpp"

namespace zerl::Steadygame {

using namespace Paritygame;
using Dsarray::DynArray;
using Dsmaths::RandomUtils::draw;

namespace {

[[noreturn]] void help() {
  Generatorregistry::show_help("Steady Game Generator",
                               {"Usage: steadygame n l h x y\n\n", "       where n = Number of nodes\n",
                                "             l = Lowest possible out-degree\n",
                                "             h = Highest possible out-degree\n",
                                "             x = Lowest possible in-degree\n",
                                "             y = Highest possible in-degree\n\n"});
}

// Whether some entry of ins is neither u nor one of its successors.
bool has_target(const DynArray<node>& ins, node u, const std::vector<node>& succ) {
  // The entries are distinct: more of them than u and its successors means yes.
  if (ins.length() > static_cast<std::int64_t>(succ.size()) + 1) return true;
  for (std::int64_t k = 0; k < ins.length(); ++k) {
    const node v = ins.get(k);
    if (v != u && std::find(succ.begin(), succ.end(), v) == succ.end()) return true;
  }
  return false;
}

}  // namespace

// Edges are drawn between the nodes still open for out-edges (outs) and
// for in-edges (ins) until every node has its lowest degrees or nothing is
// open. An open node leaves its array by trading places with the last
// entry: the draws are uniform over the entries, so their order does not
// matter, and a removal takes constant time. A source for which every open
// target is itself or already a successor takes the target drawn first, as
// when a single target is open. Words under which the loop could never end
// (no removal from outs nor from ins, and a lowest degree that is never
// reached) show the help.
paritygame generator_game_func(const std::vector<std::string>& words) {
  if (words.size() != 5) help();
  const std::int64_t n = Generatorregistry::read_number(words[0]);
  const std::int64_t l = Generatorregistry::read_number(words[1]);
  const std::int64_t h = Generatorregistry::read_number(words[2]);
  const std::int64_t x = Generatorregistry::read_number(words[3]);
  const std::int64_t y = Generatorregistry::read_number(words[4]);
  const bool outs_stay = h <= 0 || h == l;
  const bool ins_stay = y <= 0 || y == x;
  if (n > 0 && outs_stay && ins_stay && (l <= 0 || x <= 0)) help();

  const auto identity = [](std::int64_t i) { return static_cast<node>(i); };
  DynArray<node> outs = DynArray<node>::init(0, n, identity);
  DynArray<node> ins = DynArray<node>::init(0, n, identity);
  std::int64_t below_l = n;
  std::int64_t below_x = n;
  Dsmaths::RandomUtils::self_init();
  std::vector<std::vector<node>> succ(static_cast<std::size_t>(n));
  std::vector<std::int64_t> indeg(static_cast<std::size_t>(n), 0);

  while ((below_l > 0 && ins.length() > 0) || (below_x > 0 && outs.length() > 0)) {
    const std::int64_t iu = draw(outs.length());
    const node u = outs.get(iu);
    std::vector<node>& su = succ[static_cast<std::size_t>(u)];
    std::int64_t iv = draw(ins.length());
    if (ins.length() > 1 && has_target(ins, u, su)) {
      while (ins.get(iv) == u || std::find(su.begin(), su.end(), ins.get(iv)) != su.end())
        iv = draw(ins.length());
    }
    const node v = ins.get(iv);
    su.push_back(v);
    const std::int64_t d = static_cast<std::int64_t>(su.size());
    const std::int64_t e = ++indeg[static_cast<std::size_t>(v)];
    if (d == l) {
      --below_l;
    } else if (d == h) {
      outs.delete_disregarding_ordering(iu);
    }
    if (e == x) {
      --below_x;
    } else if (e == y) {
      ins.delete_disregarding_ordering(iv);
    }
  }

  return pg_init(n, [&](node i) {
    const player owner = static_cast<player>(draw(2));
    return std::tuple(priority{i}, owner, std::move(succ[static_cast<std::size_t>(i)]),
                      description(std::to_string(i)));
  });
}

void register_() { Generatorregistry::register_generator(generator_game_func, "steadygame", "Steady Game"); }

}  // namespace zerl::Steadygame
