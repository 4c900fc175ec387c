/*
 * Tests the persistent TreeMap against std::map and checks the AVL balance of each result with
 * tree_check's balanced. The randomized test keeps every version it makes and re-checks all of
 * them at the end. Other tests pin down which key survives when an equal key is added, lookup
 * failures, comparison signs, traversal order, and maps with large values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dsset.hpp"
#include "tree_check.hpp"

namespace {

using zerl::Dsset::TreeMap;
using zerl::Dsset::TreeSet;
using IntMap = TreeMap<int, std::string>;
using pg_data_test::balanced;

// Collects the bindings in fold order. Since they are compared with std::map's ascending order,
// fold must visit keys in ascending order.
std::vector<std::pair<int, std::string>> bindings(const IntMap& m) {
  return m.fold(
      [](int k, const std::string& v, std::vector<std::pair<int, std::string>> acc) {
        acc.emplace_back(k, v);
        return acc;
      },
      std::vector<std::pair<int, std::string>>{});
}

TEST(TreeMapTest, AgreesWithStdMapOverManyOperationsAndKeepsOldVersions) {
  std::mt19937 rng(777);
  auto draw = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // maps[n] and models[n] stay paired: each step derives from a random earlier version i and
  // appends its result to both lists.
  std::vector<IntMap> maps{IntMap::empty_def()};
  std::vector<std::map<int, std::string>> models{{}};
  for (int step = 0; step < 4000; ++step) {
    const std::size_t i = static_cast<std::size_t>(draw(static_cast<int>(maps.size())));
    const int k = draw(200);
    const std::string v = std::to_string(step);
    IntMap m;
    std::map<int, std::string> model = models[i];
    // Cases 0 and 1 both add, so about half the steps add and the maps grow over the run.
    switch (draw(4)) {
      case 0:
      case 1:
        m = maps[i].add(k, v);
        model[k] = v;
        break;
      case 2:
        m = maps[i].remove(k);
        model.erase(k);
        break;
      default:
        // For an absent key, update stores f("d") = "d+"; for a present key, it stores old + "+".
        m = maps[i].update(k, "d", [](const std::string& old) { return old + "+"; });
        model[k] = (model.count(k) ? model[k] : "d") + "+";
        break;
    }
    ASSERT_TRUE(balanced(m.tree())) << "step " << step;
    ASSERT_EQ(bindings(m), (std::vector<std::pair<int, std::string>>(model.begin(), model.end())));
    ASSERT_EQ(m.cardinal(), static_cast<std::int64_t>(model.size()));
    const int probe = draw(200);
    ASSERT_EQ(m.mem(probe), model.count(probe) == 1);
    ASSERT_EQ(m.find_opt(probe), model.count(probe) ? std::optional<std::string>(model[probe]) : std::nullopt);
    maps.push_back(m);
    models.push_back(model);
  }
  // Each earlier version must still match its model, so an operation that changed nodes shared
  // with older maps would fail here.
  for (std::size_t j = 0; j < maps.size(); ++j)
    ASSERT_EQ(bindings(maps[j]), (std::vector<std::pair<int, std::string>>(models[j].begin(), models[j].end())));
}

TEST(TreeMapTest, BindingAnEqualKeyReplacesKeyAndValue) {
  // Keys compared by their first component only.
  using K = std::pair<int, char>;
  auto by_first = [](const K& a, const K& b) { return a.first - b.first; };
  using M = TreeMap<K, int, zerl::CompareFn<K>>;
  M m = M::empty(by_first).add({1, 'a'}, 10).add({2, 'x'}, 20);
  // {1,'b'} equals {1,'a'} under by_first, so both the key and the value are replaced. The older m
  // still holds the first binding.
  M m2 = m.add({1, 'b'}, 11);
  EXPECT_EQ(m2.cardinal(), 2);
  // pairs lists bindings from the greatest key down, so back() is the key-1 binding.
  EXPECT_EQ(m2.pairs().back(), (std::pair<K, int>{{1, 'b'}, 11}));
  EXPECT_EQ(m.find({1, '?'}), 10);
  // update on an equal key also stores the new key {2,'y'}, with f(20) = 21.
  EXPECT_EQ(m2.update({2, 'y'}, 0, [](int v) { return v + 1; }).pairs().front(), (std::pair<K, int>{{2, 'y'}, 21}));
}

TEST(TreeMapTest, Lookups) {
  IntMap m = IntMap::singleton_def(1, "a").add(2, "b");
  EXPECT_EQ(m.find(2), "b");
  EXPECT_THROW(m.find(3), zerl::NotFound);
  EXPECT_EQ(m.pairs(), (std::vector<std::pair<int, std::string>>{{2, "b"}, {1, "a"}}));
  EXPECT_EQ(m.update(5, "d", [](const std::string& v) { return v + "!"; }).find(5), "d!");
  // Removing an absent key leaves a map that compares equal to the original.
  EXPECT_EQ(m.remove(7).compare(zerl::Dsbasedata::Comparators::default_, m), 0);

  // Each string is bound to its index. "x" sits at 0 and 2, and the later index, 2, is kept.
  auto rev = TreeMap<std::string, std::int64_t>::array_to_reverse_map(std::vector<std::string>{"x", "y", "x"},
                                                                        zerl::Dsbasedata::Comparators::default_);
  EXPECT_EQ(rev.find("x"), 2);
  EXPECT_EQ(rev.find("y"), 1);

  auto s = TreeSet<int>::of_list_def(std::vector<int>{3, 1});
  // by_set binds each element of the set to f of that element.
  auto squares = TreeMap<int, int>::by_set(s, [](int x) { return x * x; });
  EXPECT_EQ(squares.find(3), 9);
  EXPECT_EQ(squares.cardinal(), 2);
}

TEST(TreeMapTest, CompareAndEqual) {
  auto cmpv = zerl::Dsbasedata::Comparators::default_;
  IntMap a = IntMap::empty_def().add(1, "a").add(2, "b");
  // The keys match, so the first differing value decides: "b" < "c".
  EXPECT_LT(a.compare(cmpv, a.add(2, "c")), 0);
  // A map whose bindings are a prefix of another's compares as -1, and the reverse compares as 1.
  EXPECT_EQ(a.remove(2).compare(cmpv, a), -1);
  EXPECT_EQ(a.compare(cmpv, a.remove(2)), 1);
  // Keys are compared before values: 2 < 3 decides, even though both values are "b".
  EXPECT_LT(a.compare(cmpv, IntMap::empty_def().add(1, "a").add(3, "b")), 0);
  auto eq = [](const std::string& x, const std::string& y) { return x == y; };
  // Insertion order does not matter; the same bindings are equal.
  EXPECT_TRUE(a.equal(eq, IntMap::empty_def().add(2, "b").add(1, "a")));
  EXPECT_FALSE(a.equal(eq, a.add(1, "z")));
  EXPECT_FALSE(a.equal(eq, a.remove(1)));
}

TEST(TreeMapTest, TraversalOrders) {
  IntMap m;
  for (int i = 1; i <= 7; ++i) m = m.add(i, std::to_string(i));
  // for_all stops at the first false, from the smallest key.
  std::vector<int> asked;
  EXPECT_FALSE(m.for_all([&](int k, const std::string&) { asked.push_back(k); return false; }));
  EXPECT_EQ(asked, (std::vector<int>{1}));

  // map keeps the shape; f runs on the right subtree, the left, then the node.
  std::vector<int> order;
  auto lengths = m.mapi([&](int k, const std::string& v) {
    order.push_back(k);
    // The new value is the string length plus the key, e.g. key 3 with "3" gives 1 + 3 = 4.
    return static_cast<std::int64_t>(v.size()) + k;
  });
  // Rendering only the keys of both trees shows that mapi keeps the tree shape exactly.
  EXPECT_EQ(pg_data_test::show(lengths.tree(), [](const auto& b) { return std::to_string(b.first); }),
            pg_data_test::show(m.tree(), [](const auto& b) { return std::to_string(b.first); }));
  const int root = zerl::Dsset::AvlTree::root(m.tree()).first;
  EXPECT_EQ(order.back(), root);
  EXPECT_EQ(order.front(), 7);
  EXPECT_EQ(lengths.find(3), 4);

  EXPECT_EQ(m.filter([](int k, const std::string&) { return k > 5; }).cardinal(), 2);
  std::vector<std::string> values;
  // The iterator stops once the callback returns false: after the third value, the size 3 is no
  // longer below 3.
  m.to_value_iterator()([&](const std::string& v) {
    values.push_back(v);
    return values.size() < 3;
  });
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(zerl::Dsbasedata::Iterators::to_list(m.to_key_iterator()).size(), 7u);
}

TEST(TreeMapTest, ValuesTooLargeForAPooledNode) {
  using Big = std::array<char, 200>;
  Big b{};
  b[199] = 'z';
  auto m = TreeMap<int, Big>::empty_def();
  // 200-byte values must survive 100 adds and one removal intact, down to their last byte.
  for (int i = 0; i < 100; ++i) m = m.add(i, b);
  EXPECT_EQ(m.remove(50).cardinal(), 99);
  EXPECT_EQ(m.find(42)[199], 'z');
}

TEST(TreeMapTest, Format) {
  auto binding = [](const std::pair<int, std::string>& b) { return std::to_string(b.first) + ":" + b.second; };
  // The empty map prints "[]". Bindings print in ascending key order, whatever order they were
  // added in.
  EXPECT_EQ(IntMap().format(binding), "[]");
  EXPECT_EQ(IntMap().add(2, "b").add(1, "a").format(binding), "[1:a, 2:b]");
}

}  // namespace
