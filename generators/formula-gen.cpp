// zerl-formula-gen: random formulas of one logic, or one named series.
#include "CoAlgFormula.hpp"
#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "formula-gen/FormulaGen.hpp"
#include "genAndComp.hpp"
#include "runtime/job.hpp"

int main(int argc, char** argv) {
  return zerl::run_job([&] {
    zerl::ZerlUtils_init();
    zerl::CoAlgFormula_init();
    zerl::GenAndComp_init();
    zerl::GenCommon_init();
    zerl::FormulaGen::run(argc, argv);
  });
}
