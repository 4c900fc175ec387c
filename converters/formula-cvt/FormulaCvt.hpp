// The job of zerl-formula-cvt: the syntaxes, their parsers and printers,
// the command line and the one conversion of a run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "ZerlUtilsArgs.hpp"

namespace zerl::FormulaCvt {

enum class formula_type { ZERL, TATL, MLSolver, MCMAS, FaCT };

// "ZERL", "TATL", "MLSolver", "MCMAS", "FaCT++" or "FaCT", exactly;
// InvalidArgument "Unsupported formula type: WORD" otherwise.
formula_type formula_type_of_string(const std::string& s);
std::string string_of_formula_type(formula_type t);

using parser = std::function<formula(const std::string&)>;
using printer = std::function<void(const formula&)>;

// Only ZERL has a parser; InvalidArgument "No parser available for: NAME"
// for the others.
parser parser_lookup(formula_type t);
// Prints on standard output and flushes it; ZERL text ends in a newline,
// the other syntaxes do not.
printer printer_lookup(formula_type t);

// (input type, output type).
struct settings {
  formula_type input = formula_type::ZERL;
  formula_type output = formula_type::ZERL;
};

// --input_type,-i and --output_type,-o.
const std::vector<Args::arg_option<settings>>& options();

// The usage text on standard output, then exit status 1.
[[noreturn]] void printUsage(const std::string& progname);

// Reads standard input, then the command line, converts and prints.
void run(int argc, char** argv);

}  // namespace zerl::FormulaCvt
