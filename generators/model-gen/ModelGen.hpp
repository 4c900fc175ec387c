// The model generator program: settings, command line and the one job.
#pragma once

namespace zerl::ModelGen {

// Reads the command line and does its job: a game model from a parity-game
// generator, a named system, or one random model, printed on standard
// output. Ends through exit_program for help and option errors; other
// errors are not caught.
void run(int argc, const char* const* argv);

}  // namespace zerl::ModelGen
