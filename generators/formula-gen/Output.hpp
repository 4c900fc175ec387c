// Writing generated formulas: one per line, on standard output in one
// syntax, or into four files named after a prefix, one per syntax.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "OutputSyntax.hpp"

namespace zerl::FormulaGen {

// ZERL, FaCT++, MLsolver, TATL: the order of the files too.
using OutputSyntax::fileEnding;
using OutputSyntax::matchSyntax;
using OutputSyntax::Printer;
using OutputSyntax::syntax_names;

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
