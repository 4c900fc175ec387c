/*
 * Tests Seq<int> in two ways. The first test builds sequences with empty, singleton, of_vector and
 * append, and walks them with next and to_vector. The second checks laziness: a sequence built
 * from a step function runs that function only when a walk reaches it, and runs it again on each
 * later walk.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/seq.hpp"

namespace zerl {
namespace {

using S = Seq<int>;

TEST(Seq, BuildsAndWalksSequences) {
  EXPECT_TRUE(S().to_vector().empty());
  EXPECT_EQ(S::singleton(3).to_vector(), std::vector<int>{3});
  EXPECT_TRUE(S::of_vector({}).to_vector().empty());
  EXPECT_EQ(S::of_vector({1, 2}).append(S::empty().append(S::singleton(3))).to_vector(),
            (std::vector<int>{1, 2, 3}));

  // next gives the head and a rest that can be walked again.
  auto c = S::of_vector({4, 5}).next();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->first, 4);
  EXPECT_EQ(c->second.to_vector(), std::vector<int>{5});
  EXPECT_EQ(c->second.to_vector(), std::vector<int>{5});
}

TEST(Seq, ComputesElementsOnlyWhenWalked) {
  int calls = 0;
  // The step function counts its own calls. It returns the first step of {2, 3}, so forcing it
  // yields the elements 2 and 3.
  S lazy = S::singleton(1).append(S([&calls]() -> S::Step {
    ++calls;
    return S::of_vector({2, 3}).next();
  }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lazy.next()->first, 1);
  // Taking the head of the appended sequence only touches the singleton part, so the lazy tail has
  // not run yet.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lazy.to_vector(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zerl
