// Formulas of coalition logic in the input syntax of the TATL reasoner.
#pragma once

#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "Formula.hpp"
#include "FormulaCompat.hpp"
#include "runtime/format.hpp"

namespace zerl {
namespace FormulaCompat {

// The propositional connectives and the one-step coalition operators,
// bracketed by binding level (EQU 0, IMP 1, OR 2, AND 3, the rest 4).
// Other alternatives raise ExportException where they are reached.
struct TATLSyntax {
  using formula_type = formula;
  void pp_print_fmla(Formatter& fm, const formula& f) const;
};

struct TATLFamily : FormulaPrinter<TATLSyntax> {
  // The goal under the TBox, made global over the current agent set; the
  // goal's text alone when the TBox is empty. Sorts are ignored.
  std::string string_of_query(const std::vector<sortedFormula>& tbox,
                              const sortedFormula& goal) const;
};

inline constexpr TATLFamily TATL{};

}  // namespace FormulaCompat
}  // namespace zerl
