// Mu-calculus formulas: normal form, equation systems and their failures.
#include <gtest/gtest.h>

#include "modelchecking/mucalculus.hpp"
#include "paritygame/support.hpp"

namespace zerl::Mucalculus {
namespace {

using Paritygame::test::error_of;
using Fm = F<int, int>;
using formula = mu_formula<int, int>;

// Tests mu-calculus formulas over int propositions and labels: their printed form, their order,
// normalise, and the conversion by toMES to an equation system. p and q are two distinct
// propositions, and var, box and dia build variables and unlabelled modalities. Results are
// compared with equal and printed with show_formula on a mismatch. error_of captures the text of
// the exception that toMES raises, so the failing cases can be checked without ending the run.
const formula p = Fm::Prop(1);
const formula q = Fm::Prop(2);
formula var(const char* x) { return Fm::Var(x); }
formula box(formula f) { return Fm::Box(std::nullopt, std::move(f)); }
formula dia(formula f) { return Fm::Diamond(std::nullopt, std::move(f)); }

void expect_formula(const formula& got, const formula& want) {
  EXPECT_TRUE(equal(got, want)) << show_formula(got) << " is not " << show_formula(want);
}

TEST(Mucalculus, ShowFormula) {
  // A label prints only as ?, and a proposition only as "prop ..".
  EXPECT_EQ(show_formula(Fm::Conj({var("a"), Fm::Box(7, p)})), "(var a/\\[?]prop ..)");
  EXPECT_EQ(show_formula(Fm::Mu("x", Fm::Impl(Fm::Neg(q), dia(var("x"))))), "mu x.(-prop ..-><>var x)");
  // An empty disjunction prints as ().
  EXPECT_EQ(show_formula(Fm::Nu("y", Fm::Disj({}))), "nu y.()");
}

TEST(Mucalculus, FormulaOrderGoesByKindThenArguments) {
  // The kind decides first, with propositions before variables. Within a kind the arguments
  // decide, and a shorter list sorts before a longer one with the same start.
  EXPECT_LT(compare(p, q), 0);
  EXPECT_LT(compare(q, var("a")), 0);
  EXPECT_LT(compare(Fm::Conj({p}), Fm::Conj({p, p})), 0);
  // An absent label sorts before a present one.
  EXPECT_LT(compare(box(p), Fm::Box(0, p)), 0);
  // The binder name decides before the body, so X before X' outweighs q after p.
  EXPECT_LT(compare(Fm::Mu("X", q), Fm::Mu("X'", p)), 0);
  EXPECT_EQ(compare(Fm::Disj({p, box(var("a"))}), Fm::Disj({p, box(var("a"))})), 0);
}

TEST(Mucalculus, NormaliseCases) {
  // The negation pushed inwards cancels the one put on the variable.
  expect_formula(normalise(Fm::Neg(Fm::Mu("x", box(var("x"))))), Fm::Nu("x", dia(var("x"))));
  expect_formula(normalise(Fm::Neg(Fm::Impl(p, Fm::Disj({q, Fm::Neg(p)})))),
                 Fm::Conj({p, Fm::Conj({Fm::Neg(q), p})}));
  // A fixpoint whose variable never occurs is dropped.
  expect_formula(normalise(Fm::Mu("x", p)), p);
  // Of two nested binders with the same name, the outer one binds nothing and goes.
  expect_formula(normalise(Fm::Mu("X", Fm::Mu("X", var("X")))), Fm::Mu("X", var("X")));
  // A binder reusing a name still bound further out gets one prime per level of nesting.
  expect_formula(normalise(Fm::Mu("X", Fm::Conj({var("X"), Fm::Mu("X", var("X"))}))),
                 Fm::Mu("X", Fm::Conj({var("X"), Fm::Mu("X'", var("X'"))})));
  expect_formula(
      normalise(Fm::Mu("X", Fm::Conj({var("X"), Fm::Mu("X", Fm::Conj({var("X"), Fm::Nu("X", box(var("X")))}))}))),
      Fm::Mu("X", Fm::Conj({var("X"), Fm::Mu("X'", Fm::Conj({var("X'"), Fm::Nu("X''", box(var("X''")))}))})));
  // Siblings keep their names.
  const formula siblings = Fm::Conj({Fm::Mu("X", dia(var("X"))), Fm::Nu("X", box(var("X")))});
  expect_formula(normalise(siblings), siblings);
}

TEST(Mucalculus, EquationsInTheFormulaOrder) {
  // nu X. (p /\ <>mu Y. (q \/ []X /\ []Y))
  const formula f =
      Fm::Nu("X", Fm::Conj({p, dia(Fm::Mu("Y", Fm::Disj({q, Fm::Conj({box(var("X")), box(var("Y"))})})))}));
  const mes<int, int> m = toMES(f);
  // 0 p, 1 q, 2 X, 3 Y, 4 conj p <>, 5 conj []X []Y, 6 disj, 7 <>, 8 []X, 9 []Y
  ASSERT_EQ(m.equations.size(), 10u);
  // The start is the conjunction at 4, not the fixpoint X at 2, which points to it as its body.
  EXPECT_EQ(m.start, 4);
  const auto& e = m.equations;
  EXPECT_EQ(e[0].kind, EqKind::Prop);
  EXPECT_EQ(*e[1].prop, 2);
  EXPECT_EQ(e[2].kind, EqKind::Fixpoint);
  // nu X, the outer binder, gets priority 2, and the inner mu Y gets 1.
  EXPECT_EQ(e[2].prio, 2);
  EXPECT_EQ(e[2].targets, (std::vector<std::int64_t>{4}));
  EXPECT_EQ(e[3].prio, 1);
  EXPECT_EQ(e[3].targets, (std::vector<std::int64_t>{6}));
  // The flag is true for conjunctions and boxes and false for the disjunction and the diamond.
  EXPECT_TRUE(e[4].flag);
  EXPECT_EQ(e[4].targets, (std::vector<std::int64_t>{0, 7}));
  EXPECT_EQ(e[5].targets, (std::vector<std::int64_t>{8, 9}));
  EXPECT_FALSE(e[6].flag);
  EXPECT_EQ(e[6].targets, (std::vector<std::int64_t>{1, 5}));
  EXPECT_EQ(e[7].kind, EqKind::Modality);
  EXPECT_FALSE(e[7].flag);
  // The diamond over mu Y targets Y's body at 6, while the box over X targets fixpoint equation 2.
  EXPECT_EQ(e[7].targets, (std::vector<std::int64_t>{6}));
  EXPECT_TRUE(e[8].flag);
  EXPECT_EQ(e[8].targets, (std::vector<std::int64_t>{2}));
}

TEST(Mucalculus, EquationSystemFailures) {
  // Sibling binders of one name, which normalise keeps, are refused here.
  EXPECT_EQ(error_of([] { toMES(Fm::Conj({Fm::Mu("X", dia(var("X"))), Fm::Nu("X", box(var("X")))})); }),
            "Failure(\"Mucalculus.toMES.admap: variable X not unique!\")");
  // A negated variable has no free occurrence, so its binder goes and the
  // negation is left over.
  EXPECT_EQ(error_of([] { toMES(Fm::Mu("X", dia(Fm::Neg(var("X"))))); }),
            "Failure(\"Mucalculus.toMES.altdepth: formula -var X not in closed PNF!\")");
  // A free variable has no equation, so its lookup fails with Not_found.
  EXPECT_EQ(error_of([] { toMES(box(var("Z"))); }), "Not_found");
}

}  // namespace
}  // namespace zerl::Mucalculus
