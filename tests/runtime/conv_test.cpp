/*
 * Tests the runtime conversions: which texts int_of_string accepts and what it reads from them,
 * wrapping arithmetic at 63 bits, and float printing with twelve significant digits and a trailing
 * point.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "runtime/conv.hpp"
#include "runtime/error.hpp"

namespace {

using zerl::int_of_string;

TEST(IntOfString, ReadsTheAcceptedForms) {
  // Decimal texts must lie within kMinInt..kMaxInt, while prefixed texts may set all 63 bits:
  // 0x7FFFFFFFFFFFFFFF sets every bit and reads as -1.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"0", 0},
      {"-17", -17},
      {"+5", 5},
      {"1_000_000", 1000000},
      {"0x1F", 31},
      {"0XfF", 255},
      {"0o17", 15},
      {"0b101", 5},
      {"-0x10", -16},
      {"007", 7},
      {"4611686018427387903", zerl::kMaxInt},
      {"-4611686018427387904", zerl::kMinInt},
      {"0x3FFFFFFFFFFFFFFF", zerl::kMaxInt},
      // Prefixed numbers may use all 63 bits and then read as negative.
      {"0x7FFFFFFFFFFFFFFF", -1},
      {"0x4000000000000000", zerl::kMinInt},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(int_of_string(text), value) << text;
  }
}

TEST(IntOfString, RejectsEverythingElse) {
  // The rejected texts include empty input, a lone sign, a leading or misplaced underscore,
  // whitespace, a bad digit for the base, and values beyond the range; each failure carries the
  // message "int_of_string".
  const char* cases[] = {"",   "-",    "+",   "_1",       "0x",   "0x_1", "1a", " 1",  "1 ",
                         "0b2", "0o8", "1.0", "0u5", "4611686018427387904", "-4611686018427387905",
                         "0x8000000000000000", "99999999999999999999"};
  for (const char* text : cases) {
    try {
      int_of_string(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const zerl::Failure& f) {
      EXPECT_EQ(f.message, "int_of_string") << text;
    }
  }
  // A NUL byte after the digit makes the whole text invalid.
  EXPECT_THROW(int_of_string(std::string_view("1\0", 2)), zerl::Failure);
}

TEST(WrapInt, WrapsAt63Bits) {
  // kMaxInt + 1 wraps to kMinInt, and kMaxInt * 2 = 2^63 - 2 wraps to -2.
  EXPECT_EQ(zerl::wrap_add(zerl::kMaxInt, 1), zerl::kMinInt);
  EXPECT_EQ(zerl::wrap_mul(zerl::kMaxInt, 2), -2);
  EXPECT_EQ(zerl::wrap_add(-5, 3), -2);
}

TEST(StringOfFloat, WritesTwelveDigitsAndAPoint) {
  // Integral results keep a trailing point, and a value that needs a 13th digit switches to
  // exponent form.
  const std::pair<double, const char*> cases[] = {
      {1.0, "1."},
      {2.0, "2."},
      {-3.0, "-3."},
      {0.5, "0.5"},
      {0.1, "0.1"},
      {1e-05, "1e-05"},
      {1e20, "1e+20"},
      {123456789012.0, "123456789012."},
      {1234567890123.0, "1.23456789012e+12"},
      {1.0 / 3.0, "0.333333333333"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& [x, text] : cases) {
    EXPECT_EQ(zerl::string_of_float(x), text) << x;
  }
  // format_g12 writes the same digits without adding the point.
  EXPECT_EQ(zerl::format_g12(2.0), "2");
}

}  // namespace
