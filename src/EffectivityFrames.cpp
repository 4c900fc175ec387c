#include "EffectivityFrames.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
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

// The shapes of game form a conversion keeps at most.
constexpr std::size_t kShapes = 8;

// The set of l's distinct elements, in the order of their first
// occurrence; l is used up. Long lists go through a hash set.
functor_element set_of(Elems& l) {
  std::size_t kept = 0;
  if (l.size() <= kShortList) {
    for (functor_element& x : l) {
      const auto end = l.begin() + static_cast<std::ptrdiff_t>(kept);
      if (std::none_of(l.begin(), end, [&x](const functor_element& y) { return x.same(y); })) {
        std::swap(l[kept++], x);
      }
    }
  } else {
    std::unordered_set<std::int64_t> seen;
    seen.reserve(l.size());
    for (functor_element& x : l) {
      if (seen.insert(x.tag()).second) std::swap(l[kept++], x);
    }
  }
  // A set keeps distinct elements back to front.
  std::reverse(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(kept));
  return Model::set_from(std::span(l).first(kept));
}

// The profiles of one shape of game form (its move counts) and, for every
// coalition in the order of TSeq::powerseq of the agents, the profiles of
// each of its joint choices (the first member's move varying slowest). The
// values of a shape are made at their first use, where a game form of
// that shape needs them.
struct Shape {
  struct Coalition {
    Moves members;
    // An agent without moves leaves no joint choice to a coalition that
    // holds it, and one without a successor to the others.
    std::vector<std::vector<std::size_t>> choices;
    std::optional<functor_element> key;  // the set of the members
  };

  explicit Shape(Moves c) : counts(std::move(c)) {
    const std::size_t k = counts.size();
    std::vector<Moves> moves(k);
    for (std::size_t i = 0; i < k; ++i) moves[i] = TList::range(1, counts[i]);
    profiles = TList::combinations(moves);
    if (!profiles.empty()) {
      // Every count is at most the number of profiles here.
      const std::int64_t most = std::accumulate(counts.begin(), counts.end(), std::int64_t{0},
                                                [](std::int64_t a, std::int64_t b) { return std::max(a, b); });
      for (std::int64_t n = 1; n <= most; ++n) ints.push_back(Model::int_(n));
    }
    TSeq::powerseq(TList::range(1, static_cast<std::int64_t>(k))).iter([&](const Moves& c) {
      coalitions.push_back(Coalition{c, choices_of(c), std::nullopt});
    });
  }

  std::vector<std::vector<std::size_t>> choices_of(const Moves& c) const {
    if (profiles.empty()) {
      for (std::int64_t a : c) {
        if (counts[static_cast<std::size_t>(a - 1)] == 0) return {};
      }
      return {{}};
    }
    // Every count is at least 1 here and their product at most the number
    // of profiles.
    std::vector<std::size_t> stride(c.size());
    std::size_t n = 1;
    for (std::size_t j = c.size(); j-- > 0;) {
      stride[j] = n;
      n *= static_cast<std::size_t>(counts[static_cast<std::size_t>(c[j] - 1)]);
    }
    std::vector<std::vector<std::size_t>> choices(n);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
      std::size_t choice = 0;
      for (std::size_t j = 0; j < c.size(); ++j) {
        choice += static_cast<std::size_t>(profiles[i][static_cast<std::size_t>(c[j] - 1)] - 1) * stride[j];
      }
      choices[choice].push_back(i);
    }
    return choices;
  }

  // The tuple of profile i; made in profile order.
  const functor_element& key(std::size_t i) {
    if (i == keys.size()) {
      Elems ms;
      ms.reserve(counts.size());
      for (std::int64_t m : profiles[i]) ms.push_back(ints[static_cast<std::size_t>(m - 1)]);
      keys.push_back(Model::tuple(std::move(ms)));
    }
    return keys[i];
  }

  const functor_element& members(Coalition& c) const {
    if (!c.key) {
      Elems ms;
      ms.reserve(c.members.size());
      for (std::int64_t a : c.members) ms.push_back(Model::int_(a));
      c.key = Model::set(std::move(ms));
    }
    return *c.key;
  }

  Moves counts;
  std::vector<Moves> profiles;
  Elems ints;  // 1 .. the largest count
  Elems keys;  // the profile tuples made so far
  std::vector<Coalition> coalitions;
};

// Whether every element of the set a is one of the set b.
bool subset_eq(const functor_element& a, const functor_element& b) {
  const fe_elements bs = b.elements();
  for (const functor_element& x : a.elements()) {
    if (std::none_of(bs.begin(), bs.end(), [&x](const functor_element& y) { return x.same(y); })) return false;
  }
  return true;
}

// The elements of the long set of sets xs that include no other, in xs's
// order: an element is minimal when no minimal element of smaller size is
// among its subsets (distinct sets of one size include each other never);
// the subsets are found by counting, for every minimal set met so far, how
// many of its members the element holds.
functor_element long_minimal_sets(fe_elements xs) {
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

// Game forms and their minimal sets, with the shapes met so far and the
// buffers of one conversion.
class Converter {
 public:
  functor_element effectivity(const functor_element& g) {
    if (g.kind() != FeKind::Tuple) throw InvalidArgument("Tuple expected");
    const fe_elements es = g.elements();
    if (es.empty()) throw Failure("hd");
    const functor_element& map = es.back();
    if (map.kind() != FeKind::Func) throw MatchFailure(kMatchFile, kGameFormLine, kGameFormColumn);
    const fe_table& t = map.table();
    const std::size_t k = es.size() - 1;
    Moves counts(k);
    for (std::size_t i = 0; i < k; ++i) {
      if (es[i].kind() != FeKind::Int) throw MatchFailure(kMatchFile, kGameFormLine, kGameFormColumn);
      counts[i] = es[i].int_value();
    }
    Shape& shape = shape_of(std::move(counts));

    // The successor of every profile; the first profile without one fails.
    successors_.clear();
    for (std::size_t i = 0; i < shape.profiles.size(); ++i) {
      const functor_element& key = shape.key(i);
      std::optional<functor_element> s = t.find_opt(key);
      if (!s) throw Failure("Invalid concurrent game frame: No result for move: " + string_of_fe(key));
      successors_.push_back(std::move(*s));
    }

    fe_table e(std::size_t{1} << std::min<std::size_t>(k, 16));
    for (Shape::Coalition& c : shape.coalitions) {
      // The outcome sets of c's joint choices, in their order; each lists
      // its successors in the order of the profiles.
      outcomes_.clear();
      for (const std::vector<std::size_t>& choice : c.choices) {
        reached_.clear();
        for (std::size_t i : choice) reached_.push_back(successors_[i]);
        outcomes_.push_back(set_of(reached_));
      }
      functor_element value = set_of(outcomes_);
      e.add(shape.members(c), std::move(value));
    }
    return Model::func(std::move(e));
  }

  functor_element minimized(const functor_element& f) {
    if (f.kind() != FeKind::Func) throw MatchFailure(kMatchFile, kMinimizeLine, kMinimizeColumn);
    return Model::func(THashtbl::map([this](const functor_element& s) { return minimal_sets(s); }, f.table()));
  }

  // The same for a function made by effectivity(), which binds each key
  // once: where no outcome set drops a member, the result is e itself.
  functor_element minimized_own(const functor_element& e) {
    minima_.clear();
    bool unchanged = true;
    e.table().iter([&](const functor_element&, const functor_element& s) {
      minima_.push_back(minimal_sets(s));
      unchanged = unchanged && minima_.back().same(s);
    });
    if (unchanged) return e;
    fe_table r(minima_.size());
    std::size_t i = 0;
    e.table().iter([&](const functor_element& k, const functor_element&) { r.add(k, std::move(minima_[i++])); });
    return Model::func(std::move(r));
  }

 private:
  Shape& shape_of(Moves counts) {
    for (Shape& s : shapes_) {
      if (s.counts == counts) return s;
    }
    if (shapes_.size() == kShapes) shapes_.clear();
    shapes_.emplace_back(std::move(counts));
    return shapes_.back();
  }

  // The elements of the set of sets s that include no other, in s's order;
  // long ones through long_minimal_sets.
  functor_element minimal_sets(const functor_element& s) {
    if (s.kind() != FeKind::Set) throw MatchFailure(kMatchFile, kMinimizeLine, kMinimizeColumn);
    const fe_elements xs = s.elements();
    for (const functor_element& x : xs) {
      if (x.kind() != FeKind::Set) throw MatchFailure(kMatchFile, kMinimizeLine, kMinimizeColumn);
    }
    if (xs.size() > kShortList) return long_minimal_sets(xs);
    // Each element is kept unless a kept one is below it, and then drops
    // the kept ones it is below.
    reached_.clear();
    for (const functor_element& x : xs) {
      if (std::any_of(reached_.begin(), reached_.end(), [&x](const functor_element& y) { return subset_eq(y, x); }))
        continue;
      std::erase_if(reached_, [&x](const functor_element& y) { return subset_eq(x, y); });
      reached_.push_back(x);
    }
    // Nothing dropped: the set of them is s.
    if (reached_.size() == xs.size()) return s;
    // A set keeps distinct elements back to front.
    std::reverse(reached_.begin(), reached_.end());
    return Model::set_from(reached_);
  }

  std::vector<Shape> shapes_;  // a few, for models of mixed shapes
  Elems successors_;          // by profile
  Elems outcomes_;
  Elems reached_;
  Elems minima_;  // by coalition
};

}  // namespace

functor_element effectivity_function_of_game_form(const functor_element& g) { return Converter().effectivity(g); }

functor_element minimize_effectivity_function(const functor_element& f) { return Converter().minimized(f); }

functor_element eFModel_from_CGFModel(const functor_element& m) {
  if (m.kind() != FeKind::Func) throw InvalidArgument("Function expected");
  fe_table r(m.table().length());
  Converter c;
  m.table().iter([&r, &c](const functor_element& world, const functor_element& content) {
    if (content.kind() != FeKind::Tuple || content.elements().size() != 2) {
      throw MatchFailure(kMatchFile, kContentLine, kContentColumn);
    }
    const functor_element& atoms = content.elements()[0];
    functor_element ef = c.minimized_own(c.effectivity(content.elements()[1]));
    r.add(world, Model::tuple({atoms, std::move(ef)}));
  });
  return Model::func(std::move(r));
}

}  // namespace zerl::EffectivityFrames
