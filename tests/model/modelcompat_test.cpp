/*
 * Tests the conversion of a coalition-logic model into an interpreted system. The model is a map
 * from world ids to pairs: a set of atoms, and a game form made of move counts followed by a table
 * from profiles to successors. The tests compare the whole printed text of small models, the order
 * every list follows, the groups made for coalitions, the errors raised for ill-shaped models, and
 * the standalone helpers for world tests and sections. Helper builders add bindings in a fixed
 * order, so the expected output is deterministic. Expressions are compared through a one-line
 * pretty print.
 */
#include "ModelCompat.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CoAlgFormula.hpp"
#include "runtime/error.hpp"

namespace {

using zerl::fe_table;
using zerl::functor_element;
using zerl::mcmas_formula;
namespace Model = zerl::Model;
namespace MC = zerl::ModelCompat;
namespace ISPL = zerl::ISPL;

functor_element id(const std::string& s) { return Model::id(s); }

// Wraps each name as an id element, keeping the order of l.
std::vector<functor_element> ids(const std::vector<std::string>& l) {
  std::vector<functor_element> r;
  for (const std::string& s : l) r.push_back(id(s));
  return r;
}

// A set whose element list is l (Model::set keeps first occurrences in
// reverse order). Tests never make an equal set in another order.
functor_element atoms(const std::vector<std::string>& l) {
  std::vector<functor_element> r = ids(l);
  // Reversing first cancels the reversal in Model::set, so for l = {"p", "q"} the set's element
  // list is p, q again.
  return Model::set({r.rbegin(), r.rend()});
}

// A profile tuple of integer moves, one per player: ints({1, 2}) is read as ag1 playing a1 and ag2
// playing a2, as the expected conditions below show.
functor_element ints(const std::vector<std::int64_t>& l) {
  std::vector<functor_element> r;
  for (std::int64_t n : l) r.push_back(Model::int_(n));
  return Model::tuple(std::move(r));
}

// One row of a world's move table: the moves of every player, then the id of the successor.
struct Move {
  std::vector<std::int64_t> profile;
  std::string target;
};

// (atoms, (n1, ..., nk, [profile: target, ...])), bindings in the given order.
functor_element world(const std::vector<std::string>& valuation, const std::vector<std::int64_t>& counts,
                      const std::vector<Move>& table) {
  fe_table t;
  // Rows are added in table order, and the converter's evolution lines for a world follow that
  // order.
  for (const Move& m : table) t.add(ints(m.profile), id(m.target));
  std::vector<functor_element> game;
  for (std::int64_t n : counts) game.push_back(Model::int_(n));
  // The move counts come first and the table last, so the game tuple has one element more than
  // there are players.
  game.push_back(Model::func(std::move(t)));
  return Model::tuple({atoms(valuation), Model::tuple(std::move(game))});
}

// The model with the worlds in the given order.
functor_element model(const std::vector<std::pair<std::string, functor_element>>& worlds) {
  fe_table t;
  // The converter follows this insertion order for the world enumeration, the evolution, the
  // protocol cases and the evaluation disjunctions.
  for (const auto& [w, c] : worlds) t.add(id(w), c);
  return Model::func(std::move(t));
}

std::string text(const ISPL::ispl_expression& e) {
  // Printing inside a horizontal box keeps the expression on one line. contents_and_reset returns
  // the buffer and empties it.
  zerl::StringFormatter sf;
  sf.open_hbox();
  ISPL::pp_print_expression(sf, e);
  return sf.contents_and_reset();
}

// Only the printed conditions of the cases, in order; the actions and the Other entry are left
// out.
std::vector<std::string> case_conditions(const ISPL::ispl_protocol& p) {
  std::vector<std::string> r;
  for (const auto& c : p.cases) r.push_back(text(c.condition));
  return r;
}

class ModelCompatTest : public ::testing::Test {
 protected:
  // Runs once, before any Model value of the suite is built.
  static void SetUpTestSuite() { zerl::Model_init(); }
};

TEST_F(ModelCompatTest, PrintsASmallModelWhole) {
  // Two players; s1 lets player 1 choose, s2 has one profile.
  const functor_element m =
      model({{"s1", world({"p"}, {2, 1}, {{{1, 1}, "s2"}, {{2, 1}, "s1"}})},
             {"s2", world({"p", "q"}, {1, 1}, {{{1, 1}, "s1"}})}});
  // The formula list becomes the Formulae section, and "s1" the initial world.
  const MC::mcmas_system s =
      MC::mcmas_model_of_cl_model({zerl::McGX("g_1", zerl::McAtom("q"))}, "s1", m);
  // Conditions name the players last to first (ag2, then ag1). ag1 may play a1 and a2 because s1
  // gives it two moves. Groups are listed as g_2, g_1_2, g_1. Trailing blanks are part of the
  // layout.
  const std::string expected =
      "Semantics = SingleAssignment;\n"
      "Agent Environment\n"
      "  Obsvars: world : { s1, s2 }; q : boolean; p : boolean; end Obsvars \n"
      "  \n"
      "  \n"
      "  Actions = { nop }; \n"
      "  Protocol: Other : { nop };  end Protocol \n"
      "  Evolution:\n"
      "    world = s2 if (world = s1 and (ag2.Action = a1 and ag1.Action = a1));\n"
      "    world = s1 if (world = s1 and (ag2.Action = a1 and ag1.Action = a2));\n"
      "    world = s1 if (world = s2 and (ag2.Action = a1 and ag1.Action = a1));\n"
      "    end Evolution\n"
      "end Agent\n"
      "Agent ag1\n"
      "  Lobsvars = {  };\n"
      "  Vars: novar : { noval }; end Vars \n"
      "  \n"
      "  Actions = { a1, a2 }; \n"
      "  Protocol:\n"
      "    Environment.world = s1 : { a1, a2 };\n"
      "    Environment.world = s2 : { a1 };\n"
      "     end Protocol \n"
      "  Evolution: novar = noval if novar = noval; end Evolution\n"
      "end Agent\n"
      "Agent ag2\n"
      "  Lobsvars = {  };\n"
      "  Vars: novar : { noval }; end Vars \n"
      "  \n"
      "  Actions = { a1 }; \n"
      // Up to the blank of the empty Other item, exactly 78 columns.
      "  Protocol: Environment.world = s1 : { a1 }; Environment.world = s2 : { a1 }; \n"
      "    end Protocol \n"
      "  Evolution: novar = noval if novar = noval; end Evolution\n"
      "end Agent\n"
      "Evaluation\n"
      "  q if Environment.world = s2;\n"
      "  p if (Environment.world = s1 or Environment.world = s2);\n"
      "end Evaluation\n"
      "InitStates Environment.world = s1;\n"
      "end InitStates\n"
      "Groups g_2 = { ag2 }; g_1_2 = { ag1, ag2 }; g_1 = { ag1 }; end Groups\n"
      "Formulae <g_1>X q; end Formulae\n";
  // The full text is compared, so any change in spacing or line breaking fails this test.
  EXPECT_EQ(MC::I.string_of_interpreter_system(s), expected);
}

TEST_F(ModelCompatTest, OneWorldOnePlayer) {
  // With no formulae there is no Formulae section, and with no atoms the Evaluation section holds
  // nothing.
  const MC::mcmas_system s =
      MC::mcmas_model_of_cl_model({}, "s1", model({{"s1", world({}, {1}, {{{1}, "s1"}})}}));
  const std::string expected =
      "Semantics = SingleAssignment;\n"
      "Agent Environment\n"
      "  Obsvars: world : { s1 }; end Obsvars \n"
      "  \n"
      "  \n"
      "  Actions = { nop }; \n"
      "  Protocol: Other : { nop };  end Protocol \n"
      "  Evolution: world = s1 if (world = s1 and ag1.Action = a1); end Evolution\n"
      "end Agent\n"
      "Agent ag1\n"
      "  Lobsvars = {  };\n"
      "  Vars: novar : { noval }; end Vars \n"
      "  \n"
      "  Actions = { a1 }; \n"
      "  Protocol: Environment.world = s1 : { a1 };  end Protocol \n"
      "  Evolution: novar = noval if novar = noval; end Evolution\n"
      "end Agent\n"
      "Evaluation \n"
      "end Evaluation\n"
      "InitStates Environment.world = s1;\n"
      "end InitStates\n"
      "Groups g_1 = { ag1 }; end Groups\n";
  EXPECT_EQ(MC::I.string_of_interpreter_system(s), expected);
}

// Worlds stored as s3, s1, s2: every list that follows the worlds follows
// that order, and the atoms come in reverse order of first occurrence.
TEST_F(ModelCompatTest, OneWorldOrderForEverything) {
  // Player 1 has count 0 in every world, yet the profiles still give it move 1; the converter
  // takes both as they stand.
  const functor_element m =
      model({{"s3", world({"p", "q"}, {0, 1}, {{{1, 1}, "s1"}})},
             {"s1", world({"q", "r"}, {0, 3}, {{{1, 2}, "s2"}, {{1, 3}, "s3"}})},
             {"s2", world({"p", "r"}, {0, 2}, {{{1, 1}, "s3"}})}});
  // s0 is not a world of the model; it is still copied into InitStates, as the final checks show.
  const MC::mcmas_system s = MC::mcmas_model_of_cl_model({}, "s0", m);

  const auto& env = *s.environment;
  ASSERT_EQ(env.obsvars.size(), 4u);
  EXPECT_EQ(std::get<ISPL::EnumVar>(env.obsvars[0]).name, "world");
  // The enumeration keeps the stored order s3, s1, s2, not name order.
  EXPECT_EQ(std::get<ISPL::EnumVar>(env.obsvars[0]).values, (std::vector<std::string>{"s3", "s1", "s2"}));
  std::vector<std::string> bools;
  // Every obsvar after world is a boolean, one per atom.
  for (std::size_t i = 1; i < env.obsvars.size(); ++i) bools.push_back(std::get<ISPL::BoolVar>(env.obsvars[i]).name);
  EXPECT_EQ(bools, (std::vector<std::string>{"r", "q", "p"}));

  std::vector<std::string> lines;
  for (const auto& e : env.evolution) {
    // Each evolution entry assigns only world.
    ASSERT_EQ(e.assignments.size(), 1u);
    // The ":=" separator belongs to this test's own label, built from the parts.
    lines.push_back(e.assignments[0].var + " := " + text(e.assignments[0].value) + " if " + text(e.condition));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "world := s1 if (world = s3 and (ag2.Action = a1 and ag1.Action = a1))",
                       "world := s2 if (world = s1 and (ag2.Action = a2 and ag1.Action = a1))",
                       "world := s3 if (world = s1 and (ag2.Action = a3 and ag1.Action = a1))",
                       "world := s3 if (world = s2 and (ag2.Action = a1 and ag1.Action = a1))",
                   }));

  std::vector<std::string> evaluation;
  for (const auto& e : s.evaluation) evaluation.push_back(e.atom + ": " + text(e.condition));
  EXPECT_EQ(evaluation, (std::vector<std::string>{
                            "r: (Environment.world = s1 or Environment.world = s2)",
                            "q: (Environment.world = s3 or Environment.world = s1)",
                            "p: (Environment.world = s3 or Environment.world = s2)",
                        }));

  ASSERT_EQ(s.agents.size(), 2u);
  const std::vector<std::string> order{"Environment.world = s3", "Environment.world = s1",
                                       "Environment.world = s2"};
  // Player 1 has no moves anywhere: still one action, empty cases.
  EXPECT_EQ(s.agents[0].actions, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(case_conditions(s.agents[0].protocol), order);
  for (const auto& c : s.agents[0].protocol.cases) EXPECT_TRUE(c.actions.empty());
  // Player 2: the largest move count, and each world's own.
  EXPECT_EQ(s.agents[1].actions, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(case_conditions(s.agents[1].protocol), order);
  std::vector<std::vector<std::string>> allowed;
  for (const auto& c : s.agents[1].protocol.cases) allowed.push_back(c.actions);
  // Each world's case allows the moves of that world's count (s3: 1, s1: 3, s2: 2). The action
  // list a1..a3 comes from the largest count.
  EXPECT_EQ(allowed, (std::vector<std::vector<std::string>>{{"a1"}, {"a1", "a2", "a3"}, {"a1", "a2"}}));
  EXPECT_TRUE(s.agents[1].protocol.other.empty());

  // The initial world is printed as given, even though it is not in the model.
  EXPECT_EQ(text(s.init_states), "Environment.world = s0");
  EXPECT_TRUE(s.fairness.empty());
  EXPECT_TRUE(s.formulae.empty());
}

TEST_F(ModelCompatTest, EveryNonEmptyCoalitionIsAGroup) {
  struct Case {
    std::vector<std::int64_t> counts;
    std::vector<std::int64_t> profile;
    std::vector<std::string> groups;
  };
  // For each case, the groups are expected in the order the converter lists the non-empty subsets
  // of the players. With 2 players that is g_2, g_1_2, g_1. With zero players there are no groups
  // and no agents.
  const Case cases[] = {
      {{}, {1}, {}},
      {{1}, {1}, {"g_1 = ag1"}},
      {{1, 1}, {1, 1}, {"g_2 = ag2", "g_1_2 = ag1 ag2", "g_1 = ag1"}},
      {{1, 1, 1},
       {1, 1, 1},
       {"g_3 = ag3", "g_2_3 = ag2 ag3", "g_2 = ag2", "g_1_2 = ag1 ag2", "g_1_2_3 = ag1 ag2 ag3",
        "g_1_3 = ag1 ag3", "g_1 = ag1"}},
  };
  for (const Case& c : cases) {
    const MC::mcmas_system s =
        MC::mcmas_model_of_cl_model({}, "w", model({{"w", world({}, c.counts, {{c.profile, "w"}})}}));
    std::vector<std::string> got;
    for (const auto& g : s.groups) {
      std::string line = g.name + " =";
      // Group members are expected to be Agent references; any other alternative makes std::get
      // throw.
      for (const auto& r : g.members) line += " " + std::get<ISPL::Agent>(r).name;
      got.push_back(line);
    }
    // The player count is appended to the message so a failure names its case.
    EXPECT_EQ(got, c.groups) << c.counts.size() << " players";
    EXPECT_EQ(s.agents.size(), c.counts.size());
  }
}

// Ill-shaped models: the first error met, and no system.
TEST_F(ModelCompatTest, BadModelsFail) {
  // A well-formed world content, used where a case needs a valid world before the broken one.
  const auto good = [] { return world({}, {1}, {{{1}, "s1"}}); };
  // Wraps the parts as a game form with an empty atom set, so a case varies only the game tuple.
  const auto game = [](std::vector<functor_element> parts) {
    return Model::tuple({atoms({}), Model::tuple(std::move(parts))});
  };
  // Maps keys of any kind to world ids, so that profiles which are not tuples can be tried.
  const auto table = [](std::vector<std::pair<functor_element, std::string>> bindings) {
    fe_table t;
    for (auto& [k, v] : bindings) t.add(k, id(v));
    return Model::func(std::move(t));
  };
  // Common prefix of the converter's pattern-match failure reports; each case appends its own
  // position.
  const std::string at = "File \"src/ModelCompat\", line ";
  struct Case {
    const char* what;
    std::function<functor_element()> make;
    std::string report;
  };
  // Some cases put a valid s1 first, so the error comes from a later world. Each case expects the
  // report of the first check that fails.
  const Case cases[] = {
      {"not a map", [] { return id("s1"); }, at + "37, characters 8-13: Pattern matching failed"},
      {"no worlds", [] { return model({}); }, "Failure(\"hd\")"},
      {"contents not a pair",
       [&] { return model({{"s1", good()}, {"s2", Model::tuple({atoms({})})}}); },
       at + "44, characters 4-9: Pattern matching failed"},
      {"atoms not a set",
       [&] { return model({{"s1", Model::tuple({id("p"), Model::tuple({Model::int_(1)})})}}); },
       at + "48, characters 4-9: Pattern matching failed"},
      {"game form not a tuple",
       [&] { return model({{"s1", Model::tuple({atoms({}), id("g")})}}); },
       at + "52, characters 4-9: Pattern matching failed"},
      {"empty first game form", [&] { return model({{"s1", game({})}}); },
       "Invalid_argument(\"List.init\")"},
      {"move count not an integer",
       [&] { return model({{"s1", good()}, {"s2", game({id("x"), table({})})}}); },
       at + "63, characters 6-11: Pattern matching failed"},
      {"missing move count",
       [&] { return model({{"s1", world({}, {1, 1}, {{{1, 1}, "s1"}})}, {"s2", game({Model::int_(1)})}}); },
       "Failure(\"nth\")"},
      {"no players, then an empty game form",
       [&] { return model({{"s1", game({table({})})}, {"s2", game({})}}); }, "Failure(\"hd\")"},
      {"move table not a map",
       [&] { return model({{"s1", game({Model::int_(1), id("t")})}}); },
       at + "105, characters 6-11: Pattern matching failed"},
      {"profile not a tuple",
       [&] { return model({{"s1", game({Model::int_(1), table({{Model::int_(1), "s1"}})})}}); },
       at + "92, characters 4-9: Pattern matching failed"},
      {"move not an integer",
       [&] { return model({{"s1", game({Model::int_(1), table({{Model::tuple({id("m")}), "s1"}})})}}); },
       at + "88, characters 6-11: Pattern matching failed"},
      {"empty profile",
       [&] { return model({{"s1", game({Model::int_(1), table({{Model::tuple({}), "s1"}})})}}); },
       "Failure(\"tl\")"},
  };
  for (const Case& c : cases) {
    const functor_element m = c.make();
    try {
      // Reaching the next line means the conversion returned instead of throwing, which fails the
      // case.
      MC::mcmas_model_of_cl_model({}, "s1", m);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const zerl::Error& e) {
      // Any zerl::Error is compared by its report text. Other exception types escape the loop and
      // fail the test.
      EXPECT_EQ(e.report(), c.report) << c.what;
    }
  }
}

// Shapes beyond those checked are exported as they are: a profile longer
// than the players, successors that are no worlds, moves beyond the counts.
TEST_F(ModelCompatTest, UncheckedShapesPassThrough) {
  // A single player with one move is given profile (7, 2) and the successor "elsewhere", which is
  // no world. The conversion goes through anyway.
  const MC::mcmas_system s = MC::mcmas_model_of_cl_model(
      {}, "nowhere", model({{"s1", world({}, {1}, {{{7, 2}, "elsewhere"}})}}));
  ASSERT_EQ(s.environment->evolution.size(), 1u);
  const auto& e = s.environment->evolution[0];
  EXPECT_EQ(text(e.assignments[0].value), "elsewhere");
  // The profile's length decides the player names in the condition, so ag2 appears although there
  // is one player.
  EXPECT_EQ(text(e.condition), "(world = s1 and (ag2.Action = a2 and ag1.Action = a7))");
  // Agents follow the move counts (one), not the profile length (two).
  EXPECT_EQ(s.agents.size(), 1u);
}

TEST_F(ModelCompatTest, WorldTestsAndSections) {
  // world_of_fe prints any element, tuples included, the same way string_of_fe does.
  EXPECT_EQ(MC::world_of_fe(Model::tuple({id("a"), Model::int_(3)})),
            zerl::string_of_fe(Model::tuple({id("a"), Model::int_(3)})));
  EXPECT_EQ(text(MC::env_at_world(id("s1"))), "Environment.world = s1");
  EXPECT_EQ(text(MC::env_at_worlds(ids({"s1"}))), "Environment.world = s1");
  // Several worlds are joined by nested binary ors, the leftmost pair innermost.
  EXPECT_EQ(text(MC::env_at_worlds(ids({"s1", "s2", "s3"}))),
            "((Environment.world = s1 or Environment.world = s2) or Environment.world = s3)");
  // The InitStates section text has no final newline.
  EXPECT_EQ(MC::point_for_mcmas_model(id("s1")), "InitStates Environment.world = s1;\nend InitStates");
  // Each formula is followed by a semicolon.
  EXPECT_EQ(MC::formulae_for_mcmas_model({zerl::McAtom("p"), zerl::McAtom("q")}),
            "Formulae p; q;\nend Formulae");
}

}  // namespace
