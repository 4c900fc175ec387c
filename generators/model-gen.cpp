// zerl-model-gen: one random model, a named system, or a game model built
// from a parity game.
#include "CoAlgFormula.hpp"
#include "CoAlgMiscTables.hpp"
#include "GenCommon.hpp"
#include "MiscSolver.hpp"
#include "Model.hpp"
#include "ZerlUtils.hpp"
#include "data/data.hpp"
#include "paritygame/generators.hpp"
#include "genAndComp.hpp"
#include "model-gen/ModelGen.hpp"
#include "model-gen/Model_gen.hpp"
#include "runtime/job.hpp"

int main(int argc, char** argv) {
  return zerl::run_job([&] {
    zerl::pg_data_init();
    zerl::Generators::init();
    zerl::ZerlUtils_init();
    zerl::CoAlgFormula_init();
    zerl::MiscSolver_init();
    zerl::CoAlgMisc_init();
    zerl::Model_init();
    zerl::GenAndComp_init();
    zerl::GenCommon_init();
    zerl::Model_gen_init();
    zerl::ModelGen::run(argc, argv);
  });
}
