/*
 * Builds the named benchmark systems: castles as an ISPL interpreted system and as a concurrent
 * game frame model, and modulo as a frame model and, through it, as an interpreted system. For the
 * ISPL castles, Attacks builds and caches one agent's conditions on how many of the others attack
 * it. castle turns those conditions into that agent's protocol and evolution, and mcmas_castles
 * adds groups, initial states, evaluation and formulas. For the frame model, each combination of
 * local states is a world number in base 2(H + 1); cgf_castles decodes each number into the shared
 * vector w and encodes each profile's outcome the same way.
 */
#include "model-gen/NamedSystems.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "model-gen/ModelParts.hpp"
#include "runtime/error.hpp"
#include "runtime/seq.hpp"

namespace zerl::NamedSystems {

namespace {

using ISPL::ispl_expression;
using Indices = std::vector<std::int64_t>;
using Values = std::vector<functor_element>;

// One shared instance of the propositional builders; its big_conj and big_disj fold vectors of
// ISPL expressions.
constexpr MProp kProp{};

// Agent index i counts from 0, its name from 1.
std::string agent_name(std::int64_t i) { return "ag" + std::to_string(i + 1); }
// The action of attacking agent i.
std::string attack(std::int64_t i) { return "attack_" + std::to_string(i + 1); }
// The ISPL evaluation atom for agent i, e.g. lost_ag2 for i = 1; it is used both in the evaluation
// and in the formulas.
std::string lost_pred(std::int64_t i) { return "lost_" + agent_name(i); }

// Shifts the 0-based indices to agent numbers first, so that {0, 2} is named as coalition {1, 3}.
// The names in the formulas then match the declared groups.
std::string group_name(const Indices& c) {
  Coalition agents;
  agents.reserve(c.size());
  for (std::int64_t j : c) agents.push_back(j + 1);
  return FormulaCompat::group_name_of_coal(agents);
}

// Identity map for concat_mapl when the list already holds the formulas to join.
template <class T>
T itself(const T& x) {
  return x;
}

// ---------------------------------------------------------------------------
// Castles as an interpreted system.

ispl_expression hp_at_least(std::int64_t k) { return ISPL::Ge(ISPL::Ident("hp"), ISPL::IntConst(k)); }
ispl_expression hp_is(std::int64_t k) { return ISPL::Eq(ISPL::Ident("hp"), ISPL::IntConst(k)); }

// The conditions of agent i on what the others do.
class Attacks {
 public:
  // others_ holds every agent but i, in ascending order. The caches get others_.size() + 1 slots,
  // so at_least and exactly accept k only in 0 .. others_.size().
  Attacks(std::int64_t n, std::int64_t i) : i_(i) {
    for (std::int64_t j = 0; j < n; ++j)
      if (j != i) others_.push_back(j);
    at_least_.resize(others_.size() + 1);
    exactly_.resize(others_.size() + 1);
  }

  const Indices& others() const { return others_; }

  // Agent j attacks agent i.
  ispl_expression attacked_by(std::int64_t j) const { return ISPL::AgentAction(agent_name(j), attack(i_)); }

  // Some of the others is attacked by i.
  ispl_expression i_attack() const {
    // Built with ISPL::Action, so it is about i's own chosen action. With fewer than two agents
    // others_ is empty and concat_mapl throws.
    return TList::concat_mapl(
        ISPL::Or, [](std::int64_t j) { return ISPL::Action(attack(j)); }, others_);
  }

  ispl_expression nobody_attacks_me() const {
    return TList::concat_mapl(
        ISPL::And, [this](std::int64_t j) { return ISPL::Not(attacked_by(j)); }, others_);
  }

  // At least k of the others attack i.
  const ispl_expression& at_least(std::int64_t k) {
    // The caches are never resized after construction, so the returned reference stays valid as
    // long as this Attacks object does. Each formula is built at most once per k.
    auto& memo = at_least_[static_cast<std::size_t>(k)];
    if (!memo) memo = over_subsets(k, [this](const Indices& s) { return all_attack(s); });
    return *memo;
  }

  // Exactly k of the others attack i.
  const ispl_expression& exactly(std::int64_t k) {
    // For each k-subset s, all of s attack i and every other agent does not.
    auto& memo = exactly_[static_cast<std::size_t>(k)];
    if (!memo) {
      memo = over_subsets(k, [this](const Indices& s) {
        // When s is all the others, there is no agent left to be quiet, so only the attack
        // conjunction is kept.
        if (s.size() == others_.size()) return all_attack(s);
        std::vector<ispl_expression> quiet;
        for (std::int64_t j : TList::minus(others_, s)) quiet.push_back(ISPL::Not(attacked_by(j)));
        return ISPL::And(all_attack(s), kProp.big_conj(quiet));
      });
    }
    return *memo;
  }

 private:
  ispl_expression all_attack(const Indices& s) const {
    std::vector<ispl_expression> cs;
    cs.reserve(s.size());
    for (std::int64_t j : s) cs.push_back(attacked_by(j));
    return kProp.big_conj(cs);
  }

  // The disjunction of f over the k-element subsets of the others, in the
  // order of TSeq::powerseq.
  template <class F>
  ispl_expression over_subsets(std::int64_t k, F&& f) const {
    // Walks the whole powerset and keeps the subsets of size k, so each call costs 2^(n-1) steps.
    // Example: three others and k = 2 give three disjuncts.
    std::vector<ispl_expression> ds;
    TSeq::powerseq(others_).iter([&](const Indices& s) {
      if (static_cast<std::int64_t>(s.size()) == k) ds.push_back(f(s));
    });
    return kProp.big_disj(ds);
  }

  std::int64_t i_;
  Indices others_;
  std::vector<std::optional<ispl_expression>> at_least_;
  std::vector<std::optional<ispl_expression>> exactly_;
};

// One evolution line: when condition holds, hp drops by k and ready is set.
ISPL::ispl_evolution hp_line(std::int64_t k, bool ready, ispl_expression condition) {
  return {std::move(condition),
          {{"hp", ISPL::Sub(ISPL::Ident("hp"), ISPL::IntConst(k))}, {"ready", ISPL::BoolConst(ready)}}};
}

ISPL::ispl_agent castle(std::int64_t n, std::int64_t H, std::int64_t i) {
  Attacks att(n, i);
  const ispl_expression i_attack = att.i_attack();
  const ispl_expression i_do_not_attack = ISPL::Not(i_attack);
  const ispl_expression nobody_attacks_me = att.nobody_attacks_me();

  ISPL::ispl_agent a;
  a.name = agent_name(i);
  // hp is bounded to 0 .. H, so hp - k must never go below 0. The conditions below make sure of
  // this by requiring hp >= k, or hp == k with more attackers.
  a.vars = {ISPL::BoolVar{"ready"}, ISPL::RangeVar{"hp", 0, H}};
  a.actions = {"defend", "rest", "dead"};
  // A living, ready castle may defend or attack any other. A living castle that is not ready may
  // only rest, and one with hp 0 only plays dead.
  std::vector<std::string> active = {"defend"};
  for (std::int64_t j : att.others()) {
    a.actions.push_back(attack(j));
    active.push_back(attack(j));
  }
  const ispl_expression alive = hp_at_least(1);
  a.protocol.cases = {
      {ISPL::And(alive, ISPL::Eq(ISPL::Ident("ready"), ISPL::BoolConst(true))), std::move(active)},
      {ISPL::And(alive, ISPL::Eq(ISPL::Ident("ready"), ISPL::BoolConst(false))), {"rest"}},
  };
  a.protocol.other = {"dead"};

  // An attacker hit by exactly k loses k, or its last k hit points to at
  // least k; a castle that does not attack absorbs one of k + 1 attacks.
  const Indices levels = TList::range(0, std::min(n - 1, H));
  for (auto k = levels.rbegin(); k != levels.rend(); ++k) {
    // k = 0 is left out for attackers because the case of no attacks is handled by the two lines
    // after the loop.
    if (*k > 0) {
      a.evolution.push_back(hp_line(*k, false,
                                    ISPL::And(i_attack, ISPL::Or(ISPL::And(att.exactly(*k), hp_at_least(*k)),
                                                                 ISPL::And(hp_is(*k), att.at_least(*k))))));
    }
    // A defender hit by k + 1 attackers loses k. Since k + 1 is at most n - 1, this case needs k <
    // n - 1.
    if (*k < n - 1) {
      a.evolution.push_back(
          hp_line(*k, true,
                  ISPL::And(i_do_not_attack, ISPL::Or(ISPL::And(att.exactly(*k + 1), hp_at_least(*k)),
                                                      ISPL::And(hp_is(*k), att.at_least(*k + 1))))));
    }
  }
  // When unattacked, an attacker keeps its hp but must rest next round, while a castle that did
  // not attack becomes ready.
  a.evolution.push_back(
      {ISPL::And(alive, ISPL::And(nobody_attacks_me, i_attack)), {{"ready", ISPL::BoolConst(false)}}});
  a.evolution.push_back(
      {ISPL::And(alive, ISPL::And(nobody_attacks_me, i_do_not_attack)), {{"ready", ISPL::BoolConst(true)}}});
  return a;
}

// ---------------------------------------------------------------------------
// Models.

// The local state of a castle: index 2 hp for ready, 2 hp + 1 for not.
struct Local {
  bool ready;
  std::int64_t hp;
  bool active() const { return ready && hp >= 1; }
  // Example: hp 3, not ready, gives index 7. Index d decodes back as ready = d even, hp = d / 2.
  std::uint64_t index() const { return 2 * static_cast<std::uint64_t>(hp) + (ready ? 0 : 1); }
};

// s, then for every agent "_", "r" when ready, and the hit points.
std::string state_name(const std::vector<Local>& w) {
  // Example: two agents (ready, 2) and (not ready, 0) give "s_r2_0".
  std::string s = "s";
  for (const Local& l : w) {
    s += '_';
    if (l.ready) s += 'r';
    s += std::to_string(l.hp);
  }
  return s;
}

// Fails as TList::range(a, b) does, without making the list.
void check_range(std::int64_t a, std::int64_t b) {
  // Example: check_range(0, n - 1) fails for n < 0, and check_range(0, H) fails for H < -1.
  if (b < a - 1) throw InvalidArgument("List.init");
}

// base^n, or bad_alloc when so many worlds cannot be held.
std::size_t world_count(std::uint64_t base, std::int64_t n) {
  // Checks before each multiplication that it stays within the vector's max_size. base 0 skips the
  // check to avoid dividing by zero and gives 0 worlds for n >= 1.
  std::uint64_t c = 1;
  for (std::int64_t i = 0; i < n; ++i) {
    if (base != 0 && c > Values().max_size() / base) throw std::bad_alloc();
    c *= base;
  }
  return static_cast<std::size_t>(c);
}

}  // namespace

ModelCompat::mcmas_system mcmas_castles(std::int64_t n, std::int64_t H) {
  const Indices agents = TList::range(0, n - 1);

  std::vector<mcmas_formula> per_split;
  // For each split (c, rest), the castles in rest are lost and those in c are not. An empty c uses
  // McAF because there is no group to name.
  for (const auto& [c, rest] : TList::splits(agents)) {
    std::vector<mcmas_formula> parts;
    for (std::int64_t j : rest) parts.push_back(McAtom(lost_pred(j)));
    for (std::int64_t j : c) parts.push_back(McNot(McAtom(lost_pred(j))));
    mcmas_formula join = TList::concat_mapl(
        [](const mcmas_formula& x, const mcmas_formula& y) { return FormulaCompat::MCMAS.conj(x, y); },
        itself<mcmas_formula>, parts);
    per_split.push_back(c.empty() ? McAF(std::move(join)) : McGF(group_name(c), std::move(join)));
  }
  std::vector<mcmas_formula> formulae;
  // The per-agent safety formulas come first, then the per-split reachability formulas.
  for (std::int64_t i : agents) formulae.push_back(McGG(group_name({i}), McNot(McAtom(lost_pred(i)))));
  formulae.insert(formulae.end(), per_split.begin(), per_split.end());

  std::vector<ISPL::ispl_group> groups;
  // Declares one group per nonempty subset, 2^n - 1 in all. This covers every singleton and split
  // coalition that the formulas name.
  for (const Indices& c : TList::powerset(agents)) {
    if (c.empty()) continue;
    ISPL::ispl_group g{group_name(c), {}};
    for (std::int64_t j : c) g.members.emplace_back(ISPL::Agent{agent_name(j)});
    groups.push_back(std::move(g));
  }

  ispl_expression init = TList::concat_mapl(
      ISPL::And,
      [H](std::int64_t i) {
        return ISPL::And(ISPL::Eq(ISPL::AgentVar(agent_name(i), "hp"), ISPL::IntConst(H)),
                         ISPL::Eq(ISPL::AgentVar(agent_name(i), "ready"), ISPL::BoolConst(true)));
      },
      agents);

  std::vector<ISPL::ispl_evaluation> evaluation;
  for (std::int64_t i : agents)
    evaluation.push_back({ISPL::Eq(ISPL::AgentVar(agent_name(i), "hp"), ISPL::IntConst(0)), lost_pred(i)});

  std::vector<ISPL::ispl_agent> castles;
  for (std::int64_t i : agents) castles.push_back(castle(n, H, i));

  ISPL::ispl_environment env;
  env.actions = {"nop"};
  env.protocol.other = {"nop"};

  // The environment has only nop, and the castles' own protocols drive all change.
  return ModelCompat::mcmas_system{
      .semantics = ISPL::ispl_semantics::MultiAssignment,
      .environment = std::move(env),
      .agents = std::move(castles),
      .evaluation = std::move(evaluation),
      .init_states = std::move(init),
      .groups = std::move(groups),
      .fairness = {},
      .formulae = std::move(formulae),
  };
}

functor_element cgf_castles(std::int64_t n, std::int64_t H) {
  // Validates n and H as the ISPL version's TList::range calls would, before anything is
  // allocated.
  check_range(0, n - 1);
  check_range(0, H);
  // Local states (true, 0), (false, 0), ..., (false, H), by index.
  const std::uint64_t locals = 2 * (static_cast<std::uint64_t>(H) + 1);
  const std::size_t count = world_count(locals, n);
  const auto agents = static_cast<std::size_t>(n);

  // World number w holds the local states of its digits in base `locals`,
  // the first agent's the most significant.
  std::vector<Local> w(agents);
  // Fills w from the last agent backwards. Example: 6 locals, n = 2, x = 13 gives agent 1 digit 1
  // (not ready, 0) and agent 0 digit 2 (ready, 1), so "s_r1_0".
  auto decode = [&](std::size_t x) {
    for (std::size_t i = agents; i-- > 0;) {
      const std::uint64_t d = x % locals;
      x /= locals;
      w[i] = Local{d % 2 == 0, static_cast<std::int64_t>(d / 2)};
    }
  };
  // names is indexed by world number, so an outcome is found by encoding its local states.
  Values names;
  names.reserve(count);
  for (std::size_t x = 0; x < count; ++x) {
    decode(x);
    names.push_back(Model::id(state_name(w)));
  }

  Values lost;
  for (std::size_t j = 0; j < agents; ++j) lost.push_back(Model::id("lost_" + std::to_string(j + 1)));
  const Values ints = ints_to(n);
  std::vector<std::int64_t> moves(agents);
  std::vector<std::int64_t> attackers(agents);

  fe_table worlds(16);
  for (std::size_t x = 0; x < count; ++x) {
    decode(x);
    Values atoms;
    for (std::size_t j = 0; j < agents; ++j) {
      if (w[j].hp == 0) atoms.push_back(lost[j]);
      // An active agent has n moves: its own index defends and every other index attacks that
      // agent. Any other agent has a single move.
      moves[j] = w[j].active() ? n : 1;
    }
    // Move i + 1 of an active agent i defends, move j + 1 attacks agent j.
    const functor_element form = game_form(moves, ints, [&](const std::vector<std::int64_t>& p) {
      // attackers is shared across profiles, so it is cleared for each one.
      std::fill(attackers.begin(), attackers.end(), 0);
      for (std::size_t j = 0; j < agents; ++j) {
        if (w[j].active() && p[j] != static_cast<std::int64_t>(j) + 1)
          ++attackers[static_cast<std::size_t>(p[j] - 1)];
      }
      std::size_t next = 0;
      for (std::size_t i = 0; i < agents; ++i) {
        // A castle that defends or cannot act absorbs one attack and becomes ready. An attacker
        // loses one point per attacker and becomes not ready. Example: hp 3, 2 attackers,
        // defending gives min(3, 2) = 2.
        const bool passive = p[i] == static_cast<std::int64_t>(i) + 1 || !w[i].active();
        const std::int64_t hp = w[i].hp, k = attackers[i];
        const Local l{passive, passive ? std::max<std::int64_t>(0, std::min(hp, hp + 1 - k))
                                       : std::max<std::int64_t>(0, hp - k)};
        // Encodes with the same digit order as decode, agent 0 most significant.
        next = next * locals + l.index();
      }
      return names[next];
    });
    worlds.add(names[x], Model::tuple({Model::set(std::move(atoms)), form}));
  }
  return Model::func(std::move(worlds));
}

// Each check fails for n, k or m below zero, as the matching TList::range would.
functor_element cgf_modulo(std::int64_t n, std::int64_t k, std::int64_t m) {
  check_range(1, n);
  check_range(1, k);
  check_range(0, m - 1);
  const Values names = named_values(GenCommon::world_name, m);
  // Without agents the move list is never read, so no move values are built.
  const Values ints = n > 0 ? ints_to(k) : Values{};
  const std::vector<std::int64_t> moves(static_cast<std::size_t>(n), k);
  fe_table worlds(static_cast<std::size_t>(m));
  for (std::int64_t w = 0; w < m; ++w) {
    const functor_element form = game_form(moves, ints, [&](const std::vector<std::int64_t>& p) {
      std::int64_t s = w;
      // Example: m = 5, w = 3, profile (4, 2): (3 + 4) % 5 = 2, then (2 + 2) % 5 = 4, so the
      // outcome is world 4.
      for (std::int64_t a : p) s = (s + a % m) % m;
      return names[static_cast<std::size_t>(s)];
    });
    worlds.add(names[static_cast<std::size_t>(w)],
               Model::tuple({Model::set({Model::id(GenCommon::prop_name(w))}), form}));
  }
  return Model::func(std::move(worlds));
}

ModelCompat::mcmas_system mcmas_modulo(std::int64_t n, std::int64_t k, std::int64_t m,
                                       const std::vector<mcmas_formula>& formulae) {
  // The formulas are passed through, and the frame model is exported from world s0.
  return ModelCompat::mcmas_model_of_cl_model(formulae, "s0", cgf_modulo(n, k, m));
}

}  // namespace zerl::NamedSystems
