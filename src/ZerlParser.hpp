// The one door through which text becomes a value: formulas, sorted
// formulas, queries, functor expressions, sort tables and models. Syntax
// and lexer errors of the formula and functor-expression languages become
// a CoAlgException whose message names the place of the error.
#pragma once

#include <string>

#include "CoAlgFormula.hpp"
#include "FormulaParserDriver.hpp"
#include "FunctorParser.hpp"
#include "Lexer.hpp"
#include "Model.hpp"
#include "ModelParser.hpp"

namespace zerl::ZerlParser {

// The messages of the two errors.
std::string message_of_parse_error(const Parse_error& e);
std::string message_of_lexer_error(const Lexer_error& e);

// convertToMu, then uniqueVars.
formula postprocess(const formula& f);

formula formula_of_string(const std::string& text);
formula raw_formula_of_string(const std::string& text);
sortedFormula sorted_formula_of_string(const std::string& text);
// The goal's formula is converted first, then the TBox's in order.
query query_of_string(const std::string& text);

functorTree functorExp_of_string(const std::string& text);
// The unknown-name error of the sort table escapes as Parse_error.
sortTable sortTable_of_string(const std::string& text);
using zerl::sortTable_of_functorExp;
using zerl::string_of_sortTable;

// A whole model; the reader's errors become failures naming the offset.
functor_element model_of_buffer(ModelLexer::Lexbuf& buf);
functor_element model_of_string(const std::string& text);
// SysError("PATH: reason") when the file cannot be read.
functor_element model_of_file(const std::string& path);
// One model element and the end of the text; no error conversion.
functor_element point_of_string(const std::string& text);

}  // namespace zerl::ZerlParser
