// Shared helpers of the random formula tests: a fixture with a fresh
// start-up state, marker generators that show which size was asked for,
// and counts compared with their expected share.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "CoAlgFormula.hpp"
#include "Formula_gen.hpp"
#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "runtime/random.hpp"

namespace zerl::fgen_test {

namespace FG = Formula_gen;

// Expects count to lie within 6 standard deviations of draws * p.
inline void expect_share(std::int64_t count, std::int64_t draws, double p, const std::string& what) {
  const double mean = static_cast<double>(draws) * p;
  const double sd = std::sqrt(static_cast<double>(draws) * p * (1 - p));
  EXPECT_NEAR(static_cast<double>(count), mean, 6 * sd + 1) << what << " (" << draws << " draws)";
}

// Counts the classes of draws of g.
inline std::map<std::string, std::int64_t> classes(const Gen<formula>& g,
                                                   const std::function<std::string(const formula&)>& classify,
                                                   int draws, std::uint64_t seed) {
  RandomState rs(seed);
  std::map<std::string, std::int64_t> h;
  for (int i = 0; i < draws; ++i) ++h[classify(g(rs))];
  return h;
}

inline std::int64_t count_of(const std::map<std::string, std::int64_t>& h, const std::string& k) {
  const auto it = h.find(k);
  return it == h.end() ? 0 : it->second;
}

// Expects exactly the classes of `shares` (no other class drawn), each with
// its share.
inline void expect_classes(const std::map<std::string, std::int64_t>& h, std::int64_t draws,
                           const std::map<std::string, double>& shares) {
  for (const auto& [k, c] : h) EXPECT_TRUE(shares.count(k)) << "unexpected class " << k << " drawn " << c << " times";
  for (const auto& [k, p] : shares) expect_share(count_of(h, k), draws, p, k);
}

// prefix followed by n in decimal.
inline std::string num(const char* prefix, std::int64_t n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// self(k) gives the atom "s<k>", a fresh node at every draw.
inline SizedGen<formula> size_marker() {
  return SizedGen<formula>([](const std::int64_t& k) {
    return Gen<formula>([k](RandomState&) { return AP(num("s", k)); });
  });
}

// The k of a marker atom "s<k>", or absent.
inline std::optional<std::int64_t> marker_size(const formula& f) {
  if (f.kind() != Kind::AP || f.name().size() < 2 || f.name()[0] != 's') return std::nullopt;
  return std::stoll(f.name().substr(1));
}

inline formula free_top_f() { return OR(AP("p1"), NOT(AP("p1"))); }
inline formula free_bot_f() { return AND(AP("p1"), NOT(AP("p1"))); }

// "p<i>", "top" or "bot" for the leaves of the propositional step, else
// "other".
inline std::string leaf_class(const formula& f) {
  if (f.kind() == Kind::AP) {
    const std::string& n = f.name();
    if (n.size() == 2 && n[0] == 'p' && n[1] >= '0' && n[1] <= '9') return n;
    return "other";
  }
  if (equals(f, free_top_f())) return "top";
  if (equals(f, free_bot_f())) return "bot";
  return "other";
}

inline bool is_leaf_formula(const formula& f) { return leaf_class(f) != "other"; }

// The shares of the leaf classes: a constant with weight 1 (top and bot
// fairly), an atom with weight 3 (p<i> with weight 2(10 - i)).
inline std::map<std::string, double> leaf_shares() {
  std::map<std::string, double> s{{"top", 0.125}, {"bot", 0.125}};
  for (int i = 0; i < 10; ++i) s[num("p", i)] = 0.75 * 2.0 * (10 - i) / 110.0;
  return s;
}

// Shares of a0 .. a9 as the role generator draws them.
inline std::map<std::string, double> role_shares(double scale = 1.0) {
  std::map<std::string, double> s;
  for (int i = 0; i < 10; ++i) s[num("a", i)] = scale * 2.0 * (10 - i) / 110.0;
  return s;
}

// A fresh start-up state and the generators built from it.
class FormulaGenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZerlUtils_init();
    CoAlgFormula_init();
    GenCommon_init();
    g_.emplace(FG::build_formula_generators());
  }
  const FG::FormulaGenerators& G() const { return *g_; }
  std::optional<FG::FormulaGenerators> g_;
};

}  // namespace zerl::fgen_test
