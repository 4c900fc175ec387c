// Fuzz target: any bytes as a ZERL formula; what reads is converted and
// printed in every syntax. Errors of the system are expected outcomes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CoAlgFormula.hpp"
#include "FormulaCompatFaCT.hpp"
#include "FormulaCompatMCMAS.hpp"
#include "FormulaCompatMLSolver.hpp"
#include "FormulaCompatTATL.hpp"
#include "ZerlParser.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  namespace FC = zerl::FormulaCompat;
  tolerate([&] {
    const zerl::formula f = zerl::ZerlParser::formula_of_string(text);
    (void)zerl::exportFormula(f);
    tolerate([&] { (void)FC::MLSolver.string_of_fmla(f); });
    tolerate([&] { (void)FC::TATL.string_of_fmla(f); });
    tolerate([&] { (void)FC::FaCT.string_of_fmla(FC::FaCT.aLCFormula_of_CoAlgFormula(f)); });
    tolerate([&] { (void)FC::MCMAS.string_of_fmla(FC::MCMAS.fmla_of_coalg(f)); });
  });
  tolerate([&] { (void)zerl::ZerlParser::query_of_string(text); });
  return 0;
}
