// Game models of small parity games, per kind of frame, and the short exit.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CoAlgMisc.hpp"
#include "Model.hpp"
#include "ZerlUtils.hpp"
#include "model-gen/Model_gen.hpp"
#include "model-gen/VOZerezuGames.hpp"
#include "paritygame/generatorregistry.hpp"
#include "paritygame/paritygame.hpp"

namespace zerl {
namespace {

using Paritygame::node;
using Paritygame::paritygame;

// (priority, owner, successors) of nodes 0, 1, ...
using Nodes = std::vector<std::tuple<std::int64_t, int, std::vector<node>>>;

// Node i of the game is entry i of `nodes`. Each node gets an empty description.
paritygame game_of(const Nodes& nodes) {
  return Paritygame::pg_init(static_cast<std::int64_t>(nodes.size()), [&](node i) {
    const auto& [prio, owner, succ] = nodes[static_cast<std::size_t>(i)];
    return std::make_tuple(prio, owner, succ, Paritygame::description());
  });
}

// Node 2 has no successors; 0 and 4 belong to eloise, 1 and 3 to abelard.
const Nodes kGame = {
    {2, 0, {0, 1}}, {1, 1, {2, 3}}, {0, 0, {}}, {3, 1, {1}}, {4, 0, {0, 1, 2, 3}},
};

// The worlds of a model, one "world: contents" line each, in map order: a
// line break and its indentation read as one blank.
std::vector<std::string> worlds(const functor_element& m) {
  std::vector<std::string> r;
  m.table().iter([&](const functor_element& w, const functor_element& v) {
    const std::string text = string_of_fe(w) + ": " + string_of_fe(v);
    std::string line;
    // Each newline and the spaces after it become one space, and trailing blanks are dropped. For
    // example "{\n    s1" reads "{ s1", so the expected lines do not depend on string_of_fe's
    // layout.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\n') {
        line += text[i];
        continue;
      }
      line += ' ';
      while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    r.push_back(line);
  });
  return r;
}

class GameModels : public ::testing::Test {
 protected:
  // The generator "test-two-nodes" builds node 0 with priority 5, owner 1 and successors parsed
  // from the words with stoi, plus node 1 with priority 6, owner 0 and no successors.
  static void SetUpTestSuite() {
    ZerlUtils_init();
    Model_init();
    Model_gen_init();
    // The words are the successors of a game's only node, 0.
    Generatorregistry::register_generator(
        [](const std::vector<std::string>& words) {
          std::vector<node> succ;
          for (const auto& w : words) succ.push_back(std::stoi(w));
          return game_of({{5, 1, succ}, {6, 0, {}}});
        },
        "test-two-nodes", "Two nodes");
  }
  // Puts the agent count back to 3, so the 0 set in CoalitionFramesGiveTheMovesToOneAgent does not
  // reach later tests.
  void TearDown() override { cl_set_num_agents(3); }

  // Parses the frame name with functor_of_string_ and returns the world lines of the game model
  // built for `nodes`.
  static std::vector<std::string> of(const std::string& frame, const Nodes& nodes = kGame) {
    return worlds(VOZerezuGames::zerl_game(functor_of_string_(frame, {}), game_of(nodes)));
  }
};

TEST_F(GameModels, RelationalFramesListTheSuccessors) {
  // Node i becomes world si, labelled with its owner (0 eloise, 1 abelard) and its priority pN.
  // The a0 set lists the successors in reverse of the node's order: node 0's {0, 1} reads { s1, s0
  // }. Node 2 without successors gets the empty set.
  const std::vector<std::string> k = {
      "s0: ( { eloise, p2 }, [ a0: { s1, s0 } ] )",
      "s1: ( { abelard, p1 }, [ a0: { s3, s2 } ] )",
      "s2: ( { eloise, p0 }, [ a0: {  } ] )",
      "s3: ( { abelard, p3 }, [ a0: { s1 } ] )",
      "s4: ( { eloise, p4 }, [ a0: { s3, s2, s1, s0 } ] )",
  };
  EXPECT_EQ(of("K"), k);
  // MultiModalKD gives the same model as K.
  EXPECT_EQ(of("MultiModalKD"), k);
}

TEST_F(GameModels, MonotoneNeighbourhoodsFollowTheOwners) {
  // s0: its own successor s0 gives the singletons of s0's successors,
  // abelard's s1 the one set of its successors. s4's family is the set of
  // s0's, which it therefore is, in s0's order.
  EXPECT_EQ(of("Monotone"), (std::vector<std::string>{
                                "s0: ( { eloise, p2 }, [ a0: { { s0 }, { s1 }, { s2, s3 } } ] )",
                                "s1: ( { abelard, p1 }, [ a0: { {  }, { s1 } } ] )",
                                "s2: ( { eloise, p0 }, [ a0: {  } ] )",
                                "s3: ( { abelard, p3 }, [ a0: { { s2 }, { s3 } } ] )",
                                "s4: ( { eloise, p4 }, [ a0: { { s0 }, { s1 }, { s2, s3 } } ] )",
                            }));
}

TEST_F(GameModels, CoalitionFramesGiveTheMovesToOneAgent) {
  // With the default 3 agents, one coordinate of each world counts the moves: the first for s0,
  // the second for s1 and s4. The third coordinate is 1 except for s2, which has no successors, a
  // 0 there and no profiles.
  EXPECT_EQ(of("CL"), (std::vector<std::string>{
                          "s0: ( { eloise, p2 }, ( 2, 1, 1, [ ( 1, 1, 1 ): s0, ( 2, 1, 1 ): s1 ] ) )",
                          "s1: ( { abelard, p1 }, ( 1, 2, 1, [ ( 1, 1, 1 ): s2, ( 1, 2, 1 ): s3 ] ) )",
                          "s2: ( { eloise, p0 }, ( 1, 1, 0, [  ] ) )",
                          "s3: ( { abelard, p3 }, ( 1, 1, 1, [ ( 1, 1, 1 ): s1 ] ) )",
                          "s4: ( { eloise, p4 }, ( 1, 4, 1, [ ( 1, 1, 1 ): s0, ( 1, 2, 1 ): s1, ( 1, 3, 1 ): "
                          "s2, ( 1, 4, 1 ): s3 ] ) )",
                      }));
  // Without agents the one empty profile keeps the largest successor.
  cl_set_num_agents(0);
  // With zero agents, s4's one empty profile maps to s3, its last successor.
  EXPECT_EQ(of("CoalitionLogic").back(), "s4: ( { eloise, p4 }, ( [ (  ): s3 ] ) )");
}

TEST_F(GameModels, GradedAndProbabilisticFramesShareTheSuccessors) {
  // Each successor gets 10 divided by the number of successors, rounded up. Two successors give 5,
  // one gives 10, and four give 10/4 = 2.5, which rounds up to 3.
  EXPECT_EQ(of("GML"), (std::vector<std::string>{
                           "s0: ( { eloise, p2 }, [ a0: [ s0: 5, s1: 5 ] ] )",
                           "s1: ( { abelard, p1 }, [ a0: [ s2: 5, s3: 5 ] ] )",
                           "s2: ( { eloise, p0 }, [ a0: [  ] ] )",
                           "s3: ( { abelard, p3 }, [ a0: [ s1: 10 ] ] )",
                           "s4: ( { eloise, p4 }, [ a0: [ s0: 3, s1: 3, s2: 3, s3: 3 ] ] )",
                       }));
  // Each successor gets 1 over the number of successors, written as a fraction. A single successor
  // gets 1/1, and PML_react gives the same model.
  const std::vector<std::string> pml = {
      "s0: ( { eloise, p2 }, [ a0: [ s0: 1/2, s1: 1/2 ] ] )",
      "s1: ( { abelard, p1 }, [ a0: [ s2: 1/2, s3: 1/2 ] ] )",
      "s2: ( { eloise, p0 }, [ a0: [  ] ] )",
      "s3: ( { abelard, p3 }, [ a0: [ s1: 1/1 ] ] )",
      "s4: ( { eloise, p4 }, [ a0: [ s0: 1/4, s1: 1/4, s2: 1/4, s3: 1/4 ] ] )",
  };
  EXPECT_EQ(of("PML"), pml);
  EXPECT_EQ(of("PML_react"), pml);
  // 10 / c rounded up.
  Nodes wide = {{0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  // Nine more nodes without successors make node 0's ten successors exist, so each gets 10/10 = 1.
  for (node i = 1; i < 10; ++i) wide.push_back({0, 0, {}});
  // Only the first 40 characters of s0's line are compared.
  EXPECT_EQ(of("GML", wide)[0].substr(0, 40), "s0: ( { eloise, p0 }, [ a0: [ s0: 1, s1:");
}

TEST_F(GameModels, UndefinedNodesAreNoWorlds) {
  paritygame g = game_of(kGame);
  // Priority -1 leaves node 1 without a world, so four remain. The other worlds keep their
  // numbers, so s2 follows s0, and s0 still lists s1 as a successor.
  Paritygame::pg_set_priority(g, 1, -1);
  const std::vector<std::string> ws = worlds(VOZerezuGames::zerl_game(functor::MultiModalK(), g));
  ASSERT_EQ(ws.size(), 4u);
  EXPECT_EQ(ws[0], "s0: ( { eloise, p2 }, [ a0: { s1, s0 } ] )");
  EXPECT_EQ(ws[1], "s2: ( { eloise, p0 }, [ a0: {  } ] )");
}

TEST_F(GameModels, OtherFramesFailAtTheFirstNode) {
  // Each of these frames throws MatchFailure with the same fixed location report. With no nodes
  // the same frame yields an empty map, so the failure comes only when a node is converted.
  for (const std::string frame : {"CLEF", "CLN", "PML_gen", "Id", "Const", "Choice", "Fusion"}) {
    try {
      of(frame);
      ADD_FAILURE() << frame;
    } catch (const MatchFailure& e) {
      EXPECT_EQ(
          e.report(),
          "File \"generators/model-gen/VOZerezuGames\", line 90, characters 4-9: Pattern matching failed");
    }
    // A game without defined nodes gives the empty map.
    EXPECT_TRUE(of(frame, {}).empty());
  }
}

TEST_F(GameModels, GeneratorsAreFoundByName) {
  // The generator is found by name and given the words. "1", "0" give node 0 the successors 1 and
  // 0, listed as { s1, s0 }.
  EXPECT_EQ(worlds(VOZerezuGames::game(functor::MultiModalK(), "test-two-nodes", {"1", "0"})),
            (std::vector<std::string>{"s0: ( { abelard, p5 }, [ a0: { s1, s0 } ] )",
                                      "s1: ( { eloise, p6 }, [ a0: {  } ] )"}));
  // An unknown generator name throws NotFound from both entry points.
  EXPECT_THROW(VOZerezuGames::game(functor::MultiModalK(), "no-such-game", {}), NotFound);
  EXPECT_THROW(VOZerezuGames::easy_exit_game(functor::MultiModalK(), "no-such-game", {}), NotFound);
}

TEST_F(GameModels, TheShortExitAddsTwoStates) {
  // The generated nodes are renumbered to s2 and s3. Two eloise states with priority 0 are added:
  // s1 loops to itself, and s0 moves to s2 and s1. The lines come in the map's iteration order.
  EXPECT_EQ(worlds(VOZerezuGames::easy_exit_game(functor::MultiModalK(), "test-two-nodes", {"0", "1"})),
            (std::vector<std::string>{
                "s2: ( { abelard, p5 }, [ a0: { s3, s2 } ] )", "s3: ( { eloise, p6 }, [ a0: {  } ] )",
                "s1: ( { eloise, p0 }, [ a0: { s1 } ] )", "s0: ( { eloise, p0 }, [ a0: { s2, s1 } ] )"}));
  // The owners and controllers are those of the renumbered states.
  EXPECT_EQ(worlds(VOZerezuGames::easy_exit_game(functor::Monotone(), "test-two-nodes", {"0", "1"}))[3],
            "s0: ( { eloise, p0 }, [ a0: { { s1 }, { s2, s3 } } ] )");
  // Under CoalitionLogic, the renumbered abelard state s2 puts its two moves on the third
  // coordinate.
  EXPECT_EQ(worlds(VOZerezuGames::easy_exit_game(functor::CoalitionLogic(), "test-two-nodes", {"0", "1"}))[0],
            "s2: ( { abelard, p5 }, ( 1, 1, 2, [ ( 1, 1, 1 ): s2, ( 1, 1, 2 ): s3 ] ) )");
  // The added states fail for a kind without game models.
  EXPECT_THROW(VOZerezuGames::easy_exit_game(functor::Identity(), "test-two-nodes", {}), MatchFailure);
}

}  // namespace
}  // namespace zerl
