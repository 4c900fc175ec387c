/*
 * Tests the hash-consed formula table HcFormula and its variable sets. RandomNnf draws random
 * formulas in negation normal form, and the tests check four things: one record per formula,
 * pairing with negations, and tag order; refusal of formulas outside negation normal form;
 * substitution through hc_replace and HcVarSets::replace, measured against plain_replace, a simple
 * recursive rewrite on a twin table; and the answers of the variable sets, measured against sets
 * of names built bottom-up by tag. The last test builds formulas hundreds of thousands of levels
 * deep to show that hashing, occurrence checks and replacement run without deep recursion on the
 * call stack.
 */
#include <random>
#include <set>

#include "support.hpp"

namespace {

using namespace reasoner_test;

// A random formula in negation normal form over every kind the formula
// table takes, with fixpoint variables bound or free.
class RandomNnf {
 public:
  // Seeded, so each test sees the same sequence of formulas on every run.
  explicit RandomNnf(unsigned seed) : rng_(seed) {}

  // Each call draws an atom p0..p2, a role r0 or r1 and a variable X or Y before choosing a case,
  // even when the case does not use them. At depth 0 there are 7 choices, two of which give the
  // atom. Above depth 0 the first operand is built before the operator is drawn, and binary
  // operators draw a second one. Case 19 and above gives nu.
  formula operator()(int depth) {
    const std::string atom = "p" + std::to_string(pick(3));
    const std::string role = "r" + std::to_string(pick(2));
    const std::string var = std::string(1, static_cast<char>('X' + pick(2)));
    if (depth == 0) {
      switch (pick(7)) {
        case 0: return TRUE();
        case 1: return FALSE();
        case 2: return NOT(AP(atom));
        case 3: return VAR(var);
        case 4: return pick(2) ? CONST("c") : CONSTN("c");
        default: return AP(atom);
      }
    }
    formula a = (*this)(depth - 1);
    switch (pick(20)) {
      case 0: return AT("i'", a);
      case 1: return OR(a, (*this)(depth - 1));
      case 2: return AND(a, (*this)(depth - 1));
      case 3: return EX(role, a);
      case 4: return AX(role, a);
      // The agent set is {1, k} for k in 0..2, so it can be {1, 1}.
      case 5: return ENFORCES({1, static_cast<std::int64_t>(pick(3))}, a);
      case 6: return ALLOWS({2}, a);
      case 7: return NENFORCES({1}, {{"m"}}, a);
      case 8: return NALLOWS({1}, {{"m", "n"}}, a);
      case 9: return MORETHAN(pick(3), role, a);
      case 10: return MAXEXCEPT(pick(3), role, a);
      case 11: return ATLEASTPROB({1, 2 + pick(2)}, role, a);
      case 12: return LESSPROBFAIL({1, 2}, role, a);
      case 13: return ID(a);
      case 14: return NORM(a, (*this)(depth - 1));
      case 15: return NORMN(a, (*this)(depth - 1));
      case 16: return CHC(a, (*this)(depth - 1));
      case 17: return FUS(pick(2) == 0, a);
      case 18: return MU(var, a);
      default: return NU(var, a);
    }
  }

 private:
  // Uniform in 0..n-1; n must be at least 1.
  std::int64_t pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::mt19937 rng_;
};

// 200 formulas of depth 1 to 6 (1 + round % 6), each in a fresh table.
TEST_F(Reasoner, HashConsedFormulasAreUniqueAndPairedWithTheirNegations) {
  RandomNnf random(7);
  for (int round = 0; round < 200; ++round) {
    HcFormula::table t = HcFormula::create(1, true);
    const formula f = random(1 + round % 6);
    const hcFormula h = hc_formula(t, f);
    EXPECT_TRUE(equals(h->fml, f)) << exportFormula(f);
    EXPECT_TRUE(equals(h->neg->fml, nnfNeg(f))) << exportFormula(f);
    // The same formula built again, and its negation, are found, not made.
    const std::int64_t made = HcFormula::length(t);
    EXPECT_EQ(hc_formula(t, f), h);
    EXPECT_EQ(hc_formula(t, nnfNeg(f)), h->neg);
    EXPECT_EQ(HcFormula::length(t), made);

    // A set of distinct records, and a count of visits that must equal the table length, so iter
    // visits each record exactly once.
    std::set<hcFormula> records;
    std::int64_t count = 0;
    HcFormula::iter([&](hcFormula r) {
      records.insert(r);
      ++count;
    }, t);
    EXPECT_EQ(count, HcFormula::length(t));
    for (hcFormula r : records) {
      // Every record's negation is itself in the table, and negation is an involution on records.
      ASSERT_TRUE(records.count(r->neg)) << exportFormula(r->fml);
      EXPECT_EQ(r->neg->neg, r) << exportFormula(r->fml);
      EXPECT_EQ(hc_formula(t, nnfNeg(r->fml)), r->neg) << exportFormula(r->fml);
      // Equal formulas have one record.
      EXPECT_EQ(hc_formula(t, r->fml), r) << exportFormula(r->fml);
    }
    // None of the look-ups in the loop made a record.
    EXPECT_EQ(HcFormula::length(t), made);
  }
}

TEST_F(Reasoner, HcFormulaNodes) {
  HcFormula::table t = HcFormula::create(1, true);
  const hcFormula notp = hc_formula(t, NOT(AP("p")));
  // ~p is stored as HCNOT, paired with the HCAP record of p, so the pair takes two records.
  EXPECT_EQ(notp->node.kind, HcKind::HCNOT);
  EXPECT_EQ(notp->neg, hc_formula(t, AP("p")));
  EXPECT_EQ(notp->neg->node.kind, HcKind::HCAP);
  EXPECT_EQ(exportFormula(notp->neg->fml), "p");
  EXPECT_EQ(HcFormula::length(t), 2);

  const hcFormula x = hc_formula(t, VAR("X"));
  // A variable is its own negation and takes one record, bringing the count to 3.
  EXPECT_EQ(x->neg, x);
  EXPECT_EQ(HcFormula::length(t), 3);

  // NORM and NORMN of the same operands are different records.
  const hcFormula norm = hc_formula(t, NORM(AP("p"), AP("q")));
  const hcFormula normn = hc_formula(t, NORMN(AP("p"), AP("q")));
  EXPECT_NE(norm, normn);
  // Negating NORM negates both operands and switches to NORMN.
  EXPECT_EQ(norm->neg, hc_formula(t, NORMN(NOT(AP("p")), NOT(AP("q")))));
  EXPECT_EQ(exportFormula(normn->fml), exportFormula(NORMN(AP("p"), AP("q"))));

  // Children first, first operand first; each with its negation.
  HcFormula::table u = HcFormula::create(1, true);
  const hcFormula a = hc_formula(u, AND(AP("p"), AP("q")));
  EXPECT_EQ(hc_formula(u, AP("p"))->tag, 0);
  EXPECT_EQ(hc_formula(u, AP("q"))->tag, 2);
  EXPECT_EQ(a->tag, 4);
  EXPECT_EQ(a->neg->tag, 5);
  EXPECT_EQ(exportFormula(a->neg->fml), "~(p) | ~(q)");
}

// Negations of anything but atoms, and connectives such as equivalence or implication, are
// rejected as not in normal form; the CTL operators AF and EG give a different message.
TEST_F(Reasoner, HcFormulaRefusesWhatIsNotInNegationNormalForm) {
  const std::string nnf = "Formula is not in negation normal form.";
  const std::string ctl = "nnf: CTL should have been removed at this point";
  const std::vector<std::pair<formula, std::string>> cases = {
      {NOT(NOT(AP("p"))), nnf},
      {NOT(TRUE()), nnf},
      {AND(AP("p"), EQU(AP("p"), AP("q"))), nnf},
      {IMP(AP("p"), AP("q")), nnf},
      {MIN(1, "a", AP("p")), nnf},
      {EX("a", MAX(1, "a", AP("p"))), nnf},
      {AF(AP("p")), ctl},
      {OR(AP("q"), EG(AP("p"))), ctl},
  };
  for (const auto& [f, message] : cases) {
    HcFormula::table t = HcFormula::create(1, true);
    EXPECT_EQ(coalg_message([&] { hc_formula(t, f); }), message) << exportFormula(f);
  }
  // What was made before the error stays.
  HcFormula::table t = HcFormula::create(1, true);
  // p and ~p are made before the implication is refused, and the implication's own operands are
  // never reached.
  EXPECT_THROW(hc_formula(t, AND(AP("p"), IMP(AP("q"), AP("r")))), CoAlgException);
  EXPECT_EQ(HcFormula::length(t), 2);
}

// Replacing x in mu x. ... returns the formula unchanged, since its outermost binder captures x.
TEST_F(Reasoner, ReplaceAndOccurrence) {
  HcFormula::table t = HcFormula::create(1, true);
  const hcFormula mu = hc_formula(t, F("mu x. p | <a> x"));
  const hcFormula q = hc_formula(t, AP("q"));
  // Bound by the outermost binder, or not there at all: the formula itself.
  EXPECT_EQ(hc_replace(t, "x", q, mu), mu);
  const hcFormula body = mu->node.a;
  // y does not occur, so the body comes back as is, and asking again makes no record.
  EXPECT_EQ(hc_replace(t, "y", q, body), body);
  const std::int64_t before = HcFormula::length(t);
  EXPECT_EQ(hc_replace(t, "y", q, body), body);
  EXPECT_EQ(HcFormula::length(t), before);
  // The unfolding, and a replacement inside a binder of another variable.
  EXPECT_EQ(hc_replace(t, "x", mu, body), hc_formula(t, F("p | <a> (mu x. p | <a> x)")));
  const formula x = VAR("x"), y = VAR("y");
  // x is replaced under nu y, but not under the inner MU x, which binds x again.
  EXPECT_EQ(hc_replace(t, "x", q, hc_formula(t, NU("y", AND(AND(x, y), MU("x", x))))),
            hc_formula(t, NU("y", AND(AND(AP("q"), y), MU("x", x)))));

  // The table shows that hc_freeIn is true for any occurrence of the variable, bound or not, while
  // hc_freeIn2 is false when the whole formula is a binder of that variable but true for such a
  // binder nested inside; an atom spelled x is no occurrence.
  const std::vector<std::tuple<const char*, formula, bool, bool>> cases = {
      // variable, formula, hc_freeIn, hc_freeIn2
      {"x", MU("x", x), true, false},
      {"x", AND(AP("p"), MU("x", x)), true, true},
      {"x", NU("x", AP("p")), false, false},
      {"y", MU("x", x), false, false},
      {"x", EX("a", OR(AP("p"), AX("b", x))), true, true},
      {"x", EX("a", OR(AP("p"), AX("b", AP("x")))), false, false},
  };
  for (const auto& [v, f, in, in2] : cases) {
    const hcFormula h = hc_formula(t, f);
    EXPECT_EQ(hc_freeIn(v, h), in) << v << " in " << exportFormula(f);
    EXPECT_EQ(hc_freeIn2(v, h), in2) << v << " in " << exportFormula(f);
  }
}

// hc_replace as a plain rewrite of the whole formula.
hcFormula plain_replace(HcFormula::table& t, const std::string& x, hcFormula g, hcFormula f) {
  // A variable of the name becomes g; any other leaf or variable stays.
  const hcFormula_node& n = f->node;
  if (n.kind == HcKind::HCVAR) return n.name() == x ? g : f;
  // A binder of the same name shadows it, so nothing below is replaced.
  if ((n.kind == HcKind::HCMU || n.kind == HcKind::HCNU) && n.name() == x) return f;
  // No first operand means a leaf such as an atom.
  if (n.a == nullptr) return f;
  const hcFormula a = plain_replace(t, x, g, n.a);
  const hcFormula b = n.b != nullptr ? plain_replace(t, x, g, n.b) : nullptr;
  // Both operands unchanged: f itself is returned, so no record is made. This matters because the
  // test compares tags and record order.
  if (a == n.a && b == n.b) return f;
  // A changed node keeps kind and payload and is hashed with the new operands.
  return HcFormula::hashcons(t, hcFormula_node{n.kind, n.payload, a, b});
}

// The formulas of a table in tag order.
std::vector<std::string> by_tag(const HcFormula::table& t) {
  // Sized by the table length and filled by tag, so tags must run densely from 0 to length - 1.
  std::vector<std::string> texts(static_cast<std::size_t>(HcFormula::length(t)));
  HcFormula::iter([&](hcFormula r) { texts[static_cast<std::size_t>(r->tag)] = exportFormula(r->fml); }, t);
  return texts;
}

// Replacing X, then Y, through one set of variable sets makes the same
// records, with the same tags, as the plain rewrite on a twin table.
TEST_F(Reasoner, ReplaceMakesWhatAPlainRewriteMakes) {
  // 300 rounds; gx is a least fixpoint of X, and gy is any formula.
  RandomNnf random(3);
  for (int round = 0; round < 300; ++round) {
    const formula f = random(2 + round % 7), gx = MU("X", random(2)), gy = random(3);
    HcFormula::table plain = HcFormula::create(1, true), fast = HcFormula::create(1, true);
    HcVarSets sets;
    hcFormula expected = hc_formula(plain, f), got = hc_formula(fast, f);
    for (const auto& [x, g] : {std::pair{"X", gx}, std::pair{"Y", gy}}) {
      expected = plain_replace(plain, x, hc_formula(plain, g), expected);
      // sets.id turns a name into the variable number that replace takes.
      got = sets.replace(fast, sets.id(x), hc_formula(fast, g), got);
      // Equal tags after each step show that the fast table made records in the same order as the
      // plain one.
      ASSERT_EQ(got->tag, expected->tag) << exportFormula(f);
    }
    ASSERT_EQ(by_tag(fast), by_tag(plain)) << exportFormula(f);
  }
}

// The variable sets against the names found below each record, over a
// few hundred names, so that the sets grow well past a handful.
TEST_F(Reasoner, VariableSetsAgreeWithASearch) {
  // 300 variables v0..v299, then 1500 formulas built from them. The second operand is drawn from
  // the last 40 made, so nesting grows deep.
  std::mt19937 rng(7);
  HcFormula::table t = HcFormula::create(1, true);
  std::vector<formula> made;
  for (int i = 0; i < 300; ++i) made.push_back(VAR("v" + std::to_string(i)));
  for (int i = 0; i < 1500; ++i) {
    const formula& a = made[rng() % made.size()];
    const formula& b = made[made.size() - 1 - rng() % std::min<std::size_t>(made.size(), 40)];
    switch (rng() % 4) {
      case 0: made.push_back(AND(a, b)); break;
      case 1: made.push_back(OR(b, a)); break;
      case 2: made.push_back(EX("a", b)); break;
      // The binder's name is random, so it often binds nothing that occurs below.
      default: made.push_back(MU("v" + std::to_string(rng() % 300), b)); break;
    }
  }
  for (const formula& f : made) hc_formula(t, f);

  // All names below each record, and the free ones; operands are made
  // before their parents, so in tag order.
  std::vector<std::set<std::string>> below(static_cast<std::size_t>(HcFormula::length(t))), free(below.size());
  std::vector<hcFormula> records(below.size());
  HcFormula::iter([&](hcFormula r) { records[static_cast<std::size_t>(r->tag)] = r; }, t);
  // Tag order puts operands before parents, so each operand's sets are complete before the parent
  // merges them.
  for (hcFormula r : records) {
    const auto tag = static_cast<std::size_t>(r->tag);
    if (r->node.kind == HcKind::HCVAR) below[tag].insert(r->node.name()), free[tag].insert(r->node.name());
    for (hcFormula c : {r->node.a, r->node.b}) {
      if (c == nullptr) continue;
      const auto of = static_cast<std::size_t>(c->tag);
      below[tag].insert(below[of].begin(), below[of].end());
      free[tag].insert(free[of].begin(), free[of].end());
    }
    // A binder removes only its own name, and only from the free set.
    if (r->node.kind == HcKind::HCMU || r->node.kind == HcKind::HCNU) free[tag].erase(r->node.name());
  }
  HcVarSets sets;
  std::size_t hits = 0;
  // Asked in the table's order, which is not the order of making.
  HcFormula::iter([&](hcFormula r) {
    // Every 7th name, v0 to v294: 43 names per record.
    for (int i = 0; i < 300; i += 7) {
      const std::string v = "v" + std::to_string(i);
      const bool expected = below[static_cast<std::size_t>(r->tag)].count(v) != 0;
      hits += expected ? 1 : 0;
      // occurs is measured against below, so it counts bound names too.
      ASSERT_EQ(sets.occurs(sets.id(v), r), expected) << v << " in " << exportFormula(r->fml);
    }
    ASSERT_EQ(sets.closed(r), free[static_cast<std::size_t>(r->tag)].empty()) << exportFormula(r->fml);
    // closed means no free name, and variable_free means no name at all.
    ASSERT_EQ(sets.variable_free(r), below[static_cast<std::size_t>(r->tag)].empty()) << exportFormula(r->fml);
  }, t);
  // More than 1000 true answers, so positive answers are tested and not only negative ones.
  EXPECT_GT(hits, 1000u);
}

TEST_F(Reasoner, DeepFormulasNeedNoDeepStack) {
  formula f = VAR("X");
  // 300000 layers alternating OR(p, ...) and EX a ...; X is bound at the very end.
  for (int i = 0; i < 300000; ++i) f = i % 2 ? EX("a", f) : OR(AP("p"), f);
  f = MU("X", f);
  HcFormula::table t = HcFormula::create(1, true);
  const hcFormula h = hc_formula(t, f);
  EXPECT_TRUE(hc_freeIn("X", h->node.a));
  EXPECT_FALSE(hc_freeIn2("X", h));
  const hcFormula unfolded = hc_replace(t, "X", h, h->node.a);
  // X occurs in the body, so unfolding gives a new record; Y does not occur, so the body is
  // returned as is.
  EXPECT_NE(unfolded, h->node.a);
  EXPECT_EQ(hc_replace(t, "Y", h, h->node.a), h->node.a);
}

}  // namespace
