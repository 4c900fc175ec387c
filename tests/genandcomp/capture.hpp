// Helpers of the library's tests: captured standard output and error,
// scratch files, the alarm handler and child processes.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "genAndCompTimed.hpp"
#include "runtime/error.hpp"

namespace zerl::GenAndComp::test {

struct Captured {
  std::string out;
  std::string err;
};

// What body writes on descriptors 1 and 2 (the writers flushed at its end).
Captured capture(const std::function<void()>& body);

// A fresh directory of this process under the test runner's temporary
// folder, removed with all it holds when the tests end.
std::string scratch_dir();
std::string read_file(const std::string& path);

// The report of the error that f raises, or "no error".
template <class T>
std::string report_of(const std::function<T()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.report();
  }
  return "no error";
}

// True when this process has no child, running or unreaped.
bool no_children_left();

// Whether process pid runs (ended and zombie processes do not).
bool running(int pid);
// True when, within ten seconds, no process of group pgid runs any more:
// killed processes take a moment to end.
bool group_ends(int pgid);

// While it lives, the system call behind a hook of the library (such as
// detail::pidfd_open_fn) fails with errno `error`, once `before` has run.
template <class R, class... A>
class Refused {
 public:
  Refused(R (*&hook)(A...), int error, std::function<void()> before = {}) : hook_(hook), previous_(hook) {
    error_ = error;
    before_ = std::move(before);
    hook = &refuse;
  }
  ~Refused() { hook_ = previous_; }
  Refused(const Refused&) = delete;
  Refused& operator=(const Refused&) = delete;

 private:
  static R refuse(A...) {
    if (before_) before_();
    errno = error_;
    return -1;
  }
  static inline int error_ = 0;
  static inline std::function<void()> before_;
  R (*&hook_)(A...);
  R (*previous_)(A...);
};

// A test run on a kernel with pidfds (parameter 0), and as where
// pidfd_open is refused with the parameter's errno.
class ChildEnds : public ::testing::TestWithParam<int> {
 protected:
  ChildEnds();

 private:
  std::optional<Refused<int, int>> refused_;
};
// The parameters, with the names "pidfd", "ENOSYS" and "EPERM".
inline constexpr int kChildEnds[] = {0, ENOSYS, EPERM};
std::string child_ends_name(const ::testing::TestParamInfo<int>& info);

// alarmHandler on SIGALRM while it lives.
class AlarmHandler {
 public:
  AlarmHandler();
  ~AlarmHandler();
  AlarmHandler(const AlarmHandler&) = delete;
  AlarmHandler& operator=(const AlarmHandler&) = delete;

 private:
  struct sigaction previous_;
};

}  // namespace zerl::GenAndComp::test
