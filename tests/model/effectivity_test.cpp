/*
 * Turns concurrent game forms into effectivity functions, minimizes those, and converts whole
 * models world by world, checking the text that string_of_fe prints. A game form is a tuple of
 * each agent's move count followed by a function from move profiles, tuples of moves, to successor
 * worlds; a model maps each world to its atoms and its game form. Values are compared by printed
 * text or by same, and malformed input by the report of the Error it raises.
 */
#include "EffectivityFrames.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Model.hpp"
#include "ZerlUtils.hpp"
#include "runtime/error.hpp"

namespace {

using namespace zerl;
using namespace zerl::EffectivityFrames;
using Elems = std::vector<functor_element>;
using Bindings = std::vector<std::pair<functor_element, functor_element>>;

class Effectivity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Model_init(); }
};

functor_element id(const std::string& s) { return Model::id(s); }
functor_element num(std::int64_t n) { return Model::int_(n); }
functor_element tup(Elems es) { return Model::tuple(std::move(es)); }
functor_element set(Elems es) { return Model::set(std::move(es)); }

functor_element map(const Bindings& bs) {
  fe_table t(16);
  for (const auto& [k, v] : bs) t.add(k, v);
  return Model::func(std::move(t));
}

// Two agents with two moves each; every profile leads to s0 but ( 2, 2 ).
functor_element two_by_two() {
  // The two 2s are the move counts of agents 1 and 2, and the map covers all four profiles.
  return tup({num(2), num(2),
              map({{tup({num(1), num(1)}), id("s0")},
                   {tup({num(1), num(2)}), id("s0")},
                   {tup({num(2), num(1)}), id("s0")},
                   {tup({num(2), num(2)}), id("s1")}})});
}

std::string report_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.report();
  }
  return "no error";
}

TEST_F(Effectivity, TheFunctionOfAGameFormAndItsMinimalSets) {
  // Traced: agent 1 alone picks move 1 and gets s0 whatever agent 2 does, so { 1 } forces { s0 }
  // besides the full set; together they pick any profile and force { s0 } or { s1 }; the empty
  // coalition forces only { s0, s1 }.
  functor_element e = effectivity_function_of_game_form(two_by_two());
  EXPECT_EQ(string_of_fe(e),
            "[\n"
            "  {  }: { { s0, s1 } },\n"
            "  { 2 }: { { s0 }, { s0, s1 } },\n"
            "  { 1 }: { { s0 }, { s0, s1 } },\n"
            "  { 2, 1 }: { { s0 }, { s1 } }\n"
            "]");
  const std::string full = string_of_fe(e);
  // Only sets with no smaller subset in the same family stay, so { s0, s1 } goes wherever { s0 }
  // is also there.
  functor_element m = minimize_effectivity_function(e);
  const std::string minimal =
      "[\n"
      "  {  }: { { s0, s1 } },\n"
      "  { 2 }: { { s0 } },\n"
      "  { 1 }: { { s0 } },\n"
      "  { 2, 1 }: { { s0 }, { s1 } }\n"
      "]";
  EXPECT_EQ(string_of_fe(m), minimal);
  // The argument, a value that others may share, stays as it was.
  EXPECT_EQ(string_of_fe(e), full);
  EXPECT_NE(full, minimal);
}

TEST_F(Effectivity, CoalitionsComeInTheOrderOfThePowerSequence) {
  functor_element g = tup({num(1), num(1), num(1), map({{tup({num(1), num(1), num(1)}), id("s0")}})});
  std::vector<std::string> keys;
  effectivity_function_of_game_form(g).table().iter(
      [&](const functor_element& k, const functor_element&) { keys.push_back(string_of_fe(k)); });
  // Coalitions follow binary counting with agent 3 as the lowest bit: {}, {3}, {2}, {3, 2}, {1}
  // and so on.
  EXPECT_EQ(keys, (std::vector<std::string>{"{ \n}", "{ 3\n}", "{ 2\n}", "{ 3, 2\n}", "{ 1\n}", "{ 3, 1\n}",
                                            "{ 2, 1\n}", "{ 3, 2, 1\n}"}));
}

TEST_F(Effectivity, GameFormsWithoutAgentsMovesOrUsedBindings) {
  const struct {
    functor_element g;
    const char* text;
  } cases[] = {
      {tup({map({{tup({}), id("s0")}})}), "[ {  }: { { s0 } }\n]"},
      // No profiles: a coalition with the agent without moves has no choice.
      {tup({num(2), num(0), map({})}), "[ {  }: { {  } }, { 2 }: {  }, { 1 }: { {  } }, { 2, 1 }: {  }\n]"},
      // Bindings that are not profiles are never looked up.
      {tup({num(1), map({{tup({num(1)}), id("s0")}, {tup({num(2)}), id("s1")}, {id("s2"), id("s3")}})}),
       "[ {  }: { { s0 } }, { 1 }: { { s0 } }\n]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(string_of_fe(minimize_effectivity_function(effectivity_function_of_game_form(c.g))), c.text);
  }
}

TEST_F(Effectivity, MinimaKeepTheirOrderInTheSet) {
  functor_element a = id("a"), b = id("b"), c = id("c"), d = id("d");
  // Stored as { a, b }, { c }, { a }, { b, c, d }.
  functor_element s = set({set({d, c, b}), set({a}), set({c}), set({b, a})});
  ASSERT_EQ(string_of_fe(s), "{ { a, b }, { c }, { a }, { b, c, d }\n}");
  functor_element f = map({{set({}), s}});
  // { a, b } is dropped for { a } and { b, c, d } for { c }; the survivors keep the stored order,
  // { c } before { a }.
  EXPECT_EQ(string_of_fe(minimize_effectivity_function(f)), "[ {  }: { { c }, { a } }\n]");
}

// Long sets of sets: the walk of TList::minima_by over the stored order is
// the reference.
TEST_F(Effectivity, MinimaOfLongSetsAreThoseOfTheWalk) {
  const Elems atoms = {id("a"), id("b"), id("c"), id("d"), id("e"), id("f")};
  // Seeds 3, 5, 7 and 11 keep a mask only when (mask * 37 + seed) % 5 is 0 or 1 and rotate which
  // atom each bit stands for; seed 0 keeps all 64 subsets, the empty one included, so its only
  // minimum is the empty set.
  for (int seed : {3, 5, 7, 11, 0}) {
    Elems sets;
    for (unsigned mask = seed == 0 ? 0 : 1; mask < 64; ++mask) {
      if (seed != 0 && (mask * 37 + static_cast<unsigned>(seed)) % 5 > 1) continue;
      Elems members;
      for (unsigned i = 0; i < 6; ++i) {
        if (mask & (1u << ((i + static_cast<unsigned>(seed)) % 6))) members.push_back(atoms[i]);
      }
      sets.push_back(set(members));
    }
    ASSERT_GT(sets.size(), 16u);
    functor_element s = set(sets);
    const auto elems = [](const functor_element& v) { return Elems(v.elements().begin(), v.elements().end()); };
    functor_element expected = set(TList::minima_by(
        [&elems](const functor_element& a, const functor_element& b) { return TList::subsetEq(elems(a), elems(b)); },
        elems(s)));
    // Minimization runs on a function with one binding, from the empty coalition to s, and the
    // result is read back under that key.
    functor_element got = minimize_effectivity_function(map({{set({}), s}})).table().find(set({}));
    EXPECT_EQ(string_of_fe(got), string_of_fe(expected)) << "seed " << seed;
  }
}

TEST_F(Effectivity, AModelOfTwoWorlds) {
  functor_element s0 = id("s0"), s1 = id("s1");
  // World s0 has atom p and the two-agent form; s1 has no atoms and a one-agent form whose only
  // profile leads back to s0.
  functor_element cgf = map({
      {s0, tup({set({id("p")}), two_by_two()})},
      {s1, tup({set({}), tup({num(1), map({{tup({num(1)}), s0}})})})},
  });
  EXPECT_EQ(string_of_fe(eFModel_from_CGFModel(cgf)),
            "[\n"
            "  s0:\n"
            "    ( { p },\n"
            "      [\n"
            "        {  }: { { s0, s1 } },\n"
            "        { 2 }: { { s0 } },\n"
            "        { 1 }: { { s0 } },\n"
            "        { 2, 1 }: { { s0 }, { s1 } } ] ),\n"
            "  s1: ( {  }, [ {  }: { { s0 } }, { 1 }: { { s0 } } ] )\n"
            "]");
}

// A model converts world by world as each game form alone, whatever the
// shapes met before: more shapes than a conversion keeps, some met again,
// and successors that make minimization drop sets.
TEST_F(Effectivity, AModelOfMixedShapesConvertsAsEachWorldAlone) {
  const std::vector<std::vector<std::int64_t>> shapes = {{2, 2}, {1}, {3}, {2, 1, 2}, {1, 1}, {3, 2}, {2},
                                                         {1, 3}, {2, 2}, {4}, {2, 2, 1}, {1}, {3, 2}};
  Bindings worlds;
  for (std::size_t w = 0; w < shapes.size(); ++w) {
    Elems form;
    for (std::int64_t n : shapes[w]) form.push_back(num(n));
    Bindings moves;
    for (const auto& profile : TList::combinations(TList::safe_map(
             [](std::int64_t n) { return TList::range(1, n); }, shapes[w]))) {
      Elems key;
      std::int64_t sum = 0;
      for (std::int64_t m : profile) {
        key.push_back(num(m));
        sum += m;
      }
      // The successor s((w + sum of moves) % 3) depends on the world, so each repeated shape gets
      // a different function.
      moves.push_back({tup(key), id("s" + std::to_string((w + static_cast<std::size_t>(sum)) % 3))});
    }
    form.push_back(map(moves));
    worlds.push_back({id("s" + std::to_string(w)), tup({set({}), tup(form)})});
  }
  const functor_element ef = eFModel_from_CGFModel(map(worlds));
  for (const auto& [w, content] : worlds) {
    const functor_element alone =
        minimize_effectivity_function(effectivity_function_of_game_form(content.elements()[1]));
    // Element 1 of each converted world must be the same as its game form converted and minimized
    // alone.
    EXPECT_TRUE(ef.table().find(w).elements()[1].same(alone)) << string_of_fe(w);
  }
}

TEST_F(Effectivity, BadModels) {
  const std::string match = "File \"src/EffectivityFrames\", line ";
  auto world = [](const functor_element& content) { return map({{id("s0"), content}}); };
  const functor_element atoms = set({});
  const struct {
    functor_element model;
    std::string report;
  } cases[] = {
      {tup({}), "Invalid_argument(\"Function expected\")"},
      {world(tup({atoms, two_by_two(), atoms})), match + "211, characters 6-11: Pattern matching failed"},
      {world(id("s1")), match + "211, characters 6-11: Pattern matching failed"},
      {world(tup({atoms, id("s1")})), "Invalid_argument(\"Tuple expected\")"},
      {world(tup({atoms, tup({})})), "Failure(\"hd\")"},
      {world(tup({atoms, tup({num(1), id("s1")})})), match + "156, characters 34-39: Pattern matching failed"},
      {world(tup({atoms, tup({id("n"), map({})})})), match + "156, characters 34-39: Pattern matching failed"},
      {world(tup({atoms, tup({num(-1), map({})})})), "Invalid_argument(\"List.init\")"},
      // ( 1, 2 ) is the first profile without a successor.
      {world(tup({atoms, tup({num(2), num(2), map({{tup({num(1), num(1)}), id("s0")}})})})),
       "Failure(\"Invalid concurrent game frame: No result for move: ( 1, 2\\n)\")"},
  };
  // Each malformed model fails with exactly its report: not a function, a world with three parts
  // or not a tuple, a game form not a tuple, empty, without a function, with a non-number or
  // negative count, or with a profile missing.
  for (const auto& c : cases) EXPECT_EQ(report_of([&] { eFModel_from_CGFModel(c.model); }), c.report);
  // Minimizing fails when a coalition's family holds something other than sets, here the bare
  // world s0.
  EXPECT_EQ(report_of([&] { minimize_effectivity_function(map({{set({}), set({id("s0")})}})); }),
            match + "97, characters 31-36: Pattern matching failed");
}

}  // namespace
