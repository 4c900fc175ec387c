/*
 * Runs solvers side by side on one formula and folds their results into benchmark tables, using
 * Fake solvers that answer from a fixed table. A Fake hands out a solver<F> closure that counts
 * its runs and can record the limit it was given, so tests can see which solvers runSolvers
 * skipped or never reached. Printed reports are read back through test::capture. Later tests move
 * up to comb, iterSolver and enumSolvers, which group each solver's times under the agreed answer
 * of each formula.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include "capture.hpp"
#include "genAndComp.hpp"

namespace zerl::GenAndComp {
namespace {

using F = std::string;

// Each helper gives a result with the stated seconds and zero memory; one call builds both the
// fake's answer and the expected value, so they compare equal.
timedResult<bool> sat(double s) { return {Finished<bool>{true}, s, 0}; }
timedResult<bool> unsat(double s) { return {Finished<bool>{false}, s, 0}; }
timedResult<bool> timedOut(double s) { return {TimedOut{}, s, 0}; }
timedResult<bool> failure(double s) { return {Failed{"x"}, s, 0}; }

// A solver that answers from a table by formula and counts its runs.
struct Fake {
  std::string name;
  std::map<F, timedResult<bool>> answers;
  std::vector<std::int64_t>* limits = nullptr;
  int runs = 0;
  solver<F> as_solver() {
    return {[this](const F& f, std::int64_t limit) {
              ++runs;
              if (limits != nullptr) limits->push_back(limit);
              return answers.at(f);
            },
            name};
  }
};

const printer<F> kPrint = [](const F& f) { return "<" + f + ">"; };

TEST(RunSolvers, AgreedAnswerAndReports) {
  Fake a{"A", {{"f", sat(0.5)}}}, b{"B", {{"f", timedOut(10)}}}, c{"C", {{"f", failure(0.25)}}};
  std::vector<std::int64_t> limits;
  a.limits = &limits;
  const std::vector<solver<F>> solvers{a.as_solver(), b.as_solver(), c.as_solver()};
  // A time-out and a failure are no disagreement; quiet without options.
  test::Captured quiet = test::capture([&] {
    const auto [agreed, results] = runSolvers<F, bool>({}, kPrint, solvers, "f");
    EXPECT_EQ(agreed, true);
    EXPECT_EQ(results, (std::vector<timedResult<bool>>{sat(0.5), timedOut(10), failure(0.25)}));
  });
  EXPECT_EQ(quiet.out, "");
  test::Captured loud = test::capture([&] {
    RunSolversOptions o;
    // With a 0.3 s threshold, A's 0.5 s is reported as slow, B's 10 s equals the timeout and is
    // reported as timed out, and C is reported only because printFailed is on.
    o.slowThreshold = 0.3;
    o.printFailed = true;
    o.timeout = 10;
    runSolvers<F, bool>(o, kPrint, solvers, "f");
  });
  EXPECT_EQ(loud.out,
            "\nSolver \"A\" took 0.5 seconds on formula: \n<f>\n"
            "\nSolver \"B\" took 10. seconds (timed out) on formula: \n<f>\n"
            "\nSolver \"C\" failed on formula: \n<f>\n");
  EXPECT_EQ(loud.err, "");
  // The limit given to the runs: none for absent and non-positive values.
  RunSolversOptions negative;
  negative.timeout = -3;
  runSolvers<F, bool>(negative, kPrint, solvers, "f");
  // A recorded one limit per runSolvers call: 0 for the empty options, 10 from the loud run, 0 for
  // -3.
  EXPECT_EQ(limits, (std::vector<std::int64_t>{0, 10, 0}));
}

// B answers unsat after A's sat, so B is reported on standard error and a Failure is thrown;
// C.runs stays 0, so solvers after the first mismatch are not run.
TEST(RunSolvers, DisagreementStopsTheComparison) {
  Fake a{"A", {{"f", sat(1)}}}, b{"B", {{"f", unsat(1)}}}, c{"C", {{"f", sat(1)}}};
  const std::vector<solver<F>> solvers{a.as_solver(), b.as_solver(), c.as_solver()};
  test::Captured out = test::capture([&] {
    try {
      runSolvers<F, bool>({}, kPrint, solvers, "f");
      ADD_FAILURE() << "no error";
    } catch (const Failure& e) {
      EXPECT_EQ(e.report(), "Failure(\"results do not match\")");
    }
  });
  EXPECT_EQ(out.err, "\nSolver \"B\" returned different result for formula: \n<f>\n");
  EXPECT_EQ(c.runs, 0);
}

TEST(RunSolvers, TimedOutMarksSkipSolvers) {
  Fake a{"A", {{"f", timedOut(4)}, {"g", sat(1)}}}, b{"B", {{"f", unsat(1)}, {"g", sat(1)}}};
  const std::vector<solver<F>> solvers{a.as_solver(), b.as_solver()};
  // One mark per solver, in the order of solvers; a true mark means that solver timed out before.
  std::vector<bool> marks(2, false);
  RunSolversOptions o;
  o.timeout = 4;
  o.timedOutMarks = &marks;
  runSolvers<F, bool>(o, kPrint, solvers, "f");
  EXPECT_EQ(marks, (std::vector<bool>{true, false}));
  // On g, the marked A is not called, since runs stays 1; its slot holds timedOut(4), the
  // configured limit, and B's sat is the agreed answer.
  const auto [agreed, results] = runSolvers<F, bool>(o, kPrint, solvers, "g");
  EXPECT_EQ(a.runs, 1);
  EXPECT_EQ(agreed, true);
  EXPECT_EQ(results[0], timedOut(4));
  std::vector<bool> tooShort(1, false);
  o.timedOutMarks = &tooShort;
  EXPECT_THROW((runSolvers<F, bool>(o, kPrint, solvers, "g")), InvalidArgument);
}

TEST(Comb, GroupsFollowTheAgreedAnswer) {
  benchAcc acc;
  acc.stats.assign(2, solverStats{});
  // Each call adds one formula to the sat, unsat or unknown count chosen by the agreed answer
  // (true, false or nullopt) and files every solver's result in that same group; the returned
  // accumulator is stored back.
  acc = comb({true, {sat(1.5), timedOut(3)}}, acc);
  acc = comb({std::nullopt, {failure(0.5), {TimedOut{}, 3, 7}}}, acc);
  acc = comb({false, {unsat(2), unsat(0.25)}}, acc);
  EXPECT_EQ(acc.sat, 1);
  EXPECT_EQ(acc.unsat, 1);
  EXPECT_EQ(acc.unknown, 1);
  const solverStats& a = acc.stats[0];
  const solverStats& b = acc.stats[1];
  // Traced for A: 1.5 s under sat, the 0.5 s failure under unknown with its own count and seconds,
  // 2 s under unsat. B's time-outs go to timeouts and timeoutSeconds, and the unknown one also
  // records its memory 7.
  EXPECT_EQ(a.sat.seconds, 1.5);
  EXPECT_EQ(a.unknown.failures, 1);
  EXPECT_EQ(a.unknown.failureSeconds, 0.5);
  EXPECT_EQ(a.unsat.seconds, 2);
  EXPECT_EQ(b.sat.timeouts, 1);
  EXPECT_EQ(b.sat.timeoutSeconds, 3);
  EXPECT_EQ(b.unknown.timeouts, 1);
  EXPECT_EQ(b.unknown.memory, 7);
  EXPECT_EQ(b.unsat.seconds, 0.25);
  EXPECT_EQ(b.unsat.timeouts, 0);
}

TEST(IterSolver, SizeLinesDotsAndHooks) {
  std::vector<std::string> seen;
  std::vector<std::size_t> tableSizes;
  IterSolverHooks<F, int, int> hooks;
  hooks.dots = 4;
  hooks.afterFormula = [&](std::int64_t size, std::int64_t i, std::int64_t n, const F& f, const int& r) {
    seen.push_back(std::to_string(size) + ":" + std::to_string(i) + "/" + std::to_string(n) + ":" + f + "=" +
                   std::to_string(r));
  };
  hooks.afterSize = [&](std::int64_t, const benchTable<int>& t) { tableSizes.push_back(t.size()); };
  benchTable<int> table;
  test::Captured c = test::capture([&] {
    // Arguments in order: hooks, the formula for a size, the fold, the start value 100, the solver
    // (the formula's length), the formula count per size (8 for 1, none for 3, else 2), first size
    // 1, last size 5, and the step.
    table = iterSolver<F, int, int>(
        hooks, [](std::int64_t s) { return "f" + std::to_string(s); },
        [](const int& r, int acc) { return acc + r; }, 100, [](const F& f) { return static_cast<int>(f.size()); },
        [](std::int64_t s) -> std::int64_t { return s == 1 ? 8 : s == 3 ? 0 : 2; }, 1, 5,
        [](std::int64_t s) { return s + 2; });
  });
  // 8 formulas: dots after 2, 4, 6, 8; 2 formulas: one dot each; none: an empty line.
  EXPECT_EQ(c.out, "1\n....\n3\n\n5\n..\n");
  // Each size folds from 100 again: size 1 adds eight results of length 2 for 116, size 3 keeps
  // 100, size 5 adds two for 104.
  EXPECT_EQ(table, (benchTable<int>{{1, 116}, {3, 100}, {5, 104}}));
  EXPECT_EQ(tableSizes, (std::vector<std::size_t>{1, 2, 3}));
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen[0], "1:1/8:f1=2");
  EXPECT_EQ(seen[9], "5:2/2:f5=2");
}

struct sigaction alarm_handling() {
  struct sigaction now {};
  sigaction(SIGALRM, nullptr, &now);
  return now;
}

TEST(EnumSolvers, SkipsTimedOutSolversForTheRestOfTheBenchmark) {
  Fake a{"A", {{"s1", timedOut(2)}, {"s2", sat(1)}}}, b{"B", {{"s1", sat(0.5)}, {"s2", sat(0.5)}}};
  bool handlerInstalled = false;
  const std::vector<solver<F>> solvers{
      a.as_solver(), b.as_solver(),
      {[&](const F&, std::int64_t) {
         // P runs inside enumSolvers and records whether alarmHandler is installed at that moment.
         handlerInstalled = alarm_handling().sa_handler == alarmHandler;
         return failure(0);
       },
       "P"}};
  // Ignored beforehand, so the check after the run shows that enumSolvers put this disposition
  // back.
  signal(SIGALRM, SIG_IGN);
  benchTable<benchAcc> table;
  test::capture([&] {
    EnumSolversOptions<F> o;
    o.timeout = 2;
    o.skipTimedOut = true;
    table = enumSolvers<F>(o, kPrint,
                           [](std::int64_t s) { return "s" + std::to_string(s); }, solvers,
                           [](std::int64_t) { return 2; }, 1, 2, [](std::int64_t s) { return s + 1; });
  });
  EXPECT_TRUE(handlerInstalled);
  EXPECT_EQ(alarm_handling().sa_handler, SIG_IGN);
  // A timed out on its first formula and, with skipTimedOut, is not run again for the rest of the
  // benchmark.
  EXPECT_EQ(a.runs, 1);
  ASSERT_EQ(table.size(), 2u);
  for (const auto& [size, acc] : table) {
    EXPECT_EQ(acc.sat, 2) << size;
    // Per size, A's two formulas each count as a time-out worth the 2 s limit, 4 s, whether A ran
    // or was skipped; B's two 0.5 s answers give 1 s and make both formulas sat, and P's failures
    // do not stop agreement.
    EXPECT_EQ(acc.stats[0].sat.timeouts, 2) << size;
    EXPECT_EQ(acc.stats[0].sat.seconds, 4) << size;
    EXPECT_EQ(acc.stats[1].sat.seconds, 1) << size;
    EXPECT_EQ(acc.stats[2].sat.failures, 2) << size;
  }
  signal(SIGALRM, SIG_DFL);
}

// Neither solver answers, so the formula counts as unknown; B's 0.5 s failure shows in
// unknown.seconds.
TEST(EnumSolvers, FormulaWithoutAnswerIsUnknown) {
  Fake a{"A", {{"s1", timedOut(2)}}}, b{"B", {{"s1", failure(0.5)}}};
  benchTable<benchAcc> table;
  test::capture([&] {
    EnumSolversOptions<F> o;
    o.timeout = 2;
    table = enumSolvers<F>(o, kPrint, [](std::int64_t) { return F("s1"); },
                           {a.as_solver(), b.as_solver()}, [](std::int64_t) { return 1; }, 1, 1,
                           [](std::int64_t s) { return s + 1; });
  });
  ASSERT_EQ(table.size(), 1u);
  const benchAcc& acc = table[0].second;
  EXPECT_EQ(acc.unknown, 1);
  EXPECT_EQ(acc.stats[0].unknown.timeouts, 1);
  EXPECT_EQ(acc.stats[1].unknown.failures, 1);
  EXPECT_EQ(acc.stats[1].unknown.seconds, 0.5);
}

}  // namespace
}  // namespace zerl::GenAndComp
