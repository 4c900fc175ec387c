// Reads ZERL formulas of about 100 MB: a long conjunction of small mixed
// formulas, and a formula nested about 10^7 deep; reports MB/s. Each text
// is read twice: the first read also pays for the fresh memory the
// formula takes, the second reuses what the first freed.
#include <chrono>
#include <cstdio>
#include <string>

#include "CoAlgFormula.hpp"
#include "FormulaParserDriver.hpp"
#include "runtime/job.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void time_read(const char* what, const std::string& text) {
  for (int round = 0; round < 2; ++round) {
    const auto t = Clock::now();
    {
      const zerl::formula f = zerl::FormulaParser::formula_of_text(text);
      const double s = since(t);
      std::printf("%-24s %6.1f MB %7.3f s %7.1f MB/s", round ? "  read again" : what, text.size() / 1e6, s,
                  text.size() / 1e6 / s);
    }
    std::printf("   %7.3f s with freeing\n", since(t));
  }
}

}  // namespace

int main() {
  return zerl::run_job([] {
    constexpr std::size_t kBytes = 100'000'000;
    std::string flat;
    flat.reserve(kBytes + 200);
    for (int i = 0; flat.size() < kBytes; ++i) {
      const std::string n = std::to_string(i % 1000);
      flat += "(<a> p" + n + " | ~q" + n + " & [b] r) & mu x. <c> (x | {>= 1/2} s" + n + ") & ";
    }
    flat += "T";
    time_read("flat conjunction", flat);

    std::string deep;
    deep.reserve(kBytes + 200);
    while (deep.size() < kBytes) deep += "~(p -> [a] ";
    const std::size_t levels = deep.size() / 11;
    deep += "q";
    deep.append(levels, ')');
    time_read("nested ~(p -> [a] ...)", deep);
  });
}
