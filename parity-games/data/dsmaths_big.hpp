// Big integers over GMP, exact fractions over them, and the two field
// structures over floats and fractions.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zerl::Dsmaths {

// Builds the constants of BigInt, BigFloat and MathField.
void init();

namespace BigInt {

using big = mpz_class;

big of_int(std::int64_t n);
// Values outside the 63-bit integers fail with Failure "int_of_big_int".
std::int64_t to_int(const big& a);
double to_float(const big& a);
std::string to_string(const big& a);
int compare(const big& a, const big& b);  // -1, 0 or 1
bool equal(const big& a, const big& b);

const big& zero();
const big& one();
const big& two();
const big& three();
const big& four();
const big& five();
const big& six();
const big& seven();
const big& eight();
const big& nine();

// Division with the non-negative remainder; a zero divisor fails with
// Division_by_zero.
big _mod(const big& a, const big& b);
std::int64_t mod_int(const big& a, std::int64_t n);
big div(const big& a, const big& b);  // rounded down for a positive divisor
big div_int(const big& a, std::int64_t n);

big add(const big& a, const big& b);
big add_int(const big& a, std::int64_t n);
big sub(const big& a, const big& b);
big sub_int(const big& a, std::int64_t n);
big mult(const big& a, const big& b);
big mult_int(const big& a, std::int64_t n);

// Exponents are non-negative; a negative one, or a big exponent beyond the
// machine's, fails with Invalid_argument.
big pow_int_int(std::int64_t a, std::int64_t e);
big pow_big_big(const big& a, const big& e);
big pow_int_big(std::int64_t a, const big& e);
big pow_big_int(const big& a, std::int64_t e);

bool even(const big& a);
bool odd(const big& a);
big gcd(const big& a, const big& b);

template <class F>
big sum(std::int64_t lo, std::int64_t hi, F f) {
  big s = 0;
  for (std::int64_t i = lo; i <= hi; ++i) s += f(i);
  return s;
}

}  // namespace BigInt

namespace BigFloat {

// A fraction: normalised (positive denominator, no common divisor, zero as
// 0/1), but for a zero denominator, which normalises to 0/0.
struct fraction {
  BigInt::big num;
  BigInt::big den;
};

fraction of_big_int(const BigInt::big& n);
fraction of_big_ints(const BigInt::big& a, const BigInt::big& b);
fraction of_int(std::int64_t n);
fraction of_ints(std::int64_t a, std::int64_t b);
BigInt::big floor(const fraction& x);  // 0/0 fails with Division_by_zero
double to_float(const fraction& x);
std::string format(const fraction& x);           // "%.8f" of the float
std::string format_fraction(const fraction& x);  // "3", "0", "-1/2"
int compare(const fraction& x, const fraction& y);
bool equal(const fraction& x, const fraction& y);
const fraction& min(const fraction& x, const fraction& y);
const fraction& max(const fraction& x, const fraction& y);
const fraction& zero();
const fraction& one();
fraction add(const fraction& x, const fraction& y);
fraction sub(const fraction& x, const fraction& y);
fraction mult(const fraction& x, const fraction& y);
fraction div(const fraction& x, const fraction& y);  // 0/0 for a zero divisor

}  // namespace BigFloat

namespace MathField {

template <class T>
struct field {
  T zero;
  T one;
  std::function<T(const T&, const T&)> add;
  std::function<T(const T&)> neg;
  std::function<T(const T&, const T&)> sub;
  std::function<T(const T&, const T&)> mul;
  std::function<T(const T&)> inv;
  std::function<T(const T&, const T&)> div;
  std::function<T(const T&, std::int64_t)> pow;
  std::function<int(const T&, const T&)> compare;
  std::function<T(std::int64_t, std::int64_t)> of_ints;
};

const field<double>& float_field();
// Fractions normalised after every operation; a zero denominator fails
// with Failure "division by zero".
const field<BigFloat::fraction>& rational_field();

}  // namespace MathField

}  // namespace zerl::Dsmaths
