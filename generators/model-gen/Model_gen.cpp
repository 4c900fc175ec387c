#include "model-gen/Model_gen.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "model-gen/ModelParts.hpp"
#include "runtime/conv.hpp"
#include "runtime/error.hpp"

namespace zerl {

namespace {
std::optional<std::pair<functor_element, functor_element>> g_players;  // eloise, abelard
}

void Model_gen_init() {
  if (!g_players) g_players.emplace(Model::id(GenCommon::eloise), Model::id(GenCommon::abelard));
}

namespace Model_gen {

const functor_element& e() { return g_players.value().first; }
const functor_element& a() { return g_players.value().second; }

namespace {

using Values = std::vector<functor_element>;
using SharedValues = std::shared_ptr<const Values>;
using ValueGen = Gen<functor_element>;

ValueGen m_set(Gen<Values> g) {
  return gen::map(std::move(g), [](Values v) { return Model::set(std::move(v)); });
}

// The labels of a model.
Gen<Values> m_rels(bool mono) {
  if (mono) return gen::pure(Values{Model::id(kDefaultRole)});
  return gen::map(GenCommon::rels(), [](const std::vector<std::string>& names) {
    Values v;
    v.reserve(names.size());
    for (const std::string& n : names) v.push_back(Model::id(n));
    return v;
  });
}

// A random sublist of p0 .. p(A-1).
ValueGen atoms(Count A) { return m_set(GenCommon::subset(named_values(GenCommon::prop_name, A))); }

// { owner, p<k> }: the owner uniformly, then k uniformly in 0 .. A.
ValueGen game_atoms(Count A, const functor_element& player0, const functor_element& player1) {
  const Gen<std::int64_t> priority = gen::int_bound(A);
  return ValueGen([priority, player0, player1](RandomState& rs) {
    functor_element owner = rs.coin() ? player0 : player1;
    const std::int64_t k = priority(rs);
    return Model::set({std::move(owner), Model::id(GenCommon::prop_name(k))});
  });
}

// One world's structure, made once the worlds are known.
using StructFn = std::function<ValueGen(const SharedValues& worlds)>;

// The model over the worlds: every world's atoms, then its structure.
ValueGen model(const SharedValues& worlds, ValueGen atoms_gen, const StructFn& structure) {
  // Without worlds no structure is made, so none can fail.
  std::optional<ValueGen> st;
  if (!worlds->empty()) st = structure(worlds);
  return ValueGen([worlds, atoms_gen = std::move(atoms_gen), st](RandomState& rs) {
    fe_table t(worlds->size());
    for (const functor_element& w : *worlds) {
      functor_element at = atoms_gen(rs);
      functor_element s = (*st)(rs);
      t.add(w, Model::tuple({std::move(at), std::move(s)}));
    }
    return Model::func(std::move(t));
  });
}

SharedValues world_list(Count n) {
  return std::make_shared<const Values>(named_values(GenCommon::world_name, n));
}

// label -> a value drawn from each, the labels in order.
ValueGen per_label(const Values& labels, ValueGen each) {
  return ValueGen([labels, each = std::move(each)](RandomState& rs) {
    fe_table t(labels.size());
    for (const functor_element& l : labels) t.add(l, each(rs));
    return Model::func(std::move(t));
  });
}

using LabelledFn = std::function<ValueGen(const Values& labels, const SharedValues& worlds)>;

// The labels are drawn first, then the model whose structure is over them.
ValueGen labelled_model(bool mono, Count n, ValueGen atoms_gen, LabelledFn structure) {
  SharedValues worlds = world_list(n);
  return gen::bind(m_rels(mono), [worlds, atoms_gen = std::move(atoms_gen),
                                  structure = std::move(structure)](const Values& labels) {
    return model(worlds, atoms_gen, [&](const SharedValues& w) { return structure(labels, w); });
  });
}

ValueGen k_struct(const Values& labels, const SharedValues& worlds) {
  return per_label(labels, m_set(GenCommon::subset(*worlds)));
}

ValueGen kd_struct(const Values& labels, const SharedValues& worlds) {
  return per_label(labels, m_set(GenCommon::non_empty_subset(*worlds)));
}

// The members of the family of all subsets of n worlds, numbered in the
// order of TList::powerset, are the reflected binary code of their number:
// bit j stands for the world at position n-1-j.
std::uint64_t powerset_member(std::uint64_t i) { return i ^ (i >> 1); }

// The neighbourhoods of one label: the inclusion-minimal members of a
// random subfamily of all subsets of the worlds (GenCommon::subset of
// TList::powerset, then TList::minima_by with subsetEq), drawn without
// making the family.
ValueGen neigh(const SharedValues& worlds) {
  const std::size_t n = worlds->size();
  // A family of 2^n members cannot be held beyond this.
  if (n > 62) throw OutOfMemory();
  const std::uint64_t family = std::uint64_t{1} << n;
  return ValueGen([worlds, n, family](RandomState& rs) {
    std::uint64_t need = static_cast<std::uint64_t>(rs.in_range(0, static_cast<std::int64_t>(family)));
    std::vector<std::uint64_t> kept;  // most recently kept last
    for (std::uint64_t i = 0; need > 0; ++i) {
      if (rs.below(family - i) >= need) continue;
      --need;
      const std::uint64_t x = powerset_member(i);
      bool dominated = false;
      for (std::uint64_t y : kept) dominated = dominated || (y & ~x) == 0;
      if (dominated) continue;
      std::erase_if(kept, [x](std::uint64_t y) { return (x & ~y) == 0; });
      kept.push_back(x);
      // The empty set, member 0, is below every other one.
      if (x == 0) break;
    }
    Values family_set;
    family_set.reserve(kept.size());
    for (auto y = kept.rbegin(); y != kept.rend(); ++y) {
      Values ws;
      for (std::size_t p = 0; p < n; ++p)
        if ((*y >> (n - 1 - p)) & 1) ws.push_back((*worlds)[p]);
      family_set.push_back(Model::set(std::move(ws)));
    }
    return Model::set(std::move(family_set));
  });
}

ValueGen monotone_struct(const Values& labels, const SharedValues& worlds) {
  return per_label(labels, neigh(worlds));
}

// world -> multiplicity 0 .. 10 for every world.
ValueGen gml_struct(const Values& labels, const SharedValues& worlds) {
  Values counts;
  for (Count c = 0; c <= 10; ++c) counts.push_back(Model::int_(c));
  return per_label(labels, ValueGen([worlds, counts](RandomState& rs) {
                     fe_table t(worlds->size());
                     for (const functor_element& w : *worlds) t.add(w, counts[rs.below(counts.size())]);
                     return Model::func(std::move(t));
                   }));
}

// The pairs (x, j/q) of an unreduced distribution of the mass p/q over some
// of the elements of l (not empty), each listed at most once, the last one
// always: the head keeps the mass whole or, when it is exactly one unit,
// may split it into k = 2 .. 8 finer parts first; otherwise it takes a
// uniform part of it (nothing: not listed), and the rest goes on down the
// list.
std::vector<std::pair<functor_element, functor_element>> prob_dist(RandomState& rs, const Values& l,
                                                                   std::int64_t p, std::int64_t q) {
  std::vector<std::pair<functor_element, functor_element>> r;
  const std::size_t last = l.size() - 1;
  std::size_t i = 0;
  while (i < last) {
    // Without mass left every further element but the last is passed by.
    if (p == 0) {
      i = last;
      break;
    }
    const bool split = rs.coin();
    if (p == 1 && split) {
      const std::int64_t k = rs.in_range(2, 8);
      // A denominator beyond the integers keeps the unit whole.
      if (q <= kMaxInt / k) {
        p = k;
        q *= k;
        continue;
      }
    }
    const std::int64_t j = rs.in_range(0, p);
    if (j > 0) {
      r.emplace_back(l[i], Model::rat(j, q));
      p -= j;
    }
    ++i;
  }
  r.emplace_back(l[i], Model::rat(p, q));
  return r;
}

ValueGen dist_over(SharedValues elems) {
  return ValueGen([elems = std::move(elems)](RandomState& rs) {
    auto d = prob_dist(rs, *elems, 1, 1);
    fe_table t(d.size());
    for (auto& [x, r] : d) t.add(x, std::move(r));
    return Model::func(std::move(t));
  });
}

ValueGen reactive_struct(const Values& labels, const SharedValues& worlds) {
  return per_label(labels, dist_over(worlds));
}

// One distribution over (label, world), label by label.
ValueGen generative_struct(const Values& labels, const SharedValues& worlds) {
  auto pairs = std::make_shared<Values>();
  pairs->reserve(labels.size() * worlds->size());
  for (const functor_element& l : labels)
    for (const functor_element& w : *worlds) pairs->push_back(Model::tuple({l, w}));
  return dist_over(std::move(pairs));
}

// The move counts of k agents, each in 1 .. actions, then an outcome drawn
// among all worlds for every profile.
ValueGen cgf_struct(Count actions, Count k, const SharedValues& worlds) {
  if (k < 0) throw InvalidArgument("List.init");
  std::optional<Gen<std::int64_t>> moves;
  if (k > 0) moves = gen::int_range(1, actions);
  return ValueGen([moves, k, worlds](RandomState& rs) {
    std::vector<std::int64_t> m(static_cast<std::size_t>(k));
    for (auto& mi : m) mi = (*moves)(rs);
    const std::int64_t most = m.empty() ? 0 : *std::max_element(m.begin(), m.end());
    return game_form(m, ints_to(most), [&](const std::vector<std::int64_t>&) {
      return (*worlds)[static_cast<std::size_t>(rs.below(worlds->size()))];
    });
  });
}

ValueGen cgf(Count actions, Count states, Count agents, ValueGen atoms_gen) {
  SharedValues worlds = world_list(states);
  return model(worlds, std::move(atoms_gen),
               [actions, agents](const SharedValues& w) { return cgf_struct(actions, agents, w); });
}

}  // namespace

Gen<functor_element> m_id(const Gen<std::string>& g) {
  return gen::map(g, [](const std::string& s) { return Model::id(s); });
}
Gen<functor_element> m_int(const Gen<std::int64_t>& g) {
  return gen::map(g, [](std::int64_t n) { return Model::int_(n); });
}
Gen<functor_element> m_float(const Gen<double>& g) {
  return gen::map(g, [](double f) { return Model::float_(f); });
}
Gen<functor_element> m_rat(const Gen<std::int64_t>& num, const Gen<std::int64_t>& den) {
  return gen::map2(num, den, [](std::int64_t n, std::int64_t d) { return Model::rat(n, d); });
}
Gen<functor_element> m_tuple(std::vector<Gen<functor_element>> gs) {
  return gen::map(gen::sequence(std::move(gs)), [](Values v) { return Model::tuple(std::move(v)); });
}

Gen<functor_element> game_atoms_(Count A) { return game_atoms(A, e(), a()); }

Gen<functor_element> effectivity_struct(Count k, const Values& worlds) {
  Values coalitions;
  for (const std::vector<std::int64_t>& c : TList::powerset(TList::range(1, k))) {
    Values members;
    members.reserve(c.size());
    for (std::int64_t j : c) members.push_back(Model::int_(j));
    coalitions.push_back(Model::set(std::move(members)));
  }
  return per_label(coalitions, neigh(std::make_shared<const Values>(worlds)));
}

Gen<functor_element> k_model_inner(bool mono, Count states, Count A) {
  return labelled_model(mono, states, atoms(A), k_struct);
}
Gen<functor_element> k_game_inner(bool mono, Count states, Count A) {
  return labelled_model(mono, states, game_atoms_(A), k_struct);
}
Gen<functor_element> kd_model_inner(bool mono, Count states, Count A) {
  return labelled_model(mono, states, atoms(A), kd_struct);
}
Gen<functor_element> kd_game_inner(bool mono, Count states, Count A) {
  return labelled_model(mono, states, game_atoms_(A), kd_struct);
}
Gen<functor_element> monotone_model_inner(bool mono, Count states, Count A) {
  return labelled_model(mono, states, atoms(A), monotone_struct);
}
Gen<functor_element> monotone_game_inner(bool mono, Count states, Count A) {
  return labelled_model(mono, states, game_atoms_(A), monotone_struct);
}

Gen<functor_element> k_model(Count states, Count A, bool mono) { return k_model_inner(mono, states, A); }
Gen<functor_element> k_game(Count states, Count A, bool mono) { return k_game_inner(mono, states, A); }
Gen<functor_element> kd_model(Count states, Count A, bool mono) { return kd_model_inner(mono, states, A); }
Gen<functor_element> kd_game(Count states, Count A, bool mono) { return kd_game_inner(mono, states, A); }
Gen<functor_element> monotone_model(Count states, Count A, bool mono) {
  return monotone_model_inner(mono, states, A);
}
Gen<functor_element> monotone_game(Count states, Count A, bool mono) {
  return monotone_game_inner(mono, states, A);
}

Gen<functor_element> cgf_model(Count actions, Count states, Count agents, Count A) {
  return cgf(actions, states, agents, atoms(A));
}
Gen<functor_element> cgf_game(Count actions, Count states, Count agents, Count A) {
  return cgf(actions, states, agents, game_atoms_(A));
}

Gen<functor_element> gml_model(Count states, Count A) {
  return labelled_model(false, states, atoms(A), gml_struct);
}
Gen<functor_element> gml_game(Count states, Count A) {
  return labelled_model(false, states, game_atoms_(A), gml_struct);
}

Gen<functor_element> pml_generative_model(Count states, Count A) {
  return labelled_model(false, states, atoms(A), generative_struct);
}
Gen<functor_element> pml_generative_game(Count states, Count A) {
  return labelled_model(false, states, game_atoms_(A), generative_struct);
}
Gen<functor_element> pml_reactive_model(Count states, Count A) {
  return labelled_model(false, states, atoms(A), reactive_struct);
}
Gen<functor_element> pml_reactive_game(Count states, Count A) {
  return labelled_model(false, states, game_atoms_(A), reactive_struct);
}

}  // namespace Model_gen
}  // namespace zerl
