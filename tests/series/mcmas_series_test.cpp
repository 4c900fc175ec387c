// The series over MCMAS formulas, as the model generator instantiates them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaCompatMCMAS.hpp"
#include "series/ForLogic.hpp"

namespace zerl::series {
namespace {

using FormulaCompat::MCMAS;
const ForLogic<FormulaCompat::MCMASRecord, FormulaCompat::MCMASRecord> MS{};

std::vector<std::string> texts(const std::vector<mcmas_formula>& fs) {
  std::vector<std::string> r;
  // Standalone, the printer's last break is still undecided at the flush
  // and ends the line.
  for (const auto& f : fs) r.push_back(MCMAS.string_of_fmla(f));
  return r;
}

TEST(SeriesOverMCMAS, ModuloUsesTheCoalitionOperators) {
  EXPECT_EQ(texts(MS.modulo(MCMAS.ATL, 2, 2)),
            (std::vector<std::string>{"(<g_1>F p0 and <g_1>F\np1)", "(<g_1_2>F p0 and <g_1_2>F\np1)"}));
  EXPECT_EQ(texts(MS.modulo(MCMAS.ATL, 1, 0)), std::vector<std::string>{"(p or\n!p)"});
}

TEST(SeriesOverMCMAS, ConditionsBuildOverTheSameRecord) {
  EXPECT_EQ(MCMAS.string_of_fmla(MS.or_range(0, 1, [](std::int64_t i) { return MS.ap("q", i); })),
            "(q0 or\nq1)");
}

}  // namespace
}  // namespace zerl::series
