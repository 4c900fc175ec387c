// Writing generated formulas: one per line, on standard output in one
// syntax, or into four files named after a prefix, one per syntax.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"

namespace zerl::FormulaGen {

// Appends a formula's text in one syntax to buf, without a line break.
// A syntax that cannot express the formula throws; buf may then hold part
// of the text.
using Printer = void (*)(std::string& buf, const formula& f);

// ZERL, FaCT++, MLsolver, TATL: the order of the files too.
const std::vector<std::string>& syntax_names();

// Failure "unsupported syntax: NAME" for any other name.
Printer matchSyntax(const std::string& name);
std::string fileEnding(const std::string& name);

struct OutputSettings {
  Printer printer;                      // for standard output
  std::optional<std::string> out_name;  // the file-name prefix
};

// Without a prefix: each formula's line on standard output, flushed after
// each; a printer error is not caught. With a prefix P: the file P + ending
// for each syntax in order, every error of one file swallowed, leaving the
// lines before the failing formula.
void output(const OutputSettings& s, const std::vector<formula>& formulas);
void outputSingle(const OutputSettings& s, const formula& f);

}  // namespace zerl::FormulaGen
