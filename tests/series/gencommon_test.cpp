/*
 * Checks GenCommon's name builders, its random generators and its module state. The generator
 * tests draw many times from a seeded RandomState, count the values and accept a share within six
 * standard deviations of what the weights predict. prop, fp_var, rel and rels read state set by
 * GenCommon_init, and set_unimodal changes only what rel returns afterwards.
 */
#include "GenCommon.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/random.hpp"

namespace zerl {
namespace {

namespace GC = GenCommon;

// 110000 is 1000 times 110, the divisor in the weight of non_uniform_nat(10).
constexpr int kDraws = 110000;

// Expects count to lie within 6 standard deviations of draws * p.
void expect_near_share(std::int64_t count, std::int64_t draws, double p, const std::string& what) {
  const double mean = static_cast<double>(draws) * p;
  // These are the binomial mean and standard deviation. The +1 keeps the tolerance above zero when
  // p is 0 or 1. For example, 10000 draws at p = 0.5 give a mean of 5000, an sd of 50 and a
  // tolerance of 301.
  const double sd = std::sqrt(static_cast<double>(draws) * p * (1 - p));
  EXPECT_NEAR(static_cast<double>(count), mean, 6 * sd + 1) << what;
}

// Draws g kDraws times and counts the values.
template <class T>
std::map<T, std::int64_t> histogram(const Gen<T>& g, std::uint64_t seed, int draws = kDraws) {
  // A fixed seed makes each histogram repeatable.
  RandomState rs(seed);
  std::map<T, std::int64_t> h;
  for (int i = 0; i < draws; ++i) ++h[g(rs)];
  return h;
}

TEST(GenCommon, Names) {
  EXPECT_EQ(GC::prefix_num("fp", 12), "fp12");
  EXPECT_EQ(GC::world_name(0), "s0");
  EXPECT_EQ(GC::prop_name(7), "p7");
  EXPECT_EQ(GC::relation_name(10), "a10");
  EXPECT_EQ(GC::fp_var_name(3), "fp3");
  EXPECT_STREQ(GC::prop_name.prefix, "p");
  EXPECT_STREQ(GC::fp_var_name.prefix, "fp");
  EXPECT_STREQ(GC::eloise, "eloise");
  EXPECT_STREQ(GC::abelard, "abelard");
}

TEST(GenCommon, NonUniformNatWeights) {
  const auto h = histogram(GC::non_uniform_nat(10), 1);
  std::int64_t total = 0;
  for (const auto& [v, c] : h) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    total += c;
  }
  for (std::int64_t i = 0; i < 10; ++i) {
    const auto it = h.find(i);
    // Value i has weight 10 - i out of 55. Value 0 should come up about 10/55 of the time and
    // value 9 about 1/55.
    expect_near_share(it == h.end() ? 0 : it->second, total, 2.0 * static_cast<double>(10 - i) / 110,
                      "value " + std::to_string(i));
  }
  RandomState rs(2);
  const auto one = GC::non_uniform_nat(1);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(one(rs), 0);
}

TEST(GenCommon, NonUniformNatEdges) {
  // The size check happens when drawing: size 0 builds a generator that throws on its first draw,
  // while a negative size is refused at construction.
  const auto none = GC::non_uniform_nat(0);  // made without failure
  RandomState rs(3);
  EXPECT_THROW(none(rs), InvalidArgument);
  EXPECT_THROW(GC::non_uniform_nat(-1), InvalidArgument);
  // A total weight beyond the integers is refused before anything is built.
  EXPECT_THROW(GC::non_uniform_nat(INT64_MAX / 2), InvalidArgument);
  EXPECT_THROW(GC::non_uniform_nat(INT64_MAX), InvalidArgument);
}

TEST(GenCommon, Subsets) {
  RandomState rs(4);
  EXPECT_TRUE(GC::subset(std::vector<int>{})(rs).empty());
  // subset of an empty list yields the empty list, while non_empty_subset refuses an empty list
  // when it is built.
  EXPECT_THROW(GC::non_empty_subset(std::vector<int>{}), InvalidArgument);

  const auto single = histogram(GC::subset(std::vector<int>{7}), 5, 10000);
  ASSERT_EQ(single.size(), 2u);
  // A one-element list gives [] or [7], each about half the time.
  expect_near_share(single.at({}), 10000, 0.5, "[]");
  expect_near_share(single.at({7}), 10000, 0.5, "[7]");

  // Sizes uniform in 0 .. 5 (1 .. 5 when non-empty); elements distinct and
  // from the list.
  const std::vector<int> l{10, 20, 30, 40, 50};
  for (const bool non_empty : {false, true}) {
    const auto g = non_empty ? GC::non_empty_subset(l) : GC::subset(l);
    std::map<std::size_t, std::int64_t> sizes;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
      const std::vector<int> s = g(rs);
      ++sizes[s.size()];
      const std::set<int> distinct(s.begin(), s.end());
      ASSERT_EQ(distinct.size(), s.size());
      for (int x : s) ASSERT_TRUE(x % 10 == 0 && x >= 10 && x <= 50);
    }
    const std::size_t lo = non_empty ? 1 : 0;
    EXPECT_EQ(sizes.begin()->first, lo);
    EXPECT_EQ(sizes.rbegin()->first, 5u);
    // The sizes are spread evenly: 6 sizes, each 1/6, for subset, and 5 sizes, each 1/5, for
    // non_empty_subset.
    for (std::size_t k = lo; k <= 5; ++k)
      expect_near_share(sizes[k], draws, 1.0 / static_cast<double>(6 - lo), "size " + std::to_string(k));
  }
}

TEST(GenCommon, SubsetCopiesItsList) {
  std::vector<int> l{1};
  const auto g = GC::non_empty_subset(l);
  // The generator keeps the list as it was when built, so changing l afterwards does not change
  // the draws.
  l[0] = 2;
  RandomState rs(6);
  EXPECT_EQ(g(rs), std::vector<int>{1});
}

TEST(GenCommon, FlattenLmDrawsInListOrder) {
  int applied = 0;
  auto f = [&](int x) {
    ++applied;
    return Gen<std::vector<std::uint64_t>>([x](RandomState& rs) {
      return std::vector<std::uint64_t>{static_cast<std::uint64_t>(x), rs.next()};
    });
  };
  // f is applied to every element when flatten_lm is built, not when it draws.
  const auto g = GC::flatten_lm(f, std::vector<int>{1, 2, 3});
  EXPECT_EQ(applied, 3);  // when made
  RandomState a(7), b(7);
  const auto got = g(a);
  const std::uint64_t r1 = b.next(), r2 = b.next(), r3 = b.next();
  // The draws follow list order: each inner generator consumes one value from the state, so the
  // results line up with b's first three values.
  EXPECT_EQ(got, (std::vector<std::uint64_t>{1, r1, 2, r2, 3, r3}));
  RandomState c(8);
  EXPECT_TRUE(GC::flatten_lm(f, std::vector<int>{})(c).empty());
}

TEST(GenCommon, NameGenerators) {
  // prop, fp_var and rel need this initialisation before use.
  GenCommon_init();
  struct Case {
    Gen<std::string> g;
    std::string prefix;
  };
  for (const Case& c : {Case{GC::prop(), "p"}, Case{GC::fp_var(), "fp"}, Case{GC::rel(), "a"}}) {
    const auto h = histogram(c.g, 9);
    // Each generator gives ten names, prefix plus 0 to 9, with the same weights as
    // non_uniform_nat(10).
    EXPECT_EQ(h.size(), 10u) << c.prefix;
    for (std::int64_t i = 0; i < 10; ++i) {
      const std::string name = c.prefix + std::to_string(i);
      ASSERT_TRUE(h.count(name)) << name;
      expect_near_share(h.at(name), kDraws, 2.0 * static_cast<double>(10 - i) / 110, name);
    }
  }
}

TEST(GenCommon, RelsAreNonEmptyPrefixes) {
  GenCommon_init();
  RandomState rs(10);
  std::map<std::size_t, std::int64_t> lengths;
  const int draws = 90000;
  for (int i = 0; i < draws; ++i) {
    const std::vector<std::string> r = GC::rels()(rs);
    ASSERT_GE(r.size(), 1u);
    ASSERT_LE(r.size(), 9u);
    for (std::size_t j = 0; j < r.size(); ++j) ASSERT_EQ(r[j], GC::relation_name(static_cast<std::int64_t>(j)));
    ++lengths[r.size()];
  }
  for (std::size_t len = 1; len <= 9; ++len)
    expect_near_share(lengths[len], draws, 2.0 * static_cast<double>(10 - len) / 90,
                      "length " + std::to_string(len));
}

TEST(GenCommon, SetUnimodalReplacesTheCellOnly) {
  GenCommon_init();
  // A generator taken before set_unimodal keeps giving the ten names a0 to a9, while rel() called
  // afterwards gives " ".
  const Gen<std::string> before = GC::rel();
  GC::set_unimodal();
  RandomState rs(11);
  const Gen<std::string> after = GC::rel();
  std::set<std::string> old_names;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(after(rs), " ");
    old_names.insert(before(rs));
  }
  EXPECT_EQ(old_names.size(), 10u);
  EXPECT_TRUE(old_names.count("a0") && old_names.count("a9"));
  GenCommon_init();  // start-up sets the cell afresh
  EXPECT_EQ(GC::rel()(rs).substr(0, 1), "a");
}

}  // namespace
}  // namespace zerl
