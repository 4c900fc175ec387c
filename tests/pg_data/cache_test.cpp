/*
 * Tests memoising caches from zerl::Dscache: single- and two-argument function caches, a recursive
 * cache whose computation calls back into itself through the cache, and an index cache that gives
 * each distinct value a dense integer index from 0, in order of first encoding. Each function
 * cache is built with make and then used through the callable that get returns, while size reports
 * the stored entries. The index cache's decode and iterate callables share its values, so they see
 * later encodings and keep working after the cache moves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dscache.hpp"

namespace {

namespace FC = zerl::Dscache::FunctionCache;
namespace RC = zerl::Dscache::RecursiveFunctionCache;
namespace IC = zerl::Dscache::IntTypeCache;
// One comparator value serves as the key ordering for every cache below.
const auto cmp = zerl::Dsbasedata::Comparators::Default{};

TEST(CacheTest, FunctionCachesComputeOncePerKey) {
  int calls = 0;
  auto counting = [&calls](const int& x) {
    ++calls;
    return x * 2;
  };
  auto c = FC::cache_function_make<int>(counting, cmp);
  auto g = FC::cache_function_get<int>(c);
  EXPECT_EQ(g(3), 6);
  EXPECT_EQ(g(3), 6);
  // The second g(3) is answered from the cache, so the computation ran once.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(FC::cache_function_size<int>(c), 1);

  // A failing computation stores nothing.
  auto failing = FC::cache_function_make<int>([](const int&) -> int { throw zerl::NotFound(); }, cmp);
  EXPECT_THROW(FC::cache_function_get<int>(failing)(1), zerl::NotFound);
  EXPECT_EQ(FC::cache_function_size<int>(failing), 0);

  auto c2 = FC::cache_function2_make<int, int>([](const int& a, const int& b) { return a - b; }, cmp, cmp);
  auto g2 = FC::cache_function2_get<int, int>(c2);
  EXPECT_EQ(g2(1, 2), -1);
  EXPECT_EQ(g2(2, 1), 1);
  EXPECT_EQ(g2(1, 2), -1);
  // (1, 2) and (2, 1) are distinct keys, so three calls leave two entries.
  EXPECT_EQ((FC::cache_function2_size<int, int>(c2)), 2);
  // cache_function2 returns a callable directly, with no separate make and get steps.
  auto times = FC::cache_function2<int, int>([](const int& a, const int& b) { return a * b; }, cmp, cmp);
  EXPECT_EQ(times(3, 4), 12);
}

TEST(CacheTest, RecursiveCacheMemoisesTheRecursion) {
  int calls = 0;
  auto c = RC::cache_function_make<std::int64_t, std::int64_t>(
      [&calls](const RC::memoised<std::int64_t, std::int64_t>& self, const std::int64_t& n) -> std::int64_t {
        ++calls;
        // Each recursive step goes through self, so every n from 0 to 80 is computed once. That
        // gives 81 calls for the 80th Fibonacci number, where plain recursion would make
        // exponentially many.
        return n < 2 ? n : self(n - 1) + self(n - 2);
      },
      cmp);
  EXPECT_EQ(RC::cache_function_get(c)(80), 23416728348467685);
  EXPECT_EQ(calls, 81);
  EXPECT_EQ(RC::cache_function_size(c), 81);
}

TEST(CacheTest, IndexCache) {
  auto c = IC::Cache<std::string, zerl::CompareFn<std::string>>::make(cmp, "");
  EXPECT_EQ(c.encode("a"), 0);
  EXPECT_EQ(c.encode("b"), 1);
  EXPECT_EQ(c.encode("a"), 0);
  // Index 1 decodes to "b", the second value encoded.
  EXPECT_EQ(c.decode()(1), "b");
  // touch on a value already present adds nothing, so the size stays 2.
  c.touch("a");
  EXPECT_EQ(c.size(), 2);
  // compare orders indices by their decoded values: "b" at 1 is above "a" at 0.
  EXPECT_GT(c.compare(1, 0), 0);
  // Only indices below the size decode; 2 is refused with InvalidArgument.
  EXPECT_THROW(c.decode()(2), zerl::InvalidArgument);
  std::vector<std::string> seen;
  // The callback's result decides whether the walk goes on; returning false stops it after the
  // first pair.
  c.iterate()([&](const std::pair<std::int64_t, std::string>& p) {
    seen.push_back(p.second);
    return false;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));

  auto n = IC::Cache<int, zerl::Dsbasedata::Comparators::Default>::make(cmp, -1);
  n.touch(0);
  // Starting from the touched 0, registering x + 1 for each x below 5 yields the values 0 to 5 at
  // indices 0 to 5.
  n.build_recursively([](const int& x, const std::function<bool(const int&)>& reg) {
    if (x < 5) reg(x + 1);
  });
  EXPECT_EQ(n.size(), 6);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(n.decode()(i), i);
}

// decode and iterate share the values: they see later indices and stay
// valid when the cache moves, also inside a growing vector, or ends. A
// moved-from cache is an empty one.
TEST(CacheTest, IndexCacheFunctionsOutliveMoves) {
  using Strings = IC::Cache<std::string, zerl::CompareFn<std::string>>;
  auto c = Strings::make(cmp, "");
  c.encode("a");
  const auto decode = c.decode();
  const auto iterate = c.iterate();
  Strings moved = std::move(c);
  moved.encode("b");
  // decode was taken before the move, yet it sees "b", which was encoded into moved afterwards at
  // index 1.
  EXPECT_EQ(decode(1), "b");
  std::vector<std::string> seen;
  iterate([&](const std::pair<std::int64_t, std::string>& p) {
    seen.push_back(p.second);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));

  // What the move leaves behind is an empty cache of its own.
  EXPECT_EQ(c.size(), 0);
  EXPECT_EQ(c.encode("x"), 0);
  EXPECT_EQ(c.encode("b"), 1);
  EXPECT_EQ(c.decode()(0), "x");
  EXPECT_EQ(moved.size(), 2);
  Strings assigned = Strings::make(cmp, "");
  assigned = std::move(c);
  EXPECT_EQ(assigned.encode("b"), 1);
  EXPECT_EQ(c.size(), 0);
  // The emptied c numbers afresh, giving z 0 and a 1. compare still gives 1, because it compares
  // "z" with "a", not the indices.
  const std::int64_t z = c.encode("z"), a = c.encode("a");
  EXPECT_EQ(c.compare(z, a), 1);

  std::vector<Strings> caches;
  std::vector<std::function<std::string(std::int64_t)>> decoders;
  // Growing the vector moves the caches it holds, and clearing it destroys them; every decoder
  // still returns its value at index 0.
  for (int i = 0; i < 40; ++i) {
    caches.push_back(Strings::make(cmp, ""));
    caches.back().encode(std::to_string(i));
    decoders.push_back(caches.back().decode());
  }
  caches.clear();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(decoders[static_cast<std::size_t>(i)](0), std::to_string(i));
}

}  // namespace
