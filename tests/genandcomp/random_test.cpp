#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "genAndComp.hpp"

namespace zerl::GenAndComp {
namespace {

using S = std::string;

// Terms as text: formula constant p, unary N(.), binary B(.,.), modal
// M(program,formula); program constant a, unary S(.), test T(.), binary C(.,.).
GeneratorLists<S, S> lists(bool atomic) {
  GeneratorLists<S, S> l;
  l.consts = {{"p", 1}};
  l.unaries = {{[](const S& f) { return "N(" + f + ")"; }, 1}};
  l.binaries = {{[](const S& f, const S& g) { return "B(" + f + "," + g + ")"; }, 2}};
  l.progForms = {{[](const S& p, const S& f) { return "M(" + p + "," + f + ")"; }, 1}};
  l.progConsts = {{"a", 1}};
  if (!atomic) {
    l.progUnaries = {{[](const S& p) { return "S(" + p + ")"; }, 1}};
    l.tests = {{[](const S& f) { return "T(" + f + ")"; }, 1}};
  }
  l.progBinaries = {{[](const S& p, const S& q) { return "C(" + p + "," + q + ")"; }, 1}};
  return l;
}

std::int64_t nodes(const S& t, bool countPrograms = true) {
  std::int64_t n = 0;
  for (char c : t) n += (c >= 'A' && c <= 'Z') || c == 'p' || (countPrograms && c == 'a');
  return n;
}

// The nesting depths of the leaves named by `leaves`.
std::vector<int> leaf_depths(const S& t, const std::string& leaves) {
  std::vector<int> d;
  int level = 0;
  for (char c : t) {
    if (c == '(') ++level;
    if (c == ')') --level;
    if (leaves.find(c) != std::string::npos) d.push_back(level);
  }
  return d;
}

TEST(Generator, BySizeGivesExactlyTheSize) {
  const auto [formula, program] = mk_generator(lists(false));
  for (int round = 0; round < 5; ++round) {
    for (std::int64_t s = 1; s <= 40; ++s) {
      EXPECT_EQ(nodes(formula(s)), s);
      EXPECT_EQ(nodes(program(s)), s);
    }
  }
  // Atomic programs are not counted under a modal node.
  const auto atomic = mk_generator(lists(true));
  for (std::int64_t s = 1; s <= 40; ++s) {
    const S f = atomic.first(s);
    EXPECT_EQ(nodes(f, false), s) << f;
    EXPECT_EQ(f.find("C("), std::string::npos) << f;
  }
}

TEST(Generator, SizeTwo) {
  // With atomic programs a size-2 formula may be a modal node.
  GeneratorLists<S, S> modalOnly = lists(true);
  modalOnly.unaries.clear();
  EXPECT_EQ(mk_generator(modalOnly).first(2), "M(a,p)");
  // Otherwise only unary constructors fit, and without them the draw fails.
  GeneratorLists<S, S> noUnary = lists(false);
  noUnary.unaries.clear();
  EXPECT_THROW(mk_generator(noUnary).first(2), InvalidArgument);
  EXPECT_EQ(mk_generator(lists(false)).first(2), "N(p)");
  for (std::int64_t s : {0, -3}) {
    EXPECT_THROW(mk_generator(lists(false)).first(s), Failure);
    try {
      mk_generator(lists(false)).second(s);
    } catch (const Failure& e) {
      EXPECT_EQ(e.message, "size of formula must be positive");
    }
  }
}

TEST(Generator, ByDepthEveryBranchHasTheDepth) {
  const auto [formula, program] = mk_generatorDepth(lists(false));
  for (std::int64_t d = 0; d <= 6; ++d) {
    for (int round = 0; round < 3; ++round) {
      for (int depth : leaf_depths(formula(d), "pa")) EXPECT_EQ(depth, d);
      for (int depth : leaf_depths(program(d), "pa")) EXPECT_EQ(depth, d);
    }
  }
  EXPECT_EQ(formula(-2), "p");
  // Without program constructors the program under a modal node is a constant.
  GeneratorLists<S, S> atomic = lists(true);
  atomic.progBinaries.clear();
  const auto byDepth = mk_generatorDepth(atomic);
  for (int round = 0; round < 10; ++round) {
    const S f = byDepth.first(4);
    for (int depth : leaf_depths(f, "p")) EXPECT_EQ(depth, 4) << f;
    EXPECT_EQ(f.find("C("), std::string::npos);
  }
}

TEST(WeightedLists, LiteralsPrioritiesAndChoice) {
  const auto lits = genLiterals<S>({}, [](const S& a) { return "not " + a; }, 1, [](const S& n) { return n; },
                                   "p", 2);
  EXPECT_EQ(lits, (weighted<S>{{"not p0", 1}, {"p0", 1}, {"not p1", 1}, {"p1", 1}}));
  // At least one atom without extra items; none needed with them.
  EXPECT_EQ(genLiterals<S>({}, nullptr, 3, [](const S& n) { return n; }, "q", 0), (weighted<S>{{"q0", 3}}));
  EXPECT_EQ(genLiterals<S>({"T"}, nullptr, 3, [](const S& n) { return n; }, "q", -1), (weighted<S>{{"T", 1}}));
  EXPECT_EQ(genLiterals<S>({"T"}, nullptr, 2, [](const S& n) { return n; }, "q", 1),
            (weighted<S>{{"q0", 2}, {"T", 1}}));

  const weighted<S> ab{{"a", 0}, {"b", 2}, {"c", 1}};
  EXPECT_EQ(addPrios(ab), 3);
  EXPECT_EQ(getConst(0, ab), "b");
  EXPECT_EQ(getConst(1, ab), "b");
  EXPECT_EQ(getConst(2, ab), "c");
  try {
    getConst(3, ab);
    ADD_FAILURE() << "no error";
  } catch (const Failure& e) {
    EXPECT_EQ(e.message, "Should not happen. It's a bug.");
  }
}

TEST(ChooseK, KeepsKElements) {
  const std::vector<int> three{1, 2, 3};
  EXPECT_EQ(chooseK(3, three), three);
  // One element dropped: the other two are left in reverse order.
  for (int round = 0; round < 10; ++round) {
    const std::vector<int> two = chooseK(2, three);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GT(two[0], two[1]);
  }
  const std::vector<int> one = chooseK(1, three);
  ASSERT_EQ(one.size(), 1u);
  for (std::int64_t k : {0, 4}) {
    try {
      chooseK(k, three);
      ADD_FAILURE() << "no error";
    } catch (const AssertFailure& e) {
      EXPECT_EQ(e.report(), "File \"src/genAndComp\", line 206, characters 2-8: Assertion failed");
    }
  }
}

}  // namespace
}  // namespace zerl::GenAndComp
