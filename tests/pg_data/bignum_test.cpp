/*
 * Tests arbitrary-precision integers, reduced fractions and the rational and float field objects
 * built on them. BigInt division keeps the remainder non-negative, and conversions to machine ints
 * fail outside their range. BigFloat fractions are normalised, and a zero denominator collapses to
 * 0/0 rather than failing. The rational field, by contrast, fails with "division by zero".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/dsmaths_big.hpp"
#include "runtime/conv.hpp"
#include "expect.hpp"

namespace {

namespace BI = zerl::Dsmaths::BigInt;
namespace BF = zerl::Dsmaths::BigFloat;
namespace MF = zerl::Dsmaths::MathField;

// Writes a fraction as numerator/denominator with no reduction of its own, so the tests see the
// stored form.
std::string text(const BF::fraction& x) { return x.num.get_str() + "/" + x.den.get_str(); }

TEST(BigIntTest, DivisionHasANonNegativeRemainder) {
  // -7 = -4*2 + 1, so the quotient is -4 and the remainder 1.
  const BI::big m7 = BI::of_int(-7);
  EXPECT_EQ(BI::_mod(m7, BI::two()), 1);
  EXPECT_EQ(BI::div(m7, BI::two()), -4);
  // 7 = (-3)*(-2) + 1: with a negative divisor the quotient is -3, which keeps the remainder at 1.
  EXPECT_EQ(BI::div_int(BI::seven(), -2), -3);
  EXPECT_EQ(BI::mod_int(BI::seven(), -2), 1);
  EXPECT_FALSE(BI::even(BI::of_int(-3)));
  EXPECT_TRUE(BI::odd(BI::of_int(-3)));
  EXPECT_THROW(BI::_mod(BI::one(), BI::zero()), zerl::DivisionByZero);
  EXPECT_THROW(BI::div_int(BI::one(), 0), zerl::DivisionByZero);
}

TEST(BigIntTest, ConversionsAndPowers) {
  const BI::big p = BI::pow_int_int(2, 100);
  EXPECT_EQ(BI::to_string(p), "1267650600228229401496703205376");
  EXPECT_EQ(BI::to_string(BI::sub_int(BI::zero(), 5)), "-5");
  // 2^100 and kMaxInt + 1 are both outside the int range; kMinInt itself still converts.
  pg_data_test::expect_failure([&] { BI::to_int(p); }, "int_of_big_int");
  pg_data_test::expect_failure([] { BI::to_int(BI::of_int(zerl::kMaxInt) + 1); }, "int_of_big_int");
  EXPECT_EQ(BI::to_int(BI::of_int(zerl::kMinInt)), zerl::kMinInt);
  EXPECT_EQ(BI::pow_big_big(BI::three(), BI::four()), 81);
  EXPECT_EQ(BI::pow_big_int(BI::nine(), 0), 1);
  EXPECT_EQ(BI::compare(BI::pow_int_big(10, BI::two()), BI::of_int(100)), 0);
  EXPECT_THROW(BI::pow_int_int(2, -1), zerl::InvalidArgument);
  EXPECT_EQ(BI::gcd(BI::of_int(-12), BI::of_int(18)), 6);
  // Both bounds are included: 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(BI::sum(1, 4, [](std::int64_t i) { return BI::of_int(i); }), 10);
  EXPECT_EQ(BI::to_float(p), std::ldexp(1.0, 100));
}

TEST(BigFloatTest, NormalisationAndTexts) {
  // The sign moves to the numerator and the fraction is reduced: 2/-4 becomes -1/2, and zero is
  // stored as 0/1.
  EXPECT_EQ(text(BF::of_ints(2, -4)), "-1/2");
  EXPECT_EQ(text(BF::of_ints(0, -7)), "0/1");
  // Any zero denominator collapses to 0/0, which format writes as "nan".
  EXPECT_EQ(text(BF::of_ints(5, 0)), "0/0");
  EXPECT_EQ(BF::format_fraction(BF::of_int(3)), "3");
  EXPECT_EQ(BF::format_fraction(BF::zero()), "0");
  EXPECT_EQ(BF::format_fraction(BF::of_ints(-1, 2)), "-1/2");
  // Non-integer values are written with eight decimal places.
  EXPECT_EQ(BF::format(BF::of_ints(1, 3)), "0.33333333");
  EXPECT_EQ(BF::format(BF::of_ints(1, 0)), "nan");
}

TEST(BigFloatTest, Arithmetic) {
  const BF::fraction half = BF::of_ints(1, 2), third = BF::of_ints(1, 3);
  EXPECT_EQ(text(BF::add(half, third)), "5/6");
  EXPECT_EQ(text(BF::sub(third, half)), "-1/6");
  EXPECT_EQ(text(BF::mult(half, BF::of_ints(-2, 3))), "-1/3");
  // Dividing by zero gives 0/0 instead of failing.
  EXPECT_EQ(text(BF::div(half, BF::zero())), "0/0");
  EXPECT_EQ(BF::compare(third, half), -1);
  // 2/4 is reduced on creation, so it compares equal to 1/2.
  EXPECT_EQ(BF::compare(half, BF::of_ints(2, 4)), 0);
  EXPECT_TRUE(BF::equal(BF::min(half, third), third));
  EXPECT_TRUE(BF::equal(BF::max(half, third), half));
  // floor rounds down, so -7/2 gives -4, not -3.
  EXPECT_EQ(BF::floor(BF::of_ints(-7, 2)), -4);
  EXPECT_EQ(BF::to_float(BF::of_ints(3, 4)), 0.75);
}

TEST(MathFieldTest, RationalFieldChecksZeroDenominators) {
  const auto& q = MF::rational_field();
  const BF::fraction two_thirds = q.of_ints(2, 3);
  // A negative exponent inverts first: (2/3)^-2 is (3/2)^2, that is 9/4.
  EXPECT_EQ(text(q.pow(two_thirds, -2)), "9/4");
  EXPECT_EQ(text(q.pow(two_thirds, 0)), "1/1");
  // -2/6 reduces to -1/3, whose inverse is -3/1.
  EXPECT_EQ(text(q.inv(q.of_ints(-2, 6))), "-3/1");
  EXPECT_EQ(text(q.neg(two_thirds)), "-2/3");
  EXPECT_EQ(text(q.add(q.one, q.of_ints(1, -2))), "1/2");
  EXPECT_EQ(q.compare(q.zero, two_thirds), -1);
  // Unlike BigFloat, the field fails on every zero denominator, including zero raised to a
  // negative power.
  pg_data_test::expect_failure([&] { q.div(q.one, q.zero); }, "division by zero");
  pg_data_test::expect_failure([&] { q.inv(q.zero); }, "division by zero");
  pg_data_test::expect_failure([&] { q.of_ints(1, 0); }, "division by zero");
  pg_data_test::expect_failure([&] { q.pow(q.zero, -1); }, "division by zero");

  const auto& f = MF::float_field();
  EXPECT_EQ(f.pow(2.0, 3), 8.0);
  EXPECT_EQ(f.of_ints(1, 4), 0.25);
  // NaN compares equal to NaN and below negative infinity, as in the structural order.
  EXPECT_EQ(f.compare(NAN, NAN), 0);
  EXPECT_EQ(f.compare(NAN, -INFINITY), -1);
}

}  // namespace
