// Costs of the generate-and-compare library: drawing random formulas (time
// and allocations per node, over a formula type that only counts nodes),
// one timed run in process, in a forked child and as an outside program,
// and the sudoku encoding over the text builders.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "genAndComp.hpp"

namespace {

std::size_t allocations = 0;

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

using namespace zerl::GenAndComp;

void random_formulas() {
  GeneratorLists<std::int64_t, std::int64_t> l;
  l.consts = {{1, 3}};
  l.unaries = {{[](const std::int64_t& f) { return f + 1; }, 1}};
  l.binaries = {{[](const std::int64_t& f, const std::int64_t& g) { return f + g + 1; }, 2}};
  l.progForms = {{[](const std::int64_t& p, const std::int64_t& f) { return p + f + 1; }, 1}};
  l.progConsts = {{1, 1}};
  l.tests = {{[](const std::int64_t& f) { return f + 1; }, 1}};
  const auto [formula, program] = mk_generator(l);
  std::int64_t nodes = 0;
  const std::size_t before = allocations;
  const auto t = Clock::now();
  for (int i = 0; i < 20000; ++i) nodes += formula(100);
  const double s = since(t);
  std::printf("%-40s %.1f ns/node, %.3f allocations/node\n", "random formulas of size 100", s * 1e9 / nodes,
              static_cast<double>(allocations - before) / static_cast<double>(nodes));
}

template <class Run>
void per_run(const char* what, int runs, const Run& run) {
  const auto t = Clock::now();
  for (int i = 0; i < runs; ++i) run();
  std::printf("%-40s %.1f us/run\n", what, since(t) * 1e6 / runs);
}

}  // namespace

// Counts every allocation; GCC takes the malloc and free inside for a
// mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main() {
  zerl::GenAndComp_init();
  const struct sigaction previous = detail::install_alarm_handler();
  random_formulas();
  per_run("evaluateFkt, limit 10 s", 20000, [] { evaluateFkt([](int x) { return x + 1; }, 1, 10); });
  per_run("evaluateFktProc, limit 10 s", 500, [] { evaluateFktProc([](int x) { return x > 0; }, 1, 10); });
  const Regexp sat("^s SAT");
  per_run("callExt /bin/true, limit 10 s", 300, [&] { callExt(std::nullopt, std::string("p\n"), "/bin/true", {}, sat, 10); });
  detail::restore_alarm_handler(previous);
  for (bool unary : {true, false}) {
    const auto t = Clock::now();
    const std::string f = mk_sudoku(exampleF, 3, unary, sudokuPuzzle1);
    std::printf("%-40s %.3f s (%.0f kB)\n", unary ? "sudoku 9x9, unary, as text" : "sudoku 9x9, binary, as text",
                since(t), static_cast<double>(f.size()) / 1e3);
  }
}
