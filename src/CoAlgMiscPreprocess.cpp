// The preprocessing of one problem into the per-sort tables.
#include "CoAlgMiscPreprocess.hpp"

#include <algorithm>

namespace zerl::CoAlgMisc {

using detail::of_sort;

formula nnfAndSimplify(const formula& f) { return simplify(nnf(f)); }

// Normalizes the goal, its negation, the TBox and the TBox negations, then walks each for closure
// and levels. Next it numbers each sort's closure, fills the per-sort tables and sets up the
// solver state. Each step reads tables the step before built, and several are cleared once read,
// so the order is fixed.
preprocessed ppFormulae(std::int64_t frag, const nominal_lookup& lookup,
                        const std::vector<sortedFormula>& tbox, const sortedFormula& goal) {
  const auto n = static_cast<std::int64_t>(CoAlgMisc::sortTable.size());
  if (n <= 0) throw CoAlgException("Number of sorts must be positive.");
  const auto sorts = static_cast<std::size_t>(n);
  const std::int64_t s0 = goal.sort;
  const formula g = nnfAndSimplify(goal.f);
  const formula ng = nnfAndSimplify(NOT(goal.f));
  verifyFormula(g);
  std::vector<sortedFormula> T, NT;
  for (const sortedFormula& sf : tbox) T.push_back({sf.sort, nnfAndSimplify(sf.f)});
  for (const sortedFormula& sf : tbox) NT.push_back({sf.sort, nnfAndSimplify(NOT(sf.f))});

  HcFormula::table hcF = HcFormula::create(1, true);
  HcVarSets sets;
  const hcFormula hg = hc_formula(hcF, g);
  const hcFormula hng = hc_formula(hcF, ng);
  std::vector<std::pair<std::int64_t, hcFormula>> hT, hNT;
  for (const sortedFormula& sf : T) hT.emplace_back(sf.sort, hc_formula(hcF, sf.f));
  for (const sortedFormula& sf : NT) hNT.emplace_back(sf.sort, hc_formula(hcF, sf.f));
  const hcFormula hfalse = hc_formula(hcF, FALSE());
  const hcFormula htrue = hc_formula(hcF, TRUE());

  closure_sets closures;
  deferral_tables deferrals;
  level_tables levels;
  for (std::size_t s = 0; s < sorts; ++s) {
    closures.emplace_back(128);
    deferrals.emplace_back(128);
    levels.emplace_back(128);
  }
  HcFHt<unit> atSet(64);
  nominal_sorts nomSorts(16);

  auto walk = [&](std::int64_t s, hcFormula f) {
    detClosure({}, lookup, hcF, sets, closures, deferrals, atSet, nomSorts, s, f);
    return formulaAlternationLevel(lookup, hcF, sets, levels, s, f);
  };
  // False and true are walked in every sort so that each sort's deferral and level tables hold
  // them; initTables looks both up for ids 0 and 1.
  for (std::int64_t s = 0; s < n; ++s) {
    walk(s, hfalse);
    walk(s, htrue);
  }
  // Only the goal's walk sets maxAlternationDepthValue.
  maxAlternationDepthValue = walk(s0, hg);
  walk(s0, hng);
  for (const auto& [s, f] : hT) walk(s, f);
  for (const auto& [s, f] : hNT) walk(s, f);

  // Runs before numbering so that every @nominal form gets an id.
  nomSorts.iter([&](const std::string& nominal, std::int64_t s) {
    of_sort(closures, s).iter([&](hcFormula f, unit) { detClosureAt(hcF, atSet, nominal, f); });
  });

  // Ids: false 0 and true 1 in every sort, then the at-formulas, the same in
  // every sort, then each sort's closure.
  lf_tables lfs;
  for (std::size_t s = 0; s < sorts; ++s) {
    lfs.emplace_back(128);
    lfs.back().add(hfalse, 0);
    lfs.back().add(htrue, 1);
  }
  std::int64_t first = 2;
  // Three at-formulas get ids 2, 3 and 4 in every sort, and closure ids then start at 5.
  atSet.iter([&](hcFormula f, unit) {
    for (HcFHt<std::int64_t>& lf : lfs) lf.add(f, first);
    ++first;
  });
  std::int64_t size = 0;
  for (std::size_t s = 0; s < sorts; ++s) {
    std::int64_t next = first;
    HcFHt<std::int64_t>& lf = lfs[s];
    closures[s].iter([&](hcFormula f, unit) {
      // Skips formulas already numbered: false, true and at-formulas.
      if (!lf.mem(f)) lf.add(f, next++);
    });
    // Rows share one length across sorts: if sort 0 ends at 9 and sort 1 at 7, size is 9, and rows
    // 7 and 8 of sort 1 keep their fillers.
    size = std::max(size, next);
  }
  // The numbering holds the closure from here on.
  closures.clear();

  // The fragment is checked on the goal only.
  if (frag == FragAltFree && !isMuAltFree(g)) {
    throw CoAlgException("Formula not in required fragment: Not alternation-free.");
  }
  if (frag == FragAconjunctive && !isMuAconjunctive(g)) {
    throw CoAlgException("Formula not in required fragment: Not aconjunctive.");
  }
  fragment = frag;

  const auto length = static_cast<std::size_t>(size);
  auto fresh = [&](auto& table, auto filler) {
    table.assign(sorts, std::vector<decltype(filler)>(length, filler));
  };
  fresh(arrayFormula, TRUE());
  fresh(arrayType, std::int64_t{0});
  fresh(arrayDest1, std::int64_t{-1});
  fresh(arrayDest2, std::int64_t{-1});
  fresh(arrayDest3, std::int64_t{-1});
  fresh(arrayDeferral, std::int64_t{-1});
  fresh(arrayDeferralName, std::string());
  fresh(arrayAlternationLevel, std::int64_t{-1});
  fresh(arrayNeg, std::int64_t{-1});
  fresh(arrayDestNum, std::int64_t{-1});
  fresh(arrayDestNum2, std::int64_t{-1});
  fresh(arrayDestAg, std::vector<std::int64_t>());
  fresh(arrayDestMoves, std::vector<std::string>());

  name_table names(128);
  for (std::size_t s = 0; s < sorts; ++s) {
    // Reads deferrals and levels, so those are cleared only afterwards.
    lfs[s].iter([&](hcFormula f, std::int64_t lf) {
      initTables(lookup, hcF, sets, lfs, names, deferrals, levels, static_cast<std::int64_t>(s), f, lf);
    });
  }
  // The rows hold the deferrals and levels from here on.
  deferrals.clear();
  levels.clear();
  sets = HcVarSets();
  // Tables of no initial size, so that the many that stay empty allocate
  // nothing.
  arrayAt.assign(sorts, std::vector<FHt<std::int64_t>>(length, FHt<std::int64_t>(0)));
  nomSorts.iter([&](const std::string& nominal, std::int64_t s) { initTablesAt(hcF, lfs, nominal, s); });

  // These are 0 and 1 by construction of the numbering.
  const std::int64_t false_id = lfs[0].find(hfalse);
  const std::int64_t true_id = lfs[0].find(htrue);
  MiscSolver::initMisc(size, false_id, true_id, -1, -1, -1);

  bitset start = MiscSolver::makeBS();
  MiscSolver::addBSNoChk(start, of_sort(lfs, s0).find(hg));
  tboxTable.assign(sorts, {});
  for (bitset& set : tboxTable) set = MiscSolver::makeBS();
  // Only the TBox formulas themselves enter tboxTable; their negations are walked but not added.
  for (const auto& [s, f] : hT) MiscSolver::addBSNoChk(of_sort(tboxTable, s), of_sort(lfs, s).find(f));
  return {std::move(T), {s0, g}, std::move(start)};
}

}  // namespace zerl::CoAlgMisc
