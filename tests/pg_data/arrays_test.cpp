/*
 * Exercises the generic and integer array helpers on int64 vectors: formatting, sorting with index
 * maps, forward and backward searches from a start index, extrema, predicates and shuffling. Each
 * test pins down an edge: which start indices are out of bounds, which of equal extrema wins, and
 * how many draws a shuffle takes from the shared default random state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/dsarray.hpp"
#include "data/dsbasedata.hpp"
#include "data/dsmaths.hpp"
#include "expect.hpp"

namespace {

namespace AU = zerl::Dsarray::ArrayUtils;
namespace IAU = zerl::Dsarray::IntArrayUtils;
using V = std::vector<std::int64_t>;
using pg_data_test::expect_invalid;

const auto int_cmp = zerl::Dsbasedata::Comparators::default_;

TEST(ArrayUtilsTest, Formats) {
  EXPECT_EQ(IAU::format({}), "[]");
  EXPECT_EQ(IAU::format({7}), "[7]");
  EXPECT_EQ(IAU::format({-1, 0, 2}), "[-1, 0, 2]");
  EXPECT_EQ(IAU::format_plain({}), "");
  EXPECT_EQ(IAU::format_plain({1, 2, 3}), "1 2 3");
  EXPECT_EQ(IAU::custom_format("<", ">", ";", {1, 2}), "<1;2>");
  auto indexed = AU::formati([](std::int64_t i, const std::string& s) { return std::to_string(i) + "=" + s; });
  EXPECT_EQ(indexed(std::vector<std::string>{"a", "b"}), "[0=a, 1=b]");
  // The callback gets index and element, so {3, 4} gives 0*3 and 1*4, that is "0 4".
  EXPECT_EQ(AU::format_plaini([](std::int64_t i, std::int64_t x) { return std::to_string(i * x); })(V{3, 4}), "0 4");
}

TEST(ArrayUtilsTest, SortWithPermutations) {
  // to_index maps a sorted position to the original index, and to_position maps the other way. 10
  // sat at index 1, so to_index(0) is 1. 30 lands at position 2, so to_position(0) is 2. Arguments
  // outside the array come back unchanged, even for the empty array.
  auto [sorted, to_index, to_position] = AU::sort_with_permutations(V{30, 10, 20}, int_cmp);
  EXPECT_EQ(sorted, (V{10, 20, 30}));
  EXPECT_EQ((V{to_index(0), to_index(1), to_index(2)}), (V{1, 2, 0}));
  EXPECT_EQ((V{to_position(0), to_position(1), to_position(2)}), (V{2, 0, 1}));
  EXPECT_EQ(to_index(3), 3);
  EXPECT_EQ(to_position(-1), -1);
  auto [none, f, g] = AU::sort_with_permutations(V{}, int_cmp);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(f(5), 5);
}

TEST(ArrayUtilsTest, Searches) {
  const V a{4, 5, 4, 6};
  auto is4 = [](std::int64_t x) { return x == 4; };
  EXPECT_EQ(AU::find(is4, a), 0);
  // The start index is included. find2 scans upward from it and find2_last downward, so starting
  // from 1 they find 2 and 0.
  EXPECT_EQ(AU::find2(is4, a, 1), 2);
  EXPECT_EQ(AU::find_last(is4, a), 2);
  EXPECT_EQ(AU::find2_last(is4, a, 1), 0);
  EXPECT_EQ(AU::index_of(a, std::int64_t{6}), 3);
  EXPECT_EQ(AU::index_of2_last(a, std::int64_t{4}, 3), 2);
  EXPECT_EQ(AU::index_of_last(a, std::int64_t{5}), 1);
  // A start equal to the length for upward scans, or -1 for downward scans, is an empty scan and
  // gives NotFound. A start of -1 upward, or the length downward, is out of bounds.
  EXPECT_THROW(AU::find2(is4, a, 3), zerl::NotFound);
  EXPECT_THROW(AU::find2(is4, a, 4), zerl::NotFound);
  EXPECT_THROW(AU::find2_last(is4, a, -1), zerl::NotFound);
  EXPECT_THROW(AU::find_last(is4, V{}), zerl::NotFound);
  expect_invalid([&] { AU::find2(is4, a, -1); }, "index out of bounds");
  expect_invalid([&] { AU::find2_last(is4, a, 4); }, "index out of bounds");

  EXPECT_TRUE(AU::forall(V{}, [](std::int64_t, std::int64_t) { return false; }));
  EXPECT_FALSE(AU::exists(V{}, [](std::int64_t, std::int64_t) { return true; }));
  EXPECT_TRUE(AU::exists(a, [](std::int64_t i, std::int64_t x) { return i == 3 && x == 6; }));
  EXPECT_TRUE(AU::mem(std::int64_t{5}, a));
  EXPECT_EQ(AU::filter([](std::int64_t x) { return x > 4; }, a), (V{5, 6}));
  EXPECT_EQ(AU::of_rev_list(V{1, 2, 3}), (V{3, 2, 1}));
}

// Ties go to the lowest index: in {2, 1, 1} the minimum is reported at 1, not 2. On the empty
// array the index form returns 0, but reading the element there fails.
TEST(ArrayUtilsTest, MinimaAndMaximaKeepTheEarliest) {
  EXPECT_EQ(AU::min_elt_idx(int_cmp, V{2, 1, 1}), 1);
  EXPECT_EQ(AU::max_elt_idx(int_cmp)(V{1, 3, 3}), 1);
  EXPECT_EQ(AU::min_elt(int_cmp, V{2, 1, 1}), 1);
  EXPECT_EQ(AU::max_elt(int_cmp)(V{1, 3, 3}), 3);
  EXPECT_EQ(AU::min_elt_idx(int_cmp, V{}), 0);
  expect_invalid([&] { AU::min_elt(int_cmp, V{}); }, "index out of bounds");
  expect_invalid([&] { AU::max_elt(int_cmp)(V{}); }, "index out of bounds");
}

TEST(ArrayUtilsTest, ShuffleDrawsTheBoundsDownToOne) {
  auto& state = zerl::Dsmaths::RandomUtils::default_state();
  state = zerl::RandomState(5);
  const V a{10, 11, 12, 13, 14};
  const V shuffled = AU::shuffle(a);
  V sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, a);
  // The same draws replayed by hand give the same order.
  state = zerl::RandomState(5);
  V pool{0, 1, 2, 3, 4}, replay;
  for (std::int64_t i = 0; i < 5; ++i) {
    const auto j = static_cast<std::size_t>(zerl::Dsmaths::RandomUtils::draw(5 - i));
    replay.push_back(a[static_cast<std::size_t>(pool[j])]);
    pool[j] = pool[static_cast<std::size_t>(4 - i)];
  }
  EXPECT_EQ(shuffled, replay);
  // The empty array draws nothing.
  const zerl::RandomState before = state;
  EXPECT_TRUE(AU::shuffle(V{}).empty());
  zerl::RandomState after = state;
  zerl::RandomState copy = before;
  EXPECT_EQ(copy.next(), after.next());
}

}  // namespace
