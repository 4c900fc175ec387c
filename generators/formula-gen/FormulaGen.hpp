// The formula generator program: settings, command line and the one job.
#pragma once

namespace zerl::FormulaGen {

// Reads the command line and does its job: random formulas of one logic,
// or one named series, written by the output. Ends through exit_program
// for help and option errors; other errors are not caught.
void run(int argc, const char* const* argv);

}  // namespace zerl::FormulaGen
