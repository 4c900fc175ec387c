// A stand-alone game generator: the first word names the generator, the
// others are its words; the game is printed in the "parity" format.
#include <string>
#include <vector>

#include "data/data.hpp"
#include "paritygame/generators.hpp"
#include "runtime/job.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zerl::run_job([&] {
    zerl::pg_data_init();
    zerl::Generators::init();
    zerl::Generators::run_command_line_generator(args.empty() ? "" : args[0], args);
  });
}
