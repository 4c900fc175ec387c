#include "genAndCompTimed.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "runtime/job.hpp"
#include "runtime/writer.hpp"

// Older C libraries name the thread of a thread-directed timer only by the
// union member.
#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace zerl::GenAndComp {

namespace {

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The running arming: its generation (0 when none) and its deadline on the
// monotonic clock; and the generation that the handler saw fire. A firing
// counts for the running arming alone, and only once its deadline has
// passed (give or take a millisecond), so that a late signal of an earlier
// arming, or a signal sent from elsewhere, is ignored.
std::atomic<std::uint64_t> generations{0};
std::atomic<std::uint64_t> armed{0};
std::atomic<std::int64_t> deadline{0};
std::atomic<std::uint64_t> fired{0};
constexpr std::int64_t kSlackNs = 1'000'000;
// Far enough for any limit, near enough for the nanoseconds to fit.
constexpr std::int64_t kMaxSeconds = std::int64_t{1} << 30;

// The wake-up pipe: the handler writes its read end readable. Both ends are
// non-blocking and close-on-exec; made once, before the first alarm.
std::atomic<int> wake_read{-1};
std::atomic<int> wake_write{-1};

void ensure_wake_pipe() {
  if (wake_read.load() >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw SysError(std::string("pipe: ") + std::strerror(errno));
  wake_write.store(fds[1]);
  wake_read.store(fds[0]);
}

void drain_wake_pipe() {
  char buf[64];
  while (::read(wake_read.load(), buf, sizeof buf) > 0) {
  }
}

// The timer of this thread, which signals this thread alone: made at its
// first arming, deleted when the thread ends. A forked child has no timer
// of its parent's, and makes its own.
struct ThreadTimer {
  timer_t id{};
  bool made = false;
};
thread_local ThreadTimer thread_timer;

struct ThreadTimerDeleter {
  ~ThreadTimerDeleter() {
    if (thread_timer.made) timer_delete(thread_timer.id);
  }
};

timer_t this_thread_timer() {
  if (!thread_timer.made) {
    static const int forgotten_in_child = pthread_atfork(nullptr, nullptr, [] { thread_timer.made = false; });
    (void)forgotten_in_child;
    static thread_local ThreadTimerDeleter deleter;
    (void)deleter;
    sigevent ev{};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = SIGALRM;
    ev.sigev_notify_thread_id = gettid();
    if (timer_create(CLOCK_MONOTONIC, &ev, &thread_timer.id) != 0)
      throw SysError(std::string("timer_create: ") + std::strerror(errno));
    thread_timer.made = true;
  }
  return thread_timer.id;
}

}  // namespace

void alarmHandler(int) {
  const int saved = errno;
  const std::uint64_t g = armed.load();
  if (g != 0 && monotonic_ns() >= deadline.load() - kSlackNs) {
    fired.store(g);
    const int fd = wake_write.load();
    if (fd >= 0) {
      const char byte = 0;
      [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
    }
  }
  errno = saved;
}

void checkTimeout() {
  if (detail::alarm_fired()) throw Timeout();
}

namespace detail {

int (*pidfd_open_fn)(int pid) = [](int pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); };
int (*timer_settime_fn)(timer_t, int, const itimerspec*, itimerspec*) = timer_settime;

void arm_alarm(std::int64_t seconds) {
  ensure_wake_pipe();
  drain_wake_pipe();
  const timer_t timer = this_thread_timer();
  const std::int64_t when = monotonic_ns() + std::min(seconds, kMaxSeconds) * 1'000'000'000;
  // Published before the timer runs: its firing finds them.
  deadline.store(when);
  armed.store(generations.fetch_add(1) + 1);
  itimerspec spec{};
  spec.it_value.tv_sec = static_cast<time_t>(when / 1'000'000'000);
  spec.it_value.tv_nsec = static_cast<long>(when % 1'000'000'000);
  if (timer_settime_fn(timer, TIMER_ABSTIME, &spec, nullptr) != 0) {
    armed.store(0);
    throw SysError(std::string("timer_settime: ") + std::strerror(errno));
  }
}

bool disarm_alarm() {
  // Unpublished first: a firing from now on is ignored.
  const std::uint64_t g = armed.exchange(0);
  if (thread_timer.made) {
    const itimerspec stop{};
    timer_settime(thread_timer.id, 0, &stop, nullptr);
  }
  return g != 0 && fired.load() == g;
}

bool alarm_fired() {
  const std::uint64_t g = armed.load(std::memory_order_relaxed);
  return g != 0 && fired.load(std::memory_order_relaxed) == g;
}

bool wait_for(std::span<pollfd> fds, int timeout_ms) {
  ensure_wake_pipe();
  pollfd all[4];
  if (fds.size() >= std::size(all)) throw InvalidArgument("wait_for: too many descriptors");
  std::copy(fds.begin(), fds.end(), all);
  const std::size_t wake = fds.size();
  all[wake] = {wake_read.load(), POLLIN, 0};
  for (;;) {
    if (alarm_fired()) return false;
    const int n = poll(all, wake + 1, timeout_ms);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SysError(std::string("poll: ") + std::strerror(errno));
    }
    if (alarm_fired()) return false;
    // A byte of a firing that counted for no running arming.
    if (all[wake].revents != 0) drain_wake_pipe();
    bool any = false;
    for (std::size_t i = 0; i < wake; ++i) {
      fds[i].revents = all[i].revents;
      any = any || all[i].revents != 0;
    }
    if (any || n == 0) return true;
  }
}

double now() { return static_cast<double>(monotonic_ns()) * 1e-9; }

int fork_flushed() {
  // Whatever is buffered now belongs to the parent alone.
  out().flush();
  err().flush();
  const pid_t pid = fork();
  if (pid < 0) throw SysError(std::string("fork: ") + std::strerror(errno));
  return pid;
}

void Child::reap(int* status) {
  const int pid = std::exchange(pid_, -1);
  while (waitpid(pid, status, 0) < 0) {
    if (errno != EINTR) throw SysError(std::string("waitpid: ") + std::strerror(errno));
  }
}

void Child::end() {
  if (pid_ <= 0) return;
  const int pid = std::exchange(pid_, -1);
  if (kill(pid, SIGKILL) != 0) return;
  int ignored;
  while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
  }
}

namespace {
// How often a child without a pidfd is asked whether it has ended.
constexpr int kEndPollMs = 10;
}  // namespace

ChildEnd::ChildEnd(int pid) : pid_(pid), fd_(pidfd_open_fn(pid)) {
  if (fd_ < 0 && errno != ENOSYS && errno != EPERM) throw SysError(std::string("pidfd_open: ") + std::strerror(errno));
}

ChildEnd::~ChildEnd() {
  if (fd_ >= 0) close(fd_);
}

int ChildEnd::poll_interval_ms() const { return fd_ >= 0 ? -1 : kEndPollMs; }

bool ChildEnd::ended(short revents) const {
  if (fd_ >= 0) return revents != 0;
  // Asked without reaping: the child stays for its own wait.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno != EINTR) throw SysError(std::string("waitid: ") + std::strerror(errno));
  }
  return info.si_pid != 0;
}

timedResult<bool> evaluate_in_child(const std::function<bool()>& work, std::int64_t timeout) {
  const bool noLimit = timeout <= 0;
  Child child(fork_flushed());
  if (child.pid() == 0) end_forked_child([&] { return work() ? 0 : 1; });

  const ChildEnd end(child.pid());
  if (!noLimit) arm_alarm(timeout);
  const double start = now();
  bool ended = false;
  try {
    while (!ended) {
      pollfd fds[1] = {end.poll_entry()};
      if (!wait_for(fds, end.poll_interval_ms())) break;
      ended = end.ended(fds[0].revents);
    }
  } catch (...) {
    if (!noLimit) disarm_alarm();
    throw;
  }
  const double stop = now();
  const bool timedOut = noLimit ? alarm_fired() : disarm_alarm();
  int status = 0;
  if (ended) child.reap(&status);

  // A child that has not ended is killed and reaped on the way out.
  if (timedOut || !ended) {
    if (noLimit) throw AssertFailure(kSource, 129, 8);
    return {TimedOut{}, static_cast<double>(timeout), 0};
  }
  evalOutcome<bool> outcome{Failed{"F2"}};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) outcome = Finished<bool>{true};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1) outcome = Finished<bool>{false};
  return {std::move(outcome), stop - start, 0};
}

}  // namespace detail

}  // namespace zerl::GenAndComp
