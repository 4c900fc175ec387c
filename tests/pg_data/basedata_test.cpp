/*
 * Covers the base-data helpers: option and tuple accessors, formatters, comparators, callback
 * iterators, lazy enumerators, integer assignment, identity cells, domains and bit vectors. An
 * Iterator is a callable that feeds elements to a callback and stops once the callback returns
 * false. Most iterator tests check that a stop passes through every combinator without extra
 * elements being produced. Other tests fix edge results, such as the sentinel indices of bit
 * searches and the order in which freed integers are reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "expect.hpp"

namespace {

namespace B = zerl::Dsbasedata;
namespace It = zerl::Dsbasedata::Iterators;
using zerl::Iterator;
using V = std::vector<int>;

// Runs an iterator, recording what it yields, until the callback has seen
// `stop_after` elements.
template <class T>
std::vector<T> run(const Iterator<T>& it, std::size_t stop_after = 1000) {
  // The callback returns true while fewer than stop_after elements are recorded, so the iterator
  // is told to stop right after the stop_after-th one.
  std::vector<T> seen;
  it([&](const T& x) {
    seen.push_back(x);
    return seen.size() < stop_after;
  });
  return seen;
}

TEST(BaseDataTest, OptionsTuplesFormatters) {
  EXPECT_THROW(B::OptionUtils::get_some(std::optional<int>()), zerl::NotFound);
  EXPECT_EQ(B::OptionUtils::map_some(std::optional<int>(2), [](int x) { return x + 1; }), 3);
  EXPECT_EQ(B::OptionUtils::resolve(std::optional<int>(), [](int x) { return x; }, 9), 9);
  // An index of 5 still selects the second component, and -1 selects the third of a triple.
  EXPECT_EQ(B::Tuple::get(std::pair<int, int>(1, 2), 5), 2);
  EXPECT_EQ(B::Triple::get(std::tuple<int, int, int>(1, 2, 3), -1), 3);
  EXPECT_EQ(B::Triple::get(std::tuple<int, int, int>(1, 2, 3), 1), 2);

  namespace F = B::Formators;
  // Pairs and triples are written in parentheses with bare commas; option_format wraps a present
  // value in parentheses after its label.
  EXPECT_EQ(F::product(F::def_int, F::def_int, std::pair<std::int64_t, std::int64_t>(1, 2)), "(1,2)");
  EXPECT_EQ(F::product3(F::def_int, F::def_string, F::def_bool, std::tuple<std::int64_t, std::string, bool>(-1, "a", true)),
            "(-1,a,true)");
  EXPECT_EQ(F::option_format("None", "Some", F::def_int, std::optional<std::int64_t>()), "None");
  EXPECT_EQ(F::option_format("None", "Some", F::def_int, std::optional<std::int64_t>(3)), "Some(3)");
}

TEST(BaseDataTest, Comparators) {
  namespace C = B::Comparators;
  // An absent option orders before any present one, whatever the value.
  EXPECT_EQ(C::option_compare(C::default_, std::optional<int>(), std::optional<int>(0)), -1);
  EXPECT_EQ(C::option_compare(C::default_, std::optional<int>(1), std::optional<int>()), 1);
  // Later comparisons run only when the earlier ones give 0.
  std::vector<int> calls;
  // Each comparator built here logs its id when called and returns a fixed answer, so the calls
  // vector shows which comparisons actually ran.
  auto logged = [&](int id, int answer) {
    return [&calls, id, answer](int, int) {
      calls.push_back(id);
      return answer;
    };
  };
  using T3 = std::tuple<int, int, int>;
  EXPECT_EQ(C::product3(logged(1, -1), logged(2, 0), logged(3, 0), T3{}, T3{}), -1);
  EXPECT_EQ(calls, (V{1}));
  calls.clear();
  EXPECT_EQ(C::product3(logged(1, 0), logged(2, 0), logged(3, 1), T3{}, T3{}), 1);
  EXPECT_EQ(calls, (V{1, 2, 3}));
  EXPECT_EQ(C::product(C::default_, C::default_, std::pair<int, int>(1, 2), std::pair<int, int>(1, 3)), -1);
  // The result 1 comes from the second comparator on 2 and 1, so the first one did not decide.
  EXPECT_EQ(C::inner_product(C::nocompare, C::default_, 2, 1), 1);
  // The mapped values -1 and -2 are compared, so 1 is greater here.
  EXPECT_EQ(C::by_default_map([](int x) { return -x; }, 1, 2), 1);

  // The structural order.
  EXPECT_EQ(C::structural(std::string("ab"), std::string("b")), -1);
  EXPECT_EQ(C::structural(V{1, 2}, V{1, 2, 0}), -1);
  EXPECT_EQ(C::structural(V{3}, V{1, 2}), 1);
  EXPECT_EQ(C::structural(std::optional<int>(), std::optional<int>(-5)), -1);
  EXPECT_EQ(C::structural(std::make_tuple(1, std::string("x")), std::make_tuple(1, std::string("w"))), 1);
  EXPECT_EQ(C::structural(NAN, NAN), 0);
  EXPECT_EQ(C::structural(NAN, -INFINITY), -1);
}

TEST(BaseDataTest, IteratorsPassStopsThrough) {
  Iterator<int> empty = It::of_list(V{});
  Iterator<int> one_two = It::of_list(V{1, 2});
  Iterator<int> three_four = It::of_list(V{3, 4});
  // The second iterator runs only when the first yields nothing.
  EXPECT_EQ(run(It::second_if_first_empty(empty, It::of_list(V{7, 8}))), (V{7, 8}));
  EXPECT_EQ(run(It::second_if_first_empty(It::of_list(V{1}), It::of_list(V{7, 8}))), (V{1}));
  // Stopping after two elements means the second iterator is never asked for anything.
  EXPECT_EQ(run(It::attach(one_two, three_four), 2), (V{1, 2}));
  EXPECT_EQ(run(It::attach(one_two, three_four)), (V{1, 2, 3, 4}));
  // An empty source still yields one element: the empty optional.
  auto opts = run(It::option_iterator(empty));
  ASSERT_EQ(opts.size(), 1u);
  EXPECT_FALSE(opts[0]);
  // The left iterator is the outer loop, so pairs run (1,5), (1,6), (2,5), (2,6).
  EXPECT_EQ(run(It::product(one_two, It::of_list(V{5, 6}))),
            (std::vector<std::pair<int, int>>{{1, 5}, {1, 6}, {2, 5}, {2, 6}}));
  EXPECT_EQ(run(It::product(one_two, It::of_list(V{5, 6})), 3).size(), 3u);
  // upto(x) yields x copies of x, so 0, 2, 1 expand to nothing, then 2, 2, then 1.
  auto upto = [](const int& x) { return It::of_list(V(static_cast<std::size_t>(x), x)); };
  EXPECT_EQ(run(It::mapped_product(It::of_list(V{0, 2, 1}), upto)), (V{2, 2, 1}));
  // Each pair joins a value with one element of the iterator built from it. The stop after two
  // pairs cuts off the second (2,2).
  EXPECT_EQ(run(It::depend_product(It::of_list(V{1, 2}), upto), 2),
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
  EXPECT_EQ(run(It::flatten(It::of_list(std::vector<Iterator<int>>{one_two, empty, three_four})), 3), (V{1, 2, 3}));
  EXPECT_EQ(run(It::filter([](const int& x) { return x % 2 == 0; }, It::of_list(V{1, 2, 3, 4})), 1), (V{2}));
  EXPECT_EQ(run(It::map([](const int& x) { return x * 10; }, one_two)), (V{10, 20}));

  // Elements arrive in order and the accumulator comes second: 1 gives "(1,0)", then 2 wraps that,
  // then 3.
  auto nest = It::fold(It::of_list(V{1, 2, 3}), [](int x, std::string acc) { return "(" + std::to_string(x) + "," + acc + ")"; },
                       std::string("0"));
  EXPECT_EQ(nest, "(3,(2,(1,0)))");
  EXPECT_EQ(It::cardinal(three_four), 2);
  EXPECT_EQ(It::first(three_four), 3);
  EXPECT_THROW(It::first(empty), zerl::NotFound);
  EXPECT_TRUE(It::is_empty(empty));
  EXPECT_TRUE(It::exists(one_two, [](int x) { return x == 2; }));
  EXPECT_FALSE(It::forall(one_two, [](int x) { return x == 1; }));
  EXPECT_EQ(run(It::singleton(5)), (V{5}));
}

TEST(BaseDataTest, IteratorsFromFullIteratorsAndExplicitRuns) {
  int runs = 0, walked = 0;
  Iterator<int> counted = [&](const std::function<bool(const int&)>& g) {
    ++runs;
    for (int x : {1, 2, 3})
      if (!g(x)) return;
  };
  // counted runs only once across both runs of kept, so explicit_ keeps the elements it produced
  // instead of running the source again.
  Iterator<int> kept = It::explicit_(counted);
  EXPECT_EQ(run(kept), (V{1, 2, 3}));
  EXPECT_EQ(run(kept, 1), (V{1}));
  EXPECT_EQ(runs, 1);

  zerl::FullIterator<int> full = [&](const std::function<void(const int&)>& g) {
    for (int x : {1, 2, 3}) {
      ++walked;
      g(x);
    }
  };
  // A full iterator cannot be told to stop, so the source still walks all three values after the
  // consumer has stopped at two.
  EXPECT_EQ(run(It::of_full_iterator(full), 2), (V{1, 2}));
  EXPECT_EQ(walked, 3);
}

TEST(BaseDataTest, AssignmentsAndIdentityCells) {
  namespace U = B::UniqueIntegerAssignment;
  U::Assignment a = U::new_assignment();
  // Fresh numbers come out counting up from 0.
  EXPECT_EQ((V{static_cast<int>(U::assign(a)), static_cast<int>(U::assign(a)), static_cast<int>(U::assign(a))}), (V{0, 1, 2}));
  U::release(a, 1);
  EXPECT_EQ(U::assign(a), 1);
  // Releasing the highest number given out lowers next to 2 again.
  U::release(a, 2);
  EXPECT_EQ(a.next, 2);
  EXPECT_EQ(U::assign(a), 2);
  // Numbers released together come back last-released first: 1, then 0.
  U::release(a, 0);
  U::release(a, 1);
  EXPECT_EQ(U::assign(a), 1);
  EXPECT_EQ(U::assign(a), 0);

  // init runs before the first reference is made.
  B::init();
  auto r1 = B::CompRef::newref(std::string("x"));
  auto r2 = B::CompRef::newref(std::string("x"));
  // Equality is by identity, not content: two cells holding "x" differ, and the older one orders
  // first.
  EXPECT_FALSE(B::CompRef::equal(r1, r2));
  EXPECT_TRUE(B::CompRef::equal(r1, r1));
  EXPECT_EQ(B::CompRef::compare(r1, r2), -1);
  B::CompRef::setref(r2, std::string("y"));
  EXPECT_EQ(B::CompRef::getref(r2), "y");
  B::CompRef::freeref(r2);
  // Freeing r2 returns its id, and the next new cell reuses it, even when that cell holds a
  // different type.
  EXPECT_EQ(B::CompRef::newref(0).id(), r2.id());
}

TEST(BaseDataTest, EnumeratorsComputeOnDemand) {
  namespace E = B::Enumerators;
  int steps = 0;
  auto counting = [&steps](const int& s) -> std::optional<std::pair<int, int>> {
    ++steps;
    if (s >= 3) return std::nullopt;
    return std::make_pair(s + 1, s * 10);
  };
  // make runs the step function once at once; each later tail call runs it once more. Here a step
  // returns the next state together with ten times the current state.
  auto e = E::make(counting, 0);
  EXPECT_EQ(steps, 1);
  E::tail(e);
  E::tail(e);
  EXPECT_EQ(steps, 3);
  steps = 0;
  // Two elements cost only one step: the first was already computed, and the stop prevents any
  // step past the second.
  EXPECT_EQ(run(E::to_iterator(e), 2), (V{0, 10}));
  EXPECT_EQ(steps, 1);

  // next returns the remaining enumerator first and the head second.
  auto [rest, first] = E::next(E::of_list(V{4, 5}));
  EXPECT_EQ(first, 4);
  EXPECT_EQ(E::to_list(rest), (V{5}));
  EXPECT_EQ(E::to_list(E::map([](const int& x) { return 2 * x; }, E::of_array(V{1, 2, 3}))), (V{2, 4, 6}));
  EXPECT_EQ(E::to_list(E::singleton(7)), (V{7}));
  E::Enumerator<int> none;
  EXPECT_TRUE(E::empty(none));
  EXPECT_THROW(E::head(none), zerl::NotFound);
  EXPECT_THROW(E::next(none), zerl::NotFound);
}

TEST(BaseDataTest, Domains) {
  namespace D = B::Domain;
  // A domain bundles a comparator with a formatter; option_domain and product lift both parts to
  // options and pairs.
  auto ints = D::make<std::int64_t>(B::Comparators::default_, B::Formators::def_int);
  auto opt = D::option_domain(ints);
  EXPECT_EQ(D::format(opt)(std::nullopt), "None");
  EXPECT_EQ(D::format(opt)(std::optional<std::int64_t>(3)), "Some(3)");
  EXPECT_EQ(D::compare(opt)(std::nullopt, std::optional<std::int64_t>(0)), -1);
  auto pairs = D::product(ints, ints);
  EXPECT_EQ(D::format(pairs)({1, 2}), "(1,2)");
  EXPECT_EQ(D::compare(pairs)({1, 2}, {1, 1}), 1);
}

TEST(BaseDataTest, Bits) {
  namespace Bi = B::Bits;
  using bits = Bi::bits;
  // Searches that find nothing give the sentinels -1 or the length: least_zero of four ones is 4,
  // while greatest_zero is -1.
  const bits all = Bi::one(4), none = Bi::zero(4);
  EXPECT_EQ((V{int(Bi::least_zero(all)), int(Bi::least_one(all)), int(Bi::greatest_zero(all)), int(Bi::greatest_one(all))}),
            (V{4, 0, -1, 3}));
  EXPECT_EQ((V{int(Bi::least_one(none)), int(Bi::greatest_one(none)), int(Bi::least_zero(none)), int(Bi::greatest_zero(none))}),
            (V{-1, 4, 0, 3}));
  // inc keeps the length, so four ones wrap round to four zeros.
  EXPECT_EQ(Bi::inc(all), none);
  EXPECT_EQ(Bi::inc(bits{true, false}), (bits{false, true}));
  EXPECT_TRUE(Bi::of_int(0).empty());
  // Bit 0 comes first: 6 becomes {false, true, true}, and 0 becomes the empty vector.
  EXPECT_EQ(Bi::of_int(6), (bits{false, true, true}));
  EXPECT_EQ(Bi::to_int(bits{}), 0);
  EXPECT_EQ(Bi::to_int(Bi::of_int(12345)), 12345);
  // Shifts keep the length: shl moves bits to higher indices and drops the top one, shr moves them
  // down.
  EXPECT_EQ(Bi::shl(bits{true, true}), (bits{false, true}));
  EXPECT_EQ(Bi::shr(bits{true, true}), (bits{true, false}));
  EXPECT_EQ(Bi::shri(Bi::of_int(12), 2), (bits{true, true, false, false}));
  const bits m = Bi::mult(bits{true, true}, bits{true, false, true});
  EXPECT_EQ(m, (bits{true, false, false}));
  EXPECT_EQ(Bi::not_(bits{true, false}), (bits{false, true}));
  EXPECT_EQ(Bi::onei(3, 1), (bits{false, true, false}));
  EXPECT_EQ(Bi::onei(3, 3), Bi::zero(3));
  // Only indices strictly below the bound are counted: below 3 there are two ones, below 0 there
  // are none.
  EXPECT_EQ(Bi::numb_one_below(bits{true, false, true}, 3), 2);
  EXPECT_EQ(Bi::numb_one_below(bits{true, false, true}, 0), 0);
  EXPECT_EQ(Bi::numb_zero_below(bits{true, false, true}, 2), 1);
  // A bound past the length, or a negative shift, is rejected as out of bounds.
  pg_data_test::expect_invalid([] { Bi::numb_one_below(bits{true}, 2); }, "index out of bounds");
  pg_data_test::expect_invalid([] { Bi::shri(bits{true}, -1); }, "index out of bounds");
  pg_data_test::expect_invalid([] { Bi::make(-1, true); }, "Array.make");
  EXPECT_EQ(Bi::len(Bi::make(5, true)), 5);
}

}  // namespace
