// The random-model operations that the frame tables do not reach, and the
// model generator's own error and formula syntaxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "FormulaCompat.hpp"
#include "GenCommon.hpp"
#include "Model.hpp"
#include "ZerlUtils.hpp"
#include "model-gen/ModelGen.hpp"
#include "model-gen/Model_gen.hpp"
#include "runtime/random.hpp"

namespace zerl {
namespace {

using Values = std::vector<functor_element>;

// The fixture runs these initialisers once for the whole suite, before the first test in it, in
// the order listed.
class RandomModels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ZerlUtils_init();
    CoAlgFormula_init();
    Model_init();
    GenCommon_init();
    Model_gen_init();
  }
};

// 0, 1, 2, ... on successive draws: shows the order of the draws.
Gen<std::int64_t> counter() {
  // Every copy of the returned Gen captures the same shared counter. So passing `c` several times
  // still draws one running sequence 0, 1, 2, …. The RandomState argument is ignored.
  return Gen<std::int64_t>([n = std::make_shared<std::int64_t>(0)](RandomState&) { return (*n)++; });
}

TEST_F(RandomModels, ValuesAreDrawnFromTheirPartsInOrder) {
  RandomState rs(1);
  const Gen<std::int64_t> c = counter();
  // The numerator is drawn first and gets 0, then the denominator gets 1. Drawing the other way
  // round would give 1/0.
  const functor_element r = Model_gen::m_rat(c, c)(rs);
  EXPECT_EQ(r.num(), 0);
  EXPECT_EQ(r.den(), 1);
  // The tuple's parts continue the same count from left to right: 2 for the int, 3 for the id
  // "x3", and 4 for the float, mapped to 4.5.
  const functor_element t = Model_gen::m_tuple({
      Model_gen::m_int(c),
      Model_gen::m_id(gen::map(c, [](std::int64_t i) { return "x" + std::to_string(i); })),
      Model_gen::m_float(gen::map(c, [](std::int64_t i) { return static_cast<double>(i) + 0.5; })),
  })(rs);
  EXPECT_EQ(t, Model::tuple({Model::int_(2), Model::id("x3"), Model::float_(4.5)}));
  // An empty list of parts yields the empty tuple.
  EXPECT_EQ(Model_gen::m_tuple({})(rs), Model::tuple({}));
}

TEST_F(RandomModels, GameAtomsAreAnOwnerAndAPriorityUpToA) {
  RandomState rs(2);
  // With bound 2 the atoms are {owner, p0..p2}: the priorities run from 0 up to and including the
  // argument, for each of the owners e and a.
  const Gen<functor_element> g = Model_gen::game_atoms_(2);
  Values expected;
  for (const functor_element& owner : {Model_gen::e(), Model_gen::a()})
    for (const char* p : {"p0", "p1", "p2"}) expected.push_back(Model::set({owner, Model::id(p)}));
  std::vector<bool> seen(expected.size());
  // Every one of 200 draws must be one of the six atoms. ASSERT stops at the first draw outside
  // them, and `seen` then has to cover all six.
  for (int i = 0; i < 200; ++i) {
    const auto it = std::find(expected.begin(), expected.end(), g(rs));
    ASSERT_NE(it, expected.end());
    seen[static_cast<std::size_t>(it - expected.begin())] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 6);
  // A negative bound throws when the generator is built, before any draw.
  EXPECT_THROW(Model_gen::game_atoms_(-1), InvalidArgument);
}

// Whether no member of the family is a subset of another.
bool incomparable(const functor_element& family) {
  // Each ordered pair of distinct indices is checked. Two equal members therefore count as subsets
  // of each other and make the result false. A family with zero or one member is incomparable.
  const fe_elements sets = family.elements();
  // `a` is a subset of `b` when each element of `a` is found in `b` by linear search, so an empty
  // `a` is a subset of anything.
  auto subset = [](fe_elements a, fe_elements b) {
    return std::all_of(a.begin(), a.end(), [&](const functor_element& x) {
      return std::find(b.begin(), b.end(), x) != b.end();
    });
  };
  for (std::size_t i = 0; i < sets.size(); ++i)
    for (std::size_t j = 0; j < sets.size(); ++j)
      if (i != j && subset(sets[i].elements(), sets[j].elements())) return false;
  return true;
}

TEST_F(RandomModels, EffectivityStructuresGiveEveryCoalitionIncomparableNeighbourhoods) {
  const Values worlds = {Model::id("s0"), Model::id("s1"), Model::id("s2")};
  // With 2 agents, every draw's table has exactly the four coalitions over {1, 2}, in the table's
  // iteration order {}, {2}, {1,2}, {1}.
  const Gen<functor_element> g = Model_gen::effectivity_struct(2, worlds);
  RandomState rs(3);
  std::size_t most = 0;
  for (int i = 0; i < 100; ++i) {
    Values coalitions;
    // For each coalition, the family must be an antichain and name only the three given worlds.
    g(rs).table().iter([&](const functor_element& c, const functor_element& family) {
      coalitions.push_back(c);
      EXPECT_TRUE(incomparable(family)) << string_of_fe(family);
      for (const functor_element& n : family.elements())
        for (const functor_element& w : n.elements())
          EXPECT_NE(std::find(worlds.begin(), worlds.end(), w), worlds.end());
      most = std::max(most, family.elements().size());
    });
    const functor_element one = Model::int_(1), two = Model::int_(2);
    EXPECT_EQ(coalitions, (Values{Model::set({}), Model::set({two}), Model::set({one, two}), Model::set({one})}));
  }
  // `most` is the largest family size over all 100 draws.
  EXPECT_GE(most, 2u);  // the families are not all one neighbourhood or none

  RandomState one(4);
  // With 0 agents the table holds only one coalition.
  EXPECT_EQ(Model_gen::effectivity_struct(0, worlds)(one).table().length(), 1u);
  EXPECT_THROW(Model_gen::effectivity_struct(-1, worlds), InvalidArgument);
}

TEST_F(RandomModels, LabelledModelsAreMultimodalUnlessAsked) {
  using Entry = Gen<functor_element> (*)(Model_gen::Count, Model_gen::Count, bool);
  using Inner = Gen<functor_element> (*)(bool, Model_gen::Count, Model_gen::Count);
  const std::vector<std::pair<Entry, Inner>> entries = {
      {Model_gen::k_model, Model_gen::k_model_inner},
      {Model_gen::k_game, Model_gen::k_game_inner},
      {Model_gen::kd_model, Model_gen::kd_model_inner},
      {Model_gen::kd_game, Model_gen::kd_game_inner},
      {Model_gen::monotone_model, Model_gen::monotone_model_inner},
      {Model_gen::monotone_game, Model_gen::monotone_game_inner},
  };
  // Each entry point, called with (n, m, flag), must give the same model as its inner form called
  // with (flag, n, m), for both flag values and five seeds.
  for (const auto& [entry, inner] : entries) {
    for (std::uint64_t seed = 0; seed < 5; ++seed) {
      // Four states with the same seed, so each generator call starts from the same random
      // sequence.
      RandomState a(seed), b(seed), c(seed), d(seed);
      EXPECT_EQ(entry(3, 4, false)(a), inner(false, 3, 4)(b));
      EXPECT_EQ(entry(3, 4, true)(c), inner(true, 3, 4)(d));
    }
  }
}

// This test has no fixture, so it calls the initialisers it needs itself.
TEST(ModelGenHelpers, SyntaxesByName) {
  ZerlUtils_init();
  CoAlgFormula_init();
  const formula f = AND(AP("p"), NOT(AP("q")));
  const std::vector<std::pair<std::string, std::string>> endings = {
      {"ZERL", ".zerl"}, {"FaCT++", ".fact"}, {"MLsolver", ".mlsover"}, {"TATL", ".tatl"}};
  for (const auto& [name, ending] : endings) {
    EXPECT_EQ(ModelGen::fileEnding(name), ending);
    std::string text;
    ModelGen::matchSyntax(name)(text, f);
    // Only the presence of the atom p is checked for each syntax.
    EXPECT_NE(text.find('p'), std::string::npos) << name;
  }
  std::string zerl;
  ModelGen::matchSyntax("ZERL")(zerl, f);
  // For ZERL the text written is exactly exportFormula's output.
  EXPECT_EQ(zerl, exportFormula(f));
  // FaCT++ goes through the description-logic conversion, TATL knows no K.
  std::string buf;
  EXPECT_THROW(ModelGen::matchSyntax("FaCT++")(buf, ENFORCES({1}, AP("p"))), CoAlgException);
  EXPECT_THROW(ModelGen::matchSyntax("TATL")(buf, EX("a", AP("p"))), ExportException);

  // Names match exactly and case-sensitively, so "zerl" and "MLSolver" fail, as does the empty
  // name. The report quotes the name given.
  for (const std::string bad : {"zerl", "MLSolver", ""}) {
    try {
      ModelGen::matchSyntax(bad);
      ADD_FAILURE() << bad;
    } catch (const Failure& e) {
      EXPECT_EQ(e.report(), "Failure(\"unsupported syntax: " + bad + "\")");
    }
    EXPECT_THROW(ModelGen::fileEnding(bad), Failure);
  }
}

TEST(ModelGenHelpers, ExcIsReportedByItsQualifiedName) {
  // The report uses the qualified name Model-gen.Exc with the quoted message.
  EXPECT_EQ(ModelGen::Exc("no such model").report(), "Model-gen.Exc(\"no such model\")");
}

}  // namespace
}  // namespace zerl
