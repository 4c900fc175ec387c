// Times the heaviest series at their largest practical sizes, built over
// library formulas and printed in ZERL to /dev/null: the Rabin condition
// combination (n! branches), the binary counter (2^n alternating binders)
// and the non-aconjunctive automaton comparison (quadratic in n).
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

#include "CoAlgFormulaBuilders.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"
#include "series/ForLogic.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using zerl::formula;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const zerl::series::ForLogic<zerl::builders::CoAlgProp, zerl::builders::KModal> S{};

void measure(const char* what, const std::function<formula()>& build) {
  auto t = Clock::now();
  formula f = build();
  const double built = since(t);
  t = Clock::now();
  std::string text;
  zerl::exportFormula_buffer(text, f);
  auto out = zerl::Writer::open_file("/dev/null");
  out->put(text);
  out->close();
  std::printf("%-38s build %.3f s, print %.3f s (%.1f MB)\n", what, built, since(t),
              static_cast<double>(text.size()) / 1e6);
}

}  // namespace

int main() {
  zerl::with_big_stack([] {
    measure("unsatRabinCoBuechi, 8 pairs", [] { return S.unsatRabinCoBuechi(zerl::CoAlgFP, "a", 8); });
    measure("early_ac, 16 bits", [] {
      return S.early_ac(zerl::KModal.K, zerl::CTLSyntax.CTL, zerl::CoAlgFP, "a", 16, 16, 16);
    });
    measure("unpa_is_unba_nonaconj, 2000 priorities",
            [] { return S.unpa_is_unba_nonaconj(zerl::CoAlgFP, "m", 2000); });
  });
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak RSS: %ld KiB\n", ru.ru_maxrss);
}
