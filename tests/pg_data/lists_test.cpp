/*
 * Checks the list helpers in ListUtils and IntListUtils: formatting, list comparison, min and max
 * with ties, builders, and the order in which callbacks run. Several tests record the arguments a
 * callback receives, so they pin down the evaluation order as well as the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dslist.hpp"
#include "expect.hpp"

namespace {

namespace LU = zerl::Dslist::ListUtils;
namespace ILU = zerl::Dslist::IntListUtils;
using V = std::vector<std::int64_t>;

const auto int_cmp = zerl::Dsbasedata::Comparators::default_;

TEST(ListUtilsTest, Formats) {
  auto f = zerl::Dsbasedata::Formators::def_int;
  EXPECT_EQ(LU::format(f)(V{}), "[]");
  EXPECT_EQ(LU::format_plain(f)(V{}), "");
  EXPECT_EQ(ILU::format({1, 2, 3}), "[1, 2, 3]");
  EXPECT_EQ(ILU::format_plain({1, 2, 3}), "1 2 3");
  EXPECT_EQ(ILU::custom_format("(", ")", "|", {-4}), "(-4)");
}

TEST(ListUtilsTest, CompareMinMax) {
  // Length decides before the elements do: the shorter {9, 9} sorts before {0, 0, 0}.
  EXPECT_EQ(LU::compare_lists(int_cmp, V{9, 9}, V{0, 0, 0}), -1);
  EXPECT_EQ(LU::compare_lists(int_cmp, V{1, 2}, V{1, 3}), -1);
  EXPECT_EQ(LU::compare_lists(int_cmp, V{1, 2}, V{1, 2}), 0);
  // The earliest of equal extremes is returned: pairs compared by first.
  using P = std::pair<int, char>;
  auto by_first = [](const P& a, const P& b) { return a.first - b.first; };
  EXPECT_EQ(LU::min_elt(by_first, std::vector<P>{{3, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}}).second, 'b');
  EXPECT_EQ(LU::max_elt(by_first)(std::vector<P>{{1, 'a'}, {3, 'b'}, {3, 'c'}}).second, 'b');
  pg_data_test::expect_failure([] { LU::min_elt(int_cmp, V{}); }, "tl");
  // An empty list fails in both the direct and the curried form.
  pg_data_test::expect_failure([] { LU::max_elt(int_cmp)(V{}); }, "tl");
}

TEST(ListUtilsTest, BuildersAndWalks) {
  std::vector<std::int64_t> calls;
  EXPECT_EQ(LU::init(3, [&](std::int64_t i) { calls.push_back(i); return i * i; }), (V{0, 1, 4}));
  // init calls f from the last index down (2, 1, 0), while the result still lists f(0), f(1), f(2)
  // = 0, 1, 4.
  EXPECT_EQ(calls, (V{2, 1, 0}));
  // A negative length gives an empty list instead of failing.
  EXPECT_TRUE(LU::init(-2, [](std::int64_t i) { return i; }).empty());
  EXPECT_EQ(LU::make(2, std::string("x")), (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(LU::intersperse(std::int64_t{0}, V{1, 2, 3}), (V{1, 0, 2, 0, 3}));
  EXPECT_EQ(LU::intersperse(std::int64_t{0}, V{1}), (V{1}));

  V indices;
  LU::iteri([&](std::int64_t i, std::int64_t) { indices.push_back(i); })(V{7, 8, 9});
  EXPECT_EQ(indices, (V{0, 1, 2}));

  calls.clear();
  auto halves = LU::filter_map(
      [&](std::int64_t x) {
        calls.push_back(x);
        return x % 2 == 0 ? std::optional<std::int64_t>(x / 2) : std::nullopt;
      },
      V{2, 3, 4});
  EXPECT_EQ(halves, (V{1, 2}));
  // filter_map also calls f from the last element back. The odd 3 gives nullopt and is dropped,
  // which leaves 2/2 = 1 and 4/2 = 2.
  EXPECT_EQ(calls, (V{4, 3, 2}));
}

}  // namespace
