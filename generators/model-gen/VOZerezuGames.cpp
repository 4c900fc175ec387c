#include "model-gen/VOZerezuGames.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "model-gen/Model_gen.hpp"
#include "paritygame/generatorregistry.hpp"
#include "runtime/error.hpp"
#include "runtime/job.hpp"

namespace zerl::VOZerezuGames {

namespace {

using Paritygame::node;
using Paritygame::player;
using Values = std::vector<functor_element>;

// Where a kind of frame without game models is refused.
constexpr const char* kMatchFile = "generators/model-gen/VOZerezuGames";
constexpr int kMatchLine = 90;
constexpr int kMatchColumn = 4;

// The game as the structures read it: the game itself, or the game with
// its nodes renumbered from 2 and the two states of the short exit, 0 and
// 1, in front.
class View {
 public:
  View(const Paritygame::paritygame& g, bool short_exit) : g_(g), shift_(short_exit ? 2 : 0) {}

  // The states a structure may name; state 0 of the short exit names state
  // 2 even when the game has no node.
  std::size_t named_states() const {
    const std::size_t n = g_.cells.size() + static_cast<std::size_t>(shift_);
    return shift_ > 0 ? std::max<std::size_t>(n, 3) : n;
  }

  player owner(node u) const {
    return u < shift_ ? Paritygame::plr_even : Paritygame::pg_get_owner(g_, u - shift_);
  }

  // Ascending.
  std::vector<node> successors(node u) const {
    if (u < shift_) return u == 1 ? std::vector<node>{1} : std::vector<node>{1, 2};
    std::vector<node> s = Paritygame::ns_elements(Paritygame::pg_get_successors(g_, u - shift_));
    for (node& w : s) w += shift_;
    return s;
  }

 private:
  const Paritygame::paritygame& g_;
  node shift_;
};

// Builds the worlds of one game model.
class Builder {
 public:
  Builder(const functor& frame, const View& view)
      : frame_(frame), view_(view), a0_(Model::id(GenCommon::relation_name(0))) {
    worlds_.reserve(view.named_states());
    for (std::size_t u = 0; u < view.named_states(); ++u)
      worlds_.push_back(Model::id(GenCommon::world_name(static_cast<std::int64_t>(u))));
  }

  // Adds the world of state u: its structure, then its atoms.
  void add(fe_table& t, node u, Paritygame::priority prio, player owner) {
    functor_element structure = enrich(u, view_.successors(u));
    functor_element atoms = Model::set({priority_atom(prio), player_name(owner)});
    t.add(worlds_[static_cast<std::size_t>(u)], Model::tuple({std::move(atoms), std::move(structure)}));
  }

 private:
  static const functor_element& player_name(player p) {
    return p == Paritygame::plr_even ? Model_gen::e() : Model_gen::a();
  }

  const functor_element& priority_atom(Paritygame::priority p) {
    auto it = priorities_.find(p);
    if (it == priorities_.end()) it = priorities_.emplace(p, Model::id(GenCommon::prop_name(p))).first;
    return it->second;
  }

  const functor_element& as_world(node w) const { return worlds_[static_cast<std::size_t>(w)]; }

  functor_element mono_rel(functor_element x) const {
    fe_table t(1);
    t.add(a0_, std::move(x));
    return Model::func(std::move(t));
  }

  // The structure of state u with the successors succ (ascending).
  functor_element enrich(node u, const std::vector<node>& succ) {
    switch (frame_.kind()) {
      case functor::Kind::MultiModalK:
      case functor::Kind::MultiModalKD: {
        Values ws;
        ws.reserve(succ.size());
        for (node w : succ) ws.push_back(as_world(w));
        return mono_rel(Model::set(std::move(ws)));
      }
      case functor::Kind::Monotone:
        return mono_rel(neighbourhoods(u, succ));
      case functor::Kind::CoalitionLogic:
        return pre_move(u, succ);
      case functor::Kind::GML: {
        const double c = static_cast<double>(succ.size());
        return mono_rel(over_successors(
            succ, [c] { return Model::int_(static_cast<std::int64_t>(std::ceil(10.0 / c))); }));
      }
      case functor::Kind::PML:
        if (frame_.variant() == pml_variant::Reactive) {
          const auto c = static_cast<std::int64_t>(succ.size());
          return mono_rel(over_successors(succ, [c] { return Model::rat(1, c); }));
        }
        break;
      default:
        break;
    }
    throw MatchFailure(kMatchFile, kMatchLine, kMatchColumn);
  }

  // world -> value() for every successor, ascending.
  template <class F>
  functor_element over_successors(const std::vector<node>& succ, F&& value) const {
    fe_table t(succ.size());
    for (node w : succ) t.add(as_world(w), value());
    return Model::func(std::move(t));
  }

  // Per successor w, larger ones first: the singletons of w's successors
  // when w has u's owner, else the set of them; within a contribution the
  // larger members first.
  functor_element neighbourhoods(node u, const std::vector<node>& succ) const {
    const player mine = view_.owner(u);
    Values family;
    for (auto w = succ.rbegin(); w != succ.rend(); ++w) {
      const std::vector<node> next = view_.successors(*w);
      if (view_.owner(*w) == mine) {
        for (auto x = next.rbegin(); x != next.rend(); ++x) family.push_back(Model::set({as_world(*x)}));
      } else {
        Values ws;
        ws.reserve(next.size());
        for (auto x = next.rbegin(); x != next.rend(); ++x) ws.push_back(as_world(*x));
        family.push_back(Model::set(std::move(ws)));
      }
    }
    return Model::set(std::move(family));
  }

  // Agent position u mod n chooses the successor, every other agent has
  // the one move 1. Without agents every profile is the empty one, which
  // keeps the largest successor.
  functor_element pre_move(node u, const std::vector<node>& succ) const {
    const std::int64_t n = cl_get_num_agents();
    const std::int64_t controller = n > 0 ? u % n : -1;
    const auto c = static_cast<std::int64_t>(succ.size());
    const functor_element one = Model::int_(1);
    Values form;
    form.reserve(static_cast<std::size_t>(n) + 1);
    for (std::int64_t i = 0; i < n; ++i) form.push_back(i == controller ? Model::int_(c) : one);
    fe_table t(succ.size());
    Values profile(static_cast<std::size_t>(n), one);
    for (std::int64_t j = 0; j < c; ++j) {
      if (controller >= 0) profile[static_cast<std::size_t>(controller)] = Model::int_(j + 1);
      t.replace(Model::tuple(profile), as_world(succ[static_cast<std::size_t>(j)]));
    }
    form.push_back(Model::func(std::move(t)));
    return Model::tuple(std::move(form));
  }

  const functor& frame_;
  const View& view_;
  const functor_element a0_;
  Values worlds_;  // s<u> for every state u
  std::unordered_map<Paritygame::priority, functor_element> priorities_;
};

// The game lives on with the model made of it, which the process keeps.
const Paritygame::paritygame& generate(const std::string& name, const std::vector<std::string>& words) {
  return keep_until_exit(Generatorregistry::find_generator(name).first(words));
}

}  // namespace

functor_element zerl_game(const functor& frame, const Paritygame::paritygame& g) {
  const View view(g, false);
  Builder b(frame, view);
  fe_table t(Paritygame::pg_node_count(g));
  Paritygame::pg_iterate([&](node v, const Paritygame::game_node& r) { b.add(t, v, r.prio, r.owner); }, g);
  return Model::func(std::move(t));
}

functor_element game(const functor& frame, const std::string& name, const std::vector<std::string>& words) {
  return zerl_game(frame, generate(name, words));
}

functor_element easy_exit_game(const functor& frame, const std::string& name,
                               const std::vector<std::string>& words) {
  const Paritygame::paritygame& g = generate(name, words);
  const View view(g, true);
  Builder b(frame, view);
  fe_table t(Paritygame::pg_node_count(g) + 2);
  Paritygame::pg_iterate([&](node v, const Paritygame::game_node& r) { b.add(t, v + 2, r.prio, r.owner); },
                         g);
  b.add(t, 1, 0, Paritygame::plr_even);
  b.add(t, 0, 0, Paritygame::plr_even);
  return Model::func(std::move(t));
}

}  // namespace zerl::VOZerezuGames
