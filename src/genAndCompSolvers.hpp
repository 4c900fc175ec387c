// Several solvers on the same formulas: one formula with its agreed answer
// and reports, and whole benchmarks over growing formula sizes with their
// per-size statistics.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "genAndCompTimed.hpp"
#include "runtime/conv.hpp"
#include "runtime/writer.hpp"

namespace zerl::GenAndComp {

// A run function (formula, limit in seconds, 0 for none) and a name.
template <class F, class A = bool>
struct solver {
  std::function<timedResult<A>(const F&, std::int64_t)> run;
  std::string name;
};

template <class F>
using printer = std::function<std::string(const F&)>;

struct RunSolversOptions {
  // Report every run that took at least this many seconds.
  std::optional<double> slowThreshold;
  // Report every failed run.
  bool printFailed = false;
  // The limit of every run when above 0; otherwise none.
  std::optional<std::int64_t> timeout;
  // One entry per solver, set once it timed out; a set entry skips the
  // solver. Null or empty: no marking.
  std::vector<bool>* timedOutMarks = nullptr;
};

namespace detail {
// A line on out() or err(), flushed at once.
void put_line(Writer& w, const std::string& s);
}  // namespace detail

// The agreed answer (absent when no solver finished) and the results in
// solver order. Disagreeing answers end the comparison with two lines on
// standard error and Failure "results do not match".
template <class F, class A>
std::pair<std::optional<A>, std::vector<timedResult<A>>> runSolvers(const RunSolversOptions& o,
                                                                    const printer<F>& print,
                                                                    const std::vector<solver<F, A>>& solvers,
                                                                    const F& formula) {
  const std::int64_t limit = o.timeout && *o.timeout > 0 ? *o.timeout : 0;
  std::vector<bool>* marks = o.timedOutMarks != nullptr && !o.timedOutMarks->empty() ? o.timedOutMarks : nullptr;
  std::optional<A> agreed;
  std::vector<timedResult<A>> results;
  results.reserve(solvers.size());
  for (std::size_t k = 0; k < solvers.size(); ++k) {
    const solver<F, A>& s = solvers[k];
    if (marks != nullptr && k >= marks->size()) throw InvalidArgument("index out of bounds");
    timedResult<A> r;
    if (marks != nullptr && (*marks)[k]) {
      r = {TimedOut{}, static_cast<double>(limit), 0};
    } else {
      r = s.run(formula, limit);
      if (marks != nullptr && std::holds_alternative<TimedOut>(r.outcome)) (*marks)[k] = true;
    }
    if (const auto* fin = std::get_if<Finished<A>>(&r.outcome)) {
      if (!agreed) {
        agreed = fin->value;
      } else if (!(*agreed == fin->value)) {
        detail::put_line(err(), "\nSolver \"" + s.name + "\" returned different result for formula: ");
        detail::put_line(err(), print(formula));
        throw Failure("results do not match");
      }
    }
    if (o.slowThreshold && r.seconds >= *o.slowThreshold) {
      const bool timedOut = std::holds_alternative<TimedOut>(r.outcome);
      detail::put_line(out(), "\nSolver \"" + s.name + "\" took " + string_of_float(r.seconds) + " seconds " +
                                  (timedOut ? "(timed out) " : "") + "on formula: ");
      detail::put_line(out(), print(formula));
    }
    if (o.printFailed && failed(r.outcome)) {
      detail::put_line(out(), "\nSolver \"" + s.name + "\" failed on formula: ");
      detail::put_line(out(), print(formula));
    }
    results.push_back(std::move(r));
  }
  return {std::move(agreed), std::move(results)};
}

// A benchmark table: (size, accumulator) in the order the sizes were visited.
template <class Acc>
using benchTable = std::vector<std::pair<std::int64_t, Acc>>;

template <class F, class R, class Acc>
struct IterSolverHooks {
  // After each size, with the table so far.
  std::function<void(std::int64_t size, const benchTable<Acc>&)> afterSize;
  // After each formula: its size, its number from 1, the count, the formula
  // and its result.
  std::function<void(std::int64_t size, std::int64_t i, std::int64_t n, const F&, const R&)> afterFormula;
  // Progress dots per size.
  std::optional<std::int64_t> dots;
};

// For each size from startSize while at most maxSize (then nextSize(size)):
// the size as a line, formulaCount(size) formulas generated, run and
// combined from init, progress dots, a line end.
template <class F, class R, class Acc>
benchTable<Acc> iterSolver(const IterSolverHooks<F, R, Acc>& h, const std::function<F(std::int64_t)>& generate,
                           const std::function<Acc(const R&, Acc)>& combine, const Acc& init,
                           const std::function<R(const F&)>& run,
                           const std::function<std::int64_t(std::int64_t)>& formulaCount, std::int64_t startSize,
                           std::int64_t maxSize, const std::function<std::int64_t(std::int64_t)>& nextSize) {
  const double step = h.dots && *h.dots > 0 ? 1.0 / static_cast<double>(*h.dots) : 0.0;
  benchTable<Acc> table;
  for (std::int64_t size = startSize; size <= maxSize; size = nextSize(size)) {
    detail::put_line(out(), std::to_string(size));
    Acc acc = init;
    double threshold = step;
    for (std::int64_t i = 1;; ++i) {
      const std::int64_t n = formulaCount(size);
      if (i > n) break;
      const F formula = generate(size);
      const R result = run(formula);
      if (h.afterFormula) h.afterFormula(size, i, n, formula, result);
      acc = combine(result, std::move(acc));
      if (threshold > 0 && static_cast<double>(i) / static_cast<double>(n) >= threshold) {
        out().put('.');
        out().flush();
        threshold += step;
      }
    }
    detail::put_line(out(), "");
    table.emplace_back(size, std::move(acc));
    if (h.afterSize) h.afterSize(size, table);
  }
  return table;
}

// One group of a solver's statistics: the formulas of one agreed answer.
struct StatsGroup {
  double seconds = 0;
  std::int64_t timeouts = 0;
  double timeoutSeconds = 0;
  std::int64_t failures = 0;
  double failureSeconds = 0;
  std::int64_t memory = 0;
};

// Per solver, by the agreed answer of the formulas.
struct solverStats {
  StatsGroup sat, unsat, unknown;
};

// Per size: the formulas by agreed answer and each solver's statistics.
struct benchAcc {
  std::int64_t sat = 0, unsat = 0, unknown = 0;
  std::vector<solverStats> stats;
};

using solverComparison = std::pair<std::optional<bool>, std::vector<timedResult<bool>>>;

// Adds one compared formula to the accumulator.
benchAcc comb(const solverComparison& result, benchAcc acc);

template <class F>
struct EnumSolversOptions {
  std::function<void(std::int64_t size, const benchTable<benchAcc>&)> afterSize;
  std::function<void(std::int64_t size, std::int64_t i, std::int64_t n, const F&, const solverComparison&)>
      afterFormula;
  std::optional<std::int64_t> dots;
  std::optional<double> slowThreshold;
  bool printFailed = false;
  std::optional<std::int64_t> timeout;
  // A solver that timed out once is not run again in this benchmark.
  bool skipTimedOut = false;
};

namespace detail {
// Installs alarmHandler for SIGALRM and returns the handling it replaces.
struct sigaction install_alarm_handler();
void restore_alarm_handler(const struct sigaction& previous);
}  // namespace detail

// A benchmark of the solvers over generated formulas, with alarmHandler
// installed for its length (the earlier handling comes back on a normal
// return).
template <class F>
benchTable<benchAcc> enumSolvers(const EnumSolversOptions<F>& o, const printer<F>& print,
                                 const std::function<F(std::int64_t)>& generate,
                                 const std::vector<solver<F, bool>>& solvers,
                                 const std::function<std::int64_t(std::int64_t)>& formulaCount,
                                 std::int64_t startSize, std::int64_t maxSize,
                                 const std::function<std::int64_t(std::int64_t)>& nextSize) {
  benchAcc init;
  init.stats.assign(solvers.size(), solverStats{});
  std::vector<bool> marks;
  if (o.skipTimedOut) marks.assign(solvers.size(), false);
  const RunSolversOptions run_options{o.slowThreshold, o.printFailed, o.timeout, &marks};
  const IterSolverHooks<F, solverComparison, benchAcc> hooks{o.afterSize, o.afterFormula, o.dots};
  const struct sigaction previous = detail::install_alarm_handler();
  benchTable<benchAcc> table = iterSolver<F, solverComparison, benchAcc>(
      hooks, generate, comb, init,
      [&](const F& f) { return runSolvers<F, bool>(run_options, print, solvers, f); }, formulaCount, startSize,
      maxSize, nextSize);
  detail::restore_alarm_handler(previous);
  return table;
}

}  // namespace zerl::GenAndComp
