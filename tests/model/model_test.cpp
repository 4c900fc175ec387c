/*
 * Checks model values and their tables. Equal payloads yield one live node, so same holds between
 * them. Fe_node defines structural equality and hashing, sets and maps keep a fixed content order,
 * and values leave the table once their last handle drops. Wrong-alternative access raises, and
 * FeOrder orders values by tag. Model::consed_length counts live distinct values, so each counting
 * test measures against the count taken at its start. Model_init runs once before the suite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Model.hpp"
#include "runtime/conv.hpp"

namespace {

using namespace zerl;
using Elems = std::vector<functor_element>;

class ModelValues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Model_init(); }
};

// Adds bindings in order to a table built with the given size hint, 16 unless stated.
fe_table table_of(const std::vector<std::pair<functor_element, functor_element>>& bs, std::size_t hint = 16) {
  fe_table t(hint);
  for (const auto& [k, v] : bs) t.add(k, v);
  return t;
}

// Both ends inclusive; from greater than to gives an empty list.
Elems ints(std::int64_t from, std::int64_t to) {
  Elems r;
  for (std::int64_t i = from; i <= to; ++i) r.push_back(Model::int_(i));
  return r;
}

TEST_F(ModelValues, EqualPayloadsGiveTheSameValue) {
  EXPECT_TRUE(Model::id("s0").same(Model::id("s0")));
  EXPECT_FALSE(Model::id("s0").same(Model::id("s1")));
  EXPECT_TRUE(Model::int_(-7).same(Model::int_(-7)));
  // Alternatives never match across kinds, even when they denote the same number or spelling.
  EXPECT_FALSE(Model::int_(1).same(Model::float_(1.0)));
  EXPECT_FALSE(Model::id("1").same(Model::int_(1)));
  EXPECT_TRUE(Model::rat(1, 2).same(Model::rat(1, 2)));
  EXPECT_FALSE(Model::rat(1, 2).same(Model::rat(1, 3)));

  functor_element a = Model::id("a"), b = Model::id("b");
  functor_element ab = Model::tuple({a, b});
  EXPECT_TRUE(ab.same(Model::tuple({Model::id("a"), Model::id("b")})));
  // Tuples built separately from equal parts share one node, hence one tag.
  EXPECT_EQ(ab.tag(), Model::tuple({a, b}).tag());
  EXPECT_FALSE(ab.same(Model::tuple({a})));
  EXPECT_TRUE(Model::tuple({}).same(Model::tuple({})));
  EXPECT_FALSE(Model::tuple({}).same(Model::set({})));

  // A tuple and its reversal: two values, one hash.
  functor_element ba = Model::tuple({b, a});
  EXPECT_FALSE(ab.same(ba));
  // The tuple hash adds one term per element regardless of position, as HashesFollowTheNodeRules
  // spells out, so a reversal collides.
  EXPECT_EQ(ab.hkey(), ba.hkey());
}

TEST_F(ModelValues, FloatsCompareAsNumbers) {
  functor_element zero = Model::float_(0.0);
  functor_element minus_zero = Model::float_(-0.0);
  // Minus zero yields the same value as zero, so the handle reads back without a sign bit and
  // prints as "0.".
  EXPECT_TRUE(zero.same(minus_zero));
  EXPECT_FALSE(std::signbit(minus_zero.float_value()));
  EXPECT_EQ(string_of_fe(minus_zero), "0.");

  const double nan = std::numeric_limits<double>::quiet_NaN();
  functor_element n1 = Model::float_(nan);
  functor_element n2 = Model::float_(nan);
  // NaN is unequal even to itself, so two NaN floats are distinct values and equal(n1, n1) is
  // false.
  EXPECT_FALSE(n1.same(n2));
  EXPECT_FALSE(Fe_node::equal(n1, n1));
}

TEST_F(ModelValues, RationalsDenotingOneNumberAreEqualButHashApart) {
  functor_element half = Model::rat(1, 2);
  functor_element two_quarters = Model::rat(2, 4);
  // equal compares the numbers denoted, while hash uses the stored pair, so 1/2 and 2/4 are equal
  // but hash apart.
  EXPECT_TRUE(Fe_node::equal(half, two_quarters));
  EXPECT_TRUE(Fe_node::equal(Model::rat(-1, 2), Model::rat(1, -2)));
  EXPECT_FALSE(Fe_node::equal(half, Model::rat(1, 3)));
  EXPECT_NE(Fe_node::hash(half), Fe_node::hash(two_quarters));
  // Never reduced: each keeps its own pair.
  EXPECT_EQ(two_quarters.num(), 2);
  EXPECT_EQ(two_quarters.den(), 4);
  // A zero denominator is accepted and equals only the same pair.
  functor_element z = Model::rat(1, 0);
  EXPECT_TRUE(z.same(Model::rat(1, 0)));
  EXPECT_FALSE(Fe_node::equal(z, Model::rat(2, 0)));
  EXPECT_FALSE(Fe_node::equal(z, half));
}

TEST_F(ModelValues, HashesFollowTheNodeRules) {
  functor_element a = Model::id("a"), one = Model::int_(1), x = Model::float_(0.5), r = Model::rat(3, 4);
  auto t = table_of({{a, one}, {one, x}});
  const struct {
    functor_element v;
    std::int64_t low;
  } cases[] = {{a, 1}, {one, 2}, {x, 3}, {r, 4}, {Model::tuple({a, one}), 5},
               {Model::set({a, one}), 6}, {Model::func(t), 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(string_of_fe(c.v));
    EXPECT_GE(c.v.hkey(), 0);
    // hkey is the full hash masked with kMaxInt, so it is never negative.
    EXPECT_EQ(c.v.hkey(), Fe_node::hash(c.v) & kMaxInt);
    EXPECT_EQ(c.v.hkey() % 8, c.low);
  }
  // A container's hash starts from its code and adds 8 × each element's hkey with wrapping
  // arithmetic, then masks; multiples of 8 leave the low three bits at the code.
  auto sum8 = [](const Elems& es, std::int64_t c) {
    for (const auto& e : es) c = wrap_add(c, wrap_mul(8, e.hkey()));
    return c & kMaxInt;
  };
  EXPECT_EQ(Model::tuple({a, one, a}).hkey(), sum8({a, one, a}, 5));
  EXPECT_EQ(Model::set({a, r}).hkey(), sum8({a, r}, 6));
  // A map adds 64 × the key's hkey plus 8 × the value's per binding, again keeping the low bits at
  // 7.
  std::int64_t f = 7;
  for (const auto& [k, v] : {std::pair{a, one}, std::pair{one, x}})
    f = wrap_add(f, wrap_add(wrap_mul(64, k.hkey()), wrap_mul(8, v.hkey())));
  EXPECT_EQ(Model::func(t).hkey(), f & kMaxInt);
}

TEST_F(ModelValues, SetsDropRepetitionsAndReverseFirstOccurrences) {
  functor_element a = Model::id("a"), b = Model::id("b"), c = Model::id("c");
  // {a, b, a, c} keeps the first occurrences a, b, c and reverses them to c, b, a.
  EXPECT_EQ(Model::set({a, b, a, c}).elements(), (Elems{c, b, a}));
  EXPECT_TRUE(Model::set({a, b, a, c}).same(Model::set({c, a, b})));

  // Long lists take another path to the same result.
  Elems l = ints(0, 99);
  const Elems again = ints(0, 49);
  // 150 elements: 0..99 followed by 0..49 again; the result is 99 down to 0.
  l.insert(l.end(), again.begin(), again.end());
  Elems expected = ints(0, 99);
  std::reverse(expected.begin(), expected.end());
  functor_element big = Model::set(l);
  EXPECT_EQ(big.elements(), expected);
  Elems shuffled = ints(50, 99);
  Elems front = ints(0, 49);
  shuffled.insert(shuffled.end(), front.begin(), front.end());
  // Order of the input does not matter for sameness.
  EXPECT_TRUE(big.same(Model::set(shuffled)));
  // Swapping 99 for 100 changes one element, so the sets differ.
  shuffled.back() = Model::int_(100);
  EXPECT_FALSE(big.same(Model::set(shuffled)));
  EXPECT_FALSE(big.same(Model::set(ints(0, 98))));
}

TEST_F(ModelValues, ALivingEqualSetKeepsItsOrder) {
  functor_element a = Model::id("a"), b = Model::id("b");
  std::int64_t first_tag;
  {
    functor_element s = Model::set({a, b});
    first_tag = s.tag();
    EXPECT_EQ(string_of_fe(s), "{ b, a\n}");
    // While s lives, an equal set built from another order returns s's node and prints in s's
    // order.
    functor_element again = Model::set({b, a});
    EXPECT_TRUE(again.same(s));
    EXPECT_EQ(string_of_fe(again), "{ b, a\n}");
  }
  // Gone: the same call now makes a new set in its own order.
  functor_element fresh = Model::set({b, a});
  EXPECT_EQ(string_of_fe(fresh), "{ a, b\n}");
  EXPECT_GT(fresh.tag(), first_tag);
}

TEST_F(ModelValues, MapsWithTheSameBindingsAreOneValue) {
  functor_element s0 = Model::id("s0"), s1 = Model::id("s1"), one = Model::int_(1), two = Model::int_(2);
  auto first = table_of({{s0, one}, {s1, two}});
  auto second = table_of({{s1, two}, {s0, one}});
  functor_element m = Model::func(first);
  functor_element n = Model::func(second);
  // Same bindings in another insertion order give the same value.
  EXPECT_TRUE(m.same(n));
  // The living value keeps the first table, in its order.
  EXPECT_EQ(string_of_fe(n), "[ s0: 1, s1: 2\n]");

  const struct {
    const char* what;
    fe_table t;
  } others[] = {
      {"extra key", table_of({{s0, one}, {s1, two}, {two, one}})},
      {"missing key", table_of({{s0, one}})},
      {"other value", table_of({{s0, one}, {s1, one}})},
      {"empty", table_of({})},
  };
  for (const auto& o : others) {
    SCOPED_TRACE(o.what);
    // Checked in both argument orders, so extra-key and missing-key cases both fail.
    EXPECT_FALSE(Model::func(o.t).same(m));
    EXPECT_FALSE(Fe_node::equal(m, Model::func(o.t)));
    EXPECT_FALSE(Fe_node::equal(Model::func(o.t), m));
  }
  // The size hint plays no part in identity, and an empty map differs from an empty tuple.
  functor_element empty = Model::func(fe_table(100));
  EXPECT_TRUE(empty.same(Model::func(table_of({}))));
  EXPECT_FALSE(empty.same(Model::tuple({})));
}

TEST_F(ModelValues, ValuesLeaveTheTableWithTheirLastHandle) {
  const std::size_t before = Model::consed_length();
  std::int64_t tag;
  {
    functor_element w = Model::id("fresh world");
    tag = w.tag();
    functor_element content = Model::tuple({Model::set({Model::id("fresh p"), Model::rat(5, 7)}), w});
    functor_element model = Model::func(table_of({{w, content}, {Model::int_(424242), Model::float_(4.25)}}));
    // fresh world, fresh p, 5/7, the set, the tuple, 424242, 4.25, the map
    EXPECT_EQ(Model::consed_length(), before + 8);
    functor_element copy = model;
    // The count is unchanged: "fresh world" is still held through content and copy, and
    // reassigning model returns the same node.
    model = Model::id("fresh world");
    EXPECT_EQ(Model::consed_length(), before + 8);
  }
  // Once every handle is gone, all eight values have left the table.
  EXPECT_EQ(Model::consed_length(), before);
  functor_element again = Model::id("fresh world");
  // Rebuilding the id makes a new node with a larger tag.
  EXPECT_GT(again.tag(), tag);
}

TEST_F(ModelValues, SurvivorsStayFoundWhenOthersLeave) {
  const std::size_t before = Model::consed_length();
  std::vector<std::optional<functor_element>> vs;
  std::vector<std::int64_t> tags;
  for (std::int64_t i = 0; i < 20'000; ++i) {
    vs.emplace_back(Model::int_(7'000'000 + i));
    tags.push_back(vs.back()->tag());
  }
  for (std::size_t i = 0; i < vs.size(); ++i) {
    // Keeps indices divisible by 3: 0, 3, …, 19,998, which is 6,667 values.
    if (i % 3 != 0) vs[i].reset();
  }
  EXPECT_EQ(Model::consed_length(), before + 6'667);
  for (std::size_t i = 0; i < vs.size(); ++i) {
    functor_element again = Model::int_(7'000'000 + static_cast<std::int64_t>(i));
    if (i % 3 == 0) {
      // Survivors are found again with their old tags; released ones come back as new values
      // tagged after every original.
      ASSERT_EQ(again.tag(), tags[i]) << i;
    } else {
      ASSERT_GT(again.tag(), tags.back()) << i;
    }
  }
  vs.clear();
  EXPECT_EQ(Model::consed_length(), before);
}

TEST_F(ModelValues, DeeplyNestedValuesAreFreedOnAFlatStack) {
  const std::size_t before = Model::consed_length();
  {
    functor_element v = Model::id("leaf");
    for (int i = 0; i < 300'000; ++i) {
      // Cycles tuple, set and map. The ints use i % 10 at multiples of 3, which covers all ten
      // digits.
      switch (i % 3) {
        case 0: v = Model::tuple({v, Model::int_(i % 10)}); break;
        case 1: v = Model::set({v}); break;
        default: v = Model::func(table_of({{Model::int_(i % 10), v}}, 1)); break;
      }
    }
    // 300,000 containers, the leaf, and the ten ints 0..9.
    EXPECT_EQ(Model::consed_length(), before + 300'000 + 1 + 10);
  }
  // The whole chain is released on the test's ordinary stack, not inside with_big_stack.
  EXPECT_EQ(Model::consed_length(), before);
}

TEST_F(ModelValues, PayloadOfAnotherAlternativeIsRefused) {
  EXPECT_THROW(Model::int_(1).id(), InvalidArgument);
  EXPECT_THROW(Model::id("a").elements(), InvalidArgument);
  EXPECT_THROW(Model::set({}).table(), InvalidArgument);
  // Reading the right alternative works, and elements can be indexed.
  EXPECT_EQ(Model::tuple({Model::int_(3)}).elements().at(0).int_value(), 3);
}

TEST_F(ModelValues, OrderByTag) {
  functor_element x = Model::id("order x");
  functor_element y = Model::id("order y");
  // x was created first, so its tag is smaller.
  EXPECT_LT(FeOrder::compare(x, y), 0);
  EXPECT_GT(FeOrder::compare(y, x), 0);
  EXPECT_EQ(FeOrder::compare(x, Model::id("order x")), 0);
  // FeSet prints one element per line between braces, here y before x.
  EXPECT_EQ(FeSet::string_of(FeSet::of_list({y, x})), "\n{\norder y,\norder x\n}\n");
  FeHash<int> h;
  h.add(x, 1);
  // Lookup succeeds through a separately built equal value.
  EXPECT_EQ(h.find(Model::id("order x")), 1);
}

TEST(ModelErrors, ReportWithTheirQualifiedNames) {
  try {
    throw ModelError("Duplicate key: s0");
  } catch (const Exception& e) {
    // The report gives the qualified exception name with the message quoted in parentheses.
    EXPECT_EQ(e.report(), "Zerl.Model.ModelError(\"Duplicate key: s0\")");
  }
  ModelError m("x");
  EXPECT_EQ(m.message, "x");
  // With no message the report is the bare qualified name.
  EXPECT_EQ(NotImplemented().report(), "Zerl.Model.NotImplemented");
}

}  // namespace
