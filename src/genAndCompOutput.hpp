// Benchmark tables as files: raw data, gnuplot scripts and LaTeX tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "genAndCompSolvers.hpp"

namespace zerl::GenAndComp {

// One line per entry: size, formulas, sat, unsat, unknown, then each
// solver's 18 statistics; every number followed by a blank.
void outputRawData(const std::string& fileName, const benchTable<benchAcc>& table);

struct ToGnuPlotOptions {
  std::string plotFile = "plot";
  std::string dataFile = "data.dat";
  // Each size's formulas go to PREFIX_SIZE.txt.
  std::optional<std::string> formulaPrefix;
  std::optional<std::int64_t> dots;
  std::optional<double> slowThreshold;
  bool printFailed = false;
  std::optional<std::int64_t> timeout;
  bool skipTimedOut = false;
};

struct OutputBenchmarksOptions {
  std::string latexFile = "out.tex";
  std::string plotFile = "plot";
  std::string dataFile = "data.dat";
  // Each problem's formula goes to PREFIX_POSITION.txt.
  std::optional<std::string> formulaPrefix;
  std::optional<double> slowThreshold;
  bool printFailed = false;
};

// Consecutive problems grouped into the rows of the LaTeX table: (number
// of problems, label).
using problemGroups = std::vector<std::pair<std::int64_t, std::string>>;

namespace detail {

void write_size_plot(const std::string& plotFile, const std::string& dataFile,
                     const std::vector<std::string>& names);
void write_limits_plot(const std::string& plotFile, const std::vector<std::int64_t>& timeLimits,
                       const std::vector<std::string>& names);
void write_solved_within(const std::string& fileName, const std::vector<std::int64_t>& timeLimits,
                         const benchTable<benchAcc>& table, std::size_t solverCount);
void write_latex(const std::string& latexFile, const std::vector<std::string>& names,
                 const benchTable<benchAcc>& table, const problemGroups& groups);
// Writes text to the file, truncating it or appending to it.
void write_file(const std::string& path, const std::string& text, bool append);

template <class F>
std::vector<std::string> names_of(const std::vector<solver<F, bool>>& solvers) {
  std::vector<std::string> names;
  for (const auto& s : solvers) names.push_back(s.name);
  return names;
}

}  // namespace detail

// A benchmark over growing sizes: the plot script (time per formula and
// share of satisfiable formulas by size), the data file after the run and,
// after each size, DATAFILE.tmp with the table so far.
template <class F>
void toGnuPlot(const ToGnuPlotOptions& o, const printer<F>& print, const std::function<F(std::int64_t)>& generate,
               const std::vector<solver<F, bool>>& solvers, std::int64_t formulasPerSize, std::int64_t startSize,
               std::int64_t maxSize, const std::function<std::int64_t(std::int64_t)>& nextSize) {
  detail::write_size_plot(o.plotFile, o.dataFile, detail::names_of(solvers));
  EnumSolversOptions<F> e;
  e.afterSize = [&](std::int64_t, const benchTable<benchAcc>& t) { outputRawData(o.dataFile + ".tmp", t); };
  if (o.formulaPrefix) {
    e.afterFormula = [&](std::int64_t size, std::int64_t i, std::int64_t, const F& f, const solverComparison&) {
      detail::write_file(*o.formulaPrefix + "_" + std::to_string(size) + ".txt", print(f) + "\n\n", i > 1);
    };
  }
  e.dots = o.dots;
  e.slowThreshold = o.slowThreshold;
  e.printFailed = o.printFailed;
  e.timeout = o.timeout;
  e.skipTimedOut = o.skipTimedOut;
  const benchTable<benchAcc> table = enumSolvers<F>(
      e, print, generate, solvers, [&](std::int64_t) { return formulasPerSize; }, startSize, maxSize, nextSize);
  outputRawData(o.dataFile, table);
}

// The problems run once each under the last of the time limits: a plot
// script of how many problems each solver solved within each limit with
// its data PLOTFILE.dat, a LaTeX table by group, and the raw data.
template <class F>
void outputBenchmarks(const OutputBenchmarksOptions& o, const printer<F>& print,
                      const std::vector<solver<F, bool>>& solvers, const std::vector<std::int64_t>& timeLimits,
                      const std::vector<std::function<F()>>& problems, const problemGroups& groups) {
  if (timeLimits.empty()) throw AssertFailure(kSource, 755, 2);
  const std::vector<std::string> names = detail::names_of(solvers);
  detail::write_limits_plot(o.plotFile, timeLimits, names);
  EnumSolversOptions<F> e;
  e.afterSize = [&](std::int64_t, const benchTable<benchAcc>& t) { outputRawData(o.dataFile + ".tmp", t); };
  if (o.formulaPrefix) {
    e.afterFormula = [&](std::int64_t pos, std::int64_t, std::int64_t, const F& f, const solverComparison&) {
      detail::write_file(*o.formulaPrefix + "_" + std::to_string(pos) + ".txt", print(f) + "\n", false);
    };
  }
  e.slowThreshold = o.slowThreshold;
  e.printFailed = o.printFailed;
  e.timeout = timeLimits.back();
  const benchTable<benchAcc> table = enumSolvers<F>(
      e, print, [&](std::int64_t pos) { return problems[static_cast<std::size_t>(pos)](); }, solvers,
      [](std::int64_t) { return std::int64_t{1}; }, 0, static_cast<std::int64_t>(problems.size()) - 1,
      [](std::int64_t pos) { return pos + 1; });
  detail::write_solved_within(o.plotFile + ".dat", timeLimits, table, solvers.size());
  detail::write_latex(o.latexFile, names, table, groups);
  outputRawData(o.dataFile, table);
}

}  // namespace zerl::GenAndComp
