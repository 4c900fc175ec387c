/*
 * Tests DynArray, a growable array of int64 whose capacity is set after each change in length by a
 * replaceable policy. The policy is a function from the new length and the current capacity to the
 * new capacity. Out-of-bounds calls throw InvalidArgument with fixed texts and leave the array
 * unchanged, and expect_invalid checks those texts word for word. Further tests cover append and
 * fill, traversals whose callbacks change the array, iterators, moved-from arrays, and a random
 * run against std::vector.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/dsarray.hpp"
#include "data/dsmaths.hpp"
#include "expect.hpp"

namespace {

using Arr = zerl::Dsarray::DynArray<std::int64_t>;
using pg_data_test::expect_invalid;

// Builds an array by adding the listed values in order, so its capacity follows the default
// policy.
Arr of(std::vector<std::int64_t> xs) {
  Arr a = Arr::create(-1);
  for (auto x : xs) a.add(x);
  return a;
}

TEST(DynArrayTest, DefaultPolicyCapacities) {
  Arr a = Arr::create(0);
  EXPECT_EQ(a.capacity(), 0);
  std::vector<std::int64_t> growing, shrinking;
  for (int i = 0; i < 7; ++i) {
    a.add(i);
    growing.push_back(a.capacity());
  }
  // These capacities match doubling the length whenever it exceeds the capacity: length 1 gives 2,
  // length 3 gives 6 and length 7 gives 14.
  EXPECT_EQ(growing, (std::vector<std::int64_t>{2, 2, 6, 6, 6, 6, 14}));
  Arr b = a.copy();
  for (int i = 0; i < 7; ++i) {
    a.delete_(a.length() - 1);
    shrinking.push_back(a.capacity());
  }
  // Shrinking matches resetting the capacity to twice the length once it exceeds three times the
  // length. At length 4 the capacity 14 exceeds 12 and becomes 8, while at length 5 it stays below
  // 15 and is kept.
  EXPECT_EQ(shrinking, (std::vector<std::int64_t>{14, 14, 8, 8, 4, 2, 0}));
  shrinking.clear();
  // delete_last on the copy shrinks along the same steps as deleting the last index.
  for (int i = 0; i < 7; ++i) {
    b.delete_last();
    shrinking.push_back(b.capacity());
  }
  EXPECT_EQ(shrinking, (std::vector<std::int64_t>{14, 14, 8, 8, 4, 2, 0}));
  EXPECT_EQ(Arr::init(0, 0, [](std::int64_t i) { return i; }).capacity(), 0);
  // init with a length of 5 allocates exactly 5, not twice the length.
  EXPECT_EQ(Arr::init(0, 5, [](std::int64_t i) { return i; }).capacity(), 5);
}

TEST(DynArrayTest, IndexErrorsChangeNothing) {
  Arr a = of({1, 2, 3});
  // Inserting at the length, here 3, appends; only indices from 0 up to the length are accepted.
  a.insert(3, 4);
  EXPECT_EQ(a.to_list(), (std::vector<std::int64_t>{1, 2, 3, 4}));
  expect_invalid([&] { a.insert(5, 0); }, "DynArray.insert: index out of bounds");
  expect_invalid([&] { a.insert(-1, 0); }, "DynArray.insert: index out of bounds");
  expect_invalid([&] { a.get(4); }, "DynArray.get: index out of bounds");
  expect_invalid([&] { a.set(4, 0); }, "DynArray.set: index out of bounds");
  expect_invalid([&] { a.delete_(4); }, "DynArray.delete: index out of bounds");
  // delete_disregarding_ordering reports its bounds error with the text of set on this array and
  // with that of get on the empty one below.
  expect_invalid([&] { a.delete_disregarding_ordering(7); }, "DynArray.set: index out of bounds");
  EXPECT_EQ(a.to_list(), (std::vector<std::int64_t>{1, 2, 3, 4}));

  Arr e = Arr::create(0);
  expect_invalid([&] { e.get(0); }, "DynArray.get: index out of bounds");
  expect_invalid([&] { e.pop(); }, "DynArray.get: index out of bounds");
  expect_invalid([&] { e.delete_disregarding_ordering(0); }, "DynArray.get: index out of bounds");
  // On an empty array these calls fail with texts of their own rather than the bounds text, and
  // the length stays 0.
  expect_invalid([&] { e.delete_last(); }, "Array.make");
  expect_invalid([&] { e.take_random(); }, "Random.int");
  expect_invalid([&] { Arr::init(0, -1, [](std::int64_t i) { return i; }); }, "Array.init");
  EXPECT_EQ(e.length(), 0);
}

TEST(DynArrayTest, PoliciesAreAskedAndBadAnswersRefused) {
  Arr a = of({1, 2, 3});
  std::vector<std::pair<std::int64_t, std::int64_t>> asked;
  // The policy records each question and answers with the length itself, so the array keeps no
  // spare room.
  a.set_capacity_updater([&](std::int64_t n, std::int64_t c) {
    asked.emplace_back(n, c);
    return n;
  });
  a.add(4);
  // The policy is asked on every add, even one that fits: length 4 against capacity 6.
  EXPECT_EQ(asked, (std::vector<std::pair<std::int64_t, std::int64_t>>{{4, 6}}));
  EXPECT_EQ(a.capacity(), 4);

  // A policy below the length is refused while copying; nothing changes.
  a.set_capacity_updater([](std::int64_t n, std::int64_t) { return n - 2; });
  expect_invalid([&] { a.add(5); }, "index out of bounds");
  expect_invalid([&] { a.delete_(0); }, "index out of bounds");
  EXPECT_EQ(a.to_list(), (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(a.capacity(), 4);

  // A policy that lets the length fall below 0 is refused too.
  Arr e = Arr::create(0);
  // With this policy, delete_last on the empty array fails with the bounds text instead of the
  // text it gives under the default.
  e.set_capacity_updater([](std::int64_t, std::int64_t c) { return c; });
  expect_invalid([&] { e.delete_last(); }, "index out of bounds");
  EXPECT_EQ(e.length(), 0);

  // Setting the default back restores it.
  a.set_capacity_updater(Arr::default_capacity_updater);
  a.add(5);
  // With the default back, length 5 over capacity 4 doubles to 10.
  EXPECT_EQ(a.capacity(), 10);
}

TEST(DynArrayTest, MapSharesThePolicyCellCopyDoesNot) {
  Arr a = of({1, 2, 3});
  auto m = a.map(std::string(), [](std::int64_t x) { return std::to_string(x); });
  // map sizes the new array to the source length, 3.
  EXPECT_EQ(m.capacity(), 3);
  EXPECT_EQ(m.get(2), "3");
  m.set_capacity_updater([](std::int64_t n, std::int64_t) { return n + 100; });
  a.add(4);
  // Setting the policy on the mapped array also changed a's, since both use one policy cell:
  // length 4 plus 100 gives 104.
  EXPECT_EQ(a.capacity(), 104);

  Arr b = of({1, 2, 3});
  Arr c = b.copy();
  EXPECT_EQ(c.capacity(), b.capacity());
  c.set_capacity_updater([](std::int64_t n, std::int64_t) { return n + 100; });
  b.add(4);
  b.add(5);
  // The copy has a policy cell of its own, so b keeps the default and lengths 4 and 5 both fit in
  // 6. c.set then leaves b untouched, so the elements are copied too.
  EXPECT_EQ(b.capacity(), 6);
  c.set(0, 9);
  EXPECT_EQ(b.get(0), 1);
}

TEST(DynArrayTest, AppendFillAndRemovals) {
  Arr a = of({1, 2});
  // append adds the first array onto the end of the second; appending a to itself adds its two
  // elements once.
  Arr::append(a, a);
  EXPECT_EQ(a.to_list(), (std::vector<std::int64_t>{1, 2, 1, 2}));
  Arr b = of({9});
  Arr::append(a, b);
  EXPECT_EQ(b.to_list(), (std::vector<std::int64_t>{9, 1, 2, 1, 2}));

  // fill only pads up to the given length with the value. 3 is below the length 5, so nothing
  // changes, while 7 adds two zeros.
  b.fill(3, 0);
  EXPECT_EQ(b.length(), 5);
  b.fill(7, 0);
  EXPECT_EQ(b.to_list(), (std::vector<std::int64_t>{9, 1, 2, 1, 2, 0, 0}));
  // An element of the array itself as the value, while the store grows.
  Arr c = of({3});
  c.fill(4, c.get(0));
  EXPECT_EQ(c.to_list(), (std::vector<std::int64_t>{3, 3, 3, 3}));

  // The last element, 0, fills the freed slot 1, so the order changes but no other element moves.
  b.delete_disregarding_ordering(1);
  EXPECT_EQ(b.to_list(), (std::vector<std::int64_t>{9, 0, 2, 1, 2, 0}));
  EXPECT_EQ(b.pop(), 0);
  b.delete_(0);
  EXPECT_EQ(b.to_list(), (std::vector<std::int64_t>{0, 2, 1, 2}));

  Arr one = of({42});
  // With one element take_random can only pick that one, and the emptied array shrinks its
  // capacity to 0.
  EXPECT_EQ(one.take_random(), 42);
  EXPECT_EQ(one.length(), 0);
  EXPECT_EQ(one.capacity(), 0);
}

TEST(DynArrayTest, TraversalsAndIterators) {
  Arr a = of({1, 2, 3, 4});
  std::vector<std::int64_t> seen;
  a.to_iterator()([&](const std::int64_t& x) {
    seen.push_back(x);
    // Returning false stops the walk, so 3 and 4 are never seen.
    return x < 2;
  });
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));
  // fold_left starts from the first element: ((1·10+2)·10+3)·10+4 = 1234.
  EXPECT_EQ(a.fold_left([](std::int64_t acc, std::int64_t x) { return acc * 10 + x; }, std::int64_t{0}), 1234);
  a.map_inplace([](std::int64_t x) { return -x; });
  std::int64_t sum = 0;
  a.iteri([&](std::int64_t i, std::int64_t x) { sum += i * x; });
  // After negation, iteri passes each index with its value, giving the negated sum of i·(i+1).
  EXPECT_EQ(sum, -(0 * 1 + 1 * 2 + 2 * 3 + 3 * 4));
  // Elements added by a callback are not visited.
  int visits = 0;
  a.iter([&](std::int64_t) {
    ++visits;
    if (visits == 1) a.add(0);
  });
  EXPECT_EQ(visits, 4);
  Arr b = Arr::create(0);
  // append_iterator adds 5 and 6 to the empty array, so the last (index, value) pair is (1, 6).
  b.append_iterator(zerl::Dsbasedata::Iterators::of_list(std::vector<std::int64_t>{5, 6}));
  EXPECT_EQ(zerl::Dsbasedata::Iterators::to_list(b.to_iteratori()).back(), (std::pair<std::int64_t, std::int64_t>{1, 6}));
}

// Iterators hold the store: they follow the array when it moves (also
// inside a growing vector), see its later changes, and outlive it.
TEST(DynArrayTest, IteratorsOutliveMovesAndTheArray) {
  using zerl::Dsbasedata::Iterators::to_list;
  using Values = std::vector<std::int64_t>;
  using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
  Arr a = of({1, 2});
  const auto it = a.to_iterator();
  const auto iti = a.to_iteratori();
  // The iterators were taken from a; after the move they read b's store and see the 3 added to it
  // later.
  Arr b = std::move(a);
  EXPECT_EQ(to_list(it), (Values{1, 2}));
  b.add(3);
  EXPECT_EQ(to_list(it), (Values{1, 2, 3}));
  EXPECT_EQ(to_list(iti), (Pairs{{0, 1}, {1, 2}, {2, 3}}));

  std::vector<Arr> arrays;
  std::vector<zerl::Iterator<std::int64_t>> its;
  // The vector reallocates as it grows, moving the arrays. Each iterator still yields its pair,
  // also after clear destroys the arrays.
  for (std::int64_t i = 0; i < 40; ++i) {
    arrays.push_back(of({i, i + 1}));
    its.push_back(arrays.back().to_iterator());
  }
  for (std::int64_t i = 0; i < 40; ++i) EXPECT_EQ(to_list(its[static_cast<std::size_t>(i)]), (Values{i, i + 1}));
  arrays.clear();
  EXPECT_EQ(to_list(its[7]), (Values{7, 8}));
}

// Each traversal hands its callback a value of its own, so the callback may
// grow, shrink or clear the array; an element it removed ends the traversal
// with the error of the traversal's bounds check.
TEST(DynArrayTest, CallbacksMayChangeTheArray) {
  using Visit = std::function<void(const std::int64_t&)>;
  // A traversal to run, the error it is expected to end with when its element is gone, and whether
  // it writes a result back into the array.
  struct Traversal {
    const char* name;
    std::function<void(Arr&, const Visit&)> run;
    std::string read_error;
    bool writes_back;
  };
  const std::string bounds = "index out of bounds";
  const std::vector<Traversal> traversals = {
      {"iter", [](Arr& a, const Visit& v) { a.iter(v); }, bounds, false},
      {"iteri", [](Arr& a, const Visit& v) { a.iteri([&](std::int64_t, const std::int64_t& x) { v(x); }); }, bounds,
       false},
      {"fold_left",
       [](Arr& a, const Visit& v) {
         a.fold_left(
             [&](int acc, const std::int64_t& x) {
               v(x);
               return acc;
             },
             0);
       },
       bounds, false},
      {"map",
       [](Arr& a, const Visit& v) {
         a.map(std::int64_t{0}, [&](const std::int64_t& x) {
           v(x);
           return x;
         });
       },
       bounds, false},
      {"map_inplace",
       [](Arr& a, const Visit& v) {
         a.map_inplace([&](const std::int64_t& x) {
           v(x);
           return -x;
         });
       },
       bounds, true},
      {"to_iterator",
       [](Arr& a, const Visit& v) {
         a.to_iterator()([&](const std::int64_t& x) {
           v(x);
           return true;
         });
       },
       "DynArray.get: index out of bounds", false},
  };
  // A change made at each visit, the values then expected to be seen, whether it ends the
  // traversal and whether it leaves the array empty.
  struct Change {
    const char* name;
    std::function<void(Arr&)> apply;
    std::vector<std::int64_t> seen;
    bool ends_traversal;
    bool empties;
  };
  // add puts 100 elements in per visit, and none of them is visited. delete of index 0 after
  // seeing 1 leaves {2, 3, 4}, so the visit at index 1 sees 3; then {3, 4} has no index 2. clear
  // after seeing 1 leaves nothing at index 1.
  const std::vector<Change> changes = {
      {"add", [](Arr& a) { for (int k = 0; k < 100; ++k) a.add(9); }, {1, 2, 3, 4}, false, false},
      {"delete", [](Arr& a) { a.delete_(0); }, {1, 3}, true, false},
      {"clear", [](Arr& a) { a.clear(); }, {1}, true, true},
  };
  for (const Traversal& t : traversals) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(t.name) + " with " + c.name);
      Arr a = of({1, 2, 3, 4});
      std::vector<std::int64_t> seen;
      // The element is read after the change.
      const Visit visit = [&](const std::int64_t& x) {
        c.apply(a);
        seen.push_back(x);
      };
      if (!c.ends_traversal) {
        t.run(a, visit);
        // Four visits of 100 adds each, on top of the 4 elements, give 404; element 3 is negated
        // only by map_inplace.
        EXPECT_EQ(a.length(), 404);
        EXPECT_EQ(a.get(3), t.writes_back ? -4 : 4);
      } else {
        // After clear, map_inplace fails while writing its result back to index 0, so its error is
        // that of set; the other traversals fail on their next read.
        expect_invalid([&] { t.run(a, visit); },
                       t.writes_back && c.empties ? "DynArray.set: index out of bounds" : t.read_error);
      }
      EXPECT_EQ(seen, c.seen);
    }
  }
}

// A moved-from array is an empty one, usable as any other.
TEST(DynArrayTest, MovedFromArrayIsEmpty) {
  using Values = std::vector<std::int64_t>;
  Arr a = of({1, 2});
  Arr b = std::move(a);
  // a, moved from, behaves as a fresh empty array: adding, listing and iterating all work.
  EXPECT_EQ(a.length(), 0);
  EXPECT_EQ(a.capacity(), 0);
  a.add(7);
  EXPECT_EQ(a.to_list(), (Values{7}));
  EXPECT_EQ(zerl::Dsbasedata::Iterators::to_list(a.to_iterator()), (Values{7}));
  Arr c = of({5});
  c = std::move(b);
  EXPECT_EQ(c.to_list(), (Values{1, 2}));
  EXPECT_EQ(b.length(), 0);
  b.add(3);
  EXPECT_EQ(b.pop(), 3);
  // Copying an empty array gives an empty one.
  EXPECT_EQ(b.copy().length(), 0);
}

TEST(DynArrayTest, AgreesWithStdVector) {
  std::mt19937 rng(99);
  // draw returns a value from 0 to n - 1, and the fixed seed makes each run take the same steps.
  auto draw = [&](std::int64_t n) { return static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(n)); };
  Arr a = Arr::create(0);
  std::vector<std::int64_t> v;
  for (int step = 0; step < 20000; ++step) {
    const std::int64_t len = static_cast<std::int64_t>(v.size());
    // Adds are drawn twice as often as each other step, so the arrays tend to grow.
    switch (draw(5)) {
      case 0:
      case 1:
        a.add(step);
        v.push_back(step);
        break;
      case 2: {
        // draw(len + 1) lets the insert position equal the length, which appends.
        const std::int64_t i = draw(len + 1);
        a.insert(i, step);
        v.insert(v.begin() + i, step);
        break;
      }
      case 3:
        if (len > 0) {
          const std::int64_t i = draw(len);
          a.delete_(i);
          v.erase(v.begin() + i);
        }
        break;
      default:
        if (len > 0) {
          ASSERT_EQ(a.pop(), v.back());
          v.pop_back();
        }
    }
    ASSERT_EQ(a.length(), static_cast<std::int64_t>(v.size()));
    ASSERT_LE(a.length(), a.capacity());
    // The capacity must stay between the length and three times it; for a nonnegative length the
    // max is three times the length.
    ASSERT_LE(a.capacity(), std::max<std::int64_t>(3 * a.length(), 2 * a.length()));
  }
  EXPECT_EQ(a.to_list(), v);
}

}  // namespace
