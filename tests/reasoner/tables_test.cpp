/*
 * Tests the CoAlgMisc tables and helpers that work without preprocessing: the start-up state,
 * junction evaluation with unknown results, lazy lists, and set helpers over formula ids. Sets
 * take their word count from initMisc, so SetsOfFormulaIds calls it before building any.
 */
#include "support.hpp"

namespace {

using namespace reasoner_test;
using namespace zerl::CoAlgMisc;
using zerl::MiscSolver::initMisc;

std::vector<std::int64_t> members(const bitset& bs) {
  std::vector<std::int64_t> ids;
  MiscSolver::iterBS([&](std::int64_t id) { ids.push_back(id); }, bs);
  return ids;
}

bitset of(std::initializer_list<std::int64_t> ids) {
  bitset bs = MiscSolver::makeEmptyBS();
  for (std::int64_t id : ids) MiscSolver::addBSNoChk(bs, id);
  return bs;
}

TEST_F(Reasoner, StartUpStateIsEmpty) {
  EXPECT_TRUE(CoAlgMisc::sortTable.empty());
  // At start-up the fragment is 0, and nrFormulae is -1 until initMisc runs.
  EXPECT_EQ(getFragment(), 0);
  EXPECT_EQ(maxAlternationDepth(), 0);
  EXPECT_TRUE(tboxTable.empty());
  EXPECT_TRUE(arrayAt.empty());
  EXPECT_EQ(MiscSolver::nrFormulae, -1);
  // Every read fails before a problem is preprocessed.
  EXPECT_THROW(lfGetType(0, 0), InvalidArgument);
  EXPECT_THROW(lfGetAt({0, 0}, 0), InvalidArgument);
  EXPECT_EQ(CoAlg_finished().report(), "Zerl.CoAlgMisc.CoAlg_finished");
}

TEST_F(Reasoner, JunctionsAndLazyLists) {
  using J = junction<std::optional<bool>>;
  const std::optional<bool> none, yes = true, no = false;
  // AnyOf yields true if any item is true, unknown if none is true but one is unknown, and false
  // otherwise; AllOf is the mirror image, and an empty AllOf is true.
  EXPECT_EQ(junctionEvalBoolOption(J{J::AnyOf, {none, yes}}), yes);
  EXPECT_EQ(junctionEvalBoolOption(J{J::AnyOf, {none, no}}), none);
  EXPECT_EQ(junctionEvalBoolOption(J{J::AnyOf, {no, no}}), no);
  EXPECT_EQ(junctionEvalBoolOption(J{J::AllOf, {}}), yes);
  EXPECT_EQ(junctionEvalBoolOption(J{J::AllOf, {yes, none, no}}), no);
  EXPECT_EQ(junctionEvalBoolOption(J{J::AllOf, {yes, none}}), none);
  using B = junction<bool>;
  EXPECT_FALSE(junctionEvalBool(B{B::AnyOf, {}}));
  EXPECT_TRUE(junctionEvalBool(B{B::AllOf, {}}));
  EXPECT_TRUE(junctionEval([](int x) { return x > 2; }, junction<int>{junction<int>::AnyOf, {1, 3}}));
  EXPECT_FALSE(junctionEval([](int x) { return x > 2; }, junction<int>{junction<int>::AllOf, {1, 3}}));
  // junctionExtract returns the items together with a function that rebuilds a junction of the
  // same kind from new items.
  auto [items, rebuild] = junctionExtract(junction<int>{junction<int>::AllOf, {4}});
  EXPECT_EQ(items, std::vector<int>{4});
  EXPECT_EQ(rebuild({5, 6}).kind, junction<int>::AllOf);
  EXPECT_EQ(optionalizeOperator(std::plus<>(), std::optional<int>(2), std::optional<int>(3)), 5);
  // The result is empty when either operand is empty.
  EXPECT_EQ(optionalizeOperator(std::plus<>(), std::optional<int>(), std::optional<int>(3)), std::nullopt);

  const lazylist<int> once = lazylistFromList<int>({1, 2});
  EXPECT_EQ(listFromLazylist(once), (std::vector<int>{1, 2}));
  // Draining the list consumes it, so a further call yields LazyEnd.
  EXPECT_TRUE(std::holds_alternative<LazyEnd>(once()));
  int step = 0;
  // A step may yield one item or several, and listFromLazylist flattens them in order.
  const lazylist<int> mixed = [&]() -> lazystep<int> {
    switch (step++) {
      case 0: return LazyOne<int>{7};
      case 1: return LazyMany<int>{{8, 9}};
      default: return LazyEnd{};
    }
  };
  EXPECT_EQ(listFromLazylist(mixed), (std::vector<int>{7, 8, 9}));

  EXPECT_EQ(nodeStatusToString(nodeStatus::Expandable), "Expandable");
  EXPECT_EQ(nodeStatusToString(nodeStatus::Unsat), "Unsat");
  EXPECT_FALSE(formulaTypeIsModality(AtF));
  EXPECT_TRUE(formulaTypeIsModality(ExF));
  EXPECT_TRUE(formulaTypeIsModality(LessProbFailF));
  EXPECT_FALSE(formulaTypeIsModality(ConstF));
  EXPECT_EQ(lfToAt(3, 7), 7);
}

TEST_F(Reasoner, SetsOfFormulaIds) {
  initMisc(8, 0, 1, 0, 0, 0);
  // The empty set has no non-empty subsets; {1, 2} gives three, the singletons before the pair.
  EXPECT_TRUE(bsetNonEmptyPowersets(MiscSolver::makeEmptyBS()).empty());
  const std::vector<bitset> subsets = bsetNonEmptyPowersets(of({1, 2}));
  ASSERT_EQ(subsets.size(), 3u);
  EXPECT_EQ(members(subsets[0]), std::vector<std::int64_t>{1});
  EXPECT_EQ(members(subsets[1]), std::vector<std::int64_t>{2});
  EXPECT_EQ(members(subsets[2]), (std::vector<std::int64_t>{1, 2}));

  std::vector<std::int64_t> seen;
  // Ids 0 and 1 are skipped; only 3 and 5 are visited.
  csetIter(of({0, 1, 3, 5}), [&](std::int64_t id) { seen.push_back(id); });
  EXPECT_EQ(seen, (std::vector<std::int64_t>{3, 5}));
  bitset c = of({4});
  EXPECT_FALSE(csetHasDot(c));
  csetAddDot(c);
  EXPECT_TRUE(csetHasDot(c));
  csetRemDot(c);
  EXPECT_EQ(members(c), std::vector<std::int64_t>{4});

  // Each member joins every set that holds neither of its neighbours.
  const BsSet mcs = bsetMCS(
      [](std::int64_t i, const bitset& s) {
        return !MiscSolver::memBS(s, i - 1) && !MiscSolver::memBS(s, i + 1);
      },
      of({2, 3, 4}));
  std::vector<std::vector<std::int64_t>> grown;
  for (const bitset& s : mcs) grown.push_back(members(s));
  EXPECT_EQ(grown, (std::vector<std::vector<std::int64_t>>{{3}, {2, 4}}));

  tboxTable = {of({1, 6})};
  // bsetAddTBox adds the sort's TBox set; sort 1 has no entry, which raises InvalidArgument.
  EXPECT_EQ(members(bsetAddTBox(0, of({3}))), (std::vector<std::int64_t>{1, 3, 6}));
  EXPECT_THROW(csetAddTBox(1, of({3})), InvalidArgument);
}

}  // namespace
