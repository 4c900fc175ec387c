/*
 * Converts one formula from one syntax to another. run reads all of standard input, then parses
 * the command line into settings; each of the two options replaces one field with the type that
 * formula_type_of_string reads. On a bad command line it prints the error and the usage and exits
 * with status 1. Otherwise the parser of the input type turns the text into a formula, which is
 * kept until exit, and the printer of the output type writes it. Only ZERL has a parser, so any
 * other input type ends in InvalidArgument.
 */
#include "FormulaCvt.hpp"


#include "FormulaCompatFaCT.hpp"
#include "FormulaCompatMCMAS.hpp"
#include "FormulaCompatMLSolver.hpp"
#include "FormulaCompatTATL.hpp"
#include "ZerlParser.hpp"
#include "runtime/error.hpp"
#include "runtime/input.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace zerl::FormulaCvt {

formula_type formula_type_of_string(const std::string& s) {
  if (s == "ZERL") return formula_type::ZERL;
  if (s == "TATL") return formula_type::TATL;
  if (s == "MLSolver") return formula_type::MLSolver;
  if (s == "MCMAS") return formula_type::MCMAS;
  if (s == "FaCT++" || s == "FaCT") return formula_type::FaCT;
  throw InvalidArgument("Unsupported formula type: " + s);
}

std::string string_of_formula_type(formula_type t) {
  switch (t) {
    case formula_type::ZERL: return "ZERL";
    case formula_type::TATL: return "TATL";
    case formula_type::MLSolver: return "MLSolver";
    case formula_type::MCMAS: return "MCMAS";
    case formula_type::FaCT: return "FaCT";
  }
  // Reached only by a value outside the five enumerators, such as one cast from an integer.
  return "";
}

parser parser_lookup(formula_type t) {
  if (t == formula_type::ZERL) return [](const std::string& s) { return ZerlParser::formula_of_string(s); };
  throw InvalidArgument("No parser available for: " + string_of_formula_type(t));
}

printer printer_lookup(formula_type t) {
  switch (t) {
    case formula_type::ZERL:
      return [](const formula& f) {
        print_formula(out(), f);
        out().put('\n');
        out().flush();
      };
    case formula_type::TATL:
      return [](const formula& f) { FormulaCompat::TATL.print_fmla(f); };
    case formula_type::MLSolver:
      return [](const formula& f) { FormulaCompat::MLSolver.print_fmla(f); };
    case formula_type::MCMAS:
      return [](const formula& f) {
        FormulaCompat::MCMAS.print_fmla(keep_until_exit(FormulaCompat::MCMAS.fmla_of_coalg(f)));
      };
    case formula_type::FaCT:
      return [](const formula& f) {
        FormulaCompat::FaCT.print_fmla(keep_until_exit(FormulaCompat::FaCT.aLCFormula_of_CoAlgFormula(f)));
      };
  }
  // Reached only for a value outside the enumerators; calling the empty printer returned throws
  // std::bad_function_call.
  return {};
}

const std::vector<Args::arg_option<settings>>& options() {
  static const std::vector<Args::arg_option<settings>> opts = {
      {"input_type", 'i', "input formula type",
       Args::Param<settings>{"FORMULATYPE",
                             [](const std::string& w, const settings& s) {
                               // Keeps the output type, so -i ZERL -o MCMAS yields settings{ZERL,
                               // MCMAS} whichever of the two options comes first.
                               return settings{formula_type_of_string(w), s.output};
                             }}},
      {"output_type", 'o', "output formula type",
       Args::Param<settings>{"FORMULATYPE",
                             [](const std::string& w, const settings& s) {
                               return settings{s.input, formula_type_of_string(w)};
                             }}},
  };
  return opts;
}

void printUsage(const std::string&) {
  out().put(
      "zerl-formula-cvt OPTIONS\n"
      "Reads the input formula from STDIN and outputs the resulting formula to STDOUT\n"
      "\n"
      "Options:\n");
  Args::help(out(), 11, options());
  exit_program(1);
}

void run(int argc, char** argv) {
  // Standard input is read before the command line is checked, so even a usage error is reported
  // only after the input ends.
  const std::string input = read_lines(0);
  std::vector<std::string> words(argv, argv + argc);
  // Parsing starts at word 1, past the program name; with no options both types stay ZERL.
  Args::result<settings> r = Args::parse(words, 1, options(), settings{});
  if (!r.ok()) {
    out().put(r.error());
    out().put("\n\n");
    // printUsage does not return, so r.value() below is reached only after a successful parse.
    printUsage(words.empty() ? std::string() : words[0]);
  }
  // The formula and what is made of it live until the process ends.
  const formula& f = keep_until_exit(parser_lookup(r.value().input)(input));
  printer_lookup(r.value().output)(f);
}

}  // namespace zerl::FormulaCvt
