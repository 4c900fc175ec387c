// The generate-and-compare library: timed solver runs in this process, in
// a forked child or as outside programs, comparison of their answers,
// benchmark loops and their files, a random formula and program generator,
// and named formula families. Generic over the formula type and the
// solvers; it rests on the runtime layer alone.
#pragma once

#include "genAndCompExt.hpp"
#include "genAndCompFamilies.hpp"
#include "genAndCompOutput.hpp"
#include "genAndCompRandom.hpp"
#include "genAndCompSolvers.hpp"
#include "genAndCompTimed.hpp"

namespace zerl {

// Start-up: makes exampleF and the two sudoku puzzles.
void GenAndComp_init();

}  // namespace zerl
