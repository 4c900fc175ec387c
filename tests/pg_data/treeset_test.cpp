/*
 * Tests the persistent AVL-based TreeSet. A randomized run checks add, remove and the four set
 * operations against std::set. Targeted tests then check which of two equal elements survives, the
 * edges of split, compare and subset, the visiting order of predicates, and subset enumeration.
 * Every result is checked with balanced, and every version is kept to show that no operation
 * alters an earlier set. ByFirst compares pairs by their first component, which makes visible
 * which of two equal elements is kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dsset.hpp"
#include "tree_check.hpp"

namespace {

using zerl::Dsset::TreeSet;
using IntSet = TreeSet<int>;
using pg_data_test::balanced;

// Turns a std::set into the ascending vector that elements() is compared with.
std::vector<int> ints(const std::set<int>& s) { return {s.begin(), s.end()}; }

// Orders pairs by their first component only, so equal elements can differ.
using P = std::pair<int, char>;
struct ByFirst {
  // Answers -1, 0 or 1 from the first component alone; the char is ignored, so {1,'a'} equals
  // {1,'b'}.
  int operator()(const P& a, const P& b) const { return a.first < b.first ? -1 : a.first > b.first ? 1 : 0; }
};
using PSet = TreeSet<P, ByFirst>;

TEST(TreeSetTest, AgreesWithStdSetOverManyOperationsAndKeepsOldVersions) {
  std::mt19937 rng(12345);
  auto draw = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<IntSet> sets{IntSet::empty_def()};
  std::vector<std::set<int>> models{{}};
  for (int step = 0; step < 4000; ++step) {
    // i and j are picked independently and may be equal, which exercises operations of a set with
    // itself.
    const std::size_t i = static_cast<std::size_t>(draw(static_cast<int>(sets.size())));
    const std::size_t j = static_cast<std::size_t>(draw(static_cast<int>(sets.size())));
    const int x = draw(300);
    IntSet s;
    std::set<int> m;
    const std::set<int>& a = models[i];
    const std::set<int>& b = models[j];
    // Cases 0 and 1 both add, so adds are twice as likely as any other operation and the sets
    // grow.
    switch (draw(7)) {
      case 0:
      case 1:
        s = sets[i].add(x);
        m = a;
        m.insert(x);
        break;
      case 2:
        s = sets[i].remove(x);
        m = a;
        m.erase(x);
        break;
      case 3:
        s = sets[i].union_(sets[j]);
        // The std::set_* algorithms need sorted input, which std::set iteration provides; the
        // inserter fills the empty m.
        std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::inserter(m, m.end()));
        break;
      case 4:
        s = sets[i].inter(sets[j]);
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(m, m.end()));
        break;
      case 5:
        s = sets[i].diff(sets[j]);
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(m, m.end()));
        break;
      default:
        s = sets[i].sym_diff(sets[j]);
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(m, m.end()));
        break;
    }
    ASSERT_EQ(s.elements(), ints(m)) << "step " << step;
    ASSERT_TRUE(balanced(s.tree())) << "step " << step;
    ASSERT_EQ(s.cardinal(), static_cast<std::int64_t>(m.size()));
    ASSERT_EQ(s.mem(x), m.count(x) == 1);
    if (!m.empty()) {
      ASSERT_EQ(s.min_elt(), *m.begin());
      ASSERT_EQ(s.max_elt(), *m.rbegin());
    }
    // Whether s lies within its first operand depends on the operation (for example, not after
    // adding a new x), so the answer is checked against std::includes.
    ASSERT_EQ(s.subset(sets[i]), std::includes(a.begin(), a.end(), m.begin(), m.end()));
    const int c = s.compare(sets[j]);
    // std::set's operator< is lexicographic over the ascending elements, and compare must agree in
    // sign with it.
    const int want = m < b ? -1 : b < m ? 1 : 0;
    ASSERT_EQ(c < 0 ? -1 : c > 0 ? 1 : 0, want) << "step " << step;
    // split gives the elements below x, whether x is present, and the elements above x; each part
    // must itself be balanced.
    auto [lo, present, hi] = s.split(x);
    ASSERT_EQ(present, m.count(x) == 1);
    ASSERT_EQ(lo.elements(), ints({m.begin(), m.lower_bound(x)}));
    ASSERT_EQ(hi.elements(), ints({m.upper_bound(x), m.end()}));
    ASSERT_TRUE(balanced(lo.tree()) && balanced(hi.tree()));
    sets.push_back(s);
    models.push_back(m);
  }
  // Every old version still holds what it held.
  for (std::size_t k = 0; k < sets.size(); ++k) ASSERT_EQ(sets[k].elements(), ints(models[k]));
}

TEST(TreeSetTest, WhichOfTwoEqualElementsSurvives) {
  PSet empty = PSet::empty(ByFirst{});
  PSet old = empty.add({1, 'a'});
  // Adding an equal element keeps the one already stored.
  EXPECT_EQ(old.add({1, 'b'}).min_elt().second, 'a');
  // of_list also keeps the first of two equal elements.
  EXPECT_EQ(PSet::of_list(ByFirst{}, std::vector<P>{{1, 'a'}, {1, 'b'}}).min_elt().second, 'a');

  PSet one_b = empty.add({1, 'b'});
  EXPECT_EQ(old.union_(one_b).min_elt().second, 'a');
  // When both sets have one element, union_ keeps the receiver's copy.
  EXPECT_EQ(one_b.union_(old).min_elt().second, 'b');
  // The taller tree's copy survives a union, the first set's an inter.
  PSet tall = PSet::of_list(ByFirst{}, std::vector<P>{{0, 't'}, {1, 't'}, {2, 't'}, {3, 't'}});
  // Index 1 is the key-1 element. tall's 't' wins because tall is the taller tree, even though
  // one_b is the receiver.
  EXPECT_EQ(one_b.union_(tall).elements()[1].second, 't');
  // inter keeps one_b's copy here.
  EXPECT_EQ(one_b.inter(tall).elements(), (std::vector<P>{{1, 'b'}}));
}

TEST(TreeSetTest, SplitCompareAndSubsetEdges) {
  IntSet s = IntSet::of_list_def(std::vector<int>{1, 2, 3});
  // 5 is above every element, so everything goes to lo and hi is empty. Splitting at 1 likewise
  // leaves lo empty.
  auto [lo, present, hi] = s.split(5);
  EXPECT_FALSE(present);
  EXPECT_EQ(lo.elements(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(hi.is_empty());
  EXPECT_TRUE(std::get<0>(s.split(1)).is_empty());

  auto set = [](std::vector<int> v) { return IntSet::of_list_def(v); };
  EXPECT_LT(set({1, 2}).compare(set({1, 3})), 0);
  EXPECT_EQ(set({1}).compare(set({1, 2})), -1);
  EXPECT_EQ(set({1, 2}).compare(set({1})), 1);
  EXPECT_EQ(set({}).compare(set({})), 0);
  // The element comparison's answer is passed through as it is.
  zerl::CompareFn<int> seven = [](int a, int b) { return a < b ? -7 : a > b ? 7 : 0; };
  using FnSet = TreeSet<int, zerl::CompareFn<int>>;
  // seven's -7 comes back unchanged, so callers must test the sign rather than equality with -1.
  EXPECT_EQ(FnSet::of_list(seven, std::vector<int>{1}).compare(FnSet::of_list(seven, std::vector<int>{2})), -7);

  EXPECT_TRUE(set({}).subset(set({1})));
  EXPECT_TRUE(set({}).subset(set({})));
  // A nonempty set is never a subset of the empty set. In the last check, 5 is missing from {1, 2,
  // 3, 4}.
  EXPECT_FALSE(set({1}).subset(set({})));
  EXPECT_TRUE(set({2, 4}).subset(set({1, 2, 3, 4})));
  EXPECT_FALSE(set({2, 5}).subset(set({1, 2, 3, 4})));
}

TEST(TreeSetTest, CarriedComparisonDecidesOrder) {
  using FnSet = TreeSet<int, zerl::CompareFn<int>>;
  // b - a is negative when a > b, so this order is descending and 3 comes first.
  zerl::CompareFn<int> down = [](int a, int b) { return b - a; };
  FnSet s = FnSet::of_list(down, std::vector<int>{1, 3, 2});
  EXPECT_EQ(s.elements(), (std::vector<int>{3, 2, 1}));
  // map keeps the carried comparison, so the images stay in descending order.
  EXPECT_EQ(s.map([](int x) { return x * 10; }).elements(), (std::vector<int>{30, 20, 10}));
  // empty_def uses the default, ascending order.
  EXPECT_EQ(FnSet::empty_def().add(2).add(1).elements(), (std::vector<int>{1, 2}));
}

TEST(TreeSetTest, PredicatesVisitInPreOrderAndStop) {
  IntSet s = IntSet::of_list_def(std::vector<int>{1, 2, 3, 4, 5, 6, 7});
  // Holds the element at the tree's root, which the predicates ask first.
  const int root = zerl::Dsset::AvlTree::root(s.tree());
  std::vector<int> asked;
  EXPECT_FALSE(s.for_all([&](int x) { asked.push_back(x); return false; }));
  EXPECT_EQ(asked, (std::vector<int>{root}));
  asked.clear();
  // exists asks the root first and stops as soon as 1 matches, so 1 is the last element asked.
  EXPECT_TRUE(s.exists([&](int x) { asked.push_back(x); return x == 1; }));
  EXPECT_EQ(asked.front(), root);
  EXPECT_EQ(asked.back(), 1);

  // filter and partition ask once per element, node before its subtrees.
  std::vector<int> pre;
  auto even = [&](int x) { pre.push_back(x); return x % 2 == 0; };
  EXPECT_EQ(s.filter(even).elements(), (std::vector<int>{2, 4, 6}));
  // filter asks exactly once for each of the 7 elements, starting at the root.
  EXPECT_EQ(pre.size(), 7u);
  EXPECT_EQ(pre.front(), root);
  auto [yes, no] = s.partition([](int x) { return x % 2 == 0; });
  EXPECT_EQ(yes.elements(), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(no.elements(), (std::vector<int>{1, 3, 5, 7}));
}

TEST(TreeSetTest, ListsIteratorsAndFormats) {
  // The last occurrence of each value is kept, in the order of those positions: in {3, 1, 3, 2,
  // 1}, the last 3 comes before the last 2, which comes before the last 1.
  EXPECT_EQ(IntSet::remove_list_dups(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(IntSet::remove_list_dups(std::vector<int>{1, 2, 1}), (std::vector<int>{2, 1}));

  IntSet s = IntSet::of_array_def(std::vector<int>{3, 1, 2});
  EXPECT_EQ(s.format(zerl::Dsbasedata::Formators::def_int), "{1, 2, 3}");
  EXPECT_EQ(IntSet().format(zerl::Dsbasedata::Formators::def_int), "{}");

  std::vector<int> seen;
  // The iterator runs in ascending order and stops once the callback returns false: 1 continues, 2
  // stops.
  s.to_iterator()([&](const int& x) {
    seen.push_back(x);
    return x < 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  // append_iterator adds every element the iterator produces.
  EXPECT_EQ(IntSet().append_iterator(s.to_iterator()).add(9).elements(), (std::vector<int>{1, 2, 3, 9}));
  // fold runs in ascending order: ((0·10 + 1)·10 + 2)·10 + 3 = 123.
  EXPECT_EQ(s.fold([](int x, int acc) { return acc * 10 + x; }, 0), 123);
}

TEST(TreeSetTest, SubsetsComeInTheirOrder) {
  std::vector<std::vector<int>> seen;
  IntSet::of_list_def(std::vector<int>{1, 2}).iterate_subsets([&](const IntSet& sub) { seen.push_back(sub.elements()); });
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{}, {2}, {1}, {1, 2}}));

  seen.clear();
  IntSet::of_list_def(std::vector<int>{1, 2, 3}).iterate_subsets([&](const IntSet& sub) { seen.push_back(sub.elements()); });
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_TRUE(seen.front().empty());
  EXPECT_EQ(seen.back(), (std::vector<int>{1, 2, 3}));

  // The empty set has exactly one subset, itself, so the function runs once.
  EXPECT_EQ(IntSet().fold_subsets([](const IntSet&, int n) { return n + 1; }, 0), 1);
  int count = 0;
  // The duplicate 5 collapses, leaving {5, 6}, and 2² = 4 subsets.
  IntSet::power_iterator(zerl::Dsbasedata::Comparators::default_,
                         zerl::Dsbasedata::Iterators::of_list(std::vector<int>{5, 5, 6}))(
      [&](const IntSet&) { ++count; });
  EXPECT_EQ(count, 4);
}

TEST(TreeSetTest, MapsKeepTheFirstOfEqualImages) {
  PSet s = PSet::of_list(ByFirst{}, std::vector<P>{{1, 'a'}, {2, 'b'}, {3, 'c'}});
  // Halving gives keys 0, 1 and 1. Under ByFirst, {1,'b'} and {1,'c'} are equal, and the first,
  // 'b', is kept.
  PSet halves = s.map([](const P& p) { return P{p.first / 2, p.second}; });
  EXPECT_EQ(halves.elements(), (std::vector<P>{{0, 'a'}, {1, 'b'}}));
  // Only keys 1 and 3 are odd, so two elements remain.
  auto odd = s.map_filter([](const P& p) { return p.first % 2 ? std::optional<P>(p) : std::nullopt; });
  EXPECT_EQ(odd.cardinal(), 2);
  // map2_def builds a set of another element type, ordered by the default comparison.
  auto letters = s.map2_def([](const P& p) { return std::string(1, p.second); });
  EXPECT_EQ(letters.elements(), (std::vector<std::string>{"a", "b", "c"}));
  // The symmetric difference of {1, 2} and {2, 3} drops the shared 2.
  IntSet sums = IntSet::of_list_def(std::vector<int>{1, 2}).sym_diff(IntSet::of_list_def(std::vector<int>{2, 3}));
  EXPECT_EQ(sums.elements(), (std::vector<int>{1, 3}));
}

}  // namespace
