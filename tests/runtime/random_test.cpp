/*
 * Tests the random runtime. A RandomState is a seeded source of 64-bit values with bounded and
 * ranged draws, and a Gen wraps a function of a RandomState; the gen combinators build generators
 * from others and draw from the same state when called. The tests check that equal seeds give
 * equal draws, that distributions stay within six standard deviations of the expected counts, the
 * order in which combinators draw, and whether each bad argument raises InvalidArgument when the
 * generator is made or when it is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/random.hpp"

namespace {

using zerl::Gen;
using zerl::RandomState;
using zerl::Seq;
using zerl::SizedGen;
namespace gen = zerl::gen;

// A count of N draws of probability p lies within 6 standard deviations.
void expect_count(std::int64_t count, std::int64_t n, double p, const std::string& what) {
  // Normal approximation of the binomial: for n = 700000 and p = 1/7 the mean is 100000 and sd is
  // about 292.8, so counts within about 1757 of the mean pass.
  const double mean = static_cast<double>(n) * p;
  const double sd = std::sqrt(static_cast<double>(n) * p * (1 - p));
  // The 1e-9 lets a count exactly at the mean pass even when sd is 0.
  EXPECT_LE(std::abs(static_cast<double>(count) - mean), 6 * sd + 1e-9)
      << what << ": " << count << " of " << n << ", expected about " << mean;
}

// Runs f and expects InvalidArgument with the given text.
template <class F>
void expect_invalid(F f, const std::string& text) {
  // Only InvalidArgument is caught; any other exception escapes and fails the test.
  try {
    f();
    ADD_FAILURE() << "no error, expected Invalid_argument(\"" << text << "\")";
  } catch (const zerl::InvalidArgument& e) {
    EXPECT_EQ(e.message, text);
  }
}

// A generator that ignores the state and counts its draws: shows draw order.
Gen<int> ticker(std::shared_ptr<int> next) {
  // All copies of the generator share the counter through the pointer, so each draw from any copy
  // takes the next number.
  return Gen<int>([next](RandomState&) { return (*next)++; });
}

TEST(RandomState, FixedSeedIsDeterministic) {
  RandomState a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.next();
    EXPECT_EQ(x, b.next());
    // Seed 43 only has to differ from seed 42 somewhere in the 100 draws.
    differs = differs || x != c.next();
  }
  EXPECT_TRUE(differs);

  // A composite generator draws the same values from equal states.
  auto g = gen::bind(gen::int_range(1, 5), [](std::int64_t k) {
    // k is drawn in 1..5, then x in 0..100k and a sign; equal seeds must give the same 50 results.
    return gen::map2(gen::int_bound(100 * k), gen::boolean(),
                     [](std::int64_t x, bool b) { return b ? x : -x; });
  });
  RandomState s1(7), s2(7);
  EXPECT_EQ(gen::draw_n(g, 50, s1), gen::draw_n(g, 50, s2));
}

TEST(RandomState, BoundedDrawIsUniform) {
  RandomState rs(1);
  const std::int64_t n = 700000;
  std::vector<std::int64_t> counts(7);
  for (std::int64_t i = 0; i < n; ++i) {
    // below(7) yields one of 0..6, which also indexes counts.
    const auto r = rs.below(7);
    ASSERT_LT(r, 7u);
    ++counts[r];
  }
  for (int v = 0; v < 7; ++v) expect_count(counts[v], n, 1.0 / 7, "value " + std::to_string(v));

  // With n = 3 * 2^62 a draw reduced modulo n would land below 2^62 half of
  // the time; an unbiased one a third of the time.
  const std::uint64_t big = 3ULL << 62;
  std::int64_t low = 0;
  for (std::int64_t i = 0; i < 300000; ++i) low += rs.below(big) < (1ULL << 62);
  expect_count(low, 300000, 1.0 / 3, "below 2^62");

  // With a bound of 0 there is no value to return, so it raises InvalidArgument.
  expect_invalid([&] { rs.below(0); }, "Random.int");
}

TEST(RandomState, RangeIncludesBothBounds) {
  RandomState rs(2);
  std::map<std::int64_t, std::int64_t> seen;
  // Both ends are included, so -3..2 gives six values, each about 10000 times.
  for (int i = 0; i < 60000; ++i) ++seen[rs.in_range(-3, 2)];
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.begin()->first, -3);
  EXPECT_EQ(seen.rbegin()->first, 2);
  for (const auto& [v, c] : seen) expect_count(c, 60000, 1.0 / 6, "value " + std::to_string(v));

  EXPECT_EQ(rs.in_range(5, 5), 5);
  // The inclusive full range holds 2^64 values, one more than a 64-bit integer can count, yet the
  // call must return without error.
  rs.in_range(INT64_MIN, INT64_MAX);  // the whole range is allowed
  expect_invalid([&] { rs.in_range(1, 0); }, "Random.int");
}

TEST(Gen, IntegerGeneratorsAndRangeErrors) {
  RandomState rs(3);
  const std::int64_t n = 44000;
  std::vector<std::int64_t> bound(11), range(11);
  // Both bounds are inclusive: int_bound(10) gives 0..10 and int_range(-10, 0) gives -10..0,
  // eleven values each, hence the r + 10 shift.
  auto gb = gen::int_bound(10);
  auto gr = gen::int_range(-10, 0);
  for (std::int64_t i = 0; i < n; ++i) {
    const auto b = gb(rs), r = gr(rs);
    ASSERT_TRUE(b >= 0 && b <= 10) << b;
    ASSERT_TRUE(r >= -10 && r <= 0) << r;
    ++bound[b];
    ++range[r + 10];
  }
  for (int v = 0; v <= 10; ++v) {
    expect_count(bound[v], n, 1.0 / 11, "int_bound " + std::to_string(v));
    expect_count(range[v], n, 1.0 / 11, "int_range " + std::to_string(v - 10));
  }
  // int_bound(0) has only one value, 0.
  EXPECT_EQ(gen::int_bound(0)(rs), 0);

  // Bad ranges fail when the generator is made.
  expect_invalid([] { gen::int_bound(-1); }, "Random.int");
  // The two constructors report different texts for their bad ranges.
  expect_invalid([] { gen::int_range(1, 0); }, "Random.int_range");

  std::int64_t heads = 0;
  auto coin = gen::boolean();
  for (std::int64_t i = 0; i < n; ++i) heads += coin(rs);
  expect_count(heads, n, 0.5, "heads");
}

TEST(Gen, FrequencyFollowsWeightsAndDrawsOnlyTheChosen) {
  // The weights of a choice that prefers low values: 2(n - i) for n = 10.
  std::vector<std::int64_t> drawn(11);
  // Weights 20, 18, ..., 2 sum to 110, so value 0 should come up 20/110 of the time and value 9
  // only 2/110.
  std::vector<std::pair<std::int64_t, Gen<int>>> alts;
  for (int i = 0; i < 10; ++i)
    alts.push_back({2 * (10 - i), Gen<int>([&drawn, i](RandomState&) { ++drawn[i]; return i; })});
  // A weight of 0 is allowed but never chosen.
  alts.push_back({0, Gen<int>([&drawn](RandomState&) { ++drawn[10]; return 10; })});
  auto g = gen::frequency(alts);

  RandomState rs(4);
  const std::int64_t n = 110000;
  std::vector<std::int64_t> counts(11);
  for (std::int64_t i = 0; i < n; ++i) ++counts[g(rs)];
  for (int i = 0; i < 10; ++i) expect_count(counts[i], n, 2.0 * (10 - i) / 110, "value " + std::to_string(i));
  EXPECT_EQ(counts[10], 0);
  // Each lambda counts its own draws, so equal vectors prove that frequency draws only from the
  // alternative it picks.
  EXPECT_EQ(drawn, counts);  // only the chosen alternative is drawn from

  // Total weight 0 fails when drawn, not when made; a negative weight when made.
  auto none = gen::frequency<int>({});
  auto zero = gen::frequency<int>({{0, gen::pure(1)}});
  expect_invalid([&] { none(rs); }, "Random.int");
  expect_invalid([&] { zero(rs); }, "Random.int");
  expect_invalid([] { gen::frequency<int>({{1, gen::pure(1)}, {-1, gen::pure(2)}}); },
                 "Random.frequency");
  // INT64_MAX plus 1 overflows the total weight, and that is rejected at construction just like a
  // negative weight.
  expect_invalid([] { gen::frequency<int>({{INT64_MAX, gen::pure(1)}, {1, gen::pure(2)}}); },
                 "Random.frequency");
}

TEST(Gen, UniformChoices) {
  RandomState rs(5);
  // oneofl picks among plain values and oneof among generators, each with equal chance.
  auto values = gen::oneofl<std::string>({"a", "b", "c"});
  auto gens = gen::oneof<int>({gen::pure(0), gen::pure(1), gen::pure(2), gen::pure(3)});
  const std::int64_t n = 30000;
  std::map<std::string, std::int64_t> vc;
  std::vector<std::int64_t> gc(4);
  for (std::int64_t i = 0; i < n; ++i) {
    ++vc[values(rs)];
    ++gc[gens(rs)];
  }
  ASSERT_EQ(vc.size(), 3u);
  for (const auto& [v, c] : vc) expect_count(c, n, 1.0 / 3, "oneofl " + v);
  for (int v = 0; v < 4; ++v) expect_count(gc[v], n, 0.25, "oneof " + std::to_string(v));

  // Empty lists are accepted when made and fail only when drawn.
  auto no_values = gen::oneofl<int>({});
  auto no_gens = gen::oneof<int>({});
  expect_invalid([&] { no_values(rs); }, "Random.int");
  expect_invalid([&] { no_gens(rs); }, "Random.int");
}

TEST(Gen, CombinatorsDrawInArgumentOrder) {
  RandomState rs(6);
  auto next = std::make_shared<int>(0);
  auto t = ticker(next);

  EXPECT_EQ(gen::draw(gen::pure(std::string("x")), rs), "x");
  // The ticker starts at 0, so map gives 0 * 10; each later combinator draws its arguments left to
  // right, which makes the counter run on through 13.
  EXPECT_EQ(gen::map(t, [](int a) { return a * 10; })(rs), 0);
  EXPECT_EQ(gen::map2(t, t, [](int a, int b) { return std::vector<int>{a, b}; })(rs),
            (std::vector<int>{1, 2}));
  EXPECT_EQ(gen::map3(t, t, t, [](int a, int b, int c) { return std::vector<int>{a, b, c}; })(rs),
            (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(gen::pair(t, t)(rs), std::make_pair(6, 7));
  EXPECT_EQ(gen::sequence<int>({t, t, t})(rs), (std::vector<int>{8, 9, 10}));
  EXPECT_EQ(gen::draw_n(t, 3, rs), (std::vector<int>{11, 12, 13}));
  EXPECT_TRUE(gen::draw_n(t, 0, rs).empty());
  // A count of 0 gives an empty vector; a negative count raises InvalidArgument.
  expect_invalid([&] { gen::draw_n(t, -1, rs); }, "Random.draw_n");

  // bind hands the first value to the function and draws from its result.
  auto b = gen::bind(t, [t](int a) { return gen::map(t, [a](int x) { return std::make_pair(a, x); }); });
  // bind draws 14 for a, then the inner map draws 15.
  EXPECT_EQ(b(rs), std::make_pair(14, 15));
}

TEST(Gen, ArraySubsetIsUniformAndInArrayOrder) {
  const std::vector<int> xs{10, 20, 30, 40, 50};
  RandomState rs(7);
  // Two of five elements give C(5,2) = 10 subsets, each expected 1/10 of the time.
  auto g = gen::array_subset(2, xs);
  const std::int64_t n = 50000;
  std::map<std::vector<int>, std::int64_t> seen;
  for (std::int64_t i = 0; i < n; ++i) {
    auto s = g(rs);
    ASSERT_EQ(s.size(), 2u);
    // xs is ascending, so s[0] < s[1] means the two elements are distinct and in array order.
    ASSERT_LT(s[0], s[1]);  // distinct, in array order
    ++seen[s];
  }
  ASSERT_EQ(seen.size(), 10u);
  for (const auto& [s, c] : seen) expect_count(c, n, 0.1, std::to_string(s[0]) + "," + std::to_string(s[1]));

  EXPECT_TRUE(gen::array_subset(0, xs)(rs).empty());
  EXPECT_EQ(gen::array_subset(5, xs)(rs), xs);
  EXPECT_TRUE(gen::array_subset(0, std::vector<int>{})(rs).empty());
  // A size above the array length or below 0 fails when the generator is made.
  expect_invalid([&] { gen::array_subset(6, xs); }, "Random.subset");
  expect_invalid([&] { gen::array_subset(-1, xs); }, "Random.subset");

  // A size drawn in 0..n, then a subset of that size: sizes are uniform.
  auto sub = gen::bind(gen::int_bound(5), [xs](std::int64_t k) { return gen::array_subset(k, xs); });
  std::vector<std::int64_t> sizes(6);
  for (std::int64_t i = 0; i < 60000; ++i) ++sizes[sub(rs).size()];
  for (int k = 0; k <= 5; ++k) expect_count(sizes[k], 60000, 1.0 / 6, "size " + std::to_string(k));
}

// Summary of a generated tree, compared against the size it was drawn for.
struct Tree {
  int nodes = 0;  // inner nodes
  int depth = 0;
};

TEST(Gen, FixedPointOfASizedStepEnds) {
  // Every inner node uses one unit and splits the rest between two children,
  // built at draw time through self.
  auto tree = gen::fix<Tree>([](const SizedGen<Tree>& self, const std::int64_t& n) -> Gen<Tree> {
    // Sizes at or below 0 give an empty tree, so even -3 ends; a node of size n splits n - 1 into
    // child sizes a and n - 1 - a, so the inner nodes total max(n, 0) and the depth cannot exceed
    // it. For n = 2, a is 0 or 1, giving child sizes (0, 1) or (1, 0) and depth 2.
    if (n <= 0) return gen::pure(Tree{});
    return gen::bind(gen::int_bound(n - 1), [self, n](std::int64_t a) {
      return gen::map2(self(a), self(n - 1 - a), [](Tree l, Tree r) {
        return Tree{l.nodes + r.nodes + 1, 1 + std::max(l.depth, r.depth)};
      });
    });
  });
  RandomState rs(8);
  for (std::int64_t n : {-3, 0, 1, 2, 17, 200}) {
    for (int i = 0; i < 50; ++i) {
      const Tree t = tree(n)(rs);
      EXPECT_EQ(t.nodes, std::max<std::int64_t>(n, 0));
      EXPECT_LE(t.depth, std::max<std::int64_t>(n, 0));
    }
  }

  // A generator taken from a temporary fixed point keeps it alive.
  Gen<Tree> g = gen::fix<Tree>([](const SizedGen<Tree>& self, const std::int64_t& n) -> Gen<Tree> {
    // Each level adds one node on top of the tree of size n - 1, so size 30 gives 30 nodes.
    if (n <= 0) return gen::pure(Tree{});
    return gen::map(self(n - 1), [](Tree t) { return Tree{t.nodes + 1, t.depth + 1}; });
  })(30);
  // g is used after the fix result it came from is gone.
  EXPECT_EQ(g(rs).nodes, 30);
}

TEST(Gen, FixedPointOverBoundNamesAndSize) {
  using Arg = std::pair<std::vector<std::string>, std::int64_t>;
  using Names = std::vector<std::string>;
  // Binds a name per level, innermost first, and returns the names in scope.
  auto scoped = gen::fix<Names, Arg>([](const SizedGen<Names, Arg>& self, const Arg& a) -> Gen<Names> {
    // The argument pairs the names bound so far with the size left; each level puts a new x or y
    // in front, so size 4 over {"z"} gives four x/y names, then z.
    const auto& [bound, n] = a;
    if (n <= 0) return gen::pure(bound);
    return gen::bind(gen::oneofl<std::string>({"x", "y"}), [self, bound, n](const std::string& x) {
      Names inner{x};
      inner.insert(inner.end(), bound.begin(), bound.end());
      return self({inner, n - 1});
    });
  });
  RandomState rs(9);
  // At size 0 or below the bound names come back unchanged, whether or not they are empty.
  EXPECT_EQ(scoped({{}, 0})(rs), Names{});
  EXPECT_EQ(scoped({{"z"}, -1})(rs), Names{"z"});
  const Names r = scoped({{"z"}, 4})(rs);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r.back(), "z");
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(r[i] == "x" || r[i] == "y") << r[i];
}

}  // namespace
