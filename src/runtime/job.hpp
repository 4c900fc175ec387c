// The job runner: every program's main runs its job here, on a thread with a
// large stack, and gets back the exit status.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace zerl {

// Size of the job thread's stack: only touched pages cost memory.
inline constexpr std::size_t kJobStackBytes = std::size_t{1} << 30;

// Runs job on the big-stack thread and returns the exit status:
//  - 0 when it returns: the exit hooks run and standard output is flushed;
//  - the status of exit_program(status), after the same flushing;
//  - 2 for an error that nothing handled: standard output is flushed, then
//    "Fatal error: exception " + the error's text + "\n" goes to standard
//    error. Exhausting the stack ends as "Stack overflow", exhausting memory
//    as "Out of memory".
int run_job(const std::function<void()>& job);

// Runs fn on a thread with the same big stack and waits for it; what fn
// throws is thrown again here. For work that recurses deeply outside a job,
// such as tests.
void with_big_stack(const std::function<void()>& fn);

// Ends a forked child the way a job ends, with _exit and without the exit
// hooks, which belong to the parent: the status is what body returns, that
// of exit_program, or 2 after the unhandled-error report.
[[noreturn]] void end_forked_child(const std::function<int()>& body);

// Registers a hook that runs when the job ends in any way but a stack
// overflow, before standard output is flushed; the last registered runs first.
void at_exit(std::function<void()> hook);

// Keeps v alive until the process ends and returns it: releasing a result
// of millions of nodes just before exiting costs a good part of a run.
template <class T>
const T& keep_until_exit(T v) {
  static auto* kept = new std::deque<T>();
  kept->push_back(std::move(v));
  return kept->back();
}

}  // namespace zerl
