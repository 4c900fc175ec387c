/*
 * Tests the ZerlUtils helpers. These include list and lazy-sequence combinators in TList and TSeq,
 * array and string helpers, integer and function combinators, the Hashtbl that keeps hidden
 * bindings and its THashtbl maps, the global agent set, and shrink trees. Expected values pin
 * exact output orders. Failures are checked by the report text that each helper throws as a
 * zerl::Error, read through report_of. Fixtures reset the agent set with ZerlUtils_init before and
 * after each test that touches it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZerlUtils.hpp"
#include "runtime/conv.hpp"
#include "runtime/error.hpp"
#include "runtime/hashtbl.hpp"

namespace {

using zerl::Seq;
using IL = std::vector<std::int64_t>;
using ILL = std::vector<IL>;

// The report text of whatever f throws, or "" when it returns.
template <class F>
std::string report_of(F&& f) {
  // Only zerl::Error is caught; any other exception escapes and fails the test.
  try {
    f();
  } catch (const zerl::Error& e) {
    return e.report();
  }
  return "";
}

// ---------------------------------------------------------------------------
// Orders.

TEST(TList, PowersetOrder) {
  // The result is the powerset of the tail, followed by the same list reversed with the head
  // added. Neighbours therefore differ by one element: {} {3} {2,3} {2} {1,2} {1,2,3} {1,3} {1}.
  EXPECT_EQ(zerl::TList::powerset(IL{}), (ILL{{}}));
  EXPECT_EQ(zerl::TList::powerset(IL{7}), (ILL{{}, {7}}));
  EXPECT_EQ(zerl::TList::powerset(IL{1, 2, 3}), (ILL{{}, {3}, {2, 3}, {2}, {1, 2}, {1, 2, 3}, {1, 3}, {1}}));
}

TEST(TSeq, PowerseqOrderAndReiteration) {
  EXPECT_EQ(zerl::TSeq::powerseq(IL{}).to_vector(), (ILL{{}}));
  const Seq<IL> s = zerl::TSeq::powerseq(IL{1, 2, 3});
  // Unlike TList::powerset, the half with the head added is not reversed. This gives binary
  // counting order with the first element as the highest bit: {} 000, {3} 001, {2} 010 and so on.
  const ILL expected{{}, {3}, {2}, {2, 3}, {1}, {1, 3}, {1, 2}, {1, 2, 3}};
  EXPECT_EQ(s.to_vector(), expected);
  EXPECT_EQ(s.to_vector(), expected);  // a sequence can be walked again
}

TEST(TList, Powerups) {
  using L3 = std::vector<ILL>;
  // The result doubles with each element, giving 2 lists for none, 4 for one and 8 for two.
  EXPECT_EQ(zerl::TList::powerups(IL{}), (L3{{}, {{}}}));
  EXPECT_EQ(zerl::TList::powerups(IL{1}), (L3{{{}, {1}}, {}, {{1}, {}}, {{1}}}));
  EXPECT_EQ(zerl::TList::powerups(IL{1, 2}).size(), 8u);
}

TEST(TList, CombinationsFirstListSlowest) {
  // This is the Cartesian product with the last list varying fastest. No lists gives one empty
  // combination, and any empty list gives none.
  EXPECT_EQ(zerl::TList::combinations(ILL{}), (ILL{{}}));
  EXPECT_EQ(zerl::TList::combinations(ILL{{1, 2}}), (ILL{{1}, {2}}));
  EXPECT_EQ(zerl::TList::combinations(ILL{{1, 2}, {3, 4}, {5}}), (ILL{{1, 3, 5}, {1, 4, 5}, {2, 3, 5}, {2, 4, 5}}));
  EXPECT_EQ(zerl::TList::combinations(ILL{{1, 2}, {}, {3}}), ILL{});
}

Seq<std::int64_t> naturals(std::int64_t from) {
  // The tail naturals(from + 1) is built only when the step is forced, so the endless sequence is
  // cheap to create.
  return Seq<std::int64_t>([from]() -> Seq<std::int64_t>::Step { return std::make_pair(from, naturals(from + 1)); });
}

ILL firsts(const Seq<Seq<std::int64_t>>& s, std::size_t n) {
  ILL r;
  auto st = s.next();
  // Forces only as many steps as needed to collect n combinations, which lets an endless input be
  // tested.
  for (; st && r.size() < n; st = st->second.next()) r.push_back(st->first.to_vector());
  return r;
}

TEST(TSeq, CombinationsLazyInSameOrder) {
  using S = Seq<std::int64_t>;
  using SS = Seq<S>;
  // The sequence version keeps the list rules: no sequences gives one empty combination, and an
  // empty member gives none.
  EXPECT_EQ(firsts(zerl::TSeq::combinations(SS()), 10), (ILL{{}}));
  EXPECT_EQ(firsts(zerl::TSeq::combinations(SS::of_vector({S::of_vector({1, 2}), S()})), 10), ILL{});
  EXPECT_EQ(firsts(zerl::TSeq::combinations(SS::of_vector({S::of_vector({1, 2}), S::of_vector({3, 4})})), 10),
            (ILL{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
  // An endless first sequence: only what is asked for is produced.
  EXPECT_EQ(firsts(zerl::TSeq::combinations(SS::of_vector({naturals(0), S::of_vector({8, 9})})), 3),
            (ILL{{0, 8}, {0, 9}, {1, 8}}));
}

TEST(TList, NubKeepsFirstOccurrencesReversed) {
  // Duplicates are dropped, keeping each first occurrence, and the kept elements come out
  // reversed. So 1,2,1,3,2 keeps 1,2,3 and returns 3,2,1.
  EXPECT_EQ(zerl::TList::nub(IL{1, 2, 1, 3, 2}), (IL{3, 2, 1}));
  EXPECT_EQ(zerl::TList::nub(std::vector<std::string>{"a", "b", "a", "c"}), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(zerl::TList::nub(IL{}), IL{});
}

TEST(TList, NubByPassesElementUnderTestFirst) {
  // eq(x, kept) = x >= kept: 3 and 2 are both >= the kept 1.
  auto ge = [](std::int64_t x, std::int64_t y) { return x >= y; };
  EXPECT_EQ(zerl::TList::nubBy(ge, IL{1, 3, 2}), (IL{1}));
  // With 3,1,2, 3 is kept. Then ge(1,3) is false, so 1 is kept. Then ge(2,3) is false but ge(2,1)
  // is true, so 2 is dropped. Reversed, the result is 1,3.
  EXPECT_EQ(zerl::TList::nubBy(ge, IL{3, 1, 2}), (IL{1, 3}));
}

TEST(TList, MinimaBy) {
  using P = std::pair<int, int>;
  // below(a, b) holds when a is at most b in both coordinates. The output lists the kept elements
  // last first.
  auto below = [](const P& a, const P& b) { return a.first <= b.first && a.second <= b.second; };
  // (1,2) removes (2,2) only; the other kept ones keep their order.
  EXPECT_EQ(zerl::TList::minima_by(below, std::vector<P>{{0, 3}, {2, 2}, {3, 0}, {1, 2}}),
            (std::vector<P>{{1, 2}, {3, 0}, {0, 3}}));
  // Inclusion of lists, as the effectivity frames use it.
  auto sub = [](const IL& a, const IL& b) { return zerl::TList::subsetEq(a, b); };
  // {1} removes {1,2}, and the repeated {1} is kept once. Of {1} and {2}, listed last first, the
  // result is {2},{1}.
  EXPECT_EQ(zerl::TList::minima_by(sub, ILL{{1, 2}, {1}, {2}, {1}}), (ILL{{2}, {1}}));
  // Of two equivalent elements the first met stays.
  auto by_abs = [](std::int64_t a, std::int64_t b) { return std::abs(a) <= std::abs(b); };
  EXPECT_EQ(zerl::TList::minima_by(by_abs, IL{2, -2, 3}), (IL{2}));
}

TEST(TList, SafeMapCallsFromLastToFirst) {
  IL calls;
  const auto r = zerl::TList::safe_map(
      [&calls](std::int64_t x) {
        calls.push_back(x);
        return std::to_string(x * 10);
      },
      IL{1, 2, 3});
  EXPECT_EQ(r, (std::vector<std::string>{"10", "20", "30"}));
  // Results keep the input order, while f is applied from the last element to the first.
  EXPECT_EQ(calls, (IL{3, 2, 1}));
}

TEST(TList, SplitsTakeDropSublist) {
  using Split = std::pair<IL, IL>;
  // Every way of cutting the list into a prefix and a suffix is listed, shortest prefix first, so
  // there are n+1 of them.
  EXPECT_EQ(zerl::TList::splits(IL{1, 2}), (std::vector<Split>{{{}, {1, 2}}, {{1}, {2}}, {{1, 2}, {}}}));
  EXPECT_EQ(zerl::TList::splits(IL{}), (std::vector<Split>{{{}, {}}}));

  const IL l{1, 2, 3, 4};
  struct Case {
    std::int64_t n;
    IL take, drop;
  };
  // A negative count acts as 0, and a count past the length takes the whole list.
  const Case cases[] = {{-1, {}, l}, {0, {}, l}, {1, {1}, {2, 3, 4}}, {4, l, {}}, {9, l, {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(zerl::TList::take(c.n, l), c.take) << c.n;
    EXPECT_EQ(zerl::TList::drop(c.n, l), c.drop) << c.n;
  }

  const std::vector<char> abcd{'a', 'b', 'c', 'd'};
  // sublist(i, j) keeps positions i up to but not including j, clamped to the length. When j is
  // not above i, nothing is kept.
  EXPECT_EQ(zerl::TList::sublist(2, 2, abcd), std::vector<char>{});
  EXPECT_EQ(zerl::TList::sublist(3, 1, abcd), std::vector<char>{});
  EXPECT_EQ(zerl::TList::sublist(1, 3, abcd), (std::vector<char>{'b', 'c'}));
  EXPECT_EQ(zerl::TList::sublist(1, 9, abcd), (std::vector<char>{'b', 'c', 'd'}));
}

TEST(TList, Range) {
  // Both ends are included. An end one below the start gives a length of 0 and an empty list,
  // while range(1, -1) asks for a negative length and fails with List.init's report.
  EXPECT_EQ(zerl::TList::range(0, -1), IL{});
  EXPECT_EQ(zerl::TList::range(3, 3), (IL{3}));
  EXPECT_EQ(zerl::TList::range(-2, 1), (IL{-2, -1, 0, 1}));
  EXPECT_EQ(report_of([] { zerl::TList::range(1, -1); }), "Invalid_argument(\"List.init\")");
}

TEST(TList, PairsAndMembership) {
  using P = std::pair<std::int64_t, char>;
  EXPECT_EQ(zerl::TList::prod(IL{1, 2}, std::vector<char>{'a', 'b'}),
            (std::vector<P>{{1, 'a'}, {1, 'b'}, {2, 'a'}, {2, 'b'}}));
  // zip stops at the shorter list instead of failing.
  EXPECT_EQ(zerl::TList::zip(IL{1, 2, 3}, std::vector<char>{'a', 'b'}), (std::vector<P>{{1, 'a'}, {2, 'b'}}));
  // Both 2s are removed, and the rest keep their order.
  EXPECT_EQ(zerl::TList::minus(IL{1, 2, 1, 3, 2}, IL{2}), (IL{1, 1, 3}));
  // The first list is read as a set, so repeats and order in it do not matter.
  EXPECT_TRUE(zerl::TList::subsetEq(IL{2, 2, 1}, IL{1, 2}));
  EXPECT_TRUE(zerl::TList::subsetEq(IL{}, IL{}));
  EXPECT_FALSE(zerl::TList::subsetEq(IL{1, 4}, IL{1, 2}));
  // Each step gives a value and the next seed until nullopt: 3 gives 9 then 2, 2 gives 4 then 1, 1
  // gives 1 then 0, and 0 stops.
  EXPECT_EQ(zerl::TList::unfoldr(
                [](std::int64_t n) -> std::optional<std::pair<std::int64_t, std::int64_t>> {
                  if (n == 0) return std::nullopt;
                  return std::make_pair(n * n, n - 1);
                },
                std::int64_t{3}),
            (IL{9, 4, 1}));
  EXPECT_EQ(zerl::TList::safe_append(IL{1}, IL{2, 3}), (IL{1, 2, 3}));
  EXPECT_EQ(zerl::TList::return_(std::int64_t{5}), (IL{5}));
}

TEST(ConcatMapl, JoinsFromTheLeft) {
  auto op = [](const std::string& a, const std::string& b) { return "(" + a + b + ")"; };
  auto f = [](std::int64_t x) { return std::to_string(x); };
  // The mapped values are folded from the left with no seed, so one element comes back as mapped.
  // An empty input fails, as FailureTexts checks.
  EXPECT_EQ(zerl::TList::concat_mapl(op, f, IL{1, 2, 3}), "((12)3)");
  EXPECT_EQ(zerl::TList::concat_mapl(op, f, IL{1}), "1");
  EXPECT_EQ(zerl::TSeq::concat_mapl(op, f, Seq<std::int64_t>::of_vector({1, 2, 3})), "((12)3)");
  EXPECT_EQ(zerl::TSeq::concat_mapl(op, f, Seq<std::int64_t>::singleton(1)), "1");
}

TEST(ZerlUtils, FailureTexts) {
  // Each failing helper throws a fixed report text. The empty array in TArray::tail reports
  // Array.sub. intlist_of_string fails on ';', which is not one of its separators, and on the
  // token a.
  const std::pair<std::string, std::function<void()>> cases[] = {
      {"Invalid_argument(\"Array.sub\")", [] { zerl::TArray::tail(IL{}); }},
      {"Failure(\"concat_map called on empty list\")",
       [] { zerl::TList::concat_mapl(std::plus<>(), [](std::int64_t x) { return x; }, IL{}); }},
      {"Failure(\"concat_map called on empty sequence\")",
       [] { zerl::TSeq::concat_mapl(std::plus<>(), [](std::int64_t x) { return x; }, Seq<std::int64_t>()); }},
      {"Failure(\"last element\")", [] { zerl::TList::last(IL{}); }},
      {"Not_found", [] { zerl::TString::take_until(':', "abc"); }},
      {"Zerl.ZerlUtils.No_value", [] { zerl::fromSome(std::optional<int>()); }},
      {"Failure(\"int_of_string\")", [] { zerl::intlist_of_string("1;2"); }},
      {"Failure(\"int_of_string\")", [] { zerl::intlist_of_string("1 a"); }},
  };
  for (const auto& [text, f] : cases) EXPECT_EQ(report_of(f), text);
  // The same helpers on valid input, so the failures above come only from the empty or malformed
  // cases.
  EXPECT_EQ(zerl::TArray::tail(IL{1, 2}), (IL{2}));
  EXPECT_EQ(zerl::TList::last(IL{1, 2}), 2);
  EXPECT_EQ(zerl::fromSome(std::optional<int>(4)), 4);
}

// ---------------------------------------------------------------------------
// Arrays and texts.

TEST(TArray, UniqIntersectAndTexts) {
  // Only adjacent runs are collapsed, so a value met again later stays.
  EXPECT_EQ(zerl::TArray::uniq(IL{1, 2, 1}), (IL{1, 2, 1}));
  EXPECT_EQ(zerl::TArray::uniq(IL{1, 1, 2, 2, 2, 1}), (IL{1, 2, 1}));
  auto eq = [](std::int64_t x, std::int64_t y) { return x == y; };
  // Here the result follows the order of the second array.
  EXPECT_EQ(zerl::TArray::intersect(eq, IL{1, 2, 3, 4}, IL{4, 2, 9}), (IL{4, 2}));

  auto str = [](std::int64_t x) { return std::to_string(x); };
  // An empty array still writes the separating space before '|]', and each element is preceded by
  // a space.
  EXPECT_EQ(zerl::TArray::to_string(str, IL{}), "[| |]");
  EXPECT_EQ(zerl::TArray::to_string(str, IL{1, 2}), "[| 1 2|]");
  EXPECT_EQ(zerl::TList::string_of_list(str, IL{}), "[]");
  EXPECT_EQ(zerl::TList::string_of_list(str, IL{1, 2, 3}), "[1, 2, 3]");
  EXPECT_EQ(zerl::TList::mk_string("<", ";", ">", str, IL{7}), "<7>");
}

TEST(TArray, AllAndAnyStopEarly) {
  int tested = 0;
  auto positive = [&tested](std::int64_t x) {
    ++tested;
    return x > 0;
  };
  // all stops at the first false value (-1, the second tested) and any stops at the first true
  // value (1, also the second), so each calls the predicate twice.
  EXPECT_FALSE(zerl::TArray::all(positive, IL{1, -1, 2}));
  EXPECT_EQ(tested, 2);
  tested = 0;
  EXPECT_TRUE(zerl::TArray::any(positive, IL{-1, 1, 2}));
  EXPECT_EQ(tested, 2);
  // An empty array makes all true and any false.
  EXPECT_TRUE(zerl::TArray::all(positive, IL{}));
  EXPECT_FALSE(zerl::TArray::any(positive, IL{}));
  EXPECT_TRUE(zerl::TArray::included(IL{2, 1}, IL{1, 2, 3}));
  EXPECT_FALSE(zerl::TArray::included(IL{4}, IL{1, 2, 3}));
}

TEST(TString, Helpers) {
  EXPECT_EQ(zerl::TString::take_until(':', "ab:cd:e"), "ab");
  // The text before the first separator is returned, which is empty when the text starts with it.
  // take_until throws Not_found when the separator is absent.
  EXPECT_EQ(zerl::TString::take_until(':', ":x"), "");
  EXPECT_EQ(zerl::TString::paren("x"), "(x)");
  EXPECT_EQ(zerl::TString::bracket("<", ">", "x"), "<x>");
  // Inner quotes are not escaped; the text is only wrapped.
  EXPECT_EQ(zerl::TString::qoute("a\"b"), "\"a\"b\"");
  // The empty string counts as whitespace. Space, tab, newline, carriage return and form feed
  // count, but vertical tab does not.
  const std::pair<const char*, bool> ws[] = {{"", true}, {" \t\n\r\f", true}, {" a ", false}, {"\v", false}};
  for (const auto& [s, expected] : ws) EXPECT_EQ(zerl::TString::isWhitespace(s), expected) << s;
}

TEST(ZerlUtils, IntlistOfString) {
  const std::pair<const char*, IL> cases[] = {
      {"", {}},
      {" ,\t", {}},
      {"1,2", {1, 2}},
      {" 1, 2,,\t-3 ", {1, 2, -3}},
      {"0x10 7", {16, 7}},
  };
  // Spaces, commas and tabs separate numbers, empty fields are skipped, a sign is allowed, and a
  // 0x prefix reads hexadecimal.
  for (const auto& [s, expected] : cases) EXPECT_EQ(zerl::intlist_of_string(s), expected) << s;
}

TEST(ZerlUtils, CleanFilename) {
  // '/' becomes ':' and '#' becomes a space. Quotes and backslashes get a backslash, control
  // characters get their escape letter, and bytes outside printable ASCII are written as a
  // backslash with the decimal code.
  const std::pair<std::string, std::string> cases[] = {
      {"dir/name#1.txt", "dir:name 1.txt"},
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"l\nt\tr\rb\b", "l\\nt\\tr\\rb\\b"},
      {"\xce\xbc\x7f", "\\206\\188\\127"},
  };
  for (const auto& [s, expected] : cases) EXPECT_EQ(zerl::clean_filename(s), expected) << s;
}

// ---------------------------------------------------------------------------
// Integers and combinators.

TEST(ZerlUtils, GgTAndKgV) {
  struct Case {
    std::int64_t a, b, ggt, kgv;
  };
  // ggT is never negative, and ggT(0, 0) is 0. kgV is 0 when either argument is 0. For kMaxInt and
  // 2, the result is the size of the wrapped product.
  const Case cases[] = {
      {4, 6, 2, 12},   {-4, 6, 2, 12}, {4, -6, 2, 12}, {-4, -6, 2, 12}, {0, 5, 5, 0},
      {-5, 0, 5, 0},   {0, 0, 0, 0},   {7, 7, 7, 7},   {3, 5, 1, 15},
      {zerl::kMaxInt, 2, 1, 2},  // the product wraps to -2
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zerl::ggT(c.a, c.b), c.ggt) << c.a << " " << c.b;
    EXPECT_EQ(zerl::kgV(c.a, c.b), c.kgv) << c.a << " " << c.b;
  }
}

TEST(ZerlUtils, Parity) {
  // kMinInt counts as even, so parity holds at the lower end of the range.
  const std::pair<std::int64_t, bool> cases[] = {{0, true}, {1, false}, {-3, false}, {-4, true}, {zerl::kMinInt, true}};
  for (const auto& [n, even] : cases) {
    EXPECT_EQ(zerl::isEven(n), even) << n;
    EXPECT_EQ(zerl::isOdd(n), !even) << n;
  }
}

TEST(ZerlUtils, Combinators) {
  int calls = 0;
  // A count of zero or below runs the action no times, so only the first call adds to calls.
  zerl::repeat(3, [&calls] { ++calls; });
  zerl::repeat(0, [&calls] { ++calls; });
  zerl::repeat(-2, [&calls] { ++calls; });
  EXPECT_EQ(calls, 3);

  IL seen;
  zerl::foreach_l(IL{1, 2}, [&seen](std::int64_t x) { seen.push_back(x); });
  // tee calls the action and returns its argument unchanged. unless calls the action only when the
  // condition is false, so 6 is seen and 5 is not.
  EXPECT_EQ(zerl::tee([&seen](std::int64_t x) { seen.push_back(x); }, std::int64_t{9}), 9);
  zerl::unless(true, [&seen](std::int64_t x) { seen.push_back(x); }, std::int64_t{5});
  zerl::unless(false, [&seen](std::int64_t x) { seen.push_back(x); }, std::int64_t{6});
  EXPECT_EQ(seen, (IL{1, 2, 9, 6}));

  auto p = std::make_pair(2, std::string("x"));
  EXPECT_EQ(zerl::map_fst([](int a) { return a + 1; }, p), std::make_pair(3, std::string("x")));
  EXPECT_EQ(zerl::map_snd([](const std::string& s) { return s + "y"; }, p), std::make_pair(2, std::string("xy")));
  EXPECT_EQ(zerl::curry([](const std::pair<int, int>& q) { return q.first - q.second; }, 5, 2), 3);
  EXPECT_EQ(zerl::uncurry([](int a, int b) { return a - b; }, std::make_pair(5, 2)), 3);
  // flip swaps the arguments, so the result is 2 - 5. compose applies the right function first, so
  // (3 + 1) * 2 gives 8.
  EXPECT_EQ(zerl::flip([](int a, int b) { return a - b; })(5, 2), -3);
  EXPECT_EQ(zerl::compose([](int x) { return x * 2; }, [](int x) { return x + 1; })(3), 8);
  EXPECT_EQ(zerl::const_(1, std::string("ignored")), 1);
  EXPECT_EQ(zerl::id(std::string("same")), "same");
}

TEST(ZerlUtils, These) {
  using T = zerl::These<int, std::string>;
  auto f = [](int a) { return "this " + std::to_string(a); };
  auto g = [](const std::string& b) { return "that " + b; };
  auto h = [](int a, const std::string& b) { return "both " + std::to_string(a) + b; };
  const T cases[] = {T::This(1), T::That("b"), T::Both(2, "c")};
  const char* texts[] = {"this 1", "that b", "both 2c"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(zerl::these(f, g, h, cases[i]), texts[i]);
  // fst and snd give a value only for the sides the alternative holds, and Both holds both.
  EXPECT_EQ(cases[0].fst(), std::optional<int>(1));
  EXPECT_EQ(cases[0].snd(), std::nullopt);
  EXPECT_EQ(cases[1].fst(), std::nullopt);
  EXPECT_EQ(cases[1].snd(), std::optional<std::string>("b"));
  EXPECT_EQ(cases[2].fst(), std::optional<int>(2));
  EXPECT_EQ(cases[2].snd(), std::optional<std::string>("c"));
}

// ---------------------------------------------------------------------------
// Hash tables.

using Table = zerl::Hashtbl<std::string, int>;

std::vector<std::pair<std::string, int>> bindings(const Table& t) {
  std::vector<std::pair<std::string, int>> r;
  // Collects the bindings in iteration order, hidden ones included.
  t.iter([&r](const std::string& k, int v) { r.emplace_back(k, v); });
  return r;
}

using Bindings = std::vector<std::pair<std::string, int>>;

// a -> 1, b -> 10, a -> 2 (hides a -> 1), c -> 100, a -> 3.
Table sample() {
  Table t(4);
  t.add("a", 1);
  t.add("b", 10);
  t.add("a", 2);
  t.add("c", 100);
  t.add("a", 3);
  return t;
}

TEST(Hashtbl, IterationOrderWithHiddenBindings) {
  Table t = sample();
  // Keys come in the order they were first added, each key's bindings newest first. length counts
  // hidden bindings too, so it is 5 for 3 keys.
  EXPECT_EQ(bindings(t), (Bindings{{"a", 3}, {"a", 2}, {"a", 1}, {"b", 10}, {"c", 100}}));
  EXPECT_EQ(t.length(), 5u);
  EXPECT_EQ(t.find("a"), 3);
  EXPECT_EQ(t.find_opt("b"), std::optional<int>(10));
  EXPECT_EQ(t.find_opt("z"), std::nullopt);
  EXPECT_TRUE(t.mem("c"));
  EXPECT_FALSE(t.mem("z"));
  // find throws Not_found on a missing key, where find_opt gives nullopt.
  EXPECT_EQ(report_of([&t] { t.find("z"); }), "Not_found");
  // fold visits the bindings in the same order as iter.
  EXPECT_EQ(t.fold([](const std::string& k, int v, std::string acc) { return acc + k + std::to_string(v); },
                   std::string()),
            "a3a2a1b10c100");

  // replace changes only the visible binding; on a new key it adds.
  t.replace("a", 4);
  t.replace("d", 7);
  // replace on a overwrote the newest binding (3 became 4) and left 2 and 1 hidden. d was added at
  // the end, so length grows to 6.
  EXPECT_EQ(bindings(t), (Bindings{{"a", 4}, {"a", 2}, {"a", 1}, {"b", 10}, {"c", 100}, {"d", 7}}));
  EXPECT_EQ(t.length(), 6u);
}

// Random adds and replaces over tables that grow past the small form keep
// the order and lookups of a plain list of keys with their bindings, also in
// a copy taken on the way.
TEST(Hashtbl, LargeTablesKeepTheOrderOfSmallOnes) {
  for (int keys : {3, 9, 40, 1000}) {
    // The table starts with size 0 and must grow as keys are added.
    Table t(0);
    std::vector<std::pair<std::string, std::vector<int>>> model;  // bindings oldest first
    std::uint64_t seed = 7;
    for (int step = 0; step < 4 * keys; ++step) {
      // A fixed multiply-add on a 64-bit seed makes the run repeatable. The high bits choose the
      // key, and lower bits decide between replace and add.
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      std::string k = "k";
      k += std::to_string((seed >> 33) % static_cast<std::uint64_t>(keys));
      auto it = std::find_if(model.begin(), model.end(), [&k](const auto& e) { return e.first == k; });
      if (it == model.end()) it = model.insert(model.end(), {k, {}});
      // replace is tried only on a key that already has bindings. In the model it overwrites the
      // newest value, which is the visible binding.
      if ((seed >> 20) % 4 == 0 && !it->second.empty()) {
        t.replace(k, step);
        it->second.back() = step;
      } else {
        t.add(k, step);
        it->second.push_back(step);
      }
    }
    Bindings expected;
    for (const auto& [k, vs] : model) {
      // The model keeps bindings oldest first, so each key's list is reversed to match iteration
      // order. The keys stay in order of first addition.
      for (auto v = vs.rbegin(); v != vs.rend(); ++v) expected.emplace_back(k, *v);
    }
    // The copy is taken after all updates and must agree with t in order, length and lookups.
    const Table copy = t;
    for (const Table* x : std::vector<const Table*>{&t, &copy}) {
      EXPECT_EQ(bindings(*x), expected) << keys;
      EXPECT_EQ(x->length(), expected.size());
      for (const auto& [k, vs] : model) EXPECT_EQ(x->find(k), vs.back());
      EXPECT_FALSE(x->mem("absent"));
    }
  }
}

TEST(THashtbl, ImapAndMapEndWithOldestVisible) {
  const Table t = sample();
  const auto m = zerl::THashtbl::imap([](const std::string& k, int v) { return k + std::to_string(v); }, t);
  // Per-key order comes out reversed: the oldest binding a1 is now visible, and iteration gives
  // a1, a2, a3.
  EXPECT_EQ(m.find("a"), "a1");
  EXPECT_EQ(m.length(), 5u);
  std::vector<std::string> order;
  m.iter([&order](const std::string&, const std::string& v) { order.push_back(v); });
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "a3", "b10", "c100"}));

  const auto doubled = zerl::THashtbl::map([](int v) { return 2 * v; }, t);
  EXPECT_EQ(doubled.find("a"), 2);
  EXPECT_EQ(doubled.find("c"), 200);
}

TEST(THashtbl, Strength) {
  const Table t1 = sample();
  zerl::Hashtbl<std::string, char> t2;
  t2.add("a", 'x');
  t2.add("a", 'y');
  t2.add("b", 'z');
  t2.add("c", 'w');
  const auto s = zerl::THashtbl::strength(t1, t2);
  // The result has one binding per key, even though t1 has five bindings.
  EXPECT_EQ(s.length(), 3u);
  // Of a's bindings the last met (the oldest) stays, with a's visible value in t2.
  EXPECT_EQ(s.find("a"), std::make_pair(1, 'y'));
  EXPECT_EQ(s.find("b"), std::make_pair(10, 'z'));

  zerl::Hashtbl<std::string, char> partial;
  partial.add("a", 'x');
  // A key of t1 missing from the second table makes strength throw Not_found.
  EXPECT_EQ(report_of([&] { zerl::THashtbl::strength(t1, partial); }), "Not_found");
}

TEST(THashtbl, AddWith) {
  Table t = sample();
  auto plus = [](int old, int v) { return old * 100 + v; };
  // For a, the visible value 3 is combined with 5 as 3 * 100 + 5 = 305 and replaces it. The new
  // key e is simply added with 5.
  zerl::THashtbl::add_with(t, plus, std::string("a"), 5);
  zerl::THashtbl::add_with(t, plus, std::string("e"), 5);
  EXPECT_EQ(bindings(t), (Bindings{{"a", 305}, {"a", 2}, {"a", 1}, {"b", 10}, {"c", 100}, {"e", 5}}));
}

// ---------------------------------------------------------------------------
// The agent set.

class AgentSet : public ::testing::Test {
 protected:
  // Resetting in both hooks keeps the global agent set at 1, 2, 3 for every other test.
  void SetUp() override { zerl::ZerlUtils_init(); }
  void TearDown() override { zerl::ZerlUtils_init(); }
};

TEST_F(AgentSet, StartsAsOneTwoThree) {
  EXPECT_EQ(*zerl::cl_get_agents(), (IL{1, 2, 3}));
  EXPECT_EQ(zerl::cl_get_num_agents(), 3);
}

TEST_F(AgentSet, Updates) {
  struct Case {
    IL given, stored;
  };
  // The given agents are sorted and duplicates are removed, so 3,1,3,2 is stored as 1,2,3. An
  // empty set is allowed.
  const Case cases[] = {{{3, 1, 3, 2}, {1, 2, 3}}, {{}, {}}, {{5, -1, 5, 5}, {-1, 5}}};
  for (const Case& c : cases) {
    zerl::cl_set_agents(c.given);
    EXPECT_EQ(*zerl::cl_get_agents(), c.stored);
    EXPECT_EQ(zerl::cl_get_num_agents(), static_cast<std::int64_t>(c.stored.size()));
  }
  // cl_set_num_agents(n) stores the agents 1 to n, and 0 gives an empty set.
  zerl::cl_set_num_agents(0);
  EXPECT_EQ(*zerl::cl_get_agents(), IL{});
  zerl::cl_set_num_agents(4);
  EXPECT_EQ(*zerl::cl_get_agents(), (IL{1, 2, 3, 4}));
}

TEST_F(AgentSet, KeptArrayIsNotChangedByAnUpdate) {
  const zerl::AgentArray before = zerl::cl_get_agents();
  EXPECT_EQ(before, zerl::cl_get_agents());  // the stored array, not a copy
  zerl::cl_set_num_agents(5);
  // An update installs a new array, so a handle taken earlier keeps the old contents.
  EXPECT_EQ(*before, (IL{1, 2, 3}));
}

TEST_F(AgentSet, NegativeCountFailsAndKeepsTheSet) {
  // A negative count throws before anything is stored, so the set stays 1, 2, 3.
  EXPECT_EQ(report_of([] { zerl::cl_set_num_agents(-1); }), "Invalid_argument(\"Array.init\")");
  EXPECT_EQ(*zerl::cl_get_agents(), (IL{1, 2, 3}));
}

// ---------------------------------------------------------------------------
// Shrink trees: string values, a node's value joins its children's.

using ST = zerl::shrink_tree<std::string>;

ST leaf(const std::string& s) { return ST::Leaf(s); }
ST node(std::vector<ST> children) {
  std::int64_t h = 0;
  // A node's height is one more than its tallest child, and a leaf has height 0.
  for (const ST& c : children) h = std::max(h, zerl::Tree::getHeight(c));
  auto join = [](const std::vector<std::string>& v) {
    return zerl::TList::mk_string("(", " ", ")", [](const std::string& s) { return s; }, v);
  };
  // The node's text joins its children's texts in parentheses, separated by spaces, which is what
  // parse_back yields.
  return ST::Node(std::move(children), join, h + 1);
}

TEST(ShrinkTree, LeafGivesNothing) {
  const ST l = leaf("x");
  EXPECT_EQ(zerl::Tree::getHeight(l), 0);
  EXPECT_FALSE(zerl::Tree::simplify(l));
  EXPECT_FALSE(zerl::Tree::simplifyLeft(l));
  EXPECT_FALSE(zerl::Tree::simplifyRight(l));
  EXPECT_FALSE(zerl::Tree::simplifyDummy(l));
  // A leaf has nothing to shrink, and simplifyDummy gives nothing for a node over a single leaf
  // either.
  EXPECT_FALSE(zerl::Tree::simplifyDummy(node({leaf("a")})));
  EXPECT_EQ(zerl::Tree::parse_back(l), "x");
}

TEST(ShrinkTree, SimplifyShrinksLeftmostLongestPath) {
  struct Case {
    ST tree;
    std::string before, after;
    std::int64_t height_after;
  };
  const Case cases[] = {
      // The second child is the only one of height 1: it becomes x.
      {node({leaf("a"), node({leaf("x"), leaf("y")})}), "(a (x y))", "(a x)", 1},
      // Two children of height 1: only the first shrinks, the second keeps the height.
      {node({node({leaf("x"), leaf("y")}), node({leaf("u"), leaf("v")})}), "((x y) (u v))", "(x (u v))", 2},
      // Height 1: the first child.
      {node({leaf("p"), leaf("q")}), "(p q)", "p", 0},
      // Down several levels.
      {node({leaf("a"), node({node({leaf("x")}), leaf("b")})}), "(a ((x) b))", "(a (x b))", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zerl::Tree::parse_back(c.tree), c.before);
    // simplify follows the leftmost child of greatest height down to a node whose children are all
    // leaves, and replaces that node with its first child.
    const auto s = zerl::Tree::simplify(c.tree);
    ASSERT_TRUE(s) << c.before;
    EXPECT_EQ(zerl::Tree::parse_back(*s), c.after) << c.before;
    EXPECT_EQ(zerl::Tree::getHeight(*s), c.height_after) << c.before;
  }
}

TEST(ShrinkTree, LeftAndRightTakeARootChild) {
  const ST t = node({leaf("a"), node({leaf("x")}), leaf("c")});
  // simplifyLeft returns the first child of the root and simplifyRight returns the last one,
  // without looking deeper.
  EXPECT_EQ(zerl::Tree::parse_back(*zerl::Tree::simplifyLeft(t)), "a");
  EXPECT_EQ(zerl::Tree::parse_back(*zerl::Tree::simplifyRight(t)), "c");
}

TEST(ShrinkTree, NodeWithoutChildrenFails) {
  // A node with no children makes each shrinking method fail, each with its own report text.
  const ST empty1 = ST::Node({}, [](const std::vector<std::string>&) { return std::string(); }, 1);
  EXPECT_EQ(report_of([&] { zerl::Tree::simplify(empty1); }), "Failure(\"hd\")");
  EXPECT_EQ(report_of([&] { zerl::Tree::simplifyLeft(empty1); }),
            "File \"src/ZerlUtils\", line 174, characters 20-25: Pattern matching failed");
  EXPECT_EQ(report_of([&] { zerl::Tree::simplifyRight(empty1); }), "Failure(\"last element\")");
}

}  // namespace
