// Formulas in the input syntax of the MLSolver mu-calculus solver.
#pragma once

#include "CoAlgFormula.hpp"
#include "Formula.hpp"
#include "FormulaCompat.hpp"
#include "runtime/format.hpp"

namespace zerl {
namespace FormulaCompat {

// Every compound is fully bracketed; every role maps to the one modality.
// Atoms named tt or ff and alternatives without a form raise
// ExportException where they are reached.
struct MLSolverSyntax {
  using formula_type = formula;
  void pp_print_fmla(Formatter& fm, const formula& f) const;
};

inline constexpr FormulaPrinter<MLSolverSyntax> MLSolver{};

}  // namespace FormulaCompat
}  // namespace zerl
