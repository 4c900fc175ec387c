/*
 * Tests the steps after the closure walk. formulaAlternationLevel computes alternation levels and
 * stores them per closed formula. bound_lists holds a stack of bound variables, queried by
 * alternationLevel, outerMU, trim_bound and replace_bound. A closure and level run on a formula
 * 40000 binders deep checks that no deep call stack is needed. Finally initTables fills the global
 * per-sort arrays with the rows of local formulas, which the lfGet functions then read.
 */
#include "support.hpp"

namespace {

using namespace reasoner_test;
using namespace zerl::CoAlgMisc;

// Answers nullopt for every name, so no formula counts as a declared nominal.
std::optional<std::int64_t> no_nominals(const std::string&) { return std::nullopt; }

TEST_F(Reasoner, AlternationLevels) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  const std::vector<std::pair<const char*, std::int64_t>> cases = {
      {"nu x. mu y. x & y", 1},
      {"mu x. nu y. mu z. x & y & z", 3},
      {"mu x. p", 0},
      {"mu x. x", 1},
      {"nu x. x", 0},
      {"nu x. <a> (mu y. p | [a] y)", 1},
      {"nu x. <a> (mu y. x | [a] y)", 1},
      {"mu x. <a> (nu y. x & [a] y)", 2},
      {"p & [a] q", 0},
  };
  // Fresh tables per case, so levels stored by an earlier case cannot leak into the next.
  for (const auto& [text, level] : cases) {
    HcFormula::table t = HcFormula::create(1, true);
    HcVarSets sets;
    level_tables levels(1);
    // Examples from the table: mu x. x is 1 while nu x. x is 0. mu x. p is 0 because x does not
    // occur. mu x. nu y. mu z. x & y & z, where each binder sees the outer variables, is 3.
    EXPECT_EQ(formulaAlternationLevel(no_nominals, t, sets, levels, 0, hc_formula(t, F(text))), level) << text;
  }
}

TEST_F(Reasoner, LevelsAreKeptForClosedForms) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  HcFormula::table t = HcFormula::create(1, true);
  level_tables levels(1);
  const hcFormula f = hc_formula(t, F("nu x. mu y. x & y"));
  HcVarSets sets;
  formulaAlternationLevel(no_nominals, t, sets, levels, 0, f);
  // f as a whole is stored at level 0.
  EXPECT_EQ(levels[0].find(f), 0);
  // Met first as the body of f (level 0), last as the closed form of Y
  // inside it (level 1): the last visit counts.
  EXPECT_EQ(levels[0].find(hc_formula(t, F("mu y. (nu x. mu y. x & y) & y"))), 1);
  // The conjunction inside the closed form of Y shares that last visit's level 1.
  EXPECT_EQ(levels[0].find(hc_formula(t, F("(nu x. mu y. x & y) & (mu y. (nu x. mu y. x & y) & y)"))), 1);
  // Variables are kept by their closed forms only.
  EXPECT_FALSE(levels[0].mem(hc_formula(t, VAR("x"))));
}

TEST_F(Reasoner, BoundLists) {
  HcFormula::table t = HcFormula::create(1, true);
  HcVarSets sets;
  // The lists read their variable names through sets.
  bound_lists lists(sets);
  // The empty list none has level 0 and no outermost least fixpoint.
  EXPECT_EQ(alternationLevel(lists, bound_lists::none), 0);
  EXPECT_EQ(outerMU(lists, bound_lists::none), std::nullopt);
  const hcFormula mu = hc_formula(t, F("mu x. p | x"));
  const hcFormula nu = hc_formula(t, F("nu y. q & (mu x. p | x) & y"));
  // outer binds y to nu with the first argument true, and inner binds x to mu with false on top of
  // it; outerMU reports x only for inner.
  const auto outer = lists.cons(true, "y", nu, bound_lists::none);
  const auto inner = lists.cons(false, "x", mu, outer);
  EXPECT_EQ(alternationLevel(lists, inner), 1);
  EXPECT_EQ(outerMU(lists, inner), "x");
  EXPECT_EQ(outerMU(lists, outer), std::nullopt);
  const hcFormula x_and_y = hc_formula(t, AND(VAR("x"), VAR("y")));
  // trim_bound drops bindings from the top until one binds a variable of the formula: x & y keeps
  // inner, y alone drops back to outer, and p drops to none.
  EXPECT_EQ(trim_bound(lists, x_and_y, inner), inner);
  EXPECT_EQ(trim_bound(lists, hc_formula(t, VAR("y")), inner), outer);
  EXPECT_EQ(trim_bound(lists, hc_formula(t, F("p")), inner), bound_lists::none);
  // Each variable is replaced by the formula bound to it in the list: x by mu and y by nu.
  EXPECT_EQ(replace_bound(lists, inner, t, x_and_y),
            hc_formula(t, F("(mu x. p | x) & (nu y. q & (mu x. p | x) & y)")));
}

// mu X. <a> (p | mu Y. <a> (q | X & Y) ...), deep enough that a walk on
// the call stack would overflow it.
TEST_F(Reasoner, ClosureAndLevelsOfDeepFormulasNeedNoDeepStack) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  formula f = AP("q");
  for (int i = 0; i < 40000; ++i) {
    const std::string v = "v" + std::to_string(i % 2);
    // v0 and v1 alternate, so the outermost binder, from i = 39999, binds v1, the name every
    // deferral in the chain takes.
    f = MU(v, EX("a", OR(AP("p"), AND(VAR(v), f))));
  }
  HcFormula::table t = HcFormula::create(1, true);
  HcVarSets sets;
  closure_sets closures(1);
  deferral_tables deferrals(1);
  level_tables levels(1);
  HcFHt<unit> atSet;
  nominal_sorts nomSorts;
  const hcFormula h = hc_formula(t, f);
  // An empty first argument and a single sort 0, with tables sized to one sort.
  detClosure({}, no_nominals, t, sets, closures, deferrals, atSet, nomSorts, 0, h);
  EXPECT_EQ(deferrals[0].find(h), "v1");
  // Level 1, even though least fixpoints nest 40000 deep.
  EXPECT_EQ(formulaAlternationLevel(no_nominals, t, sets, levels, 0, h), 1);
  EXPECT_EQ(levels[0].find(h), 1);
}

TEST_F(Reasoner, RowsOfLocalFormulas) {
  // Sort 0 is K over sort 1, and sort 1 is GML over sort 0.
  CoAlgMisc::sortTable = {{functor::MultiModalK(), {1}}, {functor::GML(), {0}}};
  HcFormula::table t = HcFormula::create(1, true);
  HcVarSets sets;
  auto hc = [&](const formula& f) { return hc_formula(t, f); };
  lf_tables lfs(2);
  deferral_tables deferrals(2);
  level_tables levels(2);
  name_table names;
  // Each row gets the next number in its sort. Sort 0: p 0, ~p 1, n' 2, <a> q 3, ~q 4, [b] q 5, =a
  // 6. Sort 1: q 0, the MAXEXCEPT 1, q & q 2.
  const std::vector<std::pair<std::int64_t, formula>> rows = {
      {0, AP("p")}, {0, NOT(AP("p"))}, {0, AP("n'")}, {0, EX("a", AP("q"))},
      {1, AP("q")}, {1, MAXEXCEPT(2, "b", NOT(AP("q")))}, {0, NOT(AP("q"))}, {0, AX("b", AP("q"))},
      {0, CONST("a")}, {1, AND(AP("q"), AP("q"))},
  };
  std::vector<std::int64_t> next(2, 0);
  for (const auto& [s, f] : rows) {
    lfs[static_cast<std::size_t>(s)].add(hc(f), next[static_cast<std::size_t>(s)]++);
    // Every row gets no deferral and level 0, the values initTables copies.
    deferrals[static_cast<std::size_t>(s)].add(hc(f), kNoDeferral);
    levels[static_cast<std::size_t>(s)].add(hc(f), 0);
  }
  // The global arrays are two sorts by 8 rows, at least the 7 rows of sort 0, preset to -1, TRUE
  // or empty, so that initTables only needs to write.
  for (auto* table : {&arrayType, &arrayDest1, &arrayDest2, &arrayDest3, &arrayNeg, &arrayDestNum,
                      &arrayDeferral, &arrayAlternationLevel}) {
    table->assign(2, std::vector<std::int64_t>(8, -1));
  }
  arrayFormula.assign(2, std::vector<formula>(8, TRUE()));
  arrayDeferralName.assign(2, std::vector<std::string>(8));
  arrayDestAg.assign(2, std::vector<std::vector<std::int64_t>>(8));
  for (std::size_t s = 0; s < 2; ++s) {
    // initTables writes one row per call, reading the other tables for the row numbers of operands
    // and negations.
    lfs[s].iter([&](hcFormula f, std::int64_t lf) {
      initTables(no_nominals, t, sets, lfs, names, deferrals, levels, static_cast<std::int64_t>(s), f, lf);
    });
  }
  EXPECT_EQ(lfGetType(0, 0), OtherF);
  // n' becomes a nominal row, though no_nominals knows no nominal, and it has no first
  // destination.
  EXPECT_EQ(lfGetType(0, 2), NomF);
  EXPECT_EQ(lfGetDest1(0, 2), -1);
  // p and its negation point at each other; q's negation is not in sort 1.
  EXPECT_EQ(lfGetNeg(0, 0), 1);
  EXPECT_EQ(lfGetNeg(0, 1), 0);
  // ~q has no row in sort 1, so there is no negation.
  EXPECT_EQ(lfGetNeg(1, 0), std::nullopt);
  EXPECT_EQ(lfGetType(0, 3), ExF);
  EXPECT_EQ(lfGetDest1(0, 3), 0);  // q in sort 1
  EXPECT_EQ(lfGetType(1, 1), MaxExceptF);
  // The count 2 from the MAXEXCEPT is kept as the number destination.
  EXPECT_EQ(lfGetDestNum(1, 1), 2);
  EXPECT_EQ(lfGetDest1(1, 1), 4);  // ~q in sort 0
  // Roles and constant names share one numbering, in the order met.
  EXPECT_EQ(lfGetDest3(0, 3), 0);  // a
  EXPECT_EQ(lfGetDest3(0, 5), 1);  // b, met in sort 0 before sort 1
  EXPECT_EQ(lfGetDest3(1, 1), 1);
  EXPECT_EQ(lfGetType(0, 6), ConstF);
  EXPECT_EQ(lfGetDest3(0, 6), 0);  // the name a
  EXPECT_EQ(lfGetType(1, 2), AndF);
  // Both operands of q & q are the same record, row 0.
  EXPECT_EQ(lfGetDest1(1, 2), 0);
  EXPECT_EQ(lfGetDest2(1, 2), 0);
  EXPECT_EQ(lfGetDeferralName(0, 0), kNoDeferral);
  // The deferral column holds the hash of the name stored in the name column.
  EXPECT_EQ(lfGetDeferral(0, 0), hash_string(kNoDeferral));
  EXPECT_EQ(exportFormula(lfGetFormula(1, 1)), exportFormula(MAXEXCEPT(2, "b", NOT(AP("q")))));
}

}  // namespace
