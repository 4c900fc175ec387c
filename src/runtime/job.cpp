#include "runtime/job.hpp"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <new>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/writer.hpp"

namespace zerl {

namespace {

std::vector<std::function<void()>>& exit_hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// Runs the hooks once, newest first; errors in them are dropped, as
// flushing at the end of a run must not hide the run's own outcome.
void run_exit_hooks() {
  auto& hooks = exit_hooks();
  while (!hooks.empty()) {
    auto hook = std::move(hooks.back());
    hooks.pop_back();
    try {
      hook();
    } catch (...) {
    }
  }
}

void report_unhandled(const std::string& text) {
  run_exit_hooks();
  try {
    out().flush();
  } catch (...) {
  }
  Writer& e = err();
  e.put("Fatal error: exception ");
  e.put(text);
  e.put('\n');
  e.flush_quietly();
}

// The guard region below the job stack; a fault there is a stack overflow.
constexpr std::size_t kGuardBytes = std::size_t{1} << 20;
constexpr std::size_t kAltStackBytes = std::size_t{1} << 16;
std::uintptr_t guard_low = 0;
std::uintptr_t guard_high = 0;

void write_all(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, s, n);
    if (k <= 0) return;
    s += k;
    n -= static_cast<std::size_t>(k);
  }
}

void on_fault(int sig, siginfo_t* info, void*) {
  auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (addr >= guard_low && addr < guard_high) {
    out().flush_quietly();
    err().flush_quietly();
    static const char msg[] = "Fatal error: exception Stack overflow\n";
    write_all(2, msg, sizeof msg - 1);
    _exit(2);
  }
  // Not an overflow: let the fault end the process as it would have.
  signal(sig, SIG_DFL);
}

int finish_normally(int status) {
  run_exit_hooks();
  try {
    out().flush();
  } catch (const Error& e) {
    report_unhandled(e.report());
    return 2;
  }
  err().flush_quietly();
  return status;
}

// Makes this thread's stack overflow end as the stack-overflow report.
void guard_this_thread() {
  static char alt_stack[kAltStackBytes];
  stack_t ss{};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof alt_stack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = on_fault;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, nullptr);
  sigaction(SIGBUS, &sa, nullptr);
}

// The report text of the error being handled; called inside a handler.
std::string current_error_report() {
  try {
    throw;
  } catch (const Error& e) {
    return e.report();
  } catch (const std::bad_alloc&) {
    return OutOfMemory().report();
  } catch (const std::length_error&) {
    // A container asked for more than it can ever hold.
    return OutOfMemory().report();
  } catch (const std::out_of_range&) {
    return InvalidArgument("index out of bounds").report();
  } catch (const std::exception& e) {
    return Failure(e.what()).report();
  }
}

int run_and_report(const std::function<void()>& job) {
  try {
    job();
    return finish_normally(0);
  } catch (const ExitRequest& e) {
    return finish_normally(e.status);
  } catch (...) {
    report_unhandled(current_error_report());
  }
  return 2;
}

// Runs body on a new thread with the big stack and the guard region below
// it, and waits for it. False when no such thread could be made.
bool on_big_stack(const std::function<void()>& body) {
  void* region = mmap(nullptr, kJobStackBytes + kGuardBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (region == MAP_FAILED) return false;
  mprotect(region, kGuardBytes, PROT_NONE);
  guard_low = reinterpret_cast<std::uintptr_t>(region);
  guard_high = guard_low + kGuardBytes;

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, static_cast<char*>(region) + kGuardBytes, kJobStackBytes);
  auto start = [](void* arg) -> void* {
    guard_this_thread();
    (*static_cast<const std::function<void()>*>(arg))();
    // The alternate stack is static: leave it before the thread ends.
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    return nullptr;
  };
  pthread_t thread;
  bool started = pthread_create(&thread, &attr, start, const_cast<std::function<void()>*>(&body)) == 0;
  if (started) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  munmap(region, kJobStackBytes + kGuardBytes);
  return started;
}

}  // namespace

void at_exit(std::function<void()> hook) { exit_hooks().push_back(std::move(hook)); }

int run_job(const std::function<void()>& job) {
  signal(SIGPIPE, SIG_IGN);
  out();
  err();
  int status = 2;
  if (!on_big_stack([&] { status = run_and_report(job); })) {
    report_unhandled(OutOfMemory().report());
  }
  return status;
}

void end_forked_child(const std::function<int()>& body) {
  int status = 2;
  try {
    status = body();
  } catch (const ExitRequest& e) {
    status = e.status;
  } catch (...) {
    std::string text = current_error_report();
    out().flush_quietly();
    Writer& e = err();
    e.put("Fatal error: exception ");
    e.put(text);
    e.put('\n');
  }
  out().flush_quietly();
  err().flush_quietly();
  _exit(status);
}

void with_big_stack(const std::function<void()>& fn) {
  std::exception_ptr failure;
  bool started = on_big_stack([&] {
    try {
      fn();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (!started) throw OutOfMemory();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zerl
