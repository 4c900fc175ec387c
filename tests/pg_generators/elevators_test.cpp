// The elevator system, its property's equation system and its game.
#include <gtest/gtest.h>

#include "modelchecking/elevators.hpp"
#include "support.hpp"

namespace zerl::Elevators {
namespace {

using namespace Paritygame;
using state = ElevatorProblem::state;

// Tests the elevator model through global settings. successors resets them with init, sets storeys
// and fair, and then asks ElevatorProblem for the steps of a state. The settings outlive each
// call, so every test runs init and sets what it needs before using the problem. The tests cover
// the order of successors for fair and unfair elevators, the printed form of states and
// propositions, the range and insert helpers, the thirteen equations of the property for three
// storeys, and the game for one storey. The last test shows how the command words choose fairness
// and the number of storeys.
std::vector<state> successors(std::int64_t n, bool is_fair, const state& s) {
  init();
  storeys = n;
  fair = is_fair;
  return ElevatorProblem::successors(s, {});
}

TEST(Elevators, FairElevatorServesRequestsInTheirOrder) {
  // The fields are the floor, whether the door is open, and the queued requests. Here that is
  // floor 0, door closed, floor 1 requested, as show_state below prints them.
  const state s{0, false, {1}};
  // Pressing 1 again gives the step of s itself: the earlier copy goes.
  EXPECT_EQ(successors(2, true, s), (std::vector<state>{{1, true, {0}}, {1, true, {}}}));
  // Unfair: the first step opens the door at floor 0 and leaves the request for floor 1 queued,
  // while the fair elevator moves to floor 1 at once.
  EXPECT_EQ(successors(2, false, s), (std::vector<state>{{0, true, {1}}, {1, true, {}}}));
  // An open door closes whatever is pressed.
  EXPECT_EQ(successors(3, true, {2, true, {0}}), (std::vector<state>{{2, false, {0}}, {2, false, {0, 1}}, {2, false, {0, 2}}}));
}

TEST(Elevators, ShowsStatesAndHelpers) {
  init();
  storeys = 4;
  // The bracket has one slot per storey. The elevator's floor shows O with the door open and X
  // with it closed, as in the game descriptions below. The requests follow in queue order.
  EXPECT_EQ(ElevatorProblem::show_state({1, true, {3, 0}}), "[.O..] 3,0");
  EXPECT_EQ(ElevatorProblem::show_proposition({ElevatorProblem::proposition::Kind::Pressed, 2}), "pressed_2");
  // range includes both ends and is empty when the lower bound exceeds the upper.
  EXPECT_EQ(range(2, 4), (std::vector<std::int64_t>{2, 3, 4}));
  EXPECT_TRUE(range(1, 0).empty());
  // A value already queued leaves the list unchanged, and a new one is appended, so the request
  // order is kept.
  EXPECT_EQ(insert(2, {2, 1}), (std::vector<std::int64_t>{2, 1}));
  EXPECT_EQ(insert(3, {2, 1}), (std::vector<std::int64_t>{2, 1, 3}));
}

TEST(Elevators, PropertyHasThirteenEquations) {
  init();
  storeys = 3;
  // Propositions come first, then fixpoints by falling priority, the negated proposition,
  // junctions and modalities. The start, 6, is the conjunction of box 10 and disjunction 8.
  const auto m = Mucalculus::toMES(ElevatorProblem::property());
  ASSERT_EQ(m.equations.size(), 13u);
  EXPECT_EQ(m.start, 6);
  using K = Mucalculus::EqKind;
  const std::vector<std::pair<K, std::vector<std::int64_t>>> want = {
      {K::Prop, {}},         {K::Prop, {}},         {K::Fixpoint, {6}},    {K::Fixpoint, {6}},
      {K::Fixpoint, {6}},    {K::NegProp, {}},      {K::Junction, {10, 8}}, {K::Junction, {12, 9}},
      {K::Junction, {0, 7}}, {K::Junction, {5, 11}}, {K::Modality, {2}},    {K::Modality, {3}},
      {K::Modality, {4}}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(m.equations[i].kind, want[i].first) << i;
    EXPECT_EQ(m.equations[i].targets, want[i].second) << i;
  }
  EXPECT_EQ(m.equations[0].prop->kind, ElevatorProblem::proposition::Kind::At);
  EXPECT_EQ(m.equations[1].prop->floor, 2);
  EXPECT_EQ(m.equations[2].prio, 2);
  EXPECT_EQ(m.equations[3].prio, 1);
  EXPECT_EQ(m.equations[4].prio, 0);
  // On a junction the flag is true for a conjunction and false for a disjunction. On a modality it
  // is true for a box, matching the mucalculus tests.
  EXPECT_TRUE(m.equations[6].flag && m.equations[7].flag && m.equations[10].flag);
  EXPECT_FALSE(m.equations[8].flag || m.equations[9].flag);
}

TEST(Elevators, GameOfOneStorey) {
  init();
  test::start_collection();
  const paritygame g = elevator_verification_func({"1"});
  // The states: closed and idle (s0), open (s1), closed with a request (s2).
  EXPECT_EQ(pg_size(g), 36u);
  struct Row {
    node i;
    priority prio;
    player owner;
    std::vector<node> succs;
    const char* desc;
  };
  // Each description pairs a state with an equation. Propositions loop with priority 0 when they
  // hold and 1 when they fail: -pressed_0 fails at node 17, where floor 0 is requested, and holds
  // at node 26. Node 1, the box at the idle state, leads to fixpoint 2 at the idle and the open
  // states.
  const Row rows[] = {
      {0, 0, 1, {1, 2}, "[X]  |= 10/\\8"},    {1, 0, 1, {3, 4}, "[X]  |= []2"},
      {2, 0, 0, {30, 31}, "[X]  |= 0\\/7"},   {3, 2, 0, {0}, "[X]  |= fp(2).6"},
      {4, 2, 0, {5}, "[O]  |= fp(2).6"},      {8, 2, 0, {9}, "[X] 0 |= fp(2).6"},
      {12, 0, 0, {12}, "[X] 0 |= at_0"},      {17, 1, 0, {17}, "[X] 0 |= -pressed_0"},
      {26, 0, 0, {26}, "[O]  |= -pressed_0"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(pg_get_priority(g, r.i), r.prio) << r.i;
    EXPECT_EQ(pg_get_owner(g, r.i), r.owner) << r.i;
    EXPECT_EQ(ns_elements(pg_get_successors(g, r.i)), r.succs) << r.i;
    EXPECT_EQ(pg_get_desc(g, r.i), description(r.desc)) << r.i;
  }
}

TEST(Elevators, WordsChooseFairnessAndStoreys) {
  test::start_collection();
  init();
  // A numeric first word sets the storeys and leaves the elevator fair. A second word such as 7 is
  // accepted. With -u first the count moves to the next word.
  EXPECT_GT(pg_size(elevator_verification_func({"3", "7"})), 0u);
  EXPECT_TRUE(fair);
  EXPECT_EQ(storeys, 3);
  init();
  EXPECT_GT(pg_size(elevator_verification_func({"-u", "2"})), 0u);
  EXPECT_FALSE(fair);
  EXPECT_EQ(storeys, 2);
}

}  // namespace
}  // namespace zerl::Elevators
