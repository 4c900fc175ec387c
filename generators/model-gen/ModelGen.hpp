// The model generator program: settings, command line and the one job.
#pragma once

#include <string>
#include <utility>

#include "OutputSyntax.hpp"
#include "runtime/error.hpp"

namespace zerl::ModelGen {

// The program's own error.
struct Exc : MessageError {
  explicit Exc(std::string m) : MessageError("Model-gen.Exc", std::move(m)) {}
};

// The formula syntaxes by name: ZERL, FaCT++, MLsolver, TATL.
using OutputSyntax::fileEnding;
using OutputSyntax::matchSyntax;

// Reads the command line and does its job: a game model from a parity-game
// generator, a named system, or one random model, printed on standard
// output. Ends through exit_program for help and option errors; other
// errors are not caught.
void run(int argc, const char* const* argv);

}  // namespace zerl::ModelGen
