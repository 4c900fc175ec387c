// The export of concurrent game frame models. One list of worlds, taken
// once from the model's table, orders everything that follows the worlds.
#include "ModelCompat.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "ZerlUtils.hpp"
#include "runtime/error.hpp"

namespace zerl::ModelCompat {

using ISPL::And;
using ISPL::Eq;
using ISPL::Ident;
using ISPL::ispl_expression;
using ISPL::Or;

namespace {

// Where the shape checks report a failed match.
struct Pattern {
  int line;
  int column;
};
constexpr const char* kFile = "src/ModelCompat";
constexpr Pattern kModel{37, 8};        // the model is a map
constexpr Pattern kFullStruct{44, 4};   // a world's contents: (atoms, game form)
constexpr Pattern kValuation{48, 4};    // the atoms: a set
constexpr Pattern kStruct{52, 4};       // the game form: a tuple
constexpr Pattern kMoveCount{63, 6};    // a move count: an integer
constexpr Pattern kMove{88, 6};         // a move: an integer
constexpr Pattern kProfile{92, 4};      // a move profile: a tuple
constexpr Pattern kMoveTable{105, 6};   // the move table: a map

[[noreturn]] void match_failure(Pattern p) { throw MatchFailure(kFile, p.line, p.column); }

std::string str(std::string_view s) { return std::string(s); }

fe_elements full_struct_of(const functor_element& contents) {
  if (contents.kind() != FeKind::Tuple || contents.elements().size() != 2) match_failure(kFullStruct);
  return contents.elements();
}

fe_elements valuation_of(const functor_element& contents) {
  const functor_element& atoms = full_struct_of(contents)[0];
  if (atoms.kind() != FeKind::Set) match_failure(kValuation);
  return atoms.elements();
}

fe_elements struct_of(const functor_element& contents) {
  const functor_element& game = full_struct_of(contents)[1];
  if (game.kind() != FeKind::Tuple) match_failure(kStruct);
  return game.elements();
}

std::string atom_name(const functor_element& p) { return world_of_fe(p); }

// Player i counts from 0, the agent from 1.
std::string agent_name(std::int64_t i) { return std::string("ag") += std::to_string(i + 1); }

std::string action_name(std::int64_t m) { return std::string("a") += std::to_string(m); }

// a1 ... an.
std::vector<std::string> moves(std::int64_t n) {
  return TList::safe_map(action_name, TList::range(1, n));
}

std::int64_t actions_for_agent_at_world(std::int64_t i, const functor_element& contents) {
  const fe_elements s = struct_of(contents);
  if (static_cast<std::uint64_t>(i) >= s.size()) throw Failure("nth");
  if (s[static_cast<std::size_t>(i)].kind() != FeKind::Int) match_failure(kMoveCount);
  return s[static_cast<std::size_t>(i)].int_value();
}

// The group of players (counted from 0).
std::string group_name(const std::vector<std::int64_t>& players) {
  Coalition c;
  c.reserve(players.size());
  for (std::int64_t i : players) c.push_back(i + 1);
  return FormulaCompat::group_name_of_coal(c);
}

template <class V>
using FeMemo = Hashtbl<functor_element, V, FeIdentityHash, FeIdentityEq>;
using Assignments = ISPL::ispl_list<ISPL::ispl_assignment>;

class Export {
 public:
  explicit Export(const functor_element& model) {
    if (model.kind() != FeKind::Func) match_failure(kModel);
    const fe_table& t = model.table();
    worlds_.reserve(t.length());
    t.iter([&](const functor_element& w, const functor_element&) { worlds_.push_back(w); });
    contents_.reserve(worlds_.size());
    names_.reserve(worlds_.size());
    at_.reserve(worlds_.size());
    for (const functor_element& w : worlds_) {
      contents_.push_back(t.find(w));
      names_.push_back(world_of_fe(w));
      at_.push_back(Eq(env_world_, Ident(names_.back())));
    }
    targets_ = FeMemo<Assignments>(worlds_.size());
  }

  mcmas_system build(const std::vector<mcmas_formula>& formulae, const std::string& point) {
    // The atoms in the order of TList.nub over the valuations in world
    // order (reverse order of first occurrence), each with the worlds
    // that hold it.
    std::unordered_map<functor_element, std::size_t, FeIdentityHash, FeIdentityEq> first;
    std::vector<functor_element> seen;
    std::vector<std::vector<std::size_t>> holders;
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
      for (const functor_element& p : valuation_of(contents_[w])) {
        auto [it, fresh] = first.try_emplace(p, seen.size());
        if (fresh) {
          seen.push_back(p);
          holders.emplace_back();
        }
        holders[it->second].push_back(w);
      }
    }
    std::reverse(seen.begin(), seen.end());
    std::reverse(holders.begin(), holders.end());

    if (worlds_.empty()) throw Failure("hd");
    const auto length = static_cast<std::int64_t>(struct_of(contents_[0]).size());
    const std::vector<std::int64_t> players = TList::range(0, length - 2);

    std::vector<ISPL::ispl_group> groups;
    for (const std::vector<std::int64_t>& sub : TList::powerset(players)) {
      if (sub.empty()) continue;
      ISPL::ispl_group g{group_name(sub), {}};
      for (std::int64_t i : sub) g.members.emplace_back(ISPL::Agent{agent_name(i)});
      groups.push_back(std::move(g));
    }

    ispl_expression init_states = Eq(ISPL::EnvVar(str(world)), ISPL::Value(point));

    std::vector<ISPL::ispl_evaluation> evaluation;
    evaluation.reserve(seen.size());
    for (std::size_t a = 0; a < seen.size(); ++a) evaluation.push_back({env_at(holders[a]), atom_name(seen[a])});
    holders.clear();

    std::vector<ISPL::ispl_agent> agents;
    for (std::int64_t i : players) {
      ISPL::ispl_agent ag;
      ag.name = agent_name(i);
      ag.vars = {ISPL::EnumVar{"novar", {"noval"}}};
      ag.actions = moves(max_actions_for_agent(i));
      ag.protocol = protocol_for_agent(i);
      ag.evolution = {{Eq(Ident("novar"), ISPL::Value("noval")), {{"novar", ISPL::Value("noval")}}}};
      agents.push_back(std::move(ag));
    }

    ISPL::ispl_environment env;
    env.evolution.reserve(count_evolutions());
    for (std::size_t w = 0; w < worlds_.size(); ++w) evolutions_at(w, env.evolution);
    env.obsvars.reserve(seen.size() + 1);
    env.obsvars.emplace_back(ISPL::EnumVar{str(world), std::move(names_)});
    for (const functor_element& p : seen) env.obsvars.emplace_back(ISPL::BoolVar{atom_name(p)});
    env.actions = {"nop"};
    env.protocol = {{}, {"nop"}};

    return mcmas_system{
        .semantics = ISPL::ispl_semantics::SingleAssignment,
        .environment = std::move(env),
        .agents = std::move(agents),
        .evaluation = std::move(evaluation),
        .init_states = std::move(init_states),
        .groups = std::move(groups),
        .fairness = {},
        .formulae = formulae,
    };
  }

 private:
  // The left-nested disjunction of the world tests of ws (not empty).
  ispl_expression env_at(const std::vector<std::size_t>& ws) const {
    ispl_expression e = at_[ws[0]];
    for (std::size_t j = 1; j < ws.size(); ++j) e = Or(e, at_[ws[j]]);
    return e;
  }

  // The largest move count of player i, at least 1.
  std::int64_t max_actions_for_agent(std::int64_t i) const {
    std::int64_t m = 1;
    for (const functor_element& c : contents_) m = std::max(m, actions_for_agent_at_world(i, c));
    return m;
  }

  ISPL::ispl_protocol protocol_for_agent(std::int64_t i) const {
    ISPL::ispl_protocol p;
    p.cases.reserve(worlds_.size());
    std::unordered_map<std::int64_t, ISPL::ispl_list<std::string>> made;  // moves n by n, shared
    for (std::size_t w = 0; w < worlds_.size(); ++w) {
      const std::int64_t n = actions_for_agent_at_world(i, contents_[w]);
      auto it = made.find(n);
      if (it == made.end()) it = made.emplace(n, moves(n)).first;
      p.cases.push_back({at_[w], it->second});
    }
    return p;
  }

  // Player j + 1 makes move m.
  static ispl_expression condition_of_move_at(std::size_t j, const functor_element& m) {
    if (m.kind() != FeKind::Int) match_failure(kMove);
    return ISPL::AgentAction(agent_name(static_cast<std::int64_t>(j)), action_name(m.int_value()));
  }

  // The last player's action first, player 1's last.
  ispl_expression condition_of_move(const functor_element& profile) {
    if (auto known = conditions_.find_opt(profile)) return *known;
    if (profile.kind() != FeKind::Tuple) match_failure(kProfile);
    const fe_elements ms = profile.elements();
    std::vector<ispl_expression> cs;
    cs.reserve(ms.size());
    for (std::size_t j = 0; j < ms.size(); ++j) cs.push_back(condition_of_move_at(j, ms[j]));
    if (cs.empty()) throw Failure("tl");
    ispl_expression c = cs[0];
    for (std::size_t j = 1; j < cs.size(); ++j) c = And(cs[j], c);
    conditions_.add(profile, c);
    return c;
  }

  // world := the successor's text; one list shared by the lines to target.
  Assignments to(const functor_element& target) {
    if (auto known = targets_.find_opt(target)) return *known;
    Assignments a({{str(world), ISPL::Value(world_of_fe(target))}});
    targets_.add(target, a);
    return a;
  }

  // The number of lines evolutions_at makes for well-shaped worlds.
  std::size_t count_evolutions() const {
    std::size_t n = 0;
    for (const functor_element& c : contents_) {
      if (c.kind() != FeKind::Tuple || c.elements().size() != 2) continue;
      const functor_element& game = c.elements()[1];
      if (game.kind() != FeKind::Tuple || game.elements().empty()) continue;
      const functor_element& table = game.elements().back();
      if (table.kind() == FeKind::Func) n += table.table().length();
    }
    return n;
  }

  // One line per binding of the move table of world w, appended to out.
  void evolutions_at(std::size_t w, std::vector<ISPL::ispl_evolution>& out) {
    const fe_elements s = struct_of(contents_[w]);
    if (s.empty()) throw Failure("hd");
    const functor_element& table = s.back();
    if (table.kind() != FeKind::Func) match_failure(kMoveTable);
    // world = w, sharing w with env_at_world.
    const ispl_expression here = Eq(world_, at_[w].right());
    table.table().iter([&](const functor_element& profile, const functor_element& target) {
      out.push_back({And(here, condition_of_move(profile)), to(target)});
    });
  }

  // Shared by the world tests.
  const ispl_expression env_world_ = ISPL::EnvVar(str(world));
  const ispl_expression world_ = Ident(str(world));

  std::vector<functor_element> worlds_;    // world order
  std::vector<functor_element> contents_;  // by world
  std::vector<std::string> names_;         // by world
  std::vector<ispl_expression> at_;        // env_at_world, by world
  FeMemo<ispl_expression> conditions_;     // by move profile
  FeMemo<Assignments> targets_;            // by successor
};

}  // namespace

std::string world_of_fe(const functor_element& w) { return string_of_fe(w); }

ispl_expression env_at_world(const functor_element& w) {
  return Eq(ISPL::EnvVar(str(world)), Ident(world_of_fe(w)));
}

ispl_expression env_at_worlds(const std::vector<functor_element>& ws) {
  if (ws.empty()) throw Failure("hd");
  ispl_expression e = env_at_world(ws[0]);
  for (std::size_t j = 1; j < ws.size(); ++j) e = Or(e, env_at_world(ws[j]));
  return e;
}

mcmas_system mcmas_model_of_cl_model(const std::vector<mcmas_formula>& formulae, const std::string& point,
                                     const functor_element& model) {
  return Export(model).build(formulae, point);
}

std::string point_for_mcmas_model(const functor_element& w) {
  return ISPL::string_of_initial_states(env_at_world(w));
}

std::string formulae_for_mcmas_model(const std::vector<mcmas_formula>& formulae) {
  return I.string_of_formulae(formulae);
}

}  // namespace zerl::ModelCompat
