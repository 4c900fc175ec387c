/*
 * Checks the generic helpers behind the series: name building, ranged connectives over an
 * instance, list access and repeated application.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};

TEST(Series, NameScheme) {
  EXPECT_EQ(namescheme("X", 7, {}), "X7");
  // Extra indices follow a double underscore, separated by single ones; negatives keep their sign.
  EXPECT_EQ(namescheme("X", 4, {2, 1}), "X4__2_1");
  EXPECT_EQ(namescheme("x", 2, {1, 3, 2}), "x2__1_3_2");
  EXPECT_EQ(namescheme("x", -1, {-3}), "x-1__-3");
}

TEST(Series, RangesOverTheInstance) {
  int calls = 0;
  auto f = [&](std::int64_t i) {
    ++calls;
    return S.ap("p", i);
  };
  // lo = hi + 1 is the empty range and gives the unit without calling f; a lower bound further
  // above is refused.
  EXPECT_EQ(exportFormula(S.or_range(1, 0, f)), "False");
  EXPECT_EQ(exportFormula(S.and_range(1, 0, f)), "True");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(exportFormula(S.or_range(3, 3, f)), "p3");
  EXPECT_EQ(exportFormula(S.and_range(1, 3, f)), "(p1 & p2) & p3");
  EXPECT_THROW(S.or_range(3, 1, f), InvalidArgument);
}

TEST(Series, ListHelpers) {
  const std::vector<std::int64_t> l{5, 6};
  // at counts from 1: past the end raises Failure "nth", zero is InvalidArgument.
  EXPECT_EQ(at(1, l), 5);
  try {
    at(3, l);
    FAIL();
  } catch (const Failure& e) {
    EXPECT_EQ(e.message, "nth");
  }
  EXPECT_THROW(at(0, l), InvalidArgument);
  EXPECT_EQ(bar(1, l), std::vector<std::int64_t>{5});
  EXPECT_EQ(bar(-1, l), std::vector<std::int64_t>{});
  EXPECT_EQ(col(std::int64_t{7}, l), (std::vector<std::int64_t>{5, 6, 7}));
}

TEST(Series, Nesting) {
  auto twice = [](std::int64_t x) { return 2 * x; };
  EXPECT_EQ(nesting(-2, std::int64_t{1}, twice), 2);
  EXPECT_EQ(nesting(0, std::int64_t{1}, twice), 2);
  // nesting applies the function n + 1 times but at least once: 1, 2, 4, 8 for n = 2.
  EXPECT_EQ(nesting(2, std::int64_t{1}, twice), 8);
}

}  // namespace
}  // namespace zerl::series
