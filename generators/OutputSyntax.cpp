/*
 * Maps each known syntax name to a printer and a file ending through one constant table, which
 * every lookup scans by name. A name not in the table throws Failure.
 */
#include "OutputSyntax.hpp"

#include "FormulaCompatFaCT.hpp"
#include "FormulaCompatMLSolver.hpp"
#include "FormulaCompatTATL.hpp"
#include "runtime/error.hpp"

namespace zerl::OutputSyntax {

namespace {

void print_zerl(std::string& buf, const formula& f) { exportFormula_buffer(buf, f); }
// The FaCT++ printer first converts the formula with aLCFormula_of_CoAlgFormula and appends the
// converted formula, so the conversion runs on every call.
void print_fact(std::string& buf, const formula& f) {
  FormulaCompat::FaCT.add_fmla(buf, FormulaCompat::FaCT.aLCFormula_of_CoAlgFormula(f));
}
void print_mlsolver(std::string& buf, const formula& f) { FormulaCompat::MLSolver.add_fmla(buf, f); }
void print_tatl(std::string& buf, const formula& f) { FormulaCompat::TATL.add_fmla(buf, f); }

struct Syntax {
  const char* name;
  Printer printer;
  const char* ending;
};
constexpr Syntax kSyntaxes[] = {
    {"ZERL", print_zerl, ".zerl"},
    {"FaCT++", print_fact, ".fact"},
    {"MLsolver", print_mlsolver, ".mlsover"},
    {"TATL", print_tatl, ".tatl"},
};

// Linear scan with exact, case-sensitive comparison; the first entry whose name matches is
// returned.
const Syntax& find_syntax(const std::string& name) {
  for (const Syntax& s : kSyntaxes)
    if (name == s.name) return s;
  throw Failure("unsupported syntax: " + name);
}

}  // namespace

const std::vector<std::string>& syntax_names() {
  // Built once on the first call, in table order, so the names come in the same order as
  // kSyntaxes; later calls return this same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> r;
    for (const Syntax& s : kSyntaxes) r.emplace_back(s.name);
    return r;
  }();
  return names;
}

Printer matchSyntax(const std::string& name) { return find_syntax(name).printer; }

std::string fileEnding(const std::string& name) { return find_syntax(name).ending; }

}  // namespace zerl::OutputSyntax
