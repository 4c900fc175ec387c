/*
 * Checks cardi over GMLUniModal by its exported text. The text always has the same four-part
 * shape, and only the four grades change with the size and the flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "CoAlgFormulaBuilders.hpp"
#include "runtime/conv.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

const ForLogic<builders::CoAlgProp, builders::KModal> S{};

// Places the grades a, b, c and d in the four graded diamonds, in the order cardi prints them.
std::string cardi_text(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  auto g = [](std::int64_t n) { return std::string("<").append(std::to_string(n)).append("  >"); };
  return "((" + g(a) + "(~(p)) & " + g(b) + "(p)) & ~(" + g(c) + "(q))) & ~(" + g(d) + "(~(q)))";
}

TEST(Cardinality, GradesFollowSizeAndFlag) {
  struct Case {
    bool sat;
    std::int64_t n, a, b, c, d;
  };
  // From the cases: a and b are n - 1, c is n, and d is n when the flag is set and n - 1
  // otherwise. For example, n = 3 without the flag gives 2, 2, 3, 2.
  for (const Case& t : {Case{true, 3, 2, 2, 3, 3}, Case{false, 3, 2, 2, 3, 2}, Case{true, 0, -1, -1, 0, 0},
                        Case{false, 0, -1, -1, 0, -1}, Case{false, -5, -6, -6, -5, -6}}) {
    EXPECT_EQ(exportFormula(S.cardi(GMLUniModal, t.sat, t.n)), cardi_text(t.a, t.b, t.c, t.d))
        << t.sat << " " << t.n;
  }
}

TEST(Cardinality, GradesWrapAtTheIntegerBounds) {
  // n - 1 of the least integer is the greatest one, as in the 63-bit arithmetic.
  EXPECT_EQ(exportFormula(S.cardi(GMLUniModal, false, kMinInt)),
            cardi_text(kMaxInt, kMaxInt, kMinInt, kMaxInt));
}

}  // namespace
}  // namespace zerl::series
