// Reading ZERL text: one call per start symbol over a whole text.
//
// Each entry parses the text to its end and returns what its start symbol
// builds, without any conversion. Errors:
//  - Lexer_error: a byte that begins no token (the position of that byte);
//  - Parse_error: a syntax error, with the position of the offending token
//    (the text before it and its text; the end of input has the empty text)
//    and the explanation: "Invalid syntax" when the very first token is
//    refused, else the text for the state of the error (message below, with
//    its final newline), else "invalid syntax (no specific message for
//    error N)" with our own state number N;
//  - Failure("int_of_string"): an INT beyond 4611686018427387903;
//  - StackOverflow when the parser's stack limit is reached.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "Lexer.hpp"

namespace zerl {

// A TBox and a goal.
using query = std::pair<std::vector<sortedFormula>, sortedFormula>;

namespace FormulaParser {

formula formula_of_text(const std::string& text);
sortedFormula sorted_formula_of_text(const std::string& text);
query query_of_text(const std::string& text);

}  // namespace FormulaParser

namespace FormulaParserMessages {

// The error text of a parser state; NotFound for a state without text.
const std::string& message(int state);

}  // namespace FormulaParserMessages

}  // namespace zerl
