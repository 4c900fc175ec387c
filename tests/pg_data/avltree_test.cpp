/*
 * Tests an immutable AVL tree of ints through its balance, join, reroot, take and traversal
 * functions. singleton and create compute heights themselves. Tree::node takes a value and a
 * stored height directly, so tests can plant heights that the balancing code then reads. Shapes
 * are compared through show, which writes each node as "(left value right)"; an empty subtree
 * writes nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/dsset.hpp"
#include "expect.hpp"
#include "tree_check.hpp"

namespace {

namespace Avl = zerl::Dsset::AvlTree;
using Tree = Avl::Tree<int>;
using pg_data_test::balanced;
using pg_data_test::show;

Tree leaf(int x) { return Avl::singleton(x); }
Tree mk(int x, Tree l, Tree r) { return Avl::create(x, std::move(l), std::move(r)); }

// A balanced tree of the values lo .. hi.
Tree range(int lo, int hi) {
  Tree t;
  // Each value is joined as a new maximum, leaving join to keep the growing tree balanced.
  for (int i = lo; i <= hi; ++i) t = Avl::join(i, t, Tree());
  return t;
}

TEST(AvlTreeTest, BalanceRotatesOnlyPastADifferenceOfTwo) {
  // Outer grandchild at least as tall: single rotation.
  Tree outer = mk(4, mk(2, leaf(1), leaf(3)), leaf(5));
  // Left height 3 against right height 0 is a difference of 3. The outer subtree (2 over 1 and 3)
  // is at least as tall as the inner one (5), so one rotation lifts 4 to the root.
  EXPECT_EQ(show(Avl::balance(6, outer, Tree())), "(((1)2(3))4((5)6))");
  Tree outer_tie = mk(4, mk(2, leaf(1), leaf(3)), mk(5, Tree(), leaf(6)));
  EXPECT_EQ(show(Avl::balance(7, outer_tie, Tree())), "(((1)2(3))4((5(6))7))");
  // Inner grandchild taller: double rotation.
  Tree inner = mk(2, leaf(1), mk(4, leaf(3), leaf(5)));
  EXPECT_EQ(show(Avl::balance(6, inner, Tree())), "(((1)2(3))4((5)6))");
  Tree right_inner = mk(4, mk(2, leaf(1), leaf(3)), leaf(5));
  EXPECT_EQ(show(Avl::balance(0, Tree(), right_inner)), "((0(1))2((3)4(5)))");
  // A difference of exactly 2 stays as it is.
  Tree t = Avl::balance(3, mk(2, leaf(1), Tree()), Tree());
  EXPECT_EQ(show(t), "(((1)2)3)");
  EXPECT_EQ(Avl::height(t), 3);
}

TEST(AvlTreeTest, BalanceRefusesWrongHeights) {
  // The stored heights claim a double rotation through an empty inner child.
  Tree bad = Tree::node(2, 5, Tree::node(1, -1, Tree(), Tree()), Tree());
  pg_data_test::expect_invalid([&] { Avl::balance(3, bad, Tree()); }, "AvlTree.balance");
}

TEST(AvlTreeTest, JoinAndRerootKeepOrderAndBalance) {
  Tree r = range(1, 50);
  Tree front = Avl::join(0, Tree(), r);
  EXPECT_EQ(Avl::min_elt(front), 0);
  EXPECT_TRUE(balanced(front));
  Tree back = Avl::join(51, r, Tree());
  EXPECT_EQ(Avl::max_elt(back), 51);
  EXPECT_TRUE(balanced(back));
  Tree mixed = Avl::join(100, range(0, 99), range(101, 103));
  EXPECT_TRUE(balanced(mixed));
  std::vector<int> want;
  for (int i = 0; i <= 103; ++i) want.push_back(i);
  EXPECT_EQ(Avl::elements(mixed), want);

  // Equal heights: the leftmost value of the right tree becomes the root.
  Tree joined = Avl::reroot(mk(2, leaf(1), leaf(3)), mk(6, leaf(5), leaf(7)));
  EXPECT_EQ(show(joined), "(((1)2(3))5((6)7))");
  EXPECT_EQ(show(Avl::reroot(Tree(), Tree())), "");
}

TEST(AvlTreeTest, TakeOperations) {
  auto [m, rest] = Avl::take_min(range(1, 20));
  EXPECT_EQ(m, 1);
  EXPECT_TRUE(balanced(rest));
  EXPECT_EQ(Avl::cardinal(rest), 19);

  // The iteration helpers rotate without rebalancing and lose nothing.
  Tree t = range(1, 30);
  std::vector<int> seen;
  // Each step yields an optional minimum and the remainder; the loop ends on the empty optional,
  // so values come out ascending.
  for (auto step = Avl::take_min_iter2(t); step.first; step = Avl::take_min_iter2(step.second))
    seen.push_back(*step.first);
  EXPECT_EQ(seen, Avl::elements(t));
  auto [mx, before] = Avl::take_max_iter(t);
  EXPECT_EQ(mx, 30);
  EXPECT_EQ(Avl::cardinal(before), 29);

  // Unlike take_max_iter, the optional-returning form gives an empty result instead of throwing on
  // an empty tree.
  auto none = Avl::take_max_iter2(Tree());
  EXPECT_FALSE(none.first);
  EXPECT_TRUE(Avl::is_empty(none.second));
}

TEST(AvlTreeTest, EmptyTreeHasNoElements) {
  Tree e;
  EXPECT_THROW(Avl::left(e), zerl::NotFound);
  EXPECT_THROW(Avl::right(e), zerl::NotFound);
  EXPECT_THROW(Avl::root(e), zerl::NotFound);
  EXPECT_THROW(Avl::min_elt(e), zerl::NotFound);
  EXPECT_THROW(Avl::max_elt(e), zerl::NotFound);
  EXPECT_THROW(Avl::take_min(e), zerl::NotFound);
  EXPECT_THROW(Avl::take_max_iter(e), zerl::NotFound);
  EXPECT_EQ(Avl::height(e), 0);
}

TEST(AvlTreeTest, TraversalsVisitEveryValueInOrder) {
  Tree t = mk(2, leaf(1), leaf(3));
  EXPECT_EQ(Avl::elements(t), (std::vector<int>{1, 2, 3}));
  auto cons = [](int x, std::vector<int> acc) {
    acc.insert(acc.begin(), x);
    return acc;
  };
  // cons prepends, so each result is in reverse visiting order: fold_right visits 3, 2, 1 and fold
  // visits 1, 2, 3.
  EXPECT_EQ(Avl::fold_right(cons, t, std::vector<int>{}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Avl::fold(cons, t, std::vector<int>{}), (std::vector<int>{3, 2, 1}));

  // for_all and exists ask the predicate about every value.
  std::vector<int> asked;
  // Neither function stops early: a false from for_all, or a true from exists, still leaves all
  // three values asked.
  EXPECT_FALSE(Avl::for_all([&](int x) { asked.push_back(x); return false; }, t));
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
  asked.clear();
  EXPECT_TRUE(Avl::exists([&](int x) { asked.push_back(x); return true; }, t));
  EXPECT_EQ(asked.size(), 3u);
}

TEST(AvlTreeTest, FreesLongSharedChainsWithoutRecursion) {
  // The transient trees of the iteration helpers can be long chains.
  Tree chain;
  // Each node has only a left child and a stored height one above it, which gives a chain one
  // million deep. After chain is dropped, keep owns the rest and releases it at the end of the
  // test; a recursive release would need one stack frame per node.
  for (int i = 0; i < 1000000; ++i) chain = Tree::node(i, i + 1, chain, Tree());
  Tree keep = Avl::left(chain);
  chain = Tree();
  EXPECT_EQ(Avl::root(keep), 999998);
}

}  // namespace
