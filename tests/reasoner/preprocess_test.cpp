/*
 * Tests ppFormulae, which numbers the goal, the TBox and their subformulas per sort into the
 * CoAlgMisc tables and sets MiscSolver's formula count and start set. ppFormulae reads sortTable,
 * so each test assigns it before preprocessing. The tests then find rows by formula text with
 * lf_of and check them through the lfGet accessors. expect_sound_rows checks the invariants of
 * every numbered row, and ReusedNames feeds it random closed formulas that reuse binder names.
 * Further tests cover nominals, fragments, errors and a deep formula preprocessed on the big
 * stack.
 */
#include <random>

#include "runtime/job.hpp"
#include "support.hpp"

namespace {

using namespace reasoner_test;
using namespace zerl::CoAlgMisc;

// A nominal lookup that knows no names, so any nominal in a goal is reported as unknown.
std::optional<std::int64_t> no_nominals(const std::string&) { return std::nullopt; }

std::vector<std::int64_t> members(const bitset& bs) {
  std::vector<std::int64_t> ids;
  MiscSolver::iterBS([&](std::int64_t id) { ids.push_back(id); }, bs);
  return ids;
}

// The lf of the formula in sort s, by its text.
std::int64_t lf_of(std::int64_t s, const formula& f) {
  // A linear scan of the sort's rows using equals; it returns -1 when the formula is not numbered,
  // which the ASSERT_GE(…, 2) checks rule out together with rows 0 and 1.
  for (std::size_t lf = 0; lf < arrayFormula[static_cast<std::size_t>(s)].size(); ++lf) {
    if (equals(arrayFormula[static_cast<std::size_t>(s)][lf], f)) return static_cast<std::int64_t>(lf);
  }
  return -1;
}

TEST_F(Reasoner, PreprocessingTrue) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  const preprocessed p = ppFormulae(FragNone, no_nominals, {}, {0, TRUE()});
  // True and False are the only rows, numbered 1 and 0, so the start set holds just true.
  EXPECT_EQ(MiscSolver::nrFormulae, 2);
  EXPECT_EQ(MiscSolver::bsfalse, 0);
  EXPECT_EQ(MiscSolver::bstrue, 1);
  EXPECT_EQ(members(p.start), std::vector<std::int64_t>{1});
  EXPECT_EQ(lfGetType(0, 0), TrueFalseF);
  EXPECT_EQ(exportFormula(lfGetFormula(0, 0)), "False");
  EXPECT_EQ(exportFormula(lfGetFormula(0, 1)), "True");
  // Row 0 (False) has row 1 as its negation.
  EXPECT_EQ(lfGetNeg(0, 0), 1);
  EXPECT_EQ(getFragment(), FragNone);
}

TEST_F(Reasoner, PreprocessingNumbersEveryFormulaAndItsNegation) {
  CoAlgMisc::sortTable = {{functor::MultiModalK(), {1}}, {functor::MultiModalK(), {1}}, {functor::GML(), {0}}};
  // The TBox entry belongs to sort 1, while the goal is in sort 0.
  const preprocessed p = ppFormulae(FragNone, no_nominals, {{1, F("[a] q")}}, {0, F("p & <a> q")});
  EXPECT_EQ(exportFormula(p.goal.f), "p & <a>(q)");
  ASSERT_EQ(p.tbox.size(), 1u);
  EXPECT_EQ(p.tbox[0].sort, 1);

  const std::int64_t lp = lf_of(0, AP("p")), lnp = lf_of(0, NOT(AP("p")));
  ASSERT_GE(lp, 2);
  ASSERT_GE(lnp, 2);
  EXPECT_EQ(lfGetNeg(0, lp), lnp);
  EXPECT_EQ(lfGetNeg(0, lnp), lp);
  const std::int64_t goal = lf_of(0, F("p & <a> q"));
  // The start set holds true (1) and the goal's row.
  EXPECT_EQ(members(p.start), (std::vector<std::int64_t>{1, goal}));
  EXPECT_EQ(lfGetType(0, goal), AndF);
  // The first destination of a conjunction is the row of its left operand, p.
  EXPECT_EQ(lfGetDest1(0, goal), lp);

  // Sort 2 is reached by nothing, yet false and true are 0 and 1 there.
  for (std::int64_t s = 0; s < 3; ++s) {
    EXPECT_EQ(exportFormula(lfGetFormula(s, 0)), "False") << s;
    EXPECT_EQ(exportFormula(lfGetFormula(s, 1)), "True") << s;
  }
  // The TBox formula is in its sort's set; its negation is numbered only.
  const std::int64_t box = lf_of(1, F("[a] q")), dia = lf_of(1, F("<a> ~q"));
  ASSERT_GE(box, 2);
  ASSERT_GE(dia, 2);
  // Each sort's TBox set contains true, and sort 0 has no TBox formula besides it.
  EXPECT_EQ(members(tboxTable[1]), (std::vector<std::int64_t>{1, box}));
  EXPECT_EQ(members(tboxTable[0]), std::vector<std::int64_t>{1});
  EXPECT_EQ(lfGetType(1, dia), ExF);
}

TEST_F(Reasoner, PreprocessingFixpointsAndFragments) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  const formula alternating = F("mu x. nu y. <a> x & [a] y");
  ppFormulae(FragNone, no_nominals, {}, {0, F("mu x. p | <a> x")});
  const std::int64_t mu = lf_of(0, F("mu x. p | <a> x"));
  EXPECT_EQ(lfGetType(0, mu), MuF);
  EXPECT_EQ(lfGetDeferralName(0, mu), "x");
  // The destination of a fixpoint row is its unfolding, with x replaced by the whole mu formula.
  EXPECT_EQ(lfGetDest1(0, mu), lf_of(0, F("p | <a> (mu x. p | <a> x)")));
  EXPECT_EQ(lfGetAlternationLevel(0, mu), 1);  // its last visit is as X
  EXPECT_EQ(maxAlternationDepth(), 1);
  // The row count is recorded to show that a rejected call leaves the earlier tables in place.
  const std::size_t size = arrayType[0].size();

  // mu x over nu y, with both variables under the conjunction, alternates, so FragAltFree rejects
  // it.
  EXPECT_EQ(coalg_message([&] { ppFormulae(FragAltFree, no_nominals, {}, {0, alternating}); }),
            "Formula not in required fragment: Not alternation-free.");
  // The tables of the earlier problem stay; the depth is the new goal's.
  EXPECT_EQ(arrayType[0].size(), size);
  EXPECT_EQ(lfGetType(0, mu), MuF);
  // The rejected goal still replaced the depth, here 2 for its mu/nu alternation.
  EXPECT_EQ(maxAlternationDepth(), 2);
  EXPECT_EQ(getFragment(), FragNone);

  // Both conjuncts hold a mu variable, which takes the goal out of the aconjunctive fragment.
  EXPECT_EQ(coalg_message([&] { ppFormulae(FragAconjunctive, no_nominals, {}, {0, F("mu x. mu y. <a> x & <a> y")}); }),
            "Formula not in required fragment: Not aconjunctive.");
  // The same alternating goal is accepted here, because only one conjunct holds a mu variable (y
  // is bound by nu).
  ppFormulae(FragAconjunctive, no_nominals, {}, {0, alternating});
  EXPECT_EQ(getFragment(), FragAconjunctive);
}

// Checks the rows of every numbered formula: closed, with a level and a
// deferral name, paired with its negation if that is numbered, and pointing
// at the rows of its operands.
void expect_sound_rows(const std::string& problem) {
  for (std::size_t s = 0; s < arrayType.size(); ++s) {
    const auto sort = static_cast<std::int64_t>(s);
    for (std::size_t i = 0; i < arrayType[s].size(); ++i) {
      const auto lf = static_cast<std::int64_t>(i);
      const formula& f = lfGetFormula(sort, lf);
      // Rows past the sort's last id keep their fillers.
      if (lfGetType(sort, lf) == OtherF && f.kind() == Kind::TRUE) continue;
      const std::string where = problem + ", row " + std::to_string(lf) + ": " + exportFormula(f);
      EXPECT_TRUE(freeVariables(f).empty()) << where;
      EXPECT_GE(lfGetAlternationLevel(sort, lf), 0) << where;
      EXPECT_FALSE(lfGetDeferralName(sort, lf).empty()) << where;
      // A negation, when one is numbered, must point back to this row and be the NNF of NOT f.
      if (const std::optional<std::int64_t> neg = lfGetNeg(sort, lf)) {
        EXPECT_EQ(lfGetNeg(sort, *neg), lf) << where;
        EXPECT_TRUE(equals(lfGetFormula(sort, *neg), nnf(NOT(f)))) << where;
      }
      switch (lfGetType(sort, lf)) {
        case AndF:
        case OrF:
          EXPECT_TRUE(equals(lfGetFormula(sort, lfGetDest1(sort, lf)), f.left())) << where;
          EXPECT_TRUE(equals(lfGetFormula(sort, lfGetDest2(sort, lf)), f.right())) << where;
          break;
        case ExF:
        case AxF: EXPECT_TRUE(equals(lfGetFormula(sort, lfGetDest1(sort, lf)), f.arg())) << where; break;
        case MuF:
        case NuF: {
          // The expected unfolding is built in a fresh hash-consing table by replacing f's bound
          // name with f itself in its body, h->node.a.
          HcFormula::table t = HcFormula::create(1, true);
          const hcFormula h = hc_formula(t, f);
          const formula unfolding = hc_replace(t, f.name(), h, h->node.a)->fml;
          EXPECT_TRUE(equals(lfGetFormula(sort, lfGetDest1(sort, lf)), unfolding)) << where;
          break;
        }
        default: break;
      }
    }
  }
}

// A closed formula whose binders take their names from the first `names`
// of x, z, y; variables occur only guarded.
class ReusedNames {
 public:
  ReusedNames(unsigned seed, int names) : rng_(seed), names_(names) {}

  formula operator()(int size) {
    // size limits the node count; at size 1 or below a leaf ends the branch.
    if (size <= 1) return leaf();
    // left lies in 1..size-1, so both operands get at least size 1.
    const int left = 1 + pick(size - 1);
    // Of the seven outcomes, 5 and 6 both open a binder, so binders come up twice as often as each
    // other case.
    switch (pick(7)) {
      case 0: return AND((*this)(left), (*this)(size - left));
      case 1: return OR((*this)(left), (*this)(size - left));
      case 2: return modal(true, size);
      case 3: return modal(false, size);
      // The formula is wrapped in an at-formula for "i'", the name that the test's lookup maps to
      // nominal 0.
      case 4: return AT("i'", (*this)(size - 1));
      default: {
        // names_ limits the choice to a prefix of "xzy": 2 gives x or z, and 3 adds y.
        const std::string x(1, "xzy"[pick(names_)]);
        // A new binder starts unguarded, so its variable cannot appear as a leaf until a modality
        // below it marks it guarded.
        scope_.push_back({x, false});
        formula body = (*this)(size - 1);
        scope_.pop_back();
        return pick(2) ? MU(x, body) : NU(x, body);
      }
    }
  }

 private:
  struct binder {
    std::string name;
    bool guarded;
  };
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Leaf variables come only from guarded binders that are not shadowed by an inner binder of the
  // same name, which keeps the formula closed and guarded.
  formula leaf() {
    std::vector<std::string> usable;
    for (auto b = scope_.rbegin(); b != scope_.rend(); ++b) {
      bool shadowed = false;
      // This scans only the binders opened inside b, from the innermost outward, until it reaches
      // b.
      for (auto inner = scope_.rbegin(); inner != b; ++inner) shadowed = shadowed || inner->name == b->name;
      if (b->guarded && !shadowed) usable.push_back(b->name);
    }
    // When a variable is usable, two leaves in three are variables.
    if (!usable.empty() && pick(3) != 0) {
      return VAR(usable[static_cast<std::size_t>(pick(static_cast<int>(usable.size())))]);
    }
    // Among the atoms, p has weight 3 of 5, and the others 1 of 5 each.
    switch (pick(5)) {
      case 0: return NOT(AP("p"));
      case 1: return AP("i'");
      case 2: return AP("q");
      default: return AP("p");
    }
  }
  // The binders in scope are guarded only for this modality's body; restoring the copy afterwards
  // leaves binders opened elsewhere unguarded until they meet their own modality.
  formula modal(bool diamond, int size) {
    const std::vector<binder> outer = scope_;
    for (binder& b : scope_) b.guarded = true;
    formula f = (diamond ? EX : AX)("a", (*this)(size - 1));
    scope_ = outer;
    return f;
  }
  std::mt19937 rng_;
  int names_;
  std::vector<binder> scope_;
};

TEST_F(Reasoner, PreprocessingClosedFormulasThatReuseBinderNames) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  // The inner nu x binds no x but takes in the outer one's through z.
  const formula nu = NU("x", NU("z", AX("a", AND(VAR("x"), NU("x", VAR("z"))))));
  const formula mu = MU("x", MU("z", EX("a", OR(VAR("x"), MU("x", VAR("z"))))));
  ppFormulae(FragNone, no_nominals, {}, {0, nu});
  expect_sound_rows(exportFormula(nu));
  ppFormulae(FragNone, no_nominals, {}, {0, mu});
  expect_sound_rows(exportFormula(mu));
  const std::int64_t row = lf_of(0, mu);
  // Only the free occurrence of x is replaced; the inner mu x keeps its own binder and its body z.
  const formula unfolded = MU("z", EX("a", OR(mu, MU("x", VAR("z")))));
  EXPECT_EQ(lfGetDest1(0, row), lf_of(0, unfolded));
  EXPECT_EQ(lfGetDeferralName(0, row), "x");
  EXPECT_EQ(lfGetAlternationLevel(0, row), 1);
  // The closed form of the innermost binder's body.
  const std::int64_t inner = lf_of(0, MU("x", unfolded));
  // x is not free in unfolded, so unfolding this binder leaves its body unchanged.
  EXPECT_EQ(lfGetDest1(0, inner), lf_of(0, unfolded));
  EXPECT_EQ(lfGetAlternationLevel(0, inner), 1);
  EXPECT_EQ(maxAlternationDepth(), 1);

  auto lookup = [](const std::string& n) -> std::optional<std::int64_t> {
    if (n == "i'") return 0;
    return std::nullopt;
  };
  for (int names = 2; names <= 3; ++names) {
    // The seed equals names, so each run produces the same formulas.
    ReusedNames random(static_cast<unsigned>(names), names);
    for (int round = 0; round < 400; ++round) {
      // Goal sizes cycle through 4 to 27.
      const formula goal = random(4 + round % 24);
      const std::string problem = exportFormula(goal);
      try {
        // Any Error from preprocessing counts as a failure, and the rows of that goal are then not
        // checked.
        ppFormulae(FragNone, lookup, {}, {0, goal});
      } catch (const Error& e) {
        ADD_FAILURE() << problem << ": " << e.report();
        continue;
      }
      expect_sound_rows(problem);
    }
  }
}

TEST_F(Reasoner, PreprocessingNominals) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  auto lookup = [](const std::string& n) -> std::optional<std::int64_t> {
    if (n == "i'") return 0;
    return std::nullopt;
  };
  const formula goal = AND(AP("i'"), AT("i'", EX("a", AP("p"))));
  ppFormulae(FragNone, lookup, {}, {0, goal});
  const std::int64_t nominal = lf_of(0, AP("i'"));
  EXPECT_EQ(lfGetType(0, nominal), NomF);
  const std::int64_t at = lf_of(0, AT("i'", EX("a", AP("p"))));
  EXPECT_EQ(lfGetType(0, at), AtF);
  EXPECT_EQ(atFormulaGetSubformula(at), lf_of(0, EX("a", AP("p"))));
  // The nominal is given as a pair of sort and row.
  EXPECT_EQ(atFormulaGetNominal(at), (std::pair<std::int64_t, std::int64_t>{0, nominal}));
  // Every formula of the nominal's sort is linked to its at-formula.
  const std::int64_t p = lf_of(0, AP("p"));
  // The pair of nominal and formula row leads to the row of the at-formula @i' p.
  EXPECT_EQ(lfGetAt({0, nominal}, p), lf_of(0, AT("i'", AP("p"))));
  EXPECT_THROW(lfGetAt({0, nominal}, lf_of(0, goal)), NotFound);  // a conjunction
  // The lookup knows only i', so j' is rejected.
  EXPECT_EQ(coalg_message([&] { ppFormulae(FragNone, lookup, {}, {0, AP("j'")}); }), "Unknown nominal: j'");
}

// Deep enough that the recursive walks of the formula library would
// overflow an ordinary stack.
TEST_F(Reasoner, PreprocessingOfDeepFormulasOnTheBigStack) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  formula f = AND(AP("p"), VAR("x"));
  // The layers alternate between [b] and <a>, 100000 in all, with x only under them.
  for (int i = 0; i < 100000; ++i) f = i % 2 ? EX("a", f) : AX("b", f);
  f = NU("x", f);
  std::optional<preprocessed> p;
  // with_big_stack runs the call on a larger stack and keeps the result in p.
  with_big_stack([&] { p = ppFormulae(FragAltFree, no_nominals, {}, {0, f}); });
  // 2 for False and True, plus 100000 modal layers, the conjunction, p and the nu, each with its
  // negation: 2 + 2 * 100003.
  EXPECT_EQ(MiscSolver::nrFormulae, 2 + 2 * (100000 + 3));
  // The goal is the last id of the start set.
  const std::int64_t goal = members(p->start).back();
  EXPECT_EQ(lfGetType(0, goal), NuF);
  // With no mu in the goal, the nu row's alternation level is 0.
  EXPECT_EQ(lfGetAlternationLevel(0, goal), 0);
}

TEST_F(Reasoner, PreprocessingErrors) {
  // sortTable is still empty from start-up, so no sorts are defined.
  EXPECT_EQ(coalg_message([] { ppFormulae(FragNone, no_nominals, {}, {0, TRUE()}); }),
            "Number of sorts must be positive.");
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  // x occurs without a modality between it and its binder.
  EXPECT_EQ(coalg_message([] { ppFormulae(FragNone, no_nominals, {}, {0, F("mu x. x")}); }),
            "formula not guarded");
  // With a single sort, 1 is out of range.
  EXPECT_EQ(coalg_message([] { ppFormulae(FragNone, no_nominals, {}, {1, TRUE()}); }),
            "Invalid sort (i.e. sort out of range): 1");
  // A formula of this kind does not fit the MultiModalK sort, so it is reported as used in the
  // wrong sort.
  EXPECT_EQ(coalg_message([] { ppFormulae(FragNone, no_nominals, {}, {0, ENFORCES({1}, AP("p"))}); }),
            "[{Agents}]-formula is used in wrong sort.");
}

}  // namespace
