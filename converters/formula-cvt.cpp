// zerl-formula-cvt: reads one ZERL formula from standard input and writes it
// in ZERL, TATL, MLSolver, MCMAS or FaCT++ syntax on standard output.
#include "CoAlgFormula.hpp"
#include "CoAlgMiscTables.hpp"
#include "MiscSolver.hpp"
#include "Model.hpp"
#include "ZerlUtils.hpp"
#include "formula-cvt/FormulaCvt.hpp"
#include "genAndComp.hpp"
#include "runtime/job.hpp"

int main(int argc, char** argv) {
  return zerl::run_job([&] {
    zerl::ZerlUtils_init();
    zerl::CoAlgFormula_init();
    zerl::MiscSolver_init();
    zerl::CoAlgMisc_init();
    zerl::Model_init();
    zerl::GenAndComp_init();
    zerl::FormulaCvt::run(argc, argv);
  });
}
