// Formulas in the input syntaxes of outside tools: one printer family per
// syntax, and the errors they share.
#pragma once

#include <string>

#include "runtime/error.hpp"

namespace zerl {

// A formula that an outside syntax cannot express.
struct ExportException : MessageError {
  explicit ExportException(std::string m)
      : MessageError("Zerl.FormulaCompat.ExportException", std::move(m)) {}
};
// A formula that cannot be converted into an MCMAS formula.
struct ConvertException : MessageError {
  explicit ConvertException(std::string m)
      : MessageError("Zerl.FormulaCompat.ConvertException", std::move(m)) {}
};

}  // namespace zerl
