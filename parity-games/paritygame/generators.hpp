// The twelve game generators, registered by name, with the registry's
// operations and the entry of a stand-alone generator program.
#pragma once

#include <string>
#include <vector>

#include "paritygame/generatorregistry.hpp"

namespace zerl::Generators {

using Generatorregistry::enum_generators;
using Generatorregistry::find_generator;
using Generatorregistry::fold_generators;
using Generatorregistry::mem_generator;
using Generatorregistry::register_generator;

// Start-up of the game generator modules, in their order (each sets its
// references and makes the builder of its local description), then the
// registration of the twelve generators. Prints nothing and cannot fail;
// run it once, after the registry's start-up.
void init();

// Applies the generator of the name to argv[1..] and prints the game in
// the "parity" format; NotFound for an unknown name.
void run_command_line_generator(const std::string& name, const std::vector<std::string>& argv);

}  // namespace zerl::Generators
