// Timed runs of solvers: the outcome of one run, and running a function
// under a time limit in this process or in a forked child.
//
// The alarm of a run is a timer of the thread that arms it: its signal goes
// to that thread alone. The alarm never throws from its signal handler.
// alarmHandler only marks the running arming as fired, once its deadline
// has passed, and writes one byte into a wake-up pipe; a signal of an
// earlier arming, or one sent from elsewhere, is ignored. Work in this
// process polls the mark through checkTimeout(), which throws Timeout in
// ordinary code; the library's own blocking waits (for a child, for a
// solver's output) poll the wake-up pipe together with what they wait for,
// so the alarm ends them at once and they throw Timeout there. Work that
// never polls runs to its end and is then reported as timed out. One timed
// run at a time in a process.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <poll.h>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "runtime/error.hpp"

namespace zerl::GenAndComp {

// The source named by the library's assertion failures.
inline constexpr const char* kSource = "src/genAndComp";

// The alarm of a timed run has fired.
struct Timeout : Exception {
  Timeout() : Exception("Zerl.GenAndComp.Timeout") {}
};

struct TimedOut {
  bool operator==(const TimedOut&) const = default;
};
template <class T>
struct Finished {
  T value;
  bool operator==(const Finished&) const = default;
};
struct Failed {
  std::string text;
  bool operator==(const Failed&) const = default;
};

template <class T>
using evalOutcome = std::variant<TimedOut, Finished<T>, Failed>;

// The outcome, the seconds and the peak memory in kilobytes.
template <class T>
struct timedResult {
  evalOutcome<T> outcome;
  double seconds = 0;
  std::int64_t memory = 0;
  bool operator==(const timedResult&) const = default;
};

template <class T>
bool failed(const evalOutcome<T>& o) {
  return std::holds_alternative<Failed>(o);
}

// The handler of SIGALRM: marks the running arming as fired, once its
// deadline has passed, and wakes the waits.
void alarmHandler(int signal);

// Throws Timeout once the alarm of the current run has fired: the point at
// which evaluated work gives up.
void checkTimeout();

namespace detail {

// Arms the alarm of this thread to fire after `seconds`: a new arming,
// which no firing of an earlier one reaches.
void arm_alarm(std::int64_t seconds);
// Ends the running arming; true when it had fired.
bool disarm_alarm();
// Whether the running arming has fired.
bool alarm_fired();
// Waits until one of at most three descriptors has an event (poll(2)) or
// timeout_ms has passed (-1: no time-out), retrying when interrupted; false
// when the running arming fires first.
bool wait_for(std::span<pollfd> fds, int timeout_ms);
// Seconds of a monotonic clock.
double now();
// Flushes standard output and error, then forks: nothing buffered before is
// written twice. Fails with SysError.
int fork_flushed();

// A child process: killed and reaped when this goes out of scope, unless it
// has been reaped before, so that no way out of a run leaves it behind.
class Child {
 public:
  explicit Child(int pid) : pid_(pid) {}
  ~Child() { end(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // The process id; -1 once reaped.
  int pid() const { return pid_; }
  // Waits for it, retrying when interrupted; fails with SysError.
  void reap(int* status);
  // Sends it the kill signal and, when that worked, waits for it; quiet.
  void end();

 private:
  int pid_;
};

// Tells when a child has ended, before it is reaped: through a pidfd, or,
// where pidfd_open is refused (ENOSYS, EPERM), by asking waitid at a short
// interval. Fails with SysError.
class ChildEnd {
 public:
  explicit ChildEnd(int pid);
  ~ChildEnd();
  ChildEnd(const ChildEnd&) = delete;
  ChildEnd& operator=(const ChildEnd&) = delete;
  // What to wait for (no descriptor without a pidfd), and for how long at
  // most before asking ended() (-1: no limit).
  pollfd poll_entry() const { return {fd_, POLLIN, 0}; }
  int poll_interval_ms() const;
  // Whether the child has ended; revents is what the wait found for
  // poll_entry().
  bool ended(short revents) const;

 private:
  int pid_;
  int fd_;
};

// The system calls behind ChildEnd and arm_alarm; tests put failing
// stand-ins in their place.
extern int (*pidfd_open_fn)(int pid);
extern int (*timer_settime_fn)(timer_t timer, int flags, const itimerspec* value, itimerspec* old);

// Runs work in a forked child and reports its answer, through the exit
// status, as in evaluateFktProc.
timedResult<bool> evaluate_in_child(const std::function<bool()>& work, std::int64_t timeout);

}  // namespace detail

// Runs f(arg) here; without a limit (timeout <= 0) no alarm is armed.
// Errors of f become Failed "F1"; the seconds of a time-out are the limit.
// f is stopped at the limit only where it calls checkTimeout(); work that
// never calls it runs to its end and is reported as timed out.
template <class F, class A>
auto evaluateFkt(F&& f, const A& arg, std::int64_t timeout)
    -> timedResult<std::decay_t<std::invoke_result_t<F&, const A&>>> {
  using R = std::decay_t<std::invoke_result_t<F&, const A&>>;
  const bool noLimit = timeout <= 0;
  const auto limit = static_cast<double>(timeout);
  if (!noLimit) detail::arm_alarm(timeout);
  const double start = detail::now();
  evalOutcome<R> outcome{TimedOut{}};
  try {
    outcome = Finished<R>{f(arg)};
  } catch (const Timeout&) {
    if (noLimit) throw AssertFailure(kSource, 81, 22);
  } catch (const ExitRequest&) {
    if (!noLimit) detail::disarm_alarm();
    throw;
  } catch (...) {
    outcome = Failed{"F1"};
  }
  const double stop = detail::now();
  // Without a limit only an enclosing run's alarm can have fired.
  if (noLimit ? detail::alarm_fired() : detail::disarm_alarm()) {
    if (noLimit) throw AssertFailure(kSource, 88, 18);
    return {TimedOut{}, limit, 0};
  }
  if (std::holds_alternative<TimedOut>(outcome)) return {std::move(outcome), limit, 0};
  return {std::move(outcome), stop - start, 0};
}

// Runs f(arg), which answers a truth value, in a forked child: exit status
// 0 is Finished true, 1 Finished false, anything else Failed "F2". At the
// limit the child is killed and reaped.
template <class F, class A>
timedResult<bool> evaluateFktProc(F&& f, const A& arg, std::int64_t timeout) {
  return detail::evaluate_in_child([&]() -> bool { return f(arg); }, timeout);
}

}  // namespace zerl::GenAndComp
