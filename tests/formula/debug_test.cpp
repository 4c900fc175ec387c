/*
 * Checks SetWithString::Make, which turns an ordering type (t, compare, to_string) into an ordered
 * set with the usual set operations plus string_of. string_of puts each element on its own line
 * inside braces, greatest element first, with commas between elements. Each ordering here returns
 * a negative, zero or positive int from compare.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Debug.hpp"
#include "runtime/error.hpp"

namespace {

struct IntOrd {
  using t = int;
  // Explicit comparisons give a three-way result of -1, 0 or 1.
  static int compare(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }
  static std::string to_string(int x) { return std::to_string(x); }
};
using IntSet = zerl::SetWithString::Make<IntOrd>;

// Texts printed as themselves, in increasing and in decreasing order.
struct TextAsc {
  using t = std::string;
  static int compare(const std::string& a, const std::string& b) { return a.compare(b); }
  static std::string to_string(const std::string& s) { return s; }
};
using TextAscSet = zerl::SetWithString::Make<TextAsc>;
struct TextDesc {
  using t = std::string;
  // The comparison is reversed, so the empty text is the greatest element and is printed first.
  static int compare(const std::string& a, const std::string& b) { return b.compare(a); }
  static std::string to_string(const std::string& s) { return s; }
};
using TextSet = zerl::SetWithString::Make<TextDesc>;

// Equal when their absolute values are.
struct AbsOrd {
  using t = int;
  // Values with equal absolute value compare as equal, so a set holds only one of 2 and -2.
  static int compare(int a, int b) { return std::abs(a) - std::abs(b); }
  static std::string to_string(int x) { return std::to_string(x); }
};
using AbsSet = zerl::SetWithString::Make<AbsOrd>;

TEST(SetWithString, Layout) {
  EXPECT_EQ(IntSet::string_of(IntSet::empty()), "\n{\n\n}\n");
  // Elements print greatest first: the list {2, 3, 1} prints as 3, 2, 1.
  EXPECT_EQ(IntSet::string_of(IntSet::of_list({2, 3, 1})), "\n{\n3,\n2,\n1\n}\n");
  EXPECT_EQ(IntSet::string_of(IntSet::singleton(7)), "\n{\n7\n}\n");
  // An empty text first adds no separator while nothing has been collected ...
  EXPECT_EQ(TextAscSet::string_of(TextAscSet::of_list({"b", "", "a"})), "\n{\nb,\na\n}\n");
  // ... but an empty text last does.
  EXPECT_EQ(TextSet::string_of(TextSet::of_list({"x", ""})), "\n{\n,\nx\n}\n");
}

TEST(SetWithString, OrderedSetOverTheComparison) {
  AbsSet::t s = AbsSet::add(-2, AbsSet::add(1, AbsSet::empty()));
  s = AbsSet::add(2, s);  // equal to -2, which stays
  // elements lists in increasing order under the comparison, so 1 comes before -2.
  EXPECT_EQ(AbsSet::elements(s), (std::vector<int>{1, -2}));
  // mem uses the comparison, so -1 is found through the stored 1.
  EXPECT_TRUE(AbsSet::mem(-1, s));
  EXPECT_EQ(AbsSet::cardinal(AbsSet::remove(1, s)), 1u);
  EXPECT_EQ(AbsSet::cardinal(s), 2u);  // sets are values
  // fold visits in increasing order, appending "1" and then "-2".
  EXPECT_EQ(AbsSet::fold([](int x, std::string acc) { return acc + std::to_string(x); }, s, std::string()), "1-2");
  EXPECT_EQ(AbsSet::max_elt(s), -2);
  EXPECT_EQ(AbsSet::to_string(-2), "-2");
  EXPECT_GT(AbsSet::compare(-3, 2), 0);

  const IntSet::t a = IntSet::of_list({1, 2, 3});
  const IntSet::t b = IntSet::of_list({2, 3, 4});
  EXPECT_EQ(IntSet::elements(IntSet::union_(a, b)), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(IntSet::elements(IntSet::inter(a, b)), (std::vector<int>{2, 3}));
  EXPECT_EQ(IntSet::elements(IntSet::diff(a, b)), (std::vector<int>{1}));
  EXPECT_TRUE(IntSet::subset(IntSet::inter(a, b), a));
  EXPECT_FALSE(IntSet::equal(a, b));
  // min_elt of the empty set throws NotFound.
  EXPECT_THROW(IntSet::min_elt(IntSet::empty()), zerl::NotFound);
}

}  // namespace
