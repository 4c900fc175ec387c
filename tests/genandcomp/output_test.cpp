/*
 * Checks the files written from benchmark results: raw data lines, the gnuplot script with its
 * data and formula files, and the plot, data and LaTeX table of outputBenchmarks. Solvers are
 * fakes that answer from a fixed map, so every outcome and time is known and the expected files
 * can be written out whole. Each test writes under scratch_dir and captures what the writers
 * print, keeping the test output quiet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "capture.hpp"
#include "genAndComp.hpp"

namespace zerl::GenAndComp {
namespace {

using F = std::string;
using test::read_file;

// Brackets show in the formula files where each printed formula begins and ends.
const printer<F> kPrint = [](const F& f) { return "<" + f + ">"; };

// The map is copied into the lambda and the time limit is ignored; answers.at throws for a formula
// not listed, so asking for an unexpected problem makes the test fail.
solver<F> fake(const std::string& name, std::map<F, timedResult<bool>> answers) {
  return {[answers](const F& f, std::int64_t) { return answers.at(f); }, name};
}

// The double is the time that the result reports; memory stays zero.
timedResult<bool> sat(double s) { return {Finished<bool>{true}, s, 0}; }
timedResult<bool> unsat(double s) { return {Finished<bool>{false}, s, 0}; }
timedResult<bool> timedOut(double s) { return {TimedOut{}, s, 0}; }
timedResult<bool> failure(double s) { return {Failed{"x"}, s, 0}; }

bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(OutputRawData, OneLinePerEntryEveryNumberFollowedByABlank) {
  benchAcc acc{1, 0, 1, {solverStats{{1.5, 0, 0, 0, 0, 100}, {}, {2, 1, 2, 0, 0, 0}}}};
  const std::string path = test::scratch_dir() + "/raw.dat";
  outputRawData(path, {{3, acc}, {4, benchAcc{0, 0, 0, {solverStats{}}}}});
  EXPECT_EQ(read_file(path),
            "3 2 1 0 1 1.5 0 0. 0 0. 100 0. 0 0. 0 0. 0 2. 1 2. 0 0. 0 \n"
            "4 0 0 0 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 \n");
  // A path in a directory that does not exist makes the open fail, raised as SysError.
  EXPECT_THROW(outputRawData(test::scratch_dir() + "/missing/raw.dat", {}), SysError);
}

TEST(ToGnuPlot, ScriptDataAndFormulaFiles) {
  const std::string dir = test::scratch_dir() + "/gnuplot";
  mkdir(dir.c_str(), 0755);
  const std::vector<solver<F>> solvers{fake("A", {{"s1", sat(1)}, {"s2", unsat(0.5)}}),
                                       fake("B", {{"s1", sat(2)}, {"s2", timedOut(3)}})};
  ToGnuPlotOptions o;
  o.plotFile = dir + "/plot";
  o.dataFile = dir + "/data.dat";
  o.formulaPrefix = dir + "/f";
  test::capture([&] {
    toGnuPlot<F>(o, kPrint, [](std::int64_t s) { return "s" + std::to_string(s); }, solvers, 2, 1, 2,
                 [](std::int64_t s) { return s + 1; });
  });
  EXPECT_EQ(read_file(dir + "/plot"),
            "datafile = \"" + dir + "/data.dat\"\n"
            "#outfile = \"blah\"\n"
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
            "plot datafile using 1:(($6+$12+$18)/($3+$4+$5)) with linespoints title \"A (time)\",\\\n"
            "     datafile using 1:(($24+$30+$36)/($3+$4+$5)) with linespoints title \"B (time)\",\\\n"
            "     datafile using 1:(100*$3/$2) axes x1y2 with linespoints title \"known satisfiable formulae\"\n"
            "pause -1\n");
  // On the second line each size-2 formula is asked twice: A's two unsat answers of 0.5 add up to
  // 1., B's two time-outs of 3 to 6. with a count of 2.
  const std::string data =
      "1 2 2 0 0 2. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 4. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 \n"
      "2 2 0 2 0 0. 0 0. 0 0. 0 1. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 0. 0 6. 2 6. 0 0. 0 0. 0 0. 0 0. 0 \n";
  EXPECT_EQ(read_file(dir + "/data.dat"), data);
  // The .tmp data file is kept beside the final one with the same content.
  EXPECT_EQ(read_file(dir + "/data.dat.tmp"), data);
  EXPECT_EQ(read_file(dir + "/f_1.txt"), "<s1>\n\n<s1>\n\n");
  EXPECT_EQ(read_file(dir + "/f_2.txt"), "<s2>\n\n<s2>\n\n");
}

TEST(OutputBenchmarks, PlotSolvedWithinEachLimitAndLatexByGroup) {
  const std::string dir = test::scratch_dir() + "/bench";
  mkdir(dir.c_str(), 0755);
  const std::vector<solver<F>> solvers{
      fake("A", {{"p0", sat(0.5)}, {"p1", unsat(1.25)}, {"p2", failure(0.1)}, {"p3", timedOut(5)}}),
      fake("B", {{"p0", sat(2)}, {"p1", timedOut(5)}, {"p2", sat(3)}, {"p3", timedOut(5)}})};
  std::vector<std::function<F()>> problems;
  for (int p = 0; p < 4; ++p) problems.push_back([p] { return "p" + std::to_string(p); });
  OutputBenchmarksOptions o;
  o.latexFile = dir + "/out.tex";
  o.plotFile = dir + "/plot";
  o.dataFile = dir + "/data.dat";
  o.formulaPrefix = dir + "/f";
  auto run = [&](const std::vector<std::function<F()>>& ps, const problemGroups& groups) {
    test::capture([&] { outputBenchmarks<F>(o, kPrint, solvers, {1, 5}, ps, groups); });
  };
  const std::string header =
      "\\documentclass{article}\n"
      "\\usepackage{arydshln}\n"
      "\\begin{document}\n\n"
      "\\begin{table}\n"
      "\\centering\n"
      "\\begin{tabular}{|l||r;{.4pt/1pt}r|r;{.4pt/1pt}r||c|c|c|}\n"
      "\\hline\n"
      " & \\multicolumn{2}{|c|}{A} & \\multicolumn{2}{|c||}{B}& sat & unsat & unk\\\\\n"
      "\\hline\n";
  const std::string footer =
      "\\hline\n"
      "\\end{tabular}\n"
      "\\end{table}\n\n"
      "\\end{document}\n";

  // With limits 1 and 5, plot.dat counts answers within each limit: at 1 only A's p0 (0.5) counts,
  // at 5 A has p0 and p1, and B has p0 (2) and p2 (3).
  run(problems, {{2, "A"}, {2, "B"}});
  EXPECT_EQ(read_file(dir + "/plot"),
            "#set terminal postscript eps # size 5,3.5\n"
            "datafile = \"" + dir + "/plot.dat\"\n"
            "set key bottom right\n"
            "set xlabel \"timeout per formula in seconds\"\n"
            "set ylabel \"number of problems solved\"\n"
            "set xtics (\"1\" 1, \"5\" 2)\n"
            "plot datafile using 1:2 with linespoints title \"A\",\\\n"
            "     datafile using 1:3 with linespoints title \"B\"\n"
            "pause -1\n");
  // A time-out reports the limit itself, so it never counts within it.
  EXPECT_EQ(read_file(dir + "/plot.dat"), "1 1 0\n2 2 2\n");
  // Group A is p0 and p1: A solves both, averaging (0.5 + 1.25) / 2 = 0.875, shown 0.9, and B
  // solves p0 in 2.0. Group B: A solves neither, shown --, while B solves p2, and p3 stays
  // unknown.
  EXPECT_EQ(read_file(dir + "/out.tex"), header +
                                             "A & 2 & 0.9 & 1 & 2.0 & 50.0 & 50.0 & 0.0\\\\\n"
                                             "B & 0 & -- & 1 & 3.0 & 50.0 & 0.0 & 50.0\\\\\n" +
                                             footer);
  EXPECT_EQ(read_file(dir + "/f_0.txt"), "<p0>\n");
  EXPECT_EQ(read_file(dir + "/f_3.txt"), "<p3>\n");
  const std::string data = read_file(dir + "/data.dat");
  EXPECT_EQ(data, read_file(dir + "/data.dat.tmp"));
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 4);

  // Problems past the last group make a row without a label.
  run(problems, {{2, "A"}});
  EXPECT_NE(read_file(dir + "/out.tex").find("\nA & 2 & 0.9 & 1 & 2.0 & 50.0 & 50.0 & 0.0\\\\\n & 0 & -- & 1 & 3.0"),
            std::string::npos);

  // No groups: one row over all problems; percentages rounded to one decimal.
  run({problems[0], problems[1], problems[2]}, {});
  // Over p0 to p2 B averages (2 + 3) / 2 = 2.5, and 2 of 3 satisfiable gives 66.7.
  EXPECT_EQ(read_file(dir + "/out.tex"), header + " & 2 & 0.9 & 2 & 2.5 & 66.7 & 33.3 & 0.0\\\\\n" + footer);
}

// An empty list of time limits fails an assertion before the plot file is created, which exists
// then confirms.
TEST(OutputBenchmarks, NoTimeLimitsFailsBeforeWritingAnything) {
  OutputBenchmarksOptions o;
  o.plotFile = test::scratch_dir() + "/never";
  try {
    outputBenchmarks<F>(o, kPrint, {}, {}, {}, {});
    ADD_FAILURE() << "no error";
  } catch (const AssertFailure& e) {
    EXPECT_EQ(e.report(), "File \"src/genAndComp\", line 755, characters 2-8: Assertion failed");
  }
  EXPECT_FALSE(exists(o.plotFile));
}

}  // namespace
}  // namespace zerl::GenAndComp
