/*
 * Tests IntervalSet over int64, an immutable set stored as a balanced tree of inclusive intervals,
 * in which every operation returns a new set. of_runs and runs convert between sets and lists of
 * intervals, and well_formed checks that the intervals stay ascending, separated by gaps and
 * balanced. The tests cover merging and splitting of intervals, set algebra with its corner cases,
 * folds, the ends of the int64 range where pred and succ wrap around, and random agreement with
 * std::set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/dsset_intervals.hpp"
#include "tree_check.hpp"

namespace {

using zerl::Dsset::IntervalSet;
using ISet = IntervalSet<std::int64_t>;
using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;
// Calling ints gives the integer domain that every set here uses, with its pred, succ and dist.
const auto ints = zerl::Dsset::IntervalSetFuncs::int_intervalset;

ISet of_runs(const Runs& runs) {
  ISet s = ISet::empty(ints());
  // insert returns a new set, so the result replaces s.
  for (const auto& r : runs) s = s.insert(r);
  return s;
}
// Lists the tree's intervals in ascending order.
Runs runs(const ISet& s) { return zerl::Dsset::AvlTree::elements(s.tree()); }

// The intervals are ascending, disjoint, not touching, and the tree balanced.
bool well_formed(const ISet& s) {
  const Runs r = runs(s);
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r[i].first > r[i].second) return false;
    // An interval starting right after the previous one ends would have to be merged into it, so
    // touching counts as ill-formed just as overlap does.
    if (i > 0 && (r[i].first <= r[i - 1].second || r[i].first == r[i - 1].second + 1)) return false;
  }
  return pg_data_test::balanced(s.tree());
}

// std::set iterates in ascending order, matching elements().
std::vector<std::int64_t> values(const std::set<std::int64_t>& s) { return {s.begin(), s.end()}; }

TEST(IntervalSetTest, AddRemoveInsertMerge) {
  // 5 fills the only gap between 1-4 and 6-9, so the two runs become one.
  EXPECT_EQ(runs(of_runs({{1, 4}, {6, 9}}).add(5)), (Runs{{1, 9}}));
  // 5 touches neither neighbour and stays alone, while 4 and 6 each extend the run next to them.
  EXPECT_EQ(runs(of_runs({{1, 3}, {7, 9}}).add(5)), (Runs{{1, 3}, {5, 5}, {7, 9}}));
  EXPECT_EQ(runs(of_runs({{1, 3}, {7, 9}}).add(4)), (Runs{{1, 4}, {7, 9}}));
  EXPECT_EQ(runs(of_runs({{1, 3}, {7, 9}}).add(6)), (Runs{{1, 3}, {6, 9}}));
  // {3, 12} overlaps 1-4 and swallows 6-7 and 10-11; 13 still separates it from 14-15.
  EXPECT_EQ(runs(of_runs({{1, 4}, {6, 7}, {10, 11}, {14, 15}}).insert({3, 12})), (Runs{{1, 12}, {14, 15}}));
  const ISet nine = of_runs({{1, 9}});
  // Removing an inner value splits a run in two, removing an end shortens the run, and removing an
  // absent value changes nothing.
  EXPECT_EQ(runs(nine.remove(5)), (Runs{{1, 4}, {6, 9}}));
  EXPECT_EQ(runs(nine.remove(1)), (Runs{{2, 9}}));
  EXPECT_EQ(runs(nine.remove(9)), (Runs{{1, 8}}));
  EXPECT_TRUE(of_runs({{5, 5}}).remove(5).is_empty());
  EXPECT_EQ(runs(nine.remove(12)), (Runs{{1, 9}}));
}

TEST(IntervalSetTest, SplitCardinalCompareSubset) {
  const ISet nine = of_runs({{1, 9}});
  // split returns the values below, whether the value was present, and the values above.
  auto [lo, present, hi] = nine.split(5);
  EXPECT_EQ(runs(lo), (Runs{{1, 4}}));
  EXPECT_TRUE(present);
  EXPECT_EQ(runs(hi), (Runs{{6, 9}}));
  auto [all, absent, none] = nine.split(10);
  EXPECT_EQ(runs(all), (Runs{{1, 9}}));
  EXPECT_FALSE(absent);
  EXPECT_TRUE(none.is_empty());

  EXPECT_EQ(of_runs({{1, 4}, {10, 11}}).cardinal(), 6);
  EXPECT_GT(of_runs({{1, 5}}).compare(of_runs({{2, 5}})), 0);
  EXPECT_LT(of_runs({{1, 3}}).compare(of_runs({{1, 5}})), 0);
  EXPECT_EQ(of_runs({}).compare(of_runs({})), 0);
  EXPECT_TRUE(of_runs({{2, 3}}).subset(of_runs({{1, 5}})));
  EXPECT_FALSE(of_runs({{2, 6}}).subset(of_runs({{1, 5}})));
  EXPECT_TRUE(of_runs({}).subset(of_runs({{1, 5}})));
  EXPECT_FALSE(of_runs({{1, 1}}).subset(of_runs({})));
  // Each run of the first set lies inside a run of the second.
  EXPECT_TRUE(of_runs({{2, 3}, {8, 8}}).subset(of_runs({{1, 3}, {5, 9}})));
  EXPECT_EQ(nine.min_elt(), 1);
  EXPECT_EQ(nine.max_elt(), 9);
  EXPECT_THROW(of_runs({}).choose(), zerl::NotFound);
}

TEST(IntervalSetTest, FilterPartitionFolds) {
  auto even = [](std::int64_t x) { return x % 2 == 0; };
  const ISet six = of_runs({{1, 6}});
  // Filtering breaks a run into the values kept, here singletons.
  EXPECT_EQ(runs(six.filter(even)), (Runs{{2, 2}, {4, 4}, {6, 6}}));
  auto [yes, no] = six.partition(even);
  EXPECT_EQ(runs(yes), (Runs{{2, 2}, {4, 4}, {6, 6}}));
  EXPECT_EQ(runs(no), (Runs{{1, 1}, {3, 3}, {5, 5}}));
  // p sees each node's values from the high end down.
  std::vector<std::int64_t> asked;
  of_runs({{1, 3}}).filter([&](std::int64_t x) {
    asked.push_back(x);
    return true;
  });
  EXPECT_EQ(asked, (std::vector<std::int64_t>{3, 2, 1}));

  const ISet s = of_runs({{1, 3}, {7, 8}});
  auto cons = [](std::int64_t x, std::vector<std::int64_t> acc) {
    acc.insert(acc.begin(), x);
    return acc;
  };
  // fold_right applies f to the largest value first, so consing builds an ascending list. fold
  // starts from the smallest value, so its list comes out descending.
  EXPECT_EQ(s.fold_right(cons, std::vector<std::int64_t>{}), (std::vector<std::int64_t>{1, 2, 3, 7, 8}));
  EXPECT_EQ(s.fold(cons, std::vector<std::int64_t>{}), (std::vector<std::int64_t>{8, 7, 3, 2, 1}));
  // The even values are 2 and 8.
  EXPECT_EQ(s.count(even), 2);
  EXPECT_FALSE(s.for_all(even));
  EXPECT_TRUE(s.exists(even));
}

// Machine integers wrap around at the ends of their range, but no interval
// is merged across them.
TEST(IntervalSetTest, EndsOfTheMachineRange) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
  const auto d = ints();
  EXPECT_EQ(d->pred(lowest), highest);
  EXPECT_EQ(d->succ(highest), lowest);
  // The distance across the whole range, 2^64 - 1, wraps to -1.
  EXPECT_EQ(d->dist(lowest, highest), -1);
  const ISet s = of_runs({{-5, highest}});
  EXPECT_EQ(s.cardinal(), lowest + 5);  // 2^63 + 5 values
  EXPECT_TRUE(s.mem(highest));
  EXPECT_EQ(runs(s.remove(highest)), (Runs{{-5, highest - 1}}));
  // 2^64 values wrap to 0.
  EXPECT_EQ(of_runs({{lowest, highest}}).cardinal(), 0);
  // Two values at the bottom plus 2^63 from 0 up give 2^63 + 2, which wraps to lowest + 2.
  EXPECT_EQ(of_runs({{lowest, lowest + 1}, {0, highest}}).cardinal(), lowest + 2);

  const ISet low = ISet::singleton(d, lowest).insert({5, 6});
  // lowest and 5 are far apart, so they stay separate runs.
  EXPECT_EQ(runs(low), (Runs{{lowest, lowest}, {5, 6}}));
  EXPECT_TRUE(low.mem(lowest));
  EXPECT_EQ(runs(low.remove(lowest).add(lowest)), (Runs{{lowest, lowest}, {5, 6}}));
  // highest - 1 touches highest, so the runs merge up to the top.
  EXPECT_EQ(runs(ISet::singleton(d, highest).insert({highest - 3, highest - 1})), (Runs{{highest - 3, highest}}));
  EXPECT_EQ(runs(of_runs({{lowest, lowest + 5}}).remove(lowest + 2)), (Runs{{lowest, lowest + 1}, {lowest + 3, lowest + 5}}));
  // succ(highest) is lowest, yet the two singletons stay apart and lowest sorts first.
  EXPECT_EQ(runs(of_runs({{highest, highest}, {lowest, lowest}})), (Runs{{lowest, lowest}, {highest, highest}}));
  auto [below, present, above] = of_runs({{lowest, lowest + 3}, {highest - 3, highest}}).split(highest - 1);
  EXPECT_TRUE(present);
  // Splitting just below the top leaves highest alone above.
  EXPECT_EQ(runs(below), (Runs{{lowest, lowest + 3}, {highest - 3, highest - 2}}));
  EXPECT_EQ(runs(above), (Runs{{highest, highest}}));
}

TEST(IntervalSetTest, UnionInterDiffCorners) {
  // 3 and 4 touch, so the union is one run; against 5, the gap at 4 keeps the runs apart.
  EXPECT_EQ(runs(of_runs({{1, 3}}).union_(of_runs({{4, 6}}))), (Runs{{1, 6}}));
  EXPECT_EQ(runs(of_runs({{1, 3}}).union_(of_runs({{5, 6}}))), (Runs{{1, 3}, {5, 6}}));
  // {2, 9} bridges all three runs into 1 to 10.
  EXPECT_EQ(runs(of_runs({{1, 2}, {5, 6}, {9, 10}}).union_(of_runs({{2, 9}}))), (Runs{{1, 10}}));
  EXPECT_EQ(runs(of_runs({}).union_(of_runs({{1, 2}}))), (Runs{{1, 2}}));
  EXPECT_EQ(runs(of_runs({{1, 2}}).union_(of_runs({}))), (Runs{{1, 2}}));

  EXPECT_EQ(runs(of_runs({{1, 10}}).inter(of_runs({{3, 4}, {6, 7}}))), (Runs{{3, 4}, {6, 7}}));
  EXPECT_TRUE(of_runs({{1, 3}}).inter(of_runs({{4, 6}})).is_empty());
  // The intersection keeps the overlap 4-5 and the single 8.
  EXPECT_EQ(runs(of_runs({{1, 5}, {8, 9}}).inter(of_runs({{4, 8}}))), (Runs{{4, 5}, {8, 8}}));
  EXPECT_TRUE(of_runs({{1, 5}}).inter(of_runs({})).is_empty());

  // Removing inner runs leaves the pieces between them.
  EXPECT_EQ(runs(of_runs({{1, 10}}).diff(of_runs({{3, 4}, {6, 7}}))), (Runs{{1, 2}, {5, 5}, {8, 10}}));
  EXPECT_EQ(runs(of_runs({{1, 3}}).diff(of_runs({}))), (Runs{{1, 3}}));
  EXPECT_TRUE(of_runs({{2, 3}}).diff(of_runs({{1, 5}})).is_empty());
  EXPECT_TRUE(of_runs({}).diff(of_runs({{1, 5}})).is_empty());
}

// Intervals of the streamed set left over above the walked tree join the
// result balanced.
TEST(IntervalSetTest, UnionWithIntervalsLeftOverStaysBalanced) {
  Runs low, high;
  // Seven even singletons from 0 and seven from 100, so every high run lies above every low one
  // and none touch.
  for (std::int64_t v = 0; v <= 12; v += 2) {
    low.emplace_back(v, v);
    high.emplace_back(100 + v, 100 + v);
  }
  const ISet u = of_runs(low).union_(of_runs(high));
  Runs both = low;
  both.insert(both.end(), high.begin(), high.end());
  EXPECT_EQ(runs(u), both);
  EXPECT_TRUE(well_formed(u));

  std::mt19937 rng(77);
  // draw returns 0 to n - 1; the fixed seeds make each round reproducible.
  auto draw = [&](int n) { return static_cast<std::int64_t>(rng() % static_cast<unsigned>(n)); };
  // Many short runs from base on, spread over span.
  auto spread = [&](std::int64_t base, int span, std::set<std::int64_t>& model) {
    ISet s = ISet::empty(ints());
    // Up to 39 runs of 1 to 3 values each, every one mirrored into the std::set model.
    for (std::int64_t k = draw(40); k > 0; --k) {
      const std::int64_t a = base + draw(span), b = a + draw(3);
      s = s.insert({a, b});
      for (std::int64_t v = a; v <= b; ++v) model.insert(v);
    }
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    std::set<std::int64_t> ma, mb, mu;
    // b starts anywhere from 0 to 149 and spans a random width, so it may overlap a, touch it or
    // lie beyond it.
    const ISet a = spread(0, 100, ma), b = spread(draw(150), 60 + draw(100), mb);
    std::set_union(ma.begin(), ma.end(), mb.begin(), mb.end(), std::inserter(mu, mu.end()));
    // Both operand orders must give the same well-formed result.
    for (const ISet& r : {a.union_(b), b.union_(a)}) {
      ASSERT_EQ(r.elements(), values(mu)) << round;
      ASSERT_TRUE(well_formed(r)) << round;
    }
  }
}

// Random sets of clustered values over the 132 values from base on, so
// runs touch, against std::set; with an end value given, half of the sets
// hold it and the others may have lost it again.
void agrees_with_std_set(std::uint32_t seed, std::int64_t base, std::optional<std::int64_t> end) {
  std::mt19937 rng(seed);
  auto draw = [&](int n) { return static_cast<std::int64_t>(rng() % static_cast<unsigned>(n)); };
  auto random_set = [&](std::set<std::int64_t>& model) {
    ISet s = ISet::empty(ints());
    const std::int64_t k = draw(8);
    for (std::int64_t i = 0; i < k; ++i) {
      // Runs start from base to base + 119 and span up to 12 values, so they stay within the 132
      // values.
      const std::int64_t a = base + draw(120), b = a + draw(12);
      s = s.insert({a, b});
      // Stopping at v == b, instead of testing v <= b, lets the loop end even if b is the largest
      // int64.
      for (std::int64_t v = a;; ++v) {
        model.insert(v);
        if (v == b) break;
      }
    }
    // With an end value, half of the sets get it here; the adds and removes below may take it out
    // again.
    if (end && rng() % 2 == 0) {
      s = s.add(*end);
      model.insert(*end);
    }
    for (std::int64_t i = draw(6); i > 0; --i) {
      // Single values anywhere in the 132 are added or removed at even odds.
      const std::int64_t v = base + draw(132);
      if (rng() % 2) {
        s = s.add(v);
        model.insert(v);
      } else {
        s = s.remove(v);
        model.erase(v);
      }
    }
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    std::set<std::int64_t> ma, mb, mu, mi, md;
    const ISet a = random_set(ma), b = random_set(mb);
    ASSERT_TRUE(well_formed(a) && well_formed(b));
    ASSERT_EQ(a.elements(), values(ma));
    std::set_union(ma.begin(), ma.end(), mb.begin(), mb.end(), std::inserter(mu, mu.end()));
    std::set_intersection(ma.begin(), ma.end(), mb.begin(), mb.end(), std::inserter(mi, mi.end()));
    std::set_difference(ma.begin(), ma.end(), mb.begin(), mb.end(), std::inserter(md, md.end()));
    const ISet u = a.union_(b), i = a.inter(b), d = a.diff(b);
    ASSERT_EQ(u.elements(), values(mu)) << round;
    ASSERT_EQ(i.elements(), values(mi)) << round;
    ASSERT_EQ(d.elements(), values(md)) << round;
    ASSERT_TRUE(well_formed(u) && well_formed(i) && well_formed(d)) << round;
    // a is a subset of b exactly when b includes every value of a.
    ASSERT_EQ(a.subset(b), std::includes(mb.begin(), mb.end(), ma.begin(), ma.end())) << round;
    ASSERT_EQ(a.cardinal(), static_cast<std::int64_t>(ma.size()));
    const std::int64_t x = base + draw(132);
    ASSERT_EQ(a.mem(x), ma.count(x) == 1);
    auto [lo, present, hi] = a.split(x);
    ASSERT_EQ(present, ma.count(x) == 1);
    // lo must hold exactly the values below x, and hi those above it.
    ASSERT_EQ(lo.elements(), values({ma.begin(), ma.lower_bound(x)}));
    ASSERT_EQ(hi.elements(), values({ma.upper_bound(x), ma.end()}));
    // The result must stay well formed after runs are cut at multiples of 3.
    const ISet odd = a.filter([](std::int64_t v) { return v % 3 != 0; });
    ASSERT_TRUE(well_formed(odd));
    ASSERT_EQ(odd.cardinal(), static_cast<std::int64_t>(std::count_if(ma.begin(), ma.end(), [](std::int64_t v) { return v % 3 != 0; })));
  }
}

TEST(IntervalSetTest, AgreesWithStdSet) {
  // Three runs: one around 0 without an end value, one from lowest with lowest as the end value,
  // and one up to highest with highest as the end value, so the sets reach both wrap points.
  agrees_with_std_set(2024, 0, std::nullopt);
  agrees_with_std_set(2025, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min());
  agrees_with_std_set(2026, std::numeric_limits<std::int64_t>::max() - 131, std::numeric_limits<std::int64_t>::max());
}

}  // namespace
