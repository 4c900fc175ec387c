// Helpers of the library's tests: captured standard output and error,
// scratch files, the alarm handler and child processes.
#pragma once

#include <csignal>
#include <functional>
#include <string>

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
