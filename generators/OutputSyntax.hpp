// The output syntaxes of formulas that both generators know by name: a
// printer and a file ending for each.
#pragma once

#include <string>
#include <vector>

#include "CoAlgFormula.hpp"

namespace zerl::OutputSyntax {

// Appends a formula's text in one syntax to buf, without a line break.
// A syntax that cannot express the formula throws; buf may then hold part
// of the text.
using Printer = void (*)(std::string& buf, const formula& f);

// ZERL, FaCT++, MLsolver, TATL.
const std::vector<std::string>& syntax_names();

// Failure "unsupported syntax: NAME" for any other name.
Printer matchSyntax(const std::string& name);
std::string fileEnding(const std::string& name);

}  // namespace zerl::OutputSyntax
