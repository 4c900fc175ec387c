// Runs one piece of the parity-game collection that writes on standard
// output or ends the process, through the job runner, for the tests.
#include <string>
#include <vector>

#include "paritygame/generatorregistry.hpp"
#include "paritygame/pg_text.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

using namespace zerl;
using namespace zerl::Paritygame;

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_job([&] {
    const std::string& mode = args.at(0);
    if (mode == "print") {
      paritygame g = pg_create(3);
      pg_set_node(g, 0, 1, 0, ns_make({1}), ns_empty, description("a"));
      pg_set_node(g, 1, 2, 1, ns_make({0, 1}), ns_empty, std::nullopt);
      print_game(g);
      print_solution_strategy_parsable(solution{1, -1, 0}, strategy{1, 0, -1});
      // A strategy shorter than the solution fails at its first missing entry.
      print_solution_strategy_parsable(solution{-1, -1, 0}, strategy{1});
    } else if (mode == "help") {
      Generatorregistry::show_help("Ladder Game Generator", {"Usage: laddergame n\n\n", "A ladder.\n"});
    } else if (mode == "number") {
      out().put_int(Generatorregistry::read_number(args.at(1)));
      out().put('\n');
    }
  });
}
