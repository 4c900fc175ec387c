/*
 * Tests the solver's bit sets of formula ids and the global sizes they rely on. initMisc fixes the
 * number of ids, and therefore the number of words that makeEmptyBS and makeBS allocate, as well
 * as the diamond and box ranges, so most tests call it first. The tests cover set operations,
 * ordering and hashing of words, the negation check in addBS and addBSc, and the "index out of
 * bounds" error for ids outside a set's words. The helpers members, of and assertion convert
 * between sets and id lists and capture failure reports.
 */
#include "support.hpp"

namespace {

using namespace reasoner_test;
using namespace zerl::MiscSolver;

// Collects the ids in the order iterBS visits them; the tests expect that order to be ascending.
std::vector<std::int64_t> members(const bitset& bs) {
  std::vector<std::int64_t> ids;
  iterBS([&](std::int64_t id) { ids.push_back(id); }, bs);
  return ids;
}

// Builds a set with addBSNoChk on top of makeEmptyBS, so the set has the word count of the most
// recent initMisc call.
bitset of(std::initializer_list<std::int64_t> ids) {
  bitset bs = makeEmptyBS();
  for (std::int64_t id : ids) addBSNoChk(bs, id);
  return bs;
}

// Returns the report of the AssertFailure that f throws, or "<no assertion>" so that a missing
// assertion shows up as a mismatch instead of passing.
std::string assertion(const std::function<void()>& f) {
  try {
    f();
  } catch (const AssertFailure& e) {
    return e.report();
  }
  return "<no assertion>";
}

TEST_F(Reasoner, InitMiscSizes) {
  // A word holds 63 ids: sizes 1 and 63 need one word, 64 needs two, and 127 = 2 * 63 + 1 needs a
  // third.
  for (auto [size, words] : {std::pair{1, 1}, {63, 1}, {64, 2}, {127, 3}}) {
    initMisc(size, 0, 1, -1, -1, -1);
    EXPECT_EQ(makeEmptyBS().size(), static_cast<std::size_t>(words)) << size;
    EXPECT_EQ(nrFormulae, size);
  }
  // A size of 0 fails an assertion and leaves nrFormulae at 127, the size from the last loop
  // round.
  EXPECT_EQ(assertion([] { initMisc(0, 0, 1, 0, 0, 0); }),
            "File \"src/MiscSolver\", line 480, characters 2-8: Assertion failed");
  EXPECT_EQ(nrFormulae, 127);  // unchanged

  // The last three arguments give the first diamond, the number of diamonds and the number of
  // boxes: 5 + 0 - 1 = 4 for hposEX, the boxes start at 5, and 5 + 3 - 1 = 7 for hposAX.
  initMisc(200, 0, 1, 5, 0, 3);
  EXPECT_EQ(hposEX, 4);
  EXPECT_EQ(lposAX, 5);
  EXPECT_EQ(hposAX, 7);
  // With no diamonds the range is empty, so ids 4 to 6 are never listed even though they are
  // members.
  EXPECT_TRUE(mkEXList(of({4, 5, 6})).empty());
  initMisc(200, 0, 1, 0, 0, 0);
  EXPECT_EQ(hposEX, -1);
  EXPECT_EQ(getPFinclEX(of({0, 3})), -1);
  EXPECT_EQ(getPFexclEX(of({0, 3})), -1);

  // getNewId counts up from 1, and each initMisc call restarts the count.
  EXPECT_EQ(getNewId(), 1);
  EXPECT_EQ(getNewId(), 2);
  initMisc(10, 0, 1, 0, 0, 0);
  EXPECT_EQ(getNewId(), 1);
}

TEST_F(Reasoner, BitSets) {
  initMisc(130, 0, 1, 60, 10, 5);  // diamonds 60 .. 69
  const bitset bs = of({2, 62, 63, 126, 129});
  EXPECT_EQ(members(bs), (std::vector<std::int64_t>{2, 62, 63, 126, 129}));
  EXPECT_EQ(lengthBS(bs), 5);
  // mapBS returns its results in descending id order, the reverse of iterBS.
  EXPECT_EQ(mapBS([](std::int64_t id) { return id; }, bs), (std::vector<std::int64_t>{129, 126, 63, 62, 2}));
  // The fold visits ids in ascending order, starting from the given accumulator 0.
  EXPECT_EQ(foldBS([](std::int64_t id, std::int64_t acc) { return acc * 2 + id; }, bs, std::int64_t{0}),
            (((2 * 2 + 62) * 2 + 63) * 2 + 126) * 2 + 129);

  // makeBS starts with bstrue as a member, while makeEmptyBS has no members at all.
  EXPECT_TRUE(memBS(makeBS(), bstrue));
  EXPECT_FALSE(memBS(makeEmptyBS(), bstrue));
  bitset e = of({5, 7});
  // emptyBS does not clear everything: it leaves id 1, the single member that makeBS also starts
  // with in these tests.
  emptyBS(e);
  EXPECT_EQ(members(e), std::vector<std::int64_t>{1});
  // Id 64 is the second id of word 1 (63 is its first), and the singleton does not contain bstrue.
  EXPECT_EQ(members(makeSingletonBS(64)), std::vector<std::int64_t>{64});
  bitset r = bs;
  remBS(r, 62);
  EXPECT_EQ(members(r), (std::vector<std::int64_t>{2, 63, 126, 129}));
  // The union is made by makeBS, but true is only there when a set had it.
  EXPECT_EQ(members(unionBSNoChk(of({3}), of({70}))), (std::vector<std::int64_t>{3, 70}));

  EXPECT_TRUE(subsetEqBS(of({2, 63}), bs));
  EXPECT_TRUE(subsetEqBS(bs, bs));
  // subsetBS is strict, so a set is never a strict subset of itself, while subsetEqBS accepts
  // equality.
  EXPECT_FALSE(subsetBS(bs, bs));
  EXPECT_TRUE(subsetBS(of({2}), bs));
  EXPECT_FALSE(subsetEqBS(of({3}), bs));

  EXPECT_EQ(members(filterBS(bs, [](std::int64_t id) { return id % 2 == 1; })),
            (std::vector<std::int64_t>{63, 129}));
  int asked = 0;
  EXPECT_FALSE(forallBS(bs, [&](std::int64_t) { return ++asked > 10; }));
  EXPECT_EQ(asked, 5);  // every member, also after a false answer
  EXPECT_TRUE(existsBS(bs, [](std::int64_t id) { return id == 126; }));
  // The images are collected into a set, so 4 and 5 both map to 2 and merge; the result is {2,
  // 50}.
  EXPECT_EQ(members(endoMapBS([](std::int64_t id) { return id / 2; }, of({4, 5, 100}))),
            (std::vector<std::int64_t>{2, 50}));

  // getPFinclEX returns the first member inside the diamond range 60 to 69, or -1 when no member
  // is in it.
  EXPECT_EQ(getPFinclEX(of({65, 100})), 65);
  EXPECT_EQ(getPFinclEX(of({100})), -1);
  EXPECT_EQ(getPFexclEX(of({59, 65})), 59);
  EXPECT_EQ(getPFexclEX(of({65})), -1);
  // Only the members within 60 to 69 are kept, in ascending order; 3 and 70 fall outside.
  EXPECT_EQ(mkEXList(of({3, 60, 64, 69, 70})), (std::vector<std::int64_t>{60, 64, 69}));

  bitset dst = makeEmptyBS();
  // blitBS copies the words of its first argument into its second.
  blitBS(bs, dst);
  EXPECT_EQ(dst, bs);
  EXPECT_EQ(copyBS(bs), bs);
}

TEST_F(Reasoner, CompareAndHashWordsAsSigned63BitIntegers) {
  initMisc(126, 0, 1, 0, 0, 0);
  EXPECT_EQ(compareBS(of({3, 70}), of({3, 70})), 0);
  // The words are compared as signed integers, starting from the last word.
  EXPECT_EQ(compareBS(of({3}), of({4})), -1);  // only word 0 differs
  // Word 1 holds 70 and 71 as bits 7 and 8, so the left set is smaller even though its word 0 is
  // larger.
  EXPECT_EQ(compareBS(of({4, 70}), of({3, 71})), -1);  // the last word decides
  // Bit 62 is the sign: such a word is below every non-negative one.
  EXPECT_EQ(compareBS(of({62}), of({0})), -1);
  // Both words have the sign bit set, and the extra bit 61 makes the left word the larger one.
  EXPECT_EQ(compareBS(of({62, 61}), of({62})), 1);

  // With size 126 the empty set has two zero words, and its hash is 0.
  EXPECT_EQ(hashBS(makeEmptyBS()), 0);
  EXPECT_EQ(hashBS(of({3})), hashBS(of({3})));
  EXPECT_NE(hashBS(of({3})), hashBS(of({66})));
  // One word 1: h = 1 + 1024 = 1025, xor 1025 >> 6 = 1041; then the final
  // steps.
  initMisc(63, 0, 1, 0, 0, 0);
  std::int64_t h = 1041;
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  // The expected value repeats the final mixing steps on 1041, with each shift and sum kept in
  // 64-bit arithmetic.
  EXPECT_EQ(hashBS(of({0})), h);
  // Words with the sign bit stay in 63 bits.
  const std::int64_t top = hashBS(of({62}));
  // The hash of a word with bit 62 set must still lie within kMinInt..kMaxInt.
  EXPECT_LE(top, zerl::kMaxInt);
  EXPECT_GE(top, zerl::kMinInt);
}

TEST_F(Reasoner, AddReportsAFormulaBesideItsNegation) {
  initMisc(6, 0, 1, 0, 0, 0);
  // arrayNeg gives each id its negation: 2 and 3 are each other's negation, and 4 maps to 9, past
  // the six ids.
  arrayNeg = {-1, -1, 3, 2, 9, -1};
  bitset bs = makeEmptyBS();
  // addBS reports true only when the negation of the added id is already in the set: adding 2 to
  // an empty set gives false, then adding 3, whose negation 2 is present, gives true.
  EXPECT_FALSE(addBS(bs, 2));
  EXPECT_TRUE(addBS(bs, 3));
  EXPECT_FALSE(addBS(bs, 3));  // present already
  EXPECT_FALSE(addBS(bs, 4));  // its negation is out of range

  bitset a = makeEmptyBS(), b = of({2});
  // The negation of 3, which is 2, is in b, so the call reports true and 3 is added to a.
  EXPECT_TRUE(addBSc(a, b, 3));
  EXPECT_EQ(members(a), std::vector<std::int64_t>{3});
  bitset a2 = makeEmptyBS();
  EXPECT_FALSE(addBSc(a2, b, 3));  // in b: a is left alone
  EXPECT_TRUE(members(a2).empty());
}

// The message of the Invalid_argument that f throws.
std::string invalid_argument(const std::function<void()>& f) {
  try {
    f();
  } catch (const InvalidArgument& e) {
    return e.message;
  }
  return "<no error>";
}

TEST_F(Reasoner, BitSetCallsOutOfRangeFail) {
  // No initMisc call has set a size yet, so makeBS fails with the Array.make message.
  EXPECT_EQ(invalid_argument([] { makeBS(); }), "Array.make");  // no size yet

  // After a preprocessing: its tables leave arrayNeg empty.
  CoAlgMisc::sortTable = one_sort(functor::MultiModalK());
  CoAlgMisc::ppFormulae(CoAlgMisc::FragNone, [](const std::string&) { return std::optional<std::int64_t>(); }, {},
                        {0, AP("p")});
  bitset bs = makeBS();
  // arrayNeg is empty after this preprocessing, so looking up the negation of id 2 fails before
  // anything is added.
  EXPECT_EQ(invalid_argument([&] { addBS(bs, 2); }), "index out of bounds");
  EXPECT_EQ(invalid_argument([&] { memBS(bs, 200); }), "index out of bounds");
  // With 100 diamonds starting at 0, the scan runs past the single word of a 10-id set unless it
  // finds a member first.
  initMisc(10, 0, 1, 0, 100, 0);  // the diamonds reach past the words
  EXPECT_EQ(getPFinclEX(makeBS()), 1);  // found before the end
  // An empty set gives the scan no early stop, so it runs off the end of the words.
  EXPECT_EQ(invalid_argument([] { getPFinclEX(makeEmptyBS()); }), "index out of bounds");
  EXPECT_EQ(invalid_argument([] { mkEXList(makeEmptyBS()); }), "index out of bounds");

  // A set of one word, made before a size of two.
  initMisc(10, 0, 1, -1, -1, -1);
  bitset shorter = makeBS();
  initMisc(100, 0, 1, -1, -1, -1);
  bitset full = makeBS();
  // full has two words (100 ids), so 126 = 2 * 63 is the first id of a missing third word and -1
  // has no word at all; shorter has one word, so pairing it with full, or reading it under the new
  // size, reaches a word it lacks.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"memBS -1", [&] { memBS(full, -1); }},
      {"remBS 126", [&] { remBS(full, 126); }},
      {"addBSNoChk 126", [&] { addBSNoChk(full, 126); }},
      {"addBSc", [&] { addBSc(shorter, full, 70); }},
      {"makeSingletonBS", [] { makeSingletonBS(-63); }},
      {"emptyBS", [&] { emptyBS(shorter); }},
      {"blitBS", [&] { blitBS(shorter, full); }},
      {"compareBS", [&] { compareBS(full, shorter); }},
      {"hashBS", [&] { hashBS(shorter); }},
      {"unionBSNoChk", [&] { unionBSNoChk(shorter, full); }},
      {"iterBS", [&] { members(shorter); }},
      {"lengthBS", [&] { lengthBS(shorter); }},
      {"subsetEqBS", [&] { subsetEqBS(full, shorter); }},
  };
  for (const auto& [name, call] : calls) EXPECT_EQ(invalid_argument(call), "index out of bounds") << name;
  EXPECT_EQ(members(full), std::vector<std::int64_t>{1});  // untouched
}

// A negative id has no word: each call that takes an id rejects it before
// it computes the id's bit (UBSan catches a shift by a negative count).
TEST_F(Reasoner, NegativeIdsFail) {
  initMisc(100, 0, 1, -1, -1, -1);
  // Every id gets the negation -1 here, so addBS and addBSc fail only on the id itself.
  arrayNeg.assign(100, -1);
  bitset a = makeBS(), b = makeBS();
  for (std::int64_t id : {std::int64_t{-1}, std::int64_t{-3}, std::int64_t{-62}, INT64_MIN}) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"memBS", [&] { memBS(a, id); }},
        {"remBS", [&] { remBS(a, id); }},
        {"addBS", [&] { addBS(a, id); }},
        {"addBSNoChk", [&] { addBSNoChk(a, id); }},
        {"addBSc", [&] { addBSc(a, b, id); }},
        {"makeSingletonBS", [&] { makeSingletonBS(id); }},
        {"endoMapBS", [&] { endoMapBS([&](std::int64_t) { return id; }, b); }},
    };
    for (const auto& [name, call] : calls) EXPECT_EQ(invalid_argument(call), "index out of bounds") << name << " " << id;
  }
  EXPECT_EQ(members(a), std::vector<std::int64_t>{1});  // untouched
  EXPECT_EQ(members(b), std::vector<std::int64_t>{1});
}

TEST_F(Reasoner, ExportAsSet) {
  auto texts = [](int) { return std::vector<std::string>{"a", "b"}; };
  // The prefix is followed by "{ ", the texts joined by ", ", and " }"; with no texts this leaves
  // two spaces between the braces.
  EXPECT_EQ(exportAsSet("S", texts, 0), "S{ a, b }");
  EXPECT_EQ(exportAsSet("S", [](int) { return std::vector<std::string>{}; }, 0), "S{  }");
}

}  // namespace
