#include "genAndCompTimed.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace zerl::GenAndComp {

namespace {

std::atomic<bool> fired{false};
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

}  // namespace

void alarmHandler(int) {
  const int saved = errno;
  fired.store(true);
  const int fd = wake_write.load();
  if (fd >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
  }
  errno = saved;
}

void checkTimeout() {
  if (fired.load(std::memory_order_relaxed)) throw Timeout();
}

namespace detail {

void arm_alarm(std::int64_t seconds) {
  ensure_wake_pipe();
  fired.store(false);
  drain_wake_pipe();
  alarm(seconds > UINT_MAX ? UINT_MAX : static_cast<unsigned>(seconds));
}

void disarm_alarm() { alarm(0); }

bool take_alarm() {
  const bool was = fired.exchange(false);
  if (was) drain_wake_pipe();
  return was;
}

bool wait_readable(int fd) {
  ensure_wake_pipe();
  for (;;) {
    if (fired.load()) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_read.load(), POLLIN, 0}};
    const int n = poll(fds, 2, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SysError(std::string("poll: ") + std::strerror(errno));
    }
    if (fired.load()) return false;
    if (fds[0].revents != 0) return true;
  }
}

double now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int fork_flushed() {
  // Whatever is buffered now belongs to the parent alone.
  out().flush();
  err().flush();
  const pid_t pid = fork();
  if (pid < 0) throw SysError(std::string("fork: ") + std::strerror(errno));
  return pid;
}

void reap(int pid, int* status) {
  while (waitpid(pid, status, 0) < 0) {
    if (errno != EINTR) throw SysError(std::string("waitpid: ") + std::strerror(errno));
  }
}

void kill_and_reap(int pid) {
  if (kill(pid, SIGKILL) != 0) return;
  int ignored;
  while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
  }
}

timedResult<bool> evaluate_in_child(const std::function<bool()>& work, std::int64_t timeout) {
  const bool noLimit = timeout <= 0;
  const pid_t pid = fork_flushed();
  if (pid == 0) end_forked_child([&] { return work() ? 0 : 1; });

  // Readable once the child has ended; waited for with the wake-up pipe.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    const int e = errno;
    kill_and_reap(pid);
    throw SysError(std::string("pidfd_open: ") + std::strerror(e));
  }
  if (!noLimit) arm_alarm(timeout);
  const double start = now();
  int status = 0;
  bool ended = false;
  try {
    ended = wait_readable(pidfd);
    if (ended) reap(pid, &status);
  } catch (...) {
    if (!noLimit) disarm_alarm();
    close(pidfd);
    throw;
  }
  const double stop = now();
  if (!noLimit) disarm_alarm();
  close(pidfd);

  if (take_alarm() || !ended) {
    if (noLimit) throw AssertFailure(kSource, 129, 8);
    if (!ended) kill_and_reap(pid);
    return {TimedOut{}, static_cast<double>(timeout), 0};
  }
  evalOutcome<bool> outcome{Failed{"F2"}};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) outcome = Finished<bool>{true};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1) outcome = Finished<bool>{false};
  return {std::move(outcome), stop - start, 0};
}

}  // namespace detail

}  // namespace zerl::GenAndComp
