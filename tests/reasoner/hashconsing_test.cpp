#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "HashConsing.hpp"

namespace {

using zerl::HashConsing::Make;

// Nodes are integers hashed by themselves; 2k and 2k+1 negate each other
// and a negative node is its own negation.
struct IntNodes {
  using node = std::int64_t;
  using fml = std::string;
  static bool equal(node a, node b) { return a == b; }
  static std::int64_t hash(node n) { return n; }
  static fml toFml(node n) { return "n" + std::to_string(n); }
  static node negNde(node n) { return n < 0 ? n : n ^ 1; }
};
using H = Make<IntNodes>;

std::vector<std::int64_t> visit_order(const H::table& t) {
  std::vector<std::int64_t> nodes;
  H::iter([&](H::t r) { nodes.push_back(r->node); }, t);
  return nodes;
}

TEST(HashConsing, PairsEachNodeWithItsNegation) {
  H::table t = H::create(true);
  H::t two = H::hashcons(t, 2);
  EXPECT_EQ(two->tag, 0);
  EXPECT_EQ(two->fml, "n2");
  EXPECT_EQ(two->neg->node, 3);
  EXPECT_EQ(two->neg->tag, 1);
  EXPECT_EQ(two->neg->neg, two);
  EXPECT_EQ(H::length(t), 2);

  EXPECT_EQ(H::hashcons(t, 2), two);
  EXPECT_EQ(H::hashcons(t, 3), two->neg);
  EXPECT_EQ(H::length(t), 2);

  // Own negation: one record, pointing to itself.
  H::t self = H::hashcons(t, -7);
  EXPECT_EQ(self->neg, self);
  EXPECT_EQ(self->tag, 2);
  EXPECT_EQ(self->hkey, -7 & zerl::kMaxInt);
  EXPECT_EQ(H::length(t), 3);
}

TEST(HashConsing, WithoutNegationsEveryRecordIsItsOwn) {
  H::table t = H::create(4, false);
  H::t two = H::hashcons(t, 2);
  EXPECT_EQ(two->neg, two);
  EXPECT_EQ(H::hashcons(t, 3)->tag, 1);
  EXPECT_EQ(H::length(t), 2);
}

TEST(HashConsing, GrowsPastTwoRecordsPerBucketAndKeepsItsOrder) {
  for (std::int64_t size : {1, 0, -3}) {
    H::table t = H::create(size, true);
    H::hashcons(t, 2);
    // One bucket, newest first: 2 records are not more than 2 per bucket.
    EXPECT_EQ(visit_order(t), (std::vector<std::int64_t>{3, 2})) << size;
    H::hashcons(t, 4);
    // Four records grow the table to 3 buckets; the old bucket (5 4 3 2)
    // is moved from its head, each record to the head of its new bucket.
    EXPECT_EQ(visit_order(t), (std::vector<std::int64_t>{3, 4, 2, 5})) << size;
    EXPECT_EQ(H::length(t), 4);

    const std::vector<std::int64_t> folded = H::fold(
        [](std::vector<std::int64_t> acc, H::t r) {
          acc.push_back(r->tag);
          return acc;
        },
        std::vector<std::int64_t>{}, t);
    EXPECT_EQ(folded, (std::vector<std::int64_t>{1, 2, 0, 3})) << size;
  }
}

TEST(HashConsing, ManyRecordsStayUniqueAcrossGrowth) {
  H::table t = H::create(true);
  std::vector<H::t> first;
  for (std::int64_t n = 0; n < 20000; n += 2) first.push_back(H::hashcons(t, n));
  for (std::int64_t n = 0; n < 20000; n += 2) {
    ASSERT_EQ(H::hashcons(t, n), first[static_cast<std::size_t>(n / 2)]);
    ASSERT_EQ(H::hashcons(t, n + 1), first[static_cast<std::size_t>(n / 2)]->neg);
  }
  EXPECT_EQ(H::length(t), 20000);
  std::vector<bool> seen(20000, false);
  H::iter([&](H::t r) {
    EXPECT_FALSE(seen[static_cast<std::size_t>(r->tag)]);
    seen[static_cast<std::size_t>(r->tag)] = true;
  }, t);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 20000);
}

}  // namespace
