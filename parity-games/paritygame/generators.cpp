/*
 * Starts the generator modules and registers them, and runs one generator by name for a command
 * line. init first calls each module's own init, which sets its read values and makes its builder,
 * and only then registers. Running init a second time would hit the duplicate-name check in
 * register_generator and fail.
 */
#include "paritygame/generators.hpp"

#include "cliquegame.hpp"
#include "clusteredrandomgame.hpp"
#include "jurdzinskigame.hpp"
#include "laddergame.hpp"
#include "langincl.hpp"
#include "modelchecking/elevators.hpp"
#include "modelcheckerladder.hpp"
#include "paritygame/pg_text.hpp"
#include "randomgame.hpp"
#include "recursivedullgame.hpp"
#include "recursiveladder.hpp"
#include "steadygame.hpp"
#include "towersofhanoi.hpp"

namespace zerl::Generators {

void init() {
  Cliquegame::init();
  Jurdzinskigame::init();
  Langincl::init();
  Modelcheckerladder::init();
  Elevators::init();
  Recursivedullgame::init();
  Towersofhanoi::init();

  Randomgame::register_();
  Laddergame::register_();
  Clusteredrandomgame::register_();
  Cliquegame::register_();
  Modelcheckerladder::register_();
  Recursiveladder::register_();
  Steadygame::register_();
  Jurdzinskigame::register_();
  Elevators::register_();
  Towersofhanoi::register_();
  Langincl::register_();
  Recursivedullgame::register_();
}

void run_command_line_generator(const std::string& name, const std::vector<std::string>& argv) {
  // find_generator throws for an unknown name before any word is passed on.
  const Generatorregistry::game_generator& generator = find_generator(name).first;
  // argv[0] is dropped so that the generator sees only its own words. An empty argv gives an empty
  // word list.
  const std::vector<std::string> words(argv.empty() ? argv.begin() : argv.begin() + 1, argv.end());
  Paritygame::print_game(generator(words));
}

}  // namespace zerl::Generators
