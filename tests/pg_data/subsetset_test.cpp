/*
 * Tests SubsetSet, a family of int sets, each tagged with a string and addressed by an integer id.
 * Queries return sets of ids. three() builds ids 0, 1 and 2 with add_subsume_subsets. The family
 * also keeps a universe of every element and a support lookup from each element to the ids that
 * hold it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dsset_subsets.hpp"

namespace {

using Family = zerl::Dsset::SubsetSet<int, std::string, zerl::Dsbasedata::Comparators::Default>;
using Set = Family::element_set;
using Ids = std::vector<std::int64_t>;
const auto cmp = zerl::Dsbasedata::Comparators::Default{};

// Builds an element set with the default comparator that every fixture shares.
Set set(std::vector<int> xs) { return Set::of_list(cmp, xs); }

// {1, 2} (0), {2, 3} (1), {4} (2).
Family three() {
  return Family::singleton(cmp, {set({1, 2}), "a"})
      .add_subsume_subsets({set({2, 3}), "b"})
      .add_subsume_subsets({set({4}), "c"});
}

TEST(SubsetSetTest, Queries) {
  Family one = Family::singleton(cmp, {set({1, 2}), "d"});
  EXPECT_EQ(one.get_sets().elements(), (Ids{0}));
  EXPECT_EQ(one.supersets(set({1})).elements(), (Ids{0}));
  EXPECT_TRUE(one.subsets(set({1})).is_empty());
  EXPECT_EQ(one.disjointsets(set({3})).elements(), (Ids{0}));
  // The empty set lies in every member, so its supersets are every id.
  EXPECT_EQ(one.supersets(set({})).elements(), (Ids{0}));
  EXPECT_EQ(one.lookup(0).second, "d");
  EXPECT_THROW(one.lookup(1), zerl::NotFound);

  Family f = three();
  // Element 2 is held by {1, 2} and {2, 3}, ids 0 and 1.
  EXPECT_EQ(f.support(2).elements(), (Ids{0, 1}));
  EXPECT_TRUE(f.support(5).is_empty());
  EXPECT_EQ(f.universe.elements(), (std::vector<int>{1, 2, 3, 4}));
  // {1, 2} and {2, 3} both lie inside {1, 2, 3}, but {4} does not.
  EXPECT_EQ(f.subsets(set({1, 2, 3})).elements(), (Ids{0, 1}));
  EXPECT_EQ(f.disjointsets(set({2})).elements(), (Ids{2}));
}

TEST(SubsetSetTest, RemovingMembers) {
  Family f = three();
  // Only member 0 held element 1, so removing it drops 1 from the universe and from element_sets.
  Family g = f.remove_set(0);
  EXPECT_FALSE(g.universe.mem(1));
  EXPECT_FALSE(g.element_sets.mem(1));
  EXPECT_EQ(g.support(2).elements(), (Ids{1}));
  EXPECT_THROW(g.remove_set(0), zerl::NotFound);
  // One absent id in the batch (7 here) makes remove_sets throw NotFound.
  EXPECT_THROW(f.remove_sets(zerl::Dsset::TreeSet<std::int64_t>::of_list_def(Ids{1, 7})), zerl::NotFound);
  Family none = f.remove_sets(zerl::Dsset::TreeSet<std::int64_t>::of_list_def(Ids{0, 1, 2}));
  EXPECT_TRUE(none.is_empty());
  EXPECT_TRUE(none.universe.is_empty());
  // The greatest id, once removed, is given again.
  EXPECT_EQ(f.remove_set(2).add_subsume_subsets({set({9}), "e"}).get_sets().elements(), (Ids{0, 1, 2}));
}

TEST(SubsetSetTest, AddingSubsumes) {
  Family f = three();
  // {2} lies in both {1, 2} and {2, 3}, so both are dropped. {4} keeps id 2 and the new set takes
  // id 3.
  Family sup = f.add_subsume_supersets({set({2}), "x"});
  EXPECT_EQ(sup.get_sets().elements(), (Ids{2, 3}));
  EXPECT_EQ(sup.lookup(3).second, "x");
  // {1, 2, 3} contains ids 0 and 1, so they go. {4} keeps id 2 and the new set takes id 3.
  Family sub = f.add_subsume_subsets({set({1, 2, 3}), "y"});
  EXPECT_EQ(sub.get_sets().elements(), (Ids{2, 3}));
  EXPECT_EQ(sub.lookup(2).first.elements(), (std::vector<int>{4}));
  // An equal member is replaced; here the freed greatest id comes back.
  Family same = f.add_subsume_supersets({set({4}), "z"});
  EXPECT_EQ(same.get_sets().elements(), (Ids{0, 1, 2}));
  EXPECT_EQ(same.lookup(2).second, "z");
}

}  // namespace
