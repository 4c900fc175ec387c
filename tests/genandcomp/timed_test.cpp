/*
 * Checks timed evaluation of a function on one argument, in this process with evaluateFkt and in a
 * child process with evaluateFktProc: the outcome, the seconds reported, the memory, and that
 * alarms, children and pending output never outlast a run. Long work is simulated by spin, and
 * tests that set a limit hold a test::AlarmHandler while they run.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "capture.hpp"
#include "genAndComp.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace zerl::GenAndComp {
namespace {

using test::AlarmHandler;

// Busy for about `seconds`, polling the alarm when asked to.
bool spin(double seconds, bool poll) {
  // Busy-waits on detail::now instead of sleeping; with poll false the work never calls
  // checkTimeout, so it cannot notice a time-out from inside.
  const double end = detail::now() + seconds;
  while (detail::now() < end) {
    if (poll) checkTimeout();
  }
  return true;
}

TEST(EvaluateFkt, NoLimitMeasuresTheRun) {
  // Limit 0 means no limit: 21 gives 42, and the measured seconds cover the 0.05 s spin.
  const auto r = evaluateFkt([](int x) { return spin(0.05, true) ? x * 2 : 0; }, 21, 0);
  EXPECT_EQ(r.outcome, (evalOutcome<int>{Finished<int>{42}}));
  EXPECT_GE(r.seconds, 0.05);
  EXPECT_LT(r.seconds, 1.0);
  EXPECT_EQ(r.memory, 0);
}

TEST(EvaluateFkt, ErrorsAreFailedF1WithTheMeasuredTime) {
  AlarmHandler h;
  const auto r = evaluateFkt([](int) -> int { throw Failure("boom"); }, 0, 5);
  // The Failure does not escape: an error in this process becomes Failed{"F1"}, while failures in
  // a child below give Failed{"F2"}.
  EXPECT_EQ(r.outcome, (evalOutcome<int>{Failed{"F1"}}));
  EXPECT_LT(r.seconds, 1.0);
  EXPECT_TRUE(failed(r.outcome));
  EXPECT_FALSE(failed(evalOutcome<int>{TimedOut{}}));
}

TEST(EvaluateFkt, TimeOutReportsTheLimitWhetherTheWorkPollsOrNot) {
  AlarmHandler h;
  for (bool poll : {true, false}) {
    const double start = detail::now();
    const auto r = evaluateFkt([poll](int) { return spin(1.3, poll); }, 0, 1);
    EXPECT_EQ(r.outcome, evalOutcome<bool>{TimedOut{}}) << poll;
    // The seconds are exactly the 1 s limit, not the time measured, for both kinds of work.
    EXPECT_EQ(r.seconds, 1.0);
    EXPECT_EQ(r.memory, 0);
    // Polling work is abandoned at the limit.
    if (poll) {
      // 1.25 s is above the limit but below the 1.3 s the work would take, so passing shows the
      // work was cut short.
      EXPECT_LT(detail::now() - start, 1.25);
    }
  }
  // Nothing of the time-out is left for the next run.
  EXPECT_EQ(evaluateFkt([](int x) { return x; }, 7, 0).outcome, (evalOutcome<int>{Finished<int>{7}}));
}

// On the job thread, as the programs run: a run that ends at the edge of
// its limit, just before or just after it, then at once a run that must not
// see that run's alarm, whether it has a limit, none, or runs in a child.
TEST(EvaluateFkt, AnAlarmNeverReachesTheNextRun) {
  AlarmHandler h;
  with_big_stack([] {
    for (int i = 0; i < 12; ++i) {
      // i % 4 gives spin times of 0.9995, 1.0, 1.0005 and 1.001 s around the 1 s limit, so the
      // first run may finish or time out and both are accepted.
      const double edge = 1.0 + (i % 4 - 1) * 0.0005;
      const auto first = evaluateFkt([edge](int) { return spin(edge, false); }, 0, 1);
      if (std::holds_alternative<TimedOut>(first.outcome)) {
        EXPECT_EQ(first.seconds, 1.0);
      } else {
        EXPECT_EQ(first.outcome, evalOutcome<bool>{Finished<bool>{true}});
      }
      // i % 3 picks the second run: limited, unlimited or in a child; over the 12 rounds every
      // edge meets every kind exactly once.
      switch (i % 3) {
        case 0:
          EXPECT_EQ(evaluateFkt([](int x) { return x; }, 7, 5).outcome, (evalOutcome<int>{Finished<int>{7}})) << i;
          break;
        case 1:
          EXPECT_EQ(evaluateFkt([](int x) { return x; }, 7, 0).outcome, (evalOutcome<int>{Finished<int>{7}})) << i;
          break;
        default:
          EXPECT_EQ(evaluateFktProc([](int x) { return x > 0; }, 1, 0).outcome,
                    evalOutcome<bool>{Finished<bool>{true}})
              << i;
          EXPECT_TRUE(test::no_children_left());
      }
    }
  });
}

// A Timeout thrown when no limit was set is reported as an assertion failure, not as a TimedOut
// outcome.
TEST(EvaluateFkt, TimeoutWithoutALimitIsAnAssertion) {
  EXPECT_EQ(test::report_of<timedResult<int>>([] { return evaluateFkt([](int) -> int { throw Timeout(); }, 0, 0); }),
            "File \"src/genAndComp\", line 81, characters 22-28: Assertion failed");
  EXPECT_EQ(Timeout().report(), "Zerl.GenAndComp.Timeout");
}

// The cases that hold whether or not the kernel gives pidfds.
class EvaluateFktProcEnds : public test::ChildEnds {};
INSTANTIATE_TEST_SUITE_P(, EvaluateFktProcEnds, ::testing::ValuesIn(test::kChildEnds), test::child_ends_name);

TEST_P(EvaluateFktProcEnds, AnswerComesFromTheExitStatus) {
  // The child's bool reaches the parent through its exit status: 1 > 0 gives true, -1 > 0 gives
  // false.
  EXPECT_EQ(evaluateFktProc([](int x) { return x > 0; }, 1, 0).outcome, evalOutcome<bool>{Finished<bool>{true}});
  EXPECT_EQ(evaluateFktProc([](int x) { return x > 0; }, -1, 0).outcome,
            evalOutcome<bool>{Finished<bool>{false}});
  test::Captured c = test::capture([] {
    const auto r = evaluateFktProc([](int) -> bool { throw Failure("in the child"); }, 0, 0);
    EXPECT_EQ(r.outcome, evalOutcome<bool>{Failed{"F2"}});
    EXPECT_EQ(r.memory, 0);
  });
  EXPECT_EQ(c.err, "Fatal error: exception Failure(\"in the child\")\n");
  // An exception, an explicit exit with code 3 and death by SIGKILL all count as Failed{"F2"}; the
  // exception's text is written by the child on standard error.
  EXPECT_EQ(evaluateFktProc([](int) -> bool { exit_program(3); }, 0, 0).outcome, evalOutcome<bool>{Failed{"F2"}});
  EXPECT_EQ(evaluateFktProc([](int) { return raise(SIGKILL) == 0; }, 0, 0).outcome,
            evalOutcome<bool>{Failed{"F2"}});
  EXPECT_TRUE(test::no_children_left());
}

TEST(EvaluateFktProc, ChildSideEffectsStayInTheChild) {
  int counter = 0;
  evaluateFktProc([&](int) { return ++counter > 0; }, 0, 0);
  EXPECT_EQ(counter, 0);
}

TEST(EvaluateFktProc, PendingOutputIsWrittenOnce) {
  test::Captured c = test::capture([] {
    out().put("before ");
    evaluateFktProc(
        [](int) {
          out().put("child ");
          return true;
        },
        0, 0);
    out().put("after");
  });
  // "before " was pending in the parent when the child started, yet appears only once, so the
  // child does not write a copy of it.
  EXPECT_EQ(c.out, "before child after");
}

TEST_P(EvaluateFktProcEnds, TimeOutKillsAndReapsTheChild) {
  AlarmHandler h;
  const double start = detail::now();
  // The child would sleep 30 s; the 1 s limit must end it, and the 5 s bound and no_children_left
  // show it was killed and reaped.
  const auto r = evaluateFktProc([](int) { return sleep(30) == 0; }, 0, 1);
  EXPECT_EQ(r.outcome, evalOutcome<bool>{TimedOut{}});
  EXPECT_EQ(r.seconds, 1.0);
  EXPECT_LT(detail::now() - start, 5.0);
  EXPECT_TRUE(test::no_children_left());
}

// A system call that fails once the child runs: the child is killed and
// reaped.
TEST(EvaluateFktProc, AFailureOnceTheChildRunsLeavesNoChild) {
  AlarmHandler h;
  auto sleeper = [] { return evaluateFktProc([](int) { return sleep(30) == 0; }, 0, 10); };
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"Sys_error(\"pidfd_open: Too many open files\")",
       [&] {
         // test::Refused makes the named call fail with the given errno while in scope; the error
         // surfaces as a Sys_error naming the call, and the child, which would sleep 30 s, is
         // still gone within 5 s.
         test::Refused refused(detail::pidfd_open_fn, EMFILE);
         sleeper();
       }},
      {"Sys_error(\"timer_settime: Resource temporarily unavailable\")",
       [&] {
         test::Refused refused(detail::timer_settime_fn, EAGAIN);
         sleeper();
       }},
  };
  for (const auto& [report, call] : cases) {
    const double start = detail::now();
    EXPECT_EQ(test::report_of<void>(call), report);
    EXPECT_LT(detail::now() - start, 5.0);
    EXPECT_TRUE(test::no_children_left()) << report;
  }
}

}  // namespace
}  // namespace zerl::GenAndComp
