// The reasoner's state of one preprocessed problem: the sort table, the
// per-sort tables that describe every local formula (a sort and an id in
// it, an "lf"), the TBox sets, and the small helpers around them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgMisc.hpp"
#include "MiscSolver.hpp"
#include "runtime/conv.hpp"
#include "runtime/error.hpp"
#include "runtime/hashtbl.hpp"

namespace zerl {

// The empty reasoner state: no sorts, empty tables, fragment 0.
void CoAlgMisc_init();

}  // namespace zerl

namespace zerl::CoAlgMisc {

using bitset = MiscSolver::bitset;

enum class nodeStatus { Expandable, Open, Sat, Unsat };
std::string nodeStatusToString(nodeStatus s);

struct CoAlg_finished : Exception {
  CoAlg_finished() : Exception("Zerl.CoAlgMisc.CoAlg_finished") {}
};

// The kind of a local formula, as stored in arrayType. 10 and 11 are the
// rows of named-coalition formulas.
enum formulaType : std::int64_t {
  OtherF = 0, TrueFalseF = 1, AndF = 2, OrF = 3, AtF = 4, NomF = 5, ExF = 6, AxF = 7,
  EnforcesF = 8, AllowsF = 9, NEnforcesF = 10, NAllowsF = 11, MoreThanF = 12,
  MaxExceptF = 13, AtLeastProbF = 14, LessProbFailF = 15, ConstF = 16, ConstnF = 17,
  IdF = 18, NormF = 19, NormnF = 20, ChcF = 21, FusF = 22, MuF = 23, NuF = 24,
};

enum fragment_spec : std::int64_t { FragAltFree = 0, FragAconjunctive = 1, FragNone = 2 };

// Integer keys hashed by themselves, and pairs by the Cantor pairing.
struct int_hash {
  std::size_t operator()(std::int64_t k) const { return static_cast<std::size_t>(k); }
};
struct pair_hash {
  std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& k) const {
    const std::int64_t s = wrap_add(k.first, k.second);
    return static_cast<std::size_t>(wrap_add(wrap_mul(s, wrap_add(s, 1)) / 2, k.second));
  }
};
template <class V>
using LHt = Hashtbl<std::int64_t, V, int_hash>;
template <class V>
using FHt = Hashtbl<std::int64_t, V, int_hash>;
template <class V>
using NHt = Hashtbl<std::pair<std::int64_t, std::int64_t>, V, pair_hash>;

struct bitset_order {
  bool operator()(const bitset& a, const bitset& b) const { return MiscSolver::compareBS(a, b) < 0; }
};
using BsSet = std::set<bitset, bitset_order>;
using CsSet = std::set<bitset, bitset_order>;

// Lazy lists: each call gives the next step.
struct LazyEnd {};
template <class T>
struct LazyMany {
  std::vector<T> items;
};
template <class T>
struct LazyOne {
  T item;
};
template <class T>
using lazystep = std::variant<LazyEnd, LazyMany<T>, LazyOne<T>>;
template <class T>
using lazylist = std::function<lazystep<T>()>;

template <class T>
lazylist<T> lazylistFromList(std::vector<T> items) {
  return [items = std::move(items), given = false]() mutable -> lazystep<T> {
    if (given) return LazyEnd{};
    given = true;
    return LazyMany<T>{std::move(items)};
  };
}
template <class T>
std::vector<T> listFromLazylist(const lazylist<T>& next) {
  std::vector<T> out;
  for (;;) {
    lazystep<T> step = next();
    if (auto* many = std::get_if<LazyMany<T>>(&step)) {
      for (T& x : many->items) out.push_back(std::move(x));
    } else if (auto* one = std::get_if<LazyOne<T>>(&step)) {
      out.push_back(std::move(one->item));
    } else {
      return out;
    }
  }
}

// A disjunctive (AnyOf) or conjunctive (AllOf) collection.
template <class T>
struct junction {
  enum kind_t { AnyOf, AllOf } kind;
  std::vector<T> items;
};
bool junctionEvalBool(const junction<bool>& j);
template <class T, class P>
bool junctionEval(P&& pred, const junction<T>& j) {
  for (const T& x : j.items) {
    if (static_cast<bool>(pred(x)) == (j.kind == junction<T>::AnyOf)) return j.kind == junction<T>::AnyOf;
  }
  return j.kind == junction<T>::AllOf;
}
template <class F, class A, class B>
auto optionalizeOperator(F&& f, const std::optional<A>& a, const std::optional<B>& b)
    -> std::optional<decltype(f(*a, *b))> {
  if (!a || !b) return std::nullopt;
  return f(*a, *b);
}
// AnyOf: true if some is, else none if some is none, else false; AllOf
// the other way round.
std::optional<bool> junctionEvalBoolOption(const junction<std::optional<bool>>& j);
template <class T>
std::pair<std::vector<T>, std::function<junction<T>(std::vector<T>)>> junctionExtract(const junction<T>& j) {
  const auto kind = j.kind;
  return {j.items, [kind](std::vector<T> items) { return junction<T>{kind, std::move(items)}; }};
}

bool formulaTypeIsModality(std::int64_t type);

namespace detail {
// v[i]; Invalid_argument("index out of bounds") outside.
template <class Vector>
decltype(auto) of_sort(Vector& v, std::int64_t i) {
  if (i < 0 || static_cast<std::size_t>(i) >= v.size()) throw InvalidArgument("index out of bounds");
  return v[static_cast<std::size_t>(i)];
}
}  // namespace detail

// The problem: the sorts with their logic kinds and argument sorts, and the
// per-sort tables indexed [sort][lf].
extern zerl::sortTable sortTable;
extern std::vector<std::vector<formula>> arrayFormula;
extern std::vector<std::vector<std::int64_t>> arrayType;
extern std::vector<std::vector<std::int64_t>> arrayDest1;
extern std::vector<std::vector<std::int64_t>> arrayDest2;
extern std::vector<std::vector<std::int64_t>> arrayDest3;
extern std::vector<std::vector<std::int64_t>> arrayDeferral;
extern std::vector<std::vector<std::string>> arrayDeferralName;
extern std::vector<std::vector<std::int64_t>> arrayAlternationLevel;
extern std::vector<std::vector<std::int64_t>> arrayNeg;
extern std::vector<std::vector<std::int64_t>> arrayDestNum;
extern std::vector<std::vector<std::int64_t>> arrayDestNum2;
extern std::vector<std::vector<std::vector<std::int64_t>>> arrayDestAg;
extern std::vector<std::vector<std::vector<std::string>>> arrayDestMoves;
// arrayAt[s][lf] maps the lf of a nominal of sort s to the id of the
// at-formula of that nominal and lf.
extern std::vector<std::vector<FHt<std::int64_t>>> arrayAt;
extern std::vector<bitset> tboxTable;
extern std::int64_t fragment;
extern std::int64_t maxAlternationDepthValue;

// Reads of [sort][lf]; Invalid_argument("index out of bounds") outside.
std::int64_t lfGetType(std::int64_t s, std::int64_t lf);
std::int64_t lfGetDest1(std::int64_t s, std::int64_t lf);
std::int64_t lfGetDest2(std::int64_t s, std::int64_t lf);
std::int64_t lfGetDest3(std::int64_t s, std::int64_t lf);
std::int64_t lfGetDeferral(std::int64_t s, std::int64_t lf);
const std::string& lfGetDeferralName(std::int64_t s, std::int64_t lf);
std::int64_t lfGetAlternationLevel(std::int64_t s, std::int64_t lf);
std::int64_t lfGetDestNum(std::int64_t s, std::int64_t lf);
std::int64_t lfGetDestNum2(std::int64_t s, std::int64_t lf);
const std::vector<std::int64_t>& lfGetDestAg(std::int64_t s, std::int64_t lf);
const std::vector<std::string>& lfGetDestMoves(std::int64_t s, std::int64_t lf);
const formula& lfGetFormula(std::int64_t s, std::int64_t lf);
std::optional<std::int64_t> lfGetNeg(std::int64_t s, std::int64_t lf);
// The at-formula of the nominal (its sort and lf) and lf; Not_found when
// there is none.
std::int64_t lfGetAt(std::pair<std::int64_t, std::int64_t> nominal, std::int64_t lf);
bool lfIsModality(std::int64_t s, std::int64_t lf);
inline std::int64_t lfToInt(std::int64_t lf) { return lf; }
inline std::int64_t lfFromInt(std::int64_t n) { return n; }
inline std::int64_t lfToAt(std::int64_t /*sort*/, std::int64_t lf) { return lf; }
// The operand and the nominal (sort, lf) of an at-formula, read in sort 0.
std::int64_t atFormulaGetSubformula(std::int64_t lf);
std::pair<std::int64_t, std::int64_t> atFormulaGetNominal(std::int64_t lf);
std::int64_t getFragment();
std::int64_t maxAlternationDepth();

// The set with the TBox of the sort added, as a new set.
bitset bsetAddTBox(std::int64_t s, const bitset& bs);
bitset csetAddTBox(std::int64_t s, const bitset& bs);
// Sets of this kind mark themselves with the id of false.
bool csetHasDot(const bitset& bs);
void csetAddDot(bitset& bs);
void csetRemDot(bitset& bs);
// Every member but true and false, ascending.
void csetIter(const bitset& bs, const std::function<void(std::int64_t)>& f);
// "{ " the members' ZERL texts, highest id first, joined by ", " " }".
std::string bsetToString(std::int64_t s, const bitset& bs);
std::string csetToString(std::int64_t s, const bitset& bs);
// Every non-empty subset: {1}, {2}, {1, 2} for {1, 2}.
std::vector<bitset> bsetNonEmptyPowersets(const bitset& bs);
// The member singletons, each member i then added, ascending, to every set
// s with pred(i, s).
BsSet bsetMCS(const std::function<bool(std::int64_t, const bitset&)>& pred, const bitset& bs);

}  // namespace zerl::CoAlgMisc
