// Shared set-up of the reasoner tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaHc.hpp"
#include "CoAlgMiscPreprocess.hpp"
#include "CoAlgMiscTables.hpp"
#include "MiscSolver.hpp"
#include "ZerlParser.hpp"
#include "support/coalg_message.hpp"

namespace reasoner_test {

using namespace zerl;

// A formula in ZERL, bound names kept as written.
inline formula F(const std::string& text) { return ZerlParser::raw_formula_of_string(text); }

inline zerl::sortTable one_sort(functor kind) { return {{std::move(kind), {0}}}; }

// Every test starts from the programs' start-up state.
class Reasoner : public ::testing::Test {
 protected:
  void SetUp() override {
    CoAlgFormula_init();
    MiscSolver_init();
    CoAlgMisc_init();
  }
};

using zerl::test::coalg_message;

}  // namespace reasoner_test
