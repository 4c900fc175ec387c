/*
 * Tests the closure walk detClosure on hash-consed formulas over the sorts of
 * CoAlgMisc::sortTable. A Walk bundles every table that one walk fills and reads, with one closure
 * set and one deferral table per sort, and keeps them across several runs. Each test assigns
 * sortTable before it builds a Walk, because the constructor sizes those tables from it. The tests
 * then read back three kinds of result: which formulas entered which sort's closure, which
 * least-fixpoint name each got as its deferral, and the exact messages thrown for sort errors,
 * out-of-range sorts and nominals.
 */
#include <map>

#include "support.hpp"

namespace {

using namespace reasoner_test;
using namespace zerl::CoAlgMisc;

// The tables of one closure walk over the sorts of sortTable.
struct Walk {
  // One formula table serves every run and every query, so a formula hashed again in deferral or
  // in finds the very record that run stored.
  HcFormula::table hcF = HcFormula::create(1, true);
  HcVarSets sets;
  closure_sets closures;
  deferral_tables deferrals;
  HcFHt<unit> atSet;
  nominal_sorts nomSorts;
  // Filled by a test to say which names are nominals and of which sort; a name absent here makes
  // lookup answer nullopt.
  std::map<std::string, std::int64_t> declared;  // the nominals' sorts
  // Every name lookup was asked for, in order, including unknown ones, so a test can check that
  // some formulas cause no lookup at all.
  std::vector<std::string> looked_up;

  // One closure set and one deferral table per sortTable entry, each created with the argument
  // 128; a table changed after construction needs a new Walk, which is why tests build one per
  // table.
  Walk() {
    for (std::size_t s = 0; s < CoAlgMisc::sortTable.size(); ++s) {
      closures.emplace_back(128);
      deferrals.emplace_back(128);
    }
  }
  // The returned function captures this, so the Walk must outlive it; it records the name before
  // the lookup, so misses are logged too.
  nominal_lookup lookup() {
    return [this](const std::string& n) -> std::optional<std::int64_t> {
      looked_up.push_back(n);
      auto it = declared.find(n);
      if (it == declared.end()) return std::nullopt;
      return it->second;
    };
  }
  hcFormula hc(const formula& f) { return hc_formula(hcF, f); }
  // Hashes f into hcF and walks its closure from sort s, adding to the tables kept from earlier
  // runs.
  void run(std::int64_t s, const formula& f) {
    detClosure({}, lookup(), hcF, sets, closures, deferrals, atSet, nomSorts, s, hc(f));
  }
  std::string deferral(std::int64_t s, const formula& f) {
    // Reads the deferral name stored for the record of f in sort s.
    return deferrals[static_cast<std::size_t>(s)].find(hc(f));
  }
  bool in(std::int64_t s, const formula& f) { return closures[static_cast<std::size_t>(s)].mem(hc(f)); }
};

// For mu x. p | <a> x the closure holds four formulas: the fixpoint, its unfolding p | <a> (mu
// ...), the diamond <a> (mu ...) and p. The first three carry the name x, and p carries none.
TEST_F(Reasoner, ClosureOfAFixpoint) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  Walk w;
  const formula mu = F("mu x. p | <a> x");
  w.run(0, mu);
  EXPECT_EQ(w.deferral(0, mu), "x");
  EXPECT_EQ(w.deferral(0, F("p | <a> (mu x. p | <a> x)")), "x");
  EXPECT_EQ(w.deferral(0, F("<a> (mu x. p | <a> x)")), "x");
  EXPECT_EQ(w.deferral(0, F("p")), kNoDeferral);
  // The open body p | <a> x is not counted among the four, because it has a free variable.
  EXPECT_EQ(w.closures[0].length(), 4u);
  EXPECT_FALSE(w.in(0, F("p | <a> x")));  // only closed formulas

  // Reached again with the same name or with none: not walked again.
  const std::size_t bindings = w.deferrals[0].length();
  w.run(0, mu);
  w.run(0, F("p"));
  // Neither run adds a binding, so formulas already in the table are skipped.
  EXPECT_EQ(w.deferrals[0].length(), bindings);

  // A greatest fixpoint is no deferral; what mentions no variable in scope
  // gets none.
  w.run(0, F("nu y. q & [a] y"));
  EXPECT_EQ(w.deferral(0, F("nu y. q & [a] y")), kNoDeferral);
  EXPECT_EQ(w.deferral(0, F("q & [a] (nu y. q & [a] y)")), kNoDeferral);
}

// Only the outermost least fixpoint's name is recorded, and the name stays after the inner
// fixpoint is unfolded with x replaced.
TEST_F(Reasoner, InnerLeastFixpointsTakeTheOutermostName) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  Walk w;
  const formula f = F("mu x. <a> (mu y. x | <b> y)");
  w.run(0, f);
  EXPECT_EQ(w.deferral(0, f), "x");
  // Inside the unfolding of X the inner fixpoint still mentions X.
  EXPECT_EQ(w.deferral(0, F("mu y. (mu x. <a> (mu y. x | <b> y)) | <b> y")), "x");

  // A binder whose variable does not occur puts no name in scope, though
  // its body mentions others.
  Walk v;
  // z never occurs in the body, so mu z gives no name to itself or to q & ...; the inner mu y,
  // whose variable does occur, names its own subformulas y.
  v.run(0, F("mu z. q & (mu y. <a> (p | y))"));
  EXPECT_EQ(v.deferral(0, F("mu z. q & (mu y. <a> (p | y))")), kNoDeferral);
  EXPECT_EQ(v.deferral(0, F("q & (mu y. <a> (p | y))")), kNoDeferral);
  EXPECT_EQ(v.deferral(0, F("mu y. <a> (p | y)")), "y");
}

// Two sorts that point at each other, so every modal operand of sort s lies in sort 1 - s.
TEST_F(Reasoner, ClosureIsClosedUnderDecomposition) {
  // Sort 0 is K over sort 1, sort 1 coalition logic over sort 0.
  CoAlgMisc::sortTable = {{functor::MultiModalK(), {1}}, {functor::CoalitionLogic(), {0}}};
  Walk w;
  const formula mu = F("mu x. p | <a> [{1}] (x & nu z. q & [b] [{2}] z)");
  const formula nu = F("nu y. q & <{1}> <a> y");
  w.run(0, mu);
  w.run(1, nu);
  // Checks, for each member of each closure, that it is closed, that the operands of & and | are
  // in the same sort, and that the operands of modal formulas are in the other sort. It also
  // checks that each fixpoint's unfolding is in the same sort; hc_replace substitutes the fixpoint
  // itself for its name in its body to build that unfolding.
  for (std::size_t s = 0; s < 2; ++s) {
    w.closures[s].iter([&](hcFormula f, unit) {
      const std::string text = exportFormula(f->fml);
      EXPECT_TRUE(freeVariables(f->fml).empty()) << text;
      const hcFormula_node& n = f->node;
      switch (n.kind) {
        case HcKind::HCOR:
        case HcKind::HCAND:
          EXPECT_TRUE(w.closures[s].mem(n.a) && w.closures[s].mem(n.b)) << text;
          break;
        case HcKind::HCEX:
        case HcKind::HCAX:
        case HcKind::HCENFORCES:
        case HcKind::HCALLOWS: EXPECT_TRUE(w.closures[1 - s].mem(n.a)) << text; break;
        case HcKind::HCMU:
        case HcKind::HCNU:
          EXPECT_TRUE(w.closures[s].mem(hc_replace(w.hcF, n.name(), f, n.a))) << text;
          break;
        default: break;
      }
    });
  }
  // Unfolding reached inside the modality: x in [{1}] (x & nu z ...) became mu itself.
  EXPECT_TRUE(w.in(1, ENFORCES({1}, AND(mu, F("nu z. q & [b] [{2}] z")))));
  // Reached from sort 1 through <{1}>, whose operand belongs to sort 0.
  EXPECT_TRUE(w.in(0, F("<a> (nu y. q & <{1}> <a> y)")));
  // p occurs only under the sort-0 fixpoint, so sort 1 does not get it.
  EXPECT_FALSE(w.in(1, AP("p")));
}

// Each case puts one operator in a sort whose functor does not take it, or names a choice that the
// Constant functor lacks, and expects exactly that message. A Constant sort with no argument sorts
// also rejects CONST.
TEST_F(Reasoner, SortChecks) {
  const std::vector<std::tuple<zerl::sortTable, formula, std::string>> cases = {
      {one_sort(functor::CoalitionLogicEF()), EX("a", AP("p")), "Ex/Ax-formula is used in wrong sort."},
      {{{functor::MultiModalK(), {0, 0}}}, AX("a", AP("p")), "Ex/Ax-formula is used in wrong sort."},
      {one_sort(functor::MultiModalK()), ENFORCES({1}, AP("p")), "[{Agents}]-formula is used in wrong sort."},
      {one_sort(functor::CoalitionLogic()), NALLOWS({1}, {{"m"}}, AP("p")),
       "[{Agents},(Moves)]-formula is used in wrong sort."},
      {one_sort(functor::PML(pml_variant::Reactive)), MORETHAN(1, "a", AP("p")),
       "[{>=,<=}]-formula is used in wrong sort."},
      {one_sort(functor::GML()), ATLEASTPROB({1, 2}, "a", AP("p")),
       "[{>=,<}]-formula with probability is used in wrong sort."},
      {one_sort(functor::MultiModalK()), CONST("a"), "=-formula is used in wrong sort."},
      {one_sort(functor::Constant({"a", "b"})), CONSTN("c"),
       "=-formula mentions \"c\" but the only choices are: a, b"},
      {one_sort(functor::Constant({"", "b"})), CONST("c"), "=-formula mentions \"c\" but the only choices are: , b"},
      {{{functor::Constant({"a"}), {}}}, CONST("a"), "=-formula is used in wrong sort."},
      {one_sort(functor::MultiModalK()), ID(AP("p")),
       "Identity operator applied to\n          formula of wrong sort."},
      {one_sort(functor::MultiModalK()), NORM(AP("p"), AP("q")),
       "Default Implication applied to\n          formulae of wrong sort."},
      {one_sort(functor::Choice()), CHC(AP("p"), AP("q")), "Choice formula is used in wrong sort."},
      {{{functor::Fusion(), {0}}}, FUS(true, AP("p")), "Fusion formula is used in wrong sort."},
  };
  // A fresh Walk per case, since the closure and deferral tables are sized from the table just
  // assigned.
  for (const auto& [table, f, message] : cases) {
    CoAlgMisc::sortTable = table;
    Walk w;
    EXPECT_EQ(coalg_message([&] { w.run(0, f); }), message) << exportFormula(f);
  }

  // Accepted: each kind in a fitting line.
  const std::vector<std::pair<zerl::sortTable, formula>> fitting = {
      {one_sort(functor::Monotone()), EX("a", AP("p"))},
      {one_sort(functor::Constant({"a", "b"})), AND(CONST("a"), CONSTN("b"))},
      {one_sort(functor::PML(pml_variant::Generative)), LESSPROBFAIL({1, 2}, "a", AP("p"))},
      {{{functor::Choice(), {1, 2}}, {functor::MultiModalK(), {0}}, {functor::GML(), {0}}},
       CHC(EX("a", AP("p")), MAXEXCEPT(1, "a", AP("q")))},
      {{{functor::Fusion(), {1, 2}}, {functor::Identity(), {0}}, {functor::MultiModalK(), {0}}},
       AND(FUS(true, ID(AP("p"))), FUS(false, AX("a", AP("q"))))},
      {one_sort(functor::DefaultImplication()), NORMN(AP("p"), AP("q"))},
  };
  // Each of these runs must not throw; the Choice and Fusion lines send their two operands to
  // sorts 1 and 2.
  for (const auto& [table, f] : fitting) {
    CoAlgMisc::sortTable = table;
    Walk w;
    EXPECT_NO_THROW(w.run(0, f)) << exportFormula(f);
  }
}

// A sort outside the table is reported with its number, whether it is passed to run directly or
// named as an argument sort that EX walks into.
TEST_F(Reasoner, SortsOutOfRange) {
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  Walk w;
  EXPECT_NO_THROW(w.run(0, AP("p")));
  EXPECT_EQ(coalg_message([&] { w.run(1, AP("p")); }), "Invalid sort (i.e. sort out of range): 1");
  EXPECT_EQ(coalg_message([&] { w.run(-1, AP("p")); }), "Invalid sort (i.e. sort out of range): -1");
  CoAlgMisc::sortTable = {{functor::MultiModalK(), {3}}};
  Walk v;
  EXPECT_EQ(coalg_message([&] { v.run(0, EX("a", AP("p"))); }), "Invalid sort (i.e. sort out of range): 3");
}

// Two K sorts, both with argument sort 1; i' is declared a nominal of sort 1.
TEST_F(Reasoner, Nominals) {
  CoAlgMisc::sortTable = {{functor::MultiModalK(), {1}}, {functor::MultiModalK(), {1}}};
  Walk w;
  w.declared = {{"i'", 1}};
  // Plain and negated atoms are never looked up.
  w.run(0, AND(AP("p"), NOT(AP("i'"))));
  EXPECT_TRUE(w.looked_up.empty());

  // The at-formula goes into atSet, its nominal and operand go into sort 1's closure, and nomSorts
  // records i' in sort 1.
  w.run(0, AT("i'", AP("q")));
  EXPECT_TRUE(w.atSet.mem(w.hc(AT("i'", AP("q")))));
  EXPECT_TRUE(w.in(1, AP("i'")));
  EXPECT_TRUE(w.in(1, AP("q")));
  EXPECT_EQ(w.nomSorts.find("i'"), 1);

  // i' used as an atom in sort 0 clashes with its declared sort 1.
  EXPECT_EQ(coalg_message([&] { w.run(0, AP("i'")); }), "Nominal: i' of sort 1 is used in sort 0.");
  // After the failed run nomSorts holds 0, so the entry is written before the check.
  EXPECT_EQ(w.nomSorts.find("i'"), 0);  // written before the check
  EXPECT_EQ(coalg_message([&] { w.run(0, AP("j'")); }), "Unknown nominal: j'");
  EXPECT_EQ(coalg_message([&] { w.run(0, AT("k'", AP("p"))); }), "Unknown nominal: k'");

  // At-formulas of a nominal and closure formulas.
  w.atSet = HcFHt<unit>();
  // None of these gives an at-formula for i': not true, false, & or |, and not a formula that is
  // already an at-formula.
  for (const formula& f : {TRUE(), FALSE(), AND(AP("p"), AP("q")), OR(AP("p"), AP("q")), AT("i'", AP("p"))}) {
    detClosureAt(w.hcF, w.atSet, "i'", w.hc(f));
  }
  EXPECT_EQ(w.atSet.length(), 0u);
  // A modal formula gives @i' of itself; the second identical call leaves a single entry.
  detClosureAt(w.hcF, w.atSet, "i'", w.hc(EX("a", AP("p"))));
  detClosureAt(w.hcF, w.atSet, "i'", w.hc(EX("a", AP("p"))));
  EXPECT_EQ(w.atSet.length(), 1u);
  EXPECT_TRUE(w.atSet.mem(w.hc(AT("i'", EX("a", AP("p"))))));
}

}  // namespace
