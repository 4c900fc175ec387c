/*
 * Implements GMP-backed big-integer arithmetic, exact fractions on top of it, and the float and
 * rational field records. BigFloat sends every result through normalize, and floor, compare and
 * format_fraction rely on the positive denominator it leaves; the rational field uses
 * normalize_checked, which throws on a zero denominator instead. Constants are function-local
 * statics built on first call, and init calls one getter of each group to build those eagerly.
 */
#include "data/dsmaths_big.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "data/dsbasedata.hpp"
#include "runtime/conv.hpp"
#include "runtime/error.hpp"

namespace zerl::Dsmaths {

void init() {
  BigInt::nine();
  BigFloat::one();
  MathField::float_field();
  MathField::rational_field();
}

namespace BigInt {

namespace {

void check_divisor(const big& b) {
  if (b == 0) throw DivisionByZero();
}

unsigned long exponent(std::int64_t e) {
  if (e < 0) throw InvalidArgument("BigInt.pow: negative exponent");
  return static_cast<unsigned long>(e);
}
unsigned long exponent(const big& e) {
  // fits_ulong_p limits the exponent to what mpz_pow_ui accepts as unsigned long.
  if (e < 0 || !e.fits_ulong_p()) throw InvalidArgument("BigInt.pow: exponent out of range");
  return e.get_ui();
}

big power(const big& a, unsigned long e) {
  big r;
  mpz_pow_ui(r.get_mpz_t(), a.get_mpz_t(), e);
  return r;
}

}  // namespace

big of_int(std::int64_t n) { return big(static_cast<long>(n)); }

std::int64_t to_int(const big& a) {
  // The explicit bounds keep results within kMinInt .. kMaxInt even where a long holds more.
  if (!a.fits_slong_p() || a > kMaxInt || a < kMinInt) throw Failure("int_of_big_int");
  return a.get_si();
}
double to_float(const big& a) { return a.get_d(); }
std::string to_string(const big& a) { return a.get_str(); }
int compare(const big& a, const big& b) {
  // cmp may return any signed int, so it is clamped to -1, 0 or 1.
  const int c = cmp(a, b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
bool equal(const big& a, const big& b) { return a == b; }

#define ZERL_BIG_CONSTANT(name, value) \
  const big& name() {                  \
    static const big c(value);         \
    return c;                          \
  }
ZERL_BIG_CONSTANT(zero, 0)
ZERL_BIG_CONSTANT(one, 1)
ZERL_BIG_CONSTANT(two, 2)
ZERL_BIG_CONSTANT(three, 3)
ZERL_BIG_CONSTANT(four, 4)
ZERL_BIG_CONSTANT(five, 5)
ZERL_BIG_CONSTANT(six, 6)
ZERL_BIG_CONSTANT(seven, 7)
ZERL_BIG_CONSTANT(eight, 8)
ZERL_BIG_CONSTANT(nine, 9)
#undef ZERL_BIG_CONSTANT

big _mod(const big& a, const big& b) {
  check_divisor(b);
  big r;
  // mpz_mod ignores the divisor's sign, so the remainder lies in 0 .. |b|-1; mod_int, even and odd
  // therefore see 1 for -3 mod 2.
  mpz_mod(r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return r;
}
std::int64_t mod_int(const big& a, std::int64_t n) { return _mod(a, of_int(n)).get_si(); }

big div(const big& a, const big& b) {
  // a - r is an exact multiple of b, so mpz_divexact suffices: a=-7, b=2 gives r=1 and -8/2 = -4,
  // the floor of -3.5, while a=7, b=-2 gives 6/-2 = -3.
  const big r = _mod(a, b);
  big q = a - r;
  mpz_divexact(q.get_mpz_t(), q.get_mpz_t(), b.get_mpz_t());
  return q;
}
big div_int(const big& a, std::int64_t n) { return div(a, of_int(n)); }

big add(const big& a, const big& b) { return a + b; }
big add_int(const big& a, std::int64_t n) { return a + of_int(n); }
big sub(const big& a, const big& b) { return a + (-b); }
big sub_int(const big& a, std::int64_t n) { return a + (-of_int(n)); }
big mult(const big& a, const big& b) { return a * b; }
big mult_int(const big& a, std::int64_t n) { return a * of_int(n); }

big pow_int_int(std::int64_t a, std::int64_t e) { return power(of_int(a), exponent(e)); }
big pow_big_big(const big& a, const big& e) { return power(a, exponent(e)); }
big pow_int_big(std::int64_t a, const big& e) { return power(of_int(a), exponent(e)); }
big pow_big_int(const big& a, std::int64_t e) { return power(a, exponent(e)); }

bool even(const big& a) { return mod_int(a, 2) == 0; }
bool odd(const big& a) { return mod_int(a, 2) == 1; }
big gcd(const big& a, const big& b) {
  big g;
  mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return g;
}

}  // namespace BigInt

namespace BigFloat {

namespace {
fraction normalize(BigInt::big a, BigInt::big b) {
  // A zero denominator short-circuits to 0/0 before any gcd; otherwise signs are stripped, the gcd
  // divided out and the sign put on the numerator, so -4/-6 becomes 2/3 and 4/-6 becomes -2/3.
  if (b == 0) return {0, 0};
  if (a == 0) return {0, 1};
  const bool negative = (a < 0) != (b < 0);
  a = abs(a);
  b = abs(b);
  const BigInt::big g = BigInt::gcd(a, b);
  a /= g;
  b /= g;
  if (negative) a = -a;
  return {a, b};
}
}  // namespace

fraction of_big_int(const BigInt::big& n) { return {n, 1}; }
fraction of_big_ints(const BigInt::big& a, const BigInt::big& b) { return normalize(a, b); }
fraction of_int(std::int64_t n) { return of_big_int(BigInt::of_int(n)); }
fraction of_ints(std::int64_t a, std::int64_t b) { return normalize(BigInt::of_int(a), BigInt::of_int(b)); }

// normalize leaves a positive denominator, so BigInt::div rounds down, as -7/2 to -4; 0/0 reaches
// check_divisor and throws.
BigInt::big floor(const fraction& x) { return BigInt::div(x.num, x.den); }
// 0/0 converts to 0.0/0.0, a NaN, which format prints as "nan".
double to_float(const fraction& x) { return x.num.get_d() / x.den.get_d(); }

std::string format(const fraction& x) {
  const double f = to_float(x);
  if (std::isnan(f)) return "nan";
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.8f", f);
  return buf;
}

std::string format_fraction(const fraction& x) {
  // 0/1 already prints through the first branch; the numerator test catches 0/0.
  if (x.den == 1) return x.num.get_str();
  if (x.num == 0) return "0";
  return x.num.get_str() + "/" + x.den.get_str();
}

fraction add(const fraction& x, const fraction& y) { return normalize(x.num * y.den + y.num * x.den, x.den * y.den); }
fraction sub(const fraction& x, const fraction& y) { return normalize(x.num * y.den - y.num * x.den, x.den * y.den); }
fraction mult(const fraction& x, const fraction& y) { return normalize(x.num * y.num, x.den * y.den); }
fraction div(const fraction& x, const fraction& y) { return normalize(x.num * y.den, x.den * y.num); }

// The sign of the normalised difference's numerator orders the two; a 0/0 operand makes the
// difference 0/0, so it compares equal to everything.
int compare(const fraction& x, const fraction& y) { return sgn(sub(x, y).num); }
// Member-wise equality matches value equality only because both sides are normalised.
bool equal(const fraction& x, const fraction& y) { return x.num == y.num && x.den == y.den; }
// On ties min returns y and max returns x.
const fraction& min(const fraction& x, const fraction& y) { return compare(x, y) < 0 ? x : y; }
const fraction& max(const fraction& x, const fraction& y) { return compare(x, y) < 0 ? y : x; }

const fraction& zero() {
  static const fraction z{0, 1};
  return z;
}
const fraction& one() {
  static const fraction o{1, 1};
  return o;
}

}  // namespace BigFloat

namespace MathField {

const field<double>& float_field() {
  // Initialisers must follow field's member order: zero, one, add, neg, sub, mul, inv, div, pow,
  // compare, of_ints.
  static const field<double> f{
      0.0,
      1.0,
      [](const double& a, const double& b) { return a + b; },
      [](const double& a) { return -a; },
      [](const double& a, const double& b) { return a - b; },
      [](const double& a, const double& b) { return a * b; },
      [](const double& a) { return 1.0 / a; },
      [](const double& a, const double& b) { return a / b; },
      [](const double& x, std::int64_t n) { return std::pow(x, static_cast<double>(n)); },
      [](const double& a, const double& b) { return Dsbasedata::Comparators::structural(a, b); },
      [](std::int64_t a, std::int64_t b) { return static_cast<double>(a) / static_cast<double>(b); },
  };
  return f;
}

namespace {
using BigFloat::fraction;
using BigInt::big;

// No zero-numerator case is needed: gcd(0, b) is |b|, so 0/-5 becomes 0/5 and then 0/1.
fraction normalize_checked(big a, big b) {
  if (b == 0) throw Failure("division by zero");
  if (b < 0) {
    a = -a;
    b = -b;
  }
  const big g = BigInt::gcd(a, b);
  a /= g;
  b /= g;
  return {a, b};
}

big power(const big& a, std::int64_t e) { return BigInt::pow_big_int(a, e); }
}  // namespace

const field<fraction>& rational_field() {
  // Same member order as float_field; neg stays normalised because only the numerator's sign
  // flips, and compare's cross-multiplication keeps the true sign because both denominators are
  // positive.
  static const field<fraction> f{
      {0, 1},
      {1, 1},
      [](const fraction& x, const fraction& y) { return normalize_checked(x.num * y.den + y.num * x.den, x.den * y.den); },
      [](const fraction& x) { return fraction{-x.num, x.den}; },
      [](const fraction& x, const fraction& y) { return normalize_checked(x.num * y.den - y.num * x.den, x.den * y.den); },
      [](const fraction& x, const fraction& y) { return normalize_checked(x.num * y.num, x.den * y.den); },
      [](const fraction& x) { return normalize_checked(x.den, x.num); },
      [](const fraction& x, const fraction& y) { return normalize_checked(x.num * y.den, x.den * y.num); },
      [](const fraction& x, std::int64_t n) {
        // A negative exponent raises the reciprocal, so 2/3 to the -2 gives 9/4, and
        // normalize_checked moves a negative sign back onto the numerator; a zero numerator then
        // fails with "division by zero".
        const std::int64_t m = n < 0 ? -n : n;
        return n >= 0 ? normalize_checked(power(x.num, m), power(x.den, m))
                      : normalize_checked(power(x.den, m), power(x.num, m));
      },
      [](const fraction& x, const fraction& y) { return sgn(big(x.num * y.den - x.den * y.num)); },
      [](std::int64_t a, std::int64_t b) { return normalize_checked(BigInt::of_int(a), BigInt::of_int(b)); },
  };
  return f;
}

}  // namespace MathField

}  // namespace zerl::Dsmaths
