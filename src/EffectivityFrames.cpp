#include "EffectivityFrames.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ZerlUtils.hpp"

namespace zerl::EffectivityFrames {

namespace {

using Elems = std::vector<functor_element>;
using Moves = std::vector<std::int64_t>;

// Where the matches on the shape of the input fail.
constexpr const char* kMatchFile = "src/EffectivityFrames";
constexpr int kGameFormLine = 156;
constexpr int kGameFormColumn = 34;
constexpr int kMinimizeLine = 97;
constexpr int kMinimizeColumn = 31;
constexpr int kContentLine = 211;
constexpr int kContentColumn = 6;

constexpr std::size_t kShortList = 16;

// TList::nubBy by identity: the first occurrences, latest first; long lists
// through a hash set.
Elems nub(const Elems& l) {
  if (l.size() <= kShortList) {
    return TList::nubBy([](const functor_element& x, const functor_element& y) { return x.same(y); }, l);
  }
  std::unordered_set<std::int64_t> seen;
  seen.reserve(l.size());
  Elems kept;
  for (const functor_element& x : l) {
    if (seen.insert(x.tag()).second) kept.push_back(x);
  }
  std::reverse(kept.begin(), kept.end());
  return kept;
}

// The set of l's distinct elements, in the order of their first occurrence.
functor_element set_of(const Elems& l) { return Model::set(nub(l)); }

// The outcome sets of the joint choices of coalition c, in their order (the
// first member's move varying slowest). Each profile's successor goes to the
// joint choice it agrees with, so every outcome set lists the successors in
// the order of the profiles.
Elems outcome_sets(const Moves& c, const Moves& counts, const std::vector<Moves>& profiles,
                   const Elems& successors) {
  if (profiles.empty()) {
    // An agent without moves: no joint choice of c has a successor, and c
    // has none at all when the agent is a member.
    for (std::int64_t a : c) {
      if (counts[static_cast<std::size_t>(a - 1)] == 0) return {};
    }
    return {Model::set({})};
  }
  // Every count is at least 1 here and their product at most the number of
  // profiles.
  std::vector<std::size_t> stride(c.size());
  std::size_t choices = 1;
  for (std::size_t j = c.size(); j-- > 0;) {
    stride[j] = choices;
    choices *= static_cast<std::size_t>(counts[static_cast<std::size_t>(c[j] - 1)]);
  }
  std::vector<Elems> reached(choices);
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    std::size_t choice = 0;
    for (std::size_t j = 0; j < c.size(); ++j) {
      choice += static_cast<std::size_t>(profiles[i][static_cast<std::size_t>(c[j] - 1)] - 1) * stride[j];
    }
    reached[choice].push_back(successors[i]);
  }
  Elems r;
  r.reserve(choices);
  for (const Elems& s : reached) r.push_back(set_of(s));
  return r;
}

// Whether every element of the set a is one of the set b.
bool subset_eq(const functor_element& a, const functor_element& b) {
  const fe_elements bs = b.elements();
  for (const functor_element& x : a.elements()) {
    if (std::none_of(bs.begin(), bs.end(), [&x](const functor_element& y) { return x.same(y); })) return false;
  }
  return true;
}

// The elements of the set of sets s that include no other, in s's order.
// Short sets go through TList::minima_by. For long ones: an element is
// minimal when no minimal element of smaller size is among its subsets
// (distinct sets of one size include each other never); the subsets are
// found by counting, for every minimal set met so far, how many of its
// members the element holds.
functor_element minimal_sets(const functor_element& s) {
  if (s.kind() != FeKind::Set) throw MatchFailure(kMatchFile, kMinimizeLine, kMinimizeColumn);
  const fe_elements xs = s.elements();
  for (const functor_element& x : xs) {
    if (x.kind() != FeKind::Set) throw MatchFailure(kMatchFile, kMinimizeLine, kMinimizeColumn);
  }
  if (xs.size() <= kShortList) {
    const auto below = [](const functor_element& a, const functor_element& b) { return subset_eq(a, b); };
    return Model::set(TList::minima_by(below, Elems(xs.begin(), xs.end())));
  }
  std::vector<std::size_t> by_size(xs.size());
  std::iota(by_size.begin(), by_size.end(), std::size_t{0});
  std::stable_sort(by_size.begin(), by_size.end(), [&xs](std::size_t a, std::size_t b) {
    return xs[a].elements().size() < xs[b].elements().size();
  });
  std::vector<bool> minimal(xs.size(), false);
  std::unordered_map<std::int64_t, std::vector<std::size_t>> holders;  // member -> minimal sets holding it
  std::vector<std::size_t> held(xs.size(), 0);
  std::vector<std::size_t> touched;
  for (std::size_t i : by_size) {
    const fe_elements x = xs[i].elements();
    if (x.empty()) {
      // Below every other element.
      minimal[i] = true;
      break;
    }
    bool dominated = false;
    for (std::size_t w = 0; w < x.size() && !dominated; ++w) {
      auto h = holders.find(x[w].tag());
      if (h == holders.end()) continue;
      for (std::size_t j : h->second) {
        if (held[j]++ == 0) touched.push_back(j);
        if (held[j] == xs[j].elements().size()) {
          dominated = true;
          break;
        }
      }
    }
    for (std::size_t j : touched) held[j] = 0;
    touched.clear();
    if (dominated) continue;
    minimal[i] = true;
    for (const functor_element& m : x) holders[m.tag()].push_back(i);
  }
  Elems kept;  // latest first, as TList::minima_by gives them
  for (std::size_t i = xs.size(); i-- > 0;) {
    if (minimal[i]) kept.push_back(xs[i]);
  }
  return Model::set(std::move(kept));
}

}  // namespace

functor_element effectivity_function_of_game_form(const functor_element& g) {
  if (g.kind() != FeKind::Tuple) throw InvalidArgument("Tuple expected");
  const fe_elements es = g.elements();
  if (es.empty()) throw Failure("hd");
  const functor_element& map = es.back();
  if (map.kind() != FeKind::Func) throw MatchFailure(kMatchFile, kGameFormLine, kGameFormColumn);
  const fe_table& t = map.table();
  const std::size_t k = es.size() - 1;
  Moves counts(k);
  std::vector<Moves> moves(k);
  for (std::size_t i = 0; i < k; ++i) {
    if (es[i].kind() != FeKind::Int) throw MatchFailure(kMatchFile, kGameFormLine, kGameFormColumn);
    counts[i] = es[i].int_value();
    moves[i] = TList::range(1, counts[i]);
  }
  const std::vector<Moves> profiles = TList::combinations(moves);

  // The successor of every profile; the first profile without one fails.
  Elems successors;
  successors.reserve(profiles.size());
  if (!profiles.empty()) {
    // Every count is at most the number of profiles here.
    const std::int64_t most = std::accumulate(counts.begin(), counts.end(), std::int64_t{0},
                                              [](std::int64_t a, std::int64_t b) { return std::max(a, b); });
    Elems ints;
    for (std::int64_t n = 1; n <= most; ++n) ints.push_back(Model::int_(n));
    for (const Moves& p : profiles) {
      Elems ms;
      ms.reserve(k);
      for (std::int64_t m : p) ms.push_back(ints[static_cast<std::size_t>(m - 1)]);
      functor_element key = Model::tuple(std::move(ms));
      std::optional<functor_element> s = t.find_opt(key);
      if (!s) throw Failure("Invalid concurrent game frame: No result for move: " + string_of_fe(key));
      successors.push_back(std::move(*s));
    }
  }

  fe_table e(std::size_t{1} << std::min<std::size_t>(k, 16));
  TSeq::powerseq(TList::range(1, static_cast<std::int64_t>(k))).iter([&](const Moves& c) {
    functor_element value = set_of(outcome_sets(c, counts, profiles, successors));
    Elems members;
    members.reserve(c.size());
    for (std::int64_t a : c) members.push_back(Model::int_(a));
    e.add(Model::set(std::move(members)), std::move(value));
  });
  return Model::func(std::move(e));
}

functor_element minimize_effectivity_function(const functor_element& f) {
  if (f.kind() != FeKind::Func) throw MatchFailure(kMatchFile, kMinimizeLine, kMinimizeColumn);
  return Model::func(THashtbl::map(minimal_sets, f.table()));
}

functor_element eFModel_from_CGFModel(const functor_element& m) {
  if (m.kind() != FeKind::Func) throw InvalidArgument("Function expected");
  fe_table r(m.table().length());
  m.table().iter([&r](const functor_element& world, const functor_element& content) {
    if (content.kind() != FeKind::Tuple || content.elements().size() != 2) {
      throw MatchFailure(kMatchFile, kContentLine, kContentColumn);
    }
    const functor_element& atoms = content.elements()[0];
    functor_element ef = minimize_effectivity_function(effectivity_function_of_game_form(content.elements()[1]));
    r.add(world, Model::tuple({atoms, std::move(ef)}));
  });
  return Model::func(std::move(r));
}

}  // namespace zerl::EffectivityFrames
