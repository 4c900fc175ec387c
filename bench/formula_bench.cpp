// Times building, converting (temporal operators to fixpoints, fresh binder
// names), printing in ZERL and freeing formulas of about 10^6 nodes: a
// chain nested 10^6 deep and a balanced formula over 2^19 atoms, which is
// also printed in every outside syntax.
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "CoAlgFormula.hpp"
#include "FormulaCompatFaCT.hpp"
#include "FormulaCompatMCMAS.hpp"
#include "FormulaCompatMLSolver.hpp"
#include "FormulaCompatTATL.hpp"
#include "ZerlUtils.hpp"
#include "runtime/job.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Builds a full binary formula whose 2^depth leaves are p<next>, p<next+1>, ... left to right; odd
// depths join with AND, even ones with OR and a negated right side, so depth 2 from next = 0 gives
// OR(AND(p0, p1), NOT(AND(p2, p3))).
zerl::formula balanced(int depth, int& next) {
  if (depth == 0) {
    std::string name = "p";
    name += std::to_string(next++);
    return zerl::AP(std::move(name));
  }
  zerl::formula l = balanced(depth - 1, next);
  zerl::formula r = balanced(depth - 1, next);
  return depth % 2 ? zerl::AND(std::move(l), std::move(r)) : zerl::OR(std::move(l), zerl::NOT(std::move(r)));
}

void outside_syntaxes(const zerl::formula& f) {
  namespace FC = zerl::FormulaCompat;
  // Times one printer, including the conversion where the lambda converts first, and reports the
  // text length in MB of 10^6 bytes.
  auto time = [](const char* syntax, const std::function<std::string()>& print) {
    auto t = Clock::now();
    const std::size_t bytes = print().size();
    std::printf("  %-8s %.3f s (%.1f MB)\n", syntax, since(t), static_cast<double>(bytes) / 1e6);
  };
  time("MLSolver", [&] { return FC::MLSolver.string_of_fmla(f); });
  time("TATL", [&] { return FC::TATL.string_of_fmla(f); });
  time("FaCT++", [&] { return FC::FaCT.string_of_fmla(FC::FaCT.aLCFormula_of_CoAlgFormula(f)); });
  time("MCMAS", [&] { return FC::MCMAS.string_of_fmla(FC::MCMAS.fmla_of_coalg(f)); });
}

// f lives only in the inner block, so its destruction at the closing brace is what freed times;
// text stays outside so its size can still be reported.
void measure(const char* what, const std::function<zerl::formula()>& build) {
  auto t = Clock::now();
  std::string text;
  double built, converted, printed;
  {
    zerl::formula f = build();
    built = since(t);
    t = Clock::now();
    // The converted formula replaces f inside the convert timing.
    f = zerl::uniqueVars(zerl::convertToMu(f));
    converted = since(t);
    t = Clock::now();
    text = zerl::exportFormula(f);
    printed = since(t);
    t = Clock::now();
  }
  double freed = since(t);
  std::printf("%s: build %.3f s, convert %.3f s, print %.3f s (%.1f MB), free %.3f s\n", what,
              built, converted, printed, static_cast<double>(text.size()) / 1e6, freed);
}

}  // namespace

int main() {
  zerl::ZerlUtils_init();
  zerl::with_big_stack([] {
    measure("chain of 10^6 nested modal and temporal operators", [] {
      zerl::formula f = zerl::AP("p");
      // Cycles through EX, NOT, AF and a MU whose body is the previous formula ORed with VAR X,
      // giving 10^6 nested layers.
      for (int i = 0; i < 1'000'000; ++i) {
        switch (i % 4) {
          case 0: f = zerl::EX("a", f); break;
          case 1: f = zerl::NOT(f); break;
          case 2: f = zerl::AF(f); break;
          default: f = zerl::MU("X", zerl::OR(f, zerl::VAR("X"))); break;
        }
      }
      return f;
    });
    measure("balanced formula over 2^19 atoms", [] {
      int next = 0;
      return balanced(19, next);
    });
    // The formula built inside measure was freed there, so a fresh one is made for the outside
    // syntaxes.
    int next = 0;
    const zerl::formula f = balanced(19, next);
    std::printf("the balanced formula in the outside syntaxes (conversion included):\n");
    outside_syntaxes(f);
  });
  // Peak over all the work above, in KiB.
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak RSS: %ld KiB\n", ru.ru_maxrss);
}
