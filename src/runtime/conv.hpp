// Number conversions of the runtime: 63-bit integers and float texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zerl {

// Integers are 63-bit signed.
inline constexpr std::int64_t kMaxInt = 4611686018427387903;
inline constexpr std::int64_t kMinInt = -kMaxInt - 1;
// The most elements an array may hold.
inline constexpr std::int64_t kMaxArrayLength = (std::int64_t{1} << 54) - 1;

// The low 63 bits of n, sign-extended: arithmetic that wraps.
constexpr std::int64_t wrap_int(std::uint64_t n) {
  return static_cast<std::int64_t>(n << 1) >> 1;
}
constexpr std::int64_t wrap_add(std::int64_t a, std::int64_t b) {
  return wrap_int(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
constexpr std::int64_t wrap_mul(std::int64_t a, std::int64_t b) {
  return wrap_int(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Reads an integer: an optional sign, then decimal digits, or after 0x, 0o
// or 0b digits of that base; underscores may follow the first digit.
// Decimal values must fit 63 bits; prefixed ones may use all 63 bits
// unsigned and then read as negative. Anything else fails with
// Failure("int_of_string").
std::int64_t int_of_string(std::string_view s);

// "%.12g" in the C locale; NaN of either sign is "nan".
std::string format_g12(double x);

// The float text of model values and error arguments: "%.12g", then a point
// when the text holds only digits and minus signs (1.0 gives "1.").
std::string string_of_float(double x);

}  // namespace zerl
