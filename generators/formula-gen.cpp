// zerl-formula-gen. Its job is not built yet: the program starts up and says so.
#include "CoAlgFormula.hpp"
#include "ZerlUtils.hpp"
#include "runtime/error.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

int main() {
  return zerl::run_job([] {
    zerl::ZerlUtils_init();
    zerl::CoAlgFormula_init();
    zerl::err().put("zerl-formula-gen: not built yet\n");
    zerl::exit_program(2);
  });
}
