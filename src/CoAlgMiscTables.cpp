/*
 * Holds the reasoner's global state for one problem: the sort table, the per-sort tables indexed
 * [sort][lf], the TBox sets per sort, the fragment and the maximal alternation depth. Every lfGet
 * accessor reads one table cell through cell, which checks both indices. The bitset helpers wrap
 * MiscSolver, treating the ids of true and false specially. CoAlgMisc_init empties all of it, so
 * preprocessing must refill the tables before any accessor is used.
 */
#include "CoAlgMiscTables.hpp"

namespace zerl::CoAlgMisc {

zerl::sortTable sortTable;
std::vector<std::vector<formula>> arrayFormula;
std::vector<std::vector<std::int64_t>> arrayType;
std::vector<std::vector<std::int64_t>> arrayDest1;
std::vector<std::vector<std::int64_t>> arrayDest2;
std::vector<std::vector<std::int64_t>> arrayDest3;
std::vector<std::vector<std::int64_t>> arrayDeferral;
std::vector<std::vector<std::string>> arrayDeferralName;
std::vector<std::vector<std::int64_t>> arrayAlternationLevel;
std::vector<std::vector<std::int64_t>> arrayNeg;
std::vector<std::vector<std::int64_t>> arrayDestNum;
std::vector<std::vector<std::int64_t>> arrayDestNum2;
std::vector<std::vector<std::vector<std::int64_t>>> arrayDestAg;
std::vector<std::vector<std::vector<std::string>>> arrayDestMoves;
std::vector<std::vector<FHt<std::int64_t>>> arrayAt;
std::vector<bitset> tboxTable;
std::int64_t fragment;
std::int64_t maxAlternationDepthValue;

namespace {

// The sort index is checked first, then the lf within that sort's row; either being out of range
// throws InvalidArgument.
template <class T>
const T& cell(const std::vector<std::vector<T>>& table, std::int64_t s, std::int64_t lf) {
  return detail::of_sort(detail::of_sort(table, s), lf);
}

std::string membersToString(std::int64_t s, const bitset& bs) {
  const std::vector<std::string> texts =
      MiscSolver::mapBS([&](std::int64_t id) { return exportFormula(lfGetFormula(s, id)); }, bs);
  return MiscSolver::exportAsSet("", [](const std::vector<std::string>& t) { return t; }, texts);
}

}  // namespace

std::string nodeStatusToString(nodeStatus s) {
  // Indexed by the enum's value, so this order must match the declaration of nodeStatus.
  static const char* const names[] = {"Expandable", "Open", "Sat", "Unsat"};
  return names[static_cast<int>(s)];
}

bool junctionEvalBool(const junction<bool>& j) {
  return junctionEval([](bool b) { return b; }, j);
}

// any is true for AnyOf, so the first known item equal to any decides at once. Example: AllOf
// {none, false} gives false, while AllOf {true, none} gives none because no item decided and one
// was unknown.
std::optional<bool> junctionEvalBoolOption(const junction<std::optional<bool>>& j) {
  const bool any = j.kind == junction<std::optional<bool>>::AnyOf;
  bool unknown = false;
  for (const std::optional<bool>& x : j.items) {
    if (!x) {
      unknown = true;
    } else if (*x == any) {
      return any;
    }
  }
  if (unknown) return std::nullopt;
  return !any;
}

// Relies on the modal kinds being numbered contiguously from ExF (6) to LessProbFailF (15),
// coalition formulas included.
bool formulaTypeIsModality(std::int64_t type) { return type >= ExF && type <= LessProbFailF; }

std::int64_t lfGetType(std::int64_t s, std::int64_t lf) { return cell(arrayType, s, lf); }
std::int64_t lfGetDest1(std::int64_t s, std::int64_t lf) { return cell(arrayDest1, s, lf); }
std::int64_t lfGetDest2(std::int64_t s, std::int64_t lf) { return cell(arrayDest2, s, lf); }
std::int64_t lfGetDest3(std::int64_t s, std::int64_t lf) { return cell(arrayDest3, s, lf); }
std::int64_t lfGetDeferral(std::int64_t s, std::int64_t lf) { return cell(arrayDeferral, s, lf); }
const std::string& lfGetDeferralName(std::int64_t s, std::int64_t lf) {
  return cell(arrayDeferralName, s, lf);
}
std::int64_t lfGetAlternationLevel(std::int64_t s, std::int64_t lf) {
  return cell(arrayAlternationLevel, s, lf);
}
std::int64_t lfGetDestNum(std::int64_t s, std::int64_t lf) { return cell(arrayDestNum, s, lf); }
std::int64_t lfGetDestNum2(std::int64_t s, std::int64_t lf) { return cell(arrayDestNum2, s, lf); }
const std::vector<std::int64_t>& lfGetDestAg(std::int64_t s, std::int64_t lf) {
  return cell(arrayDestAg, s, lf);
}
const std::vector<std::string>& lfGetDestMoves(std::int64_t s, std::int64_t lf) {
  return cell(arrayDestMoves, s, lf);
}
const formula& lfGetFormula(std::int64_t s, std::int64_t lf) { return cell(arrayFormula, s, lf); }

// A negative stored value means the formula has no negation.
std::optional<std::int64_t> lfGetNeg(std::int64_t s, std::int64_t lf) {
  const std::int64_t n = cell(arrayNeg, s, lf);
  if (n < 0) return std::nullopt;
  return n;
}

// The nominal's sort picks the row and lf picks the cell; the map in that cell is keyed by the
// nominal's lf.
std::int64_t lfGetAt(std::pair<std::int64_t, std::int64_t> nominal, std::int64_t lf) {
  return cell(arrayAt, nominal.first, lf).find(nominal.second);
}

bool lfIsModality(std::int64_t s, std::int64_t lf) { return formulaTypeIsModality(lfGetType(s, lf)); }

// At-formulas are always read from sort 0, with the operand stored in dest1.
std::int64_t atFormulaGetSubformula(std::int64_t lf) { return lfGetDest1(0, lf); }

std::pair<std::int64_t, std::int64_t> atFormulaGetNominal(std::int64_t lf) {
  // dest3 holds the nominal's sort and dest2 its lf, returned in that order.
  return {lfGetDest3(0, lf), lfGetDest2(0, lf)};
}

std::int64_t getFragment() { return fragment; }
std::int64_t maxAlternationDepth() { return maxAlternationDepthValue; }

bitset bsetAddTBox(std::int64_t s, const bitset& bs) {
  // The TBox row is bounds-checked by sort, so an unknown sort throws instead of yielding an empty
  // TBox.
  return MiscSolver::unionBSNoChk(bs, detail::of_sort(tboxTable, s));
}
bitset csetAddTBox(std::int64_t s, const bitset& bs) { return bsetAddTBox(s, bs); }

// The id of false is used as a marker bit, not as a formula.
bool csetHasDot(const bitset& bs) { return MiscSolver::memBS(bs, MiscSolver::bsfalse); }
void csetAddDot(bitset& bs) { MiscSolver::addBSNoChk(bs, MiscSolver::bsfalse); }
void csetRemDot(bitset& bs) { MiscSolver::remBS(bs, MiscSolver::bsfalse); }

void csetIter(const bitset& bs, const std::function<void(std::int64_t)>& f) {
  MiscSolver::iterBS([&](std::int64_t id) {
    // True and false are skipped because they are constants or markers rather than formulas to
    // process.
    if (id != MiscSolver::bstrue && id != MiscSolver::bsfalse) f(id);
  }, bs);
}

std::string bsetToString(std::int64_t s, const bitset& bs) { return membersToString(s, bs); }
std::string csetToString(std::int64_t s, const bitset& bs) { return membersToString(s, bs); }

// Starts from the empty set and, for each member, appends a copy of every set so far with that
// member added. n is fixed before the inner loop, so copies made in this round are not extended
// again. For {1, 2}: [∅] → [∅, {1}] → [∅, {1}, {2}, {1, 2}]. The result has 2^n − 1 sets.
std::vector<bitset> bsetNonEmptyPowersets(const bitset& bs) {
  std::vector<bitset> sets{MiscSolver::makeEmptyBS()};
  MiscSolver::iterBS([&](std::int64_t id) {
    const std::size_t n = sets.size();
    for (std::size_t i = 0; i < n; ++i) {
      bitset with = sets[i];
      MiscSolver::addBSNoChk(with, id);
      sets.push_back(std::move(with));
    }
  }, bs);
  // The empty set is always first, so removing it leaves exactly the non-empty subsets.
  sets.erase(sets.begin());
  return sets;
}

BsSet bsetMCS(const std::function<bool(std::int64_t, const bitset&)>& pred, const bitset& bs) {
  std::vector<bitset> sets;
  MiscSolver::iterBS([&](std::int64_t id) { sets.push_back(MiscSolver::makeSingletonBS(id)); }, bs);
  MiscSolver::iterBS([&](std::int64_t id) {
    for (bitset& set : sets) {
      if (pred(id, set)) MiscSolver::addBSNoChk(set, id);
    }
  }, bs);
  // Sets that end up equal collapse into one, because BsSet is ordered by compareBS.
  return BsSet(std::make_move_iterator(sets.begin()), std::make_move_iterator(sets.end()));
}

}  // namespace zerl::CoAlgMisc

namespace zerl {

void CoAlgMisc_init() {
  using namespace CoAlgMisc;
  CoAlgMisc::sortTable.clear();
  arrayFormula.clear();
  arrayType.clear();
  arrayDest1.clear();
  arrayDest2.clear();
  arrayDest3.clear();
  arrayDeferral.clear();
  arrayDeferralName.clear();
  arrayAlternationLevel.clear();
  arrayNeg.clear();
  arrayDestNum.clear();
  arrayDestNum2.clear();
  arrayDestAg.clear();
  arrayDestMoves.clear();
  arrayAt.clear();
  tboxTable.clear();
  // The fragment resets to the alternation-free value, 0.
  fragment = FragAltFree;
  maxAlternationDepthValue = 0;
}

}  // namespace zerl
