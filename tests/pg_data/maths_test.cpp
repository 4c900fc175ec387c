/*
 * Exercises the Dsmaths helpers: drawing k distinct values from an inclusive range, single draws,
 * their failures near the 64-bit integer limits, and the combinatorial functions in int and float
 * forms. The random tests repeat many draws and assert only bounds and ordering, because self_init
 * seeds the generator from outside the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/dsmaths.hpp"
#include "expect.hpp"

namespace {

namespace RU = zerl::Dsmaths::RandomUtils;
using V = std::vector<std::int64_t>;
using pg_data_test::expect_invalid;

TEST(RandomUtilsTest, PairwiseDifferentFromRange) {
  // Seeds the generator before any draw in this test.
  RU::self_init();
  // The range 5..7 holds exactly 3 values, so asking for 3 leaves one answer: all of them, in
  // increasing order.
  EXPECT_EQ(RU::get_pairwise_different_from_range(3, 5, 7), (V{5, 6, 7}));
  EXPECT_TRUE(RU::get_pairwise_different_from_range(0, 1, 1).empty());
  // Three values cannot come from the two-element range 1..2, so Not_Enough_Choices is thrown. A
  // negative count fails through expect_invalid instead.
  EXPECT_THROW(RU::get_pairwise_different_from_range(3, 1, 2), RU::Not_Enough_Choices);
  expect_invalid([] { RU::get_pairwise_different_from_range(-1, 1, 5); }, "Array.init");
  EXPECT_EQ(RU::Not_Enough_Choices().report(), "Dsmaths.RandomUtils.Not_Enough_Choices");
  for (int round = 0; round < 200; ++round) {
    // Each draw of 4 from -3..6 must be strictly increasing, which also shows the values are
    // pairwise different.
    const V r = RU::get_pairwise_different_from_range(4, -3, 6);
    ASSERT_EQ(r.size(), 4u);
    for (std::size_t i = 0; i < r.size(); ++i) {
      ASSERT_GE(r[i], -3);
      ASSERT_LE(r[i], 6);
      if (i > 0) {
        ASSERT_LT(r[i - 1], r[i]);
      }
    }
  }
}

TEST(RandomUtilsTest, DrawsStayInRange) {
  bool low = false, high = false;
  for (int i = 0; i < 500; ++i) {
    const std::int64_t x = RU::randrange(-2, 2);
    ASSERT_GE(x, -2);
    ASSERT_LE(x, 2);
    // Both ends must appear within 500 draws, which shows the upper bound is inclusive.
    low |= x == -2;
    high |= x == 2;
  }
  EXPECT_TRUE(low && high);
  expect_invalid([] { RU::randrange(3, 2); }, "Random.int");
  // The size of the range wraps at 63 bits.
  expect_invalid([] { RU::randrange(zerl::kMinInt, zerl::kMaxInt); }, "Random.int");
  // The range -1..kMaxInt holds kMaxInt + 2 values, so it is rejected like the full range.
  expect_invalid([] { RU::randrange(-1, zerl::kMaxInt); }, "Random.int");
  const std::int64_t wrapped = RU::randrange(zerl::kMaxInt, zerl::kMinInt);  // a range of 2
  EXPECT_TRUE(wrapped == zerl::kMaxInt || wrapped == zerl::kMinInt) << wrapped;
  // One value from the full range is reported as Not_Enough_Choices, not as an invalid argument.
  EXPECT_THROW(RU::get_pairwise_different_from_range(1, zerl::kMinInt, zerl::kMaxInt),
               RU::Not_Enough_Choices);
  // draw(0) is refused with the same "Random.int" failure as an empty range.
  expect_invalid([] { RU::draw(0); }, "Random.int");
  // system_seed gives four values.
  EXPECT_EQ(RU::system_seed().size(), 4u);
}

TEST(IntUtilsTest, Combinatorics) {
  namespace IU = zerl::Dsmaths::IntUtils;
  namespace FU = zerl::Dsmaths::FloatUtils;
  EXPECT_EQ(IU::choose(5, 2), 10);
  // choose gives 0 when k > n or k < 0. factorial of a negative number gives 1, like an empty
  // product.
  EXPECT_EQ(IU::choose(2, 5), 0);
  EXPECT_EQ(IU::choose(5, -1), 0);
  EXPECT_EQ(FU::choose(5, -1), 0.0);
  EXPECT_EQ(FU::choose(6, 3), 20.0);
  EXPECT_EQ(IU::factorial(5), 120);
  EXPECT_EQ(IU::factorial(-3), 1);
  EXPECT_EQ(FU::factorial(0), 1.0);
  EXPECT_EQ(IU::power(2, 10), 1024);
  EXPECT_EQ(IU::power(3, 0), 1);
  EXPECT_EQ(IU::sum(1, 4, [](std::int64_t i) { return i; }), 10);
  // An interval with its low end above its high end is empty, so sum gives 0 and prod gives 1.
  EXPECT_EQ(IU::sum(4, 1, [](std::int64_t i) { return i; }), 0);
  EXPECT_EQ(IU::prod(4, 1, [](std::int64_t i) { return i; }), 1);
  // Trace: 0.5·1 × 0.5·2 × 0.5·3 = 0.5 × 1.0 × 1.5 = 0.75.
  EXPECT_EQ(FU::prod(1, 3, [](std::int64_t i) { return 0.5 * static_cast<double>(i); }), 0.75);
  EXPECT_EQ(FU::sum(2, 1, [](std::int64_t) { return 1.0; }), 0.0);
}

}  // namespace
