#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "capture.hpp"
#include "genAndComp.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace zerl::GenAndComp {
namespace {

const std::string kSolver = FAKE_SOLVER;

timedResult<bool> run(const std::vector<std::string>& steps, const std::string& pattern = "^s SAT",
                      std::int64_t timeout = 0, std::optional<std::int64_t> memWatch = std::nullopt,
                      const std::optional<std::string>& input = std::nullopt) {
  const Regexp re(pattern);
  return callExt(memWatch, input, kSolver, steps, re, timeout);
}

// The descriptors above 2 that this process got from its own parent open
// across exec, as " 10 251": they are no business of the library.
std::string inherited_fds() {
  std::vector<int> fds;
  DIR* d = opendir("/proc/self/fd");
  for (dirent* e; (e = readdir(d)) != nullptr;) {
    const int fd = std::atoi(e->d_name);
    if (e->d_name[0] != '.' && fd > 2 && fd != dirfd(d) && (fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0)
      fds.push_back(fd);
  }
  closedir(d);
  std::sort(fds.begin(), fds.end());
  std::string s;
  for (int fd : fds) s.append(" ").append(std::to_string(fd));
  return s;
}

evalOutcome<bool> answer(bool b) { return Finished<bool>{b}; }
evalOutcome<bool> failure(const std::string& text) { return Failed{text}; }

// The cases that hold whether or not the kernel gives pidfds.
class CallExtEnds : public test::ChildEnds {};
INSTANTIATE_TEST_SUITE_P(, CallExtEnds, ::testing::ValuesIn(test::kChildEnds), test::child_ends_name);

TEST_P(CallExtEnds, AnswerIsWhetherSomeLineMatches) {
  struct Case {
    std::vector<std::string> steps;
    std::string pattern;
    evalOutcome<bool> outcome;
  };
  const std::vector<Case> cases = {
      {{"out:s SAT"}, "^s SAT", answer(true)},
      {{"out:c first", "out:s SAT"}, "^s SAT", answer(true)},
      {{"out:s UNSAT"}, "^s SAT", answer(false)},
      {{}, "^s SAT", answer(false)},
      // Standard error is searched too.
      {{"err:s SAT"}, "^s SAT", answer(true)},
      // A match anywhere in a line.
      {{"out:the answer: yes!"}, "yes", answer(true)},
      // Whatever the output, an exit status other than 0 is a failure.
      {{"out:s SAT", "exit:3"}, "^s SAT", failure("exited: 3")},
      {{"out:s SAT", "kill:9"}, "^s SAT", failure("signal: 9")},
      {{"kill:15"}, "^s SAT", failure("signal: 15")},
      // The solver gets its 0, 1 and 2, and none of the pipes here.
      {{"fds"}, std::string("^fds: 0 1 2").append(inherited_fds()).append("$"), answer(true)},
  };
  for (const Case& c : cases) {
    const auto r = run(c.steps, c.pattern);
    EXPECT_EQ(r.outcome, c.outcome) << ::testing::PrintToString(c.steps);
    EXPECT_EQ(r.memory, 0);
    EXPECT_LT(r.seconds, 5.0);
  }
  EXPECT_TRUE(test::no_children_left());
}

TEST(CallExt, MissingProgramExitsWith127) {
  const Regexp any("external solver not found");
  const auto r = callExt(std::nullopt, std::nullopt, "/nonexistent/solver", {}, any, 0);
  EXPECT_EQ(r.outcome, failure("exited: 127"));
  EXPECT_TRUE(test::no_children_left());
}

TEST(CallExt, InputReachesTheSolver) {
  EXPECT_EQ(run({"cat"}, "^s SAT$", 0, std::nullopt, std::string("c x\ns SAT\n")).outcome, answer(true));
  // A last line without a line end is a line.
  EXPECT_EQ(run({"cat"}, "^s SAT$", 0, std::nullopt, std::string("s SAT")).outcome, answer(true));
  // Without input the solver reads the end at once.
  EXPECT_EQ(run({"cat"}, ".", 0).outcome, answer(false));
  // Input the solver never reads does not hold the run up.
  EXPECT_EQ(run({"out:done"}, "done", 0, std::nullopt, std::string(1 << 20, 'x')).outcome, answer(true));
  // Many lines in one read, none followed by a zero byte.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "c line " + std::to_string(i) + "\n";
  EXPECT_EQ(run({"cat"}, "^s SAT$", 0, std::nullopt, many + "s SAT\n").outcome, answer(true));
  // Long lines are searched whole.
  const std::string longLine = std::string(300000, 'a') + "s SAT";
  EXPECT_EQ(run({"cat"}, "as SAT$", 0, std::nullopt, longLine + "\n").outcome, answer(true));
  EXPECT_TRUE(test::no_children_left());
}

TEST_P(CallExtEnds, TimeOutKillsEveryChild) {
  test::AlarmHandler h;
  const double start = detail::now();
  const auto r = run({"out:s SAT", "sleep:20000"}, "^s SAT", 1);
  EXPECT_EQ(r.outcome, evalOutcome<bool>{TimedOut{}});
  EXPECT_EQ(r.seconds, 1.0);
  EXPECT_LT(detail::now() - start, 5.0);
  EXPECT_TRUE(test::no_children_left());
}

// A solver run by the shell, on the job thread as in the programs.
timedResult<bool> run_script(const std::string& script, std::int64_t timeout) {
  const Regexp re("^s SAT$");
  timedResult<bool> r;
  with_big_stack([&] { r = callExt(std::nullopt, std::nullopt, "/bin/sh", {"-c", script}, re, timeout); });
  return r;
}

// The pids that a script wrote into a file: "$$ $!", the solver and the
// child it left in the background.
std::pair<int, int> pids_of(const std::string& path) {
  std::istringstream in(test::read_file(path));
  std::pair<int, int> p{0, 0};
  in >> p.first >> p.second;
  return p;
}

// The solver and the child whose pids a script wrote have ended; what is
// left is killed, so that it cannot reach the next case.
void expect_solver_ended(const std::string& pids, const std::string& what) {
  const auto [solver, child] = pids_of(pids);
  const bool ended = test::group_ends(solver);
  EXPECT_TRUE(ended) << what;
  EXPECT_FALSE(test::running(child)) << what;
  if (!ended && solver > 0) kill(-solver, SIGKILL);
}

TEST(CallExt, TheLimitHoldsUntilTheSolverHasEnded) {
  test::AlarmHandler h;
  const double start = detail::now();
  const auto r = run_script("exec >&- 2>&-; sleep 30", 1);
  EXPECT_EQ(r.outcome, evalOutcome<bool>{TimedOut{}});
  EXPECT_LT(detail::now() - start, 15.0);
  EXPECT_TRUE(test::no_children_left());
}

// Whatever the solver started runs in its group and ends with the run: at a
// time-out, and when the solver has answered and left a child holding its
// output.
TEST_P(CallExtEnds, NothingTheSolverStartedOutlivesTheRun) {
  test::AlarmHandler h;
  const std::string pids = test::scratch_dir() + "/pids";
  struct Case {
    std::string script;
    std::int64_t timeout;
    evalOutcome<bool> outcome;
  };
  const std::vector<Case> cases = {
      {"sleep 1000 & echo $$ $! >" + pids + "; echo s SAT; wait", 1, TimedOut{}},
      {"sleep 1000 & echo $$ $! >" + pids + "; echo s SAT", 10, answer(true)},
  };
  for (const Case& c : cases) {
    const auto r = run_script(c.script, c.timeout);
    EXPECT_EQ(r.outcome, c.outcome) << c.script;
    expect_solver_ended(pids, c.script);
    EXPECT_TRUE(test::no_children_left());
  }
}

// Waits up to ten seconds for a script to have written its pids.
bool written(const std::string& path) {
  const double end = detail::now() + 10;
  while (access(path.c_str(), F_OK) != 0) {
    if (detail::now() > end) return false;
    usleep(10000);
  }
  usleep(10000);  // and for the line to be whole
  return true;
}

// A script that leaves a child in the background, writes the pids and
// waits for the child.
std::string leaving_a_child(const std::string& pids) { return "sleep 300 & echo $$ $! >" + pids + "; wait"; }

// A system call that fails once the solver has started a child: the
// failure ends the solver's group and reaps every child.
TEST(CallExt, AFailureOnceTheChildrenRunLeavesNoneBehind) {
  test::AlarmHandler h;
  const std::string pids = test::scratch_dir() + "/failing";
  auto wait_for_pids = [&] { EXPECT_TRUE(written(pids)); };
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"Sys_error(\"pidfd_open: Too many open files\")",
       [&] {
         test::Refused refused(detail::pidfd_open_fn, EMFILE, wait_for_pids);
         run_script(leaving_a_child(pids), 10);
       }},
      {"Sys_error(\"timer_settime: Resource temporarily unavailable\")",
       [&] {
         test::Refused refused(detail::timer_settime_fn, EAGAIN, wait_for_pids);
         run_script(leaving_a_child(pids), 10);
       }},
  };
  for (const auto& [report, call] : cases) {
    unlink(pids.c_str());
    EXPECT_EQ(test::report_of<void>(call), report);
    expect_solver_ended(pids, report);
    EXPECT_TRUE(test::no_children_left()) << report;
  }
}

// The solver's group ends with its caller, however the caller ends: here a
// forked caller in a group of its own, as a program run from a terminal,
// interrupted while its solver waits for a child.
TEST(CallExt, TheSolversGroupEndsWithItsCaller) {
  struct Case {
    const char* what;
    int signal;
    bool to_group;  // as the terminal sends it, else to the caller alone
    bool on_job_thread;
  };
  const std::vector<Case> cases = {
      {"Ctrl-C", SIGINT, true, true},
      {"kill -9 of the caller", SIGKILL, false, false},
      {"kill -9 of the caller's group", SIGKILL, true, true},
      {"kill of the caller", SIGTERM, false, true},
  };
  const std::string pids = test::scratch_dir() + "/interrupted";
  for (const Case& c : cases) {
    unlink(pids.c_str());
    out().flush();
    err().flush();
    const pid_t caller = fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
      setpgid(0, 0);
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      const Regexp re("^s SAT$");
      auto call = [&] { callExt(std::nullopt, std::nullopt, "/bin/sh", {"-c", leaving_a_child(pids)}, re, 0); };
      if (c.on_job_thread) {
        with_big_stack(call);
      } else {
        call();
      }
      _exit(0);
    }
    setpgid(caller, caller);
    EXPECT_TRUE(written(pids)) << c.what;
    kill(c.to_group ? -caller : caller, c.signal);
    int status = 0;
    waitpid(caller, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.what;
    expect_solver_ended(pids, c.what);
    // The caller's other children end by themselves.
    EXPECT_TRUE(test::group_ends(caller)) << c.what;
  }
  EXPECT_TRUE(test::no_children_left());
}

// Signals that a solver sends its own group leave the run alone, a hang-up
// too, which is also the signal that wakes the guard.
TEST(CallExt, TheSolverMaySignalItsGroup) {
  const auto r = run_script("trap '' HUP TERM; kill -HUP 0; kill -TERM 0; sleep 0.5; echo s SAT", 0);
  EXPECT_EQ(r.outcome, answer(true));
  EXPECT_TRUE(test::no_children_left());
}

// The watcher samples at once and ends with the solver, not at its next
// sample.
TEST_P(CallExtEnds, ALongWatchIntervalDoesNotHoldTheRun) {
  test::AlarmHandler h;
  with_big_stack([] {
    double start = detail::now();
    const auto done = run({"alloc:20", "sleep:1000", "out:s SAT"}, "^s SAT", 0, 30);
    EXPECT_EQ(done.outcome, answer(true));
    EXPECT_GT(done.memory, 0);
    EXPECT_LT(detail::now() - start, 15.0);
    start = detail::now();
    const auto timedOut = run({"sleep:60000"}, "^s SAT", 1, 30);
    EXPECT_EQ(timedOut.outcome, evalOutcome<bool>{TimedOut{}});
    EXPECT_LT(detail::now() - start, 15.0);
  });
  EXPECT_TRUE(test::no_children_left());
}

// As in the programs: the run on the big-stack thread while the main thread
// waits.
TEST(CallExt, TimeOutOnTheJobThread) {
  test::AlarmHandler h;
  timedResult<bool> r;
  with_big_stack([&] { r = run({"sleep:20000"}, "^s SAT", 1); });
  EXPECT_EQ(r.outcome, evalOutcome<bool>{TimedOut{}});
  EXPECT_TRUE(test::no_children_left());
}

TEST(CallExt, MemoryWatchReportsThePeakResidentSize) {
  const auto r = run({"alloc:40", "sleep:1500", "out:s SAT"}, "^s SAT", 0, 1);
  EXPECT_EQ(r.outcome, answer(true));
  EXPECT_GE(r.memory, 40 * 1024);
  EXPECT_LT(r.memory, 200 * 1024);
  EXPECT_TRUE(test::no_children_left());
}

TEST(CallExt, PendingOutputIsNotWrittenTwice) {
  test::Captured c = test::capture([] {
    out().put("pending");
    run({"out:s SAT"});
  });
  EXPECT_EQ(c.out, "pending");
}

TEST(Regexp, BadPatternIsAnInvalidArgument) { EXPECT_THROW(Regexp("("), InvalidArgument); }

}  // namespace
}  // namespace zerl::GenAndComp
