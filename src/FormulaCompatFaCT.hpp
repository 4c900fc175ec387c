// ALCQ concepts in the concept syntax of the FaCT++ reasoner.
#pragma once

#include "Formula.hpp"
#include "FormulaCompat.hpp"
#include "GenAndCompALC.hpp"
#include "runtime/format.hpp"

namespace zerl {
namespace FormulaCompat {

// Prefix form, fully bracketed; implications and equivalences are spelt
// out with not, or and and. Never fails.
struct FaCTSyntax {
  using formula_type = dl_formula;
  void pp_print_fmla(Formatter& fm, const dl_formula& c) const;
};

struct FaCTFamily : FormulaPrinter<FaCTSyntax> {
  // The conversion that makes the concepts this family prints.
  dl_formula aLCFormula_of_CoAlgFormula(const formula& f) const {
    return GenAndComp::aLCFormula_of_CoAlgFormula(f);
  }
};

inline constexpr FaCTFamily FaCT{};

}  // namespace FormulaCompat
}  // namespace zerl
