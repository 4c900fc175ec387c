/*
 * Writes benchmark tables to files: a raw data file with one space-separated line per entry,
 * gnuplot scripts whose column numbers follow that layout, a count of solved problems per time
 * limit, and a LaTeX document with one row per problem group. Each raw line gives every solver
 * three StatsGroup blocks of six numbers each, for sat, unsat and unknown, so the size plot reads
 * solver k's seconds at columns 18k+6, 18k+12 and 18k+18. write_file opens, writes and closes in
 * one call, and the other writers build their whole text before calling it.
 */
#include "genAndCompOutput.hpp"

#include <cmath>
#include <memory>

#include "runtime/conv.hpp"
#include "runtime/writer.hpp"

namespace zerl::GenAndComp {

namespace {

// Six numbers per group, in the order seconds, timeouts, timeout seconds, failures, failure
// seconds and memory.
void put_stats(Writer& w, const StatsGroup& g) {
  for (const std::string& n : {string_of_float(g.seconds), std::to_string(g.timeouts),
                               string_of_float(g.timeoutSeconds), std::to_string(g.failures),
                               string_of_float(g.failureSeconds), std::to_string(g.memory)}) {
    w.put(n);
    w.put(' ');
  }
}

// One decimal, the last digit rounded half up from the truncated
// hundredths: 12.35 is "12.4", 0.04 "0.0". NaN reads as 0.
std::string one_decimal(double x) {
  const double hundred = 100 * x;
  // Values beyond the int64 range are clamped before the cast.
  const std::int64_t t = std::isnan(hundred) ? 0
                         : hundred >= 9.2e18 ? INT64_MAX
                         : hundred <= -9.2e18 ? INT64_MIN
                                              : static_cast<std::int64_t>(hundred);
  // t / 10 is the count of tenths and t % 10 the hundredths digit that decides the round-up; for
  // 2.75, t = 275 and m = 28, giving "2.8".
  const std::int64_t m = t / 10 + (t % 10 >= 5 ? 1 : 0);
  return std::to_string(m / 10) + "." + std::to_string(m % 10);
}

// A row of the LaTeX table in the making.
struct Row {
  std::int64_t sat = 0, unsat = 0, unknown = 0;
  std::vector<std::int64_t> solved;
  std::vector<double> seconds;
};

}  // namespace

void outputRawData(const std::string& fileName, const benchTable<benchAcc>& table) {
  std::unique_ptr<Writer> w = Writer::open_file(fileName);
  for (const auto& [size, acc] : table) {
    // The five counts come first, so solver statistics start at column 6.
    for (std::int64_t n : {size, acc.sat + acc.unsat + acc.unknown, acc.sat, acc.unsat, acc.unknown}) {
      w->put_int(n);
      w->put(' ');
    }
    for (const solverStats& st : acc.stats) {
      put_stats(*w, st.sat);
      put_stats(*w, st.unsat);
      put_stats(*w, st.unknown);
    }
    w->put('\n');
  }
  w->close();
}

namespace detail {

void write_file(const std::string& path, const std::string& text, bool append) {
  std::unique_ptr<Writer> w = Writer::open_file(path, append);
  w->put(text);
  w->close();
}

void write_size_plot(const std::string& plotFile, const std::string& dataFile,
                     const std::vector<std::string>& names) {
  std::string s = "datafile = \"" + dataFile + "\"\n";
  s += "#outfile = \"blah\"\n"
       "#set output outfile\n"
       "#set terminal postscript eps # size 5,3.5\n"
       "set key top left\n"
       "set xlabel \"Size of formulae\"\n"
       "set xtics nomirror\n"
       "set ylabel \"time per formula in seconds\"\n"
       "#set logscale y\n"
       "set ytics nomirror\n"
       "set y2label \"percentage of known satisfiable formulae\"\n"
       "set y2range [0:100]\n"
       "set y2tics nomirror\n"
       "plot ";
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Columns 1 to 5 hold the counts; solver k's sat, unsat and unknown seconds sit at c, c + 6
    // and c + 12, and their sum over $3+$4+$5 is the time per formula. For k = 1, c = 24.
    const std::size_t c = 18 * k + 6;
    s += "datafile using 1:(($" + std::to_string(c) + "+$" + std::to_string(c + 6) + "+$" +
         std::to_string(c + 12) + ")/($3+$4+$5)) with linespoints title \"" + names[k] + " (time)\",\\\n     ";
  }
  // Column 3 over column 2 gives the share of satisfiable formulas among all formulas of that
  // size.
  s += "datafile using 1:(100*$3/$2) axes x1y2 with linespoints title \"known satisfiable formulae\"\n"
       "pause -1\n";
  write_file(plotFile, s, false);
}

void write_limits_plot(const std::string& plotFile, const std::vector<std::int64_t>& timeLimits,
                       const std::vector<std::string>& names) {
  std::string s = "#set terminal postscript eps # size 5,3.5\n";
  s += "datafile = \"" + plotFile + ".dat\"\n";
  s += "set key bottom right\n"
       "set xlabel \"timeout per formula in seconds\"\n"
       "set ylabel \"number of problems solved\"\n"
       "set xtics (";
  // Tic labels show the limits in seconds at positions 1, 2, ..., which match the index in the
  // data file's first column.
  for (std::size_t i = 0; i < timeLimits.size(); ++i) {
    if (i > 0) s += ", ";
    s += '"';
    s += std::to_string(timeLimits[i]);
    s += "\" ";
    s += std::to_string(i + 1);
  }
  s += ")\nplot ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += ",\\\n     ";
    // Solver i's counts are in column i + 2, after the limit index.
    s += "datafile using 1:" + std::to_string(i + 2) + " with linespoints title \"" + names[i] + "\"";
  }
  s += "\npause -1\n";
  write_file(plotFile, s, false);
}

void write_solved_within(const std::string& fileName, const std::vector<std::int64_t>& timeLimits,
                         const benchTable<benchAcc>& table, std::size_t solverCount) {
  std::unique_ptr<Writer> w = Writer::open_file(fileName);
  for (std::size_t i = 0; i < timeLimits.size(); ++i) {
    const auto t = static_cast<double>(timeLimits[i]);
    w->put_int(static_cast<std::int64_t>(i + 1));
    for (std::size_t k = 0; k < solverCount; ++k) {
      std::int64_t solved = 0;
      for (const auto& [pos, acc] : table) {
        const solverStats& st = acc.stats[k];
        // The group matching the entry's verdict: sat if any formula was satisfiable, else unsat,
        // else unknown.
        const StatsGroup& g = acc.sat > 0 ? st.sat : acc.unsat > 0 ? st.unsat : st.unknown;
        // Counted only when that group's time is strictly under the limit and the solver failed on
        // no formula of the entry.
        if (g.seconds < t && st.sat.failures + st.unsat.failures + st.unknown.failures == 0) ++solved;
      }
      w->put(' ');
      w->put_int(solved);
    }
    w->put('\n');
  }
  w->close();
}

void write_latex(const std::string& latexFile, const std::vector<std::string>& names,
                 const benchTable<benchAcc>& table, const problemGroups& groups) {
  const std::size_t n = names.size();
  std::string rows;
  auto fresh = [n] { return Row{0, 0, 0, std::vector<std::int64_t>(n, 0), std::vector<double>(n, 0.0)}; };
  auto emit = [&](const Row& r, const std::string& label) {
    const auto total = static_cast<double>(r.sat + r.unsat + r.unknown);
    rows += label;
    for (std::size_t k = 0; k < n; ++k) {
      // -1 marks a solver that solved nothing and prints as "--".
      const double avg = r.solved[k] == 0 ? -1.0 : r.seconds[k] / static_cast<double>(r.solved[k]);
      rows += " & " + std::to_string(r.solved[k]) + " & " + (avg < 0 ? std::string("--") : one_decimal(avg));
    }
    // A row with no formulas divides 0 by 0, and one_decimal prints the NaN as 0.0.
    rows += " & " + one_decimal(100 * static_cast<double>(r.sat) / total) + " & " +
            one_decimal(100 * static_cast<double>(r.unsat) / total) + " & " +
            one_decimal(100 * static_cast<double>(r.unknown) / total) + "\\\\\n";
  };
  Row row = fresh();
  std::int64_t start = 0;
  std::size_t group = 0;
  for (const auto& [pos, acc] : table) {
    // A group ends once pos reaches start plus its count, and the row so far goes out under that
    // group's label; at most one group closes per entry.
    if (group < groups.size() && pos >= start + groups[group].first) {
      emit(row, groups[group].second);
      row = fresh();
      start += groups[group].first;
      ++group;
    }
    row.sat += acc.sat;
    row.unsat += acc.unsat;
    row.unknown += acc.unknown;
    for (std::size_t k = 0; k < n; ++k) {
      const solverStats& st = acc.stats[k];
      // Counts the sat and unsat formulas minus this solver's timeouts and failures among them;
      // unknown formulas never count.
      row.solved[k] += acc.sat + acc.unsat - st.sat.timeouts - st.sat.failures - st.unsat.timeouts -
                       st.unsat.failures;
      row.seconds[k] += st.sat.seconds + st.unsat.seconds - st.sat.timeoutSeconds - st.sat.failureSeconds -
                        st.unsat.timeoutSeconds - st.unsat.failureSeconds;
    }
  }
  // The last row takes the label of the group still open, or an empty label once every group has
  // been closed.
  emit(row, group < groups.size() ? groups[group].second : std::string());

  std::string s =
      "\\documentclass{article}\n"
      "\\usepackage{arydshln}\n"
      "\\begin{document}\n\n"
      "\\begin{table}\n"
      "\\centering\n"
      "\\begin{tabular}{|l||";
  // Two right-aligned columns per solver, count and average time, split by a dashed rule.
  for (std::size_t k = 0; k < n; ++k) s += "r;{.4pt/1pt}r|";
  s += "|c|c|c|}\n\\hline\n";
  // The last solver's header gets a double bar, which matches the || before the percentage
  // columns.
  for (std::size_t k = 0; k < n; ++k)
    s += (k + 1 == n ? " & \\multicolumn{2}{|c||}{" : " & \\multicolumn{2}{|c|}{") + names[k] + "}";
  s += "& sat & unsat & unk\\\\\n\\hline\n";
  s += rows;
  s += "\\hline\n"
       "\\end{tabular}\n"
       "\\end{table}\n\n"
       "\\end{document}\n";
  write_file(latexFile, s, false);
}

}  // namespace detail

}  // namespace zerl::GenAndComp
