/*
 * Parses integer literals into 63-bit runtime integers and turns floats into text. int_of_string
 * accumulates digits in an unsigned 64-bit value, range-checks decimal input, then negates in
 * two's complement and keeps the low 63 bits through wrap_int.
 */
#include "runtime/conv.hpp"

#include <cmath>
#include <cstdio>

#include "runtime/error.hpp"

namespace zerl {

namespace {

// Letters give 10 to 35 in either case, so the callers' base check rejects letters beyond the
// base.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void bad_int() { throw Failure("int_of_string"); }

}  // namespace

std::int64_t int_of_string(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    negative = s[i] == '-';
    ++i;
  }
  unsigned base = 10;
  // A prefix needs a character after the 0, so "0" alone stays decimal zero, while "0x" with
  // nothing after it fails at the next check.
  if (i + 1 < s.size() && s[i] == '0') {
    switch (s[i + 1]) {
      case 'x': case 'X': base = 16; i += 2; break;
      case 'o': case 'O': base = 8; i += 2; break;
      case 'b': case 'B': base = 2; i += 2; break;
      default: break;
    }
  }
  if (i >= s.size()) bad_int();
  int d = digit_value(s[i]);
  if (d < 0 || static_cast<unsigned>(d) >= base) bad_int();
  // Accumulate in 64 bits; every limit below is under 2^63.
  constexpr std::uint64_t kUnsignedLimit = std::uint64_t{1} << 63;
  std::uint64_t value = static_cast<std::uint64_t>(d);
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '_') continue;
    d = digit_value(c);
    if (d < 0 || static_cast<unsigned>(d) >= base) bad_int();
    // Fails before value * base + d could pass 2^63 - 1, so the multiplication never wraps.
    if (value > (kUnsignedLimit - 1 - static_cast<std::uint64_t>(d)) / base) bad_int();
    value = value * base + static_cast<std::uint64_t>(d);
  }
  constexpr std::uint64_t kSignedLimit = std::uint64_t{1} << 62;
  if (base == 10) {
    // Decimal input may reach 2^62 only when negative, which gives kMinInt; prefixed input skips
    // this check, so 0x4000000000000000 also reads as kMinInt.
    if (negative ? value > kSignedLimit : value >= kSignedLimit) bad_int();
  }
  std::uint64_t bits = negative ? (~value + 1) : value;
  return wrap_int(bits);
}

std::string format_g12(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  char buf[40];
  int n = std::snprintf(buf, sizeof buf, "%.12g", x);
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string string_of_float(double x) {
  std::string s = format_g12(x);
  for (char c : s) {
    // Any letter or point, as in "1.5", "1e+20" or "inf", leaves the text as it is.
    if (c != '-' && (c < '0' || c > '9')) return s;
  }
  return s + ".";
}

}  // namespace zerl
