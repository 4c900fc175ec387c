#include "genAndCompExt.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/conv.hpp"

namespace zerl::GenAndComp {

Regexp::Regexp(const std::string& pattern) {
  const int rc = regcomp(&re_, pattern.c_str(), REG_EXTENDED | REG_NOSUB);
  if (rc != 0) {
    char msg[256];
    regerror(rc, &re_, msg, sizeof msg);
    throw InvalidArgument(std::string("Regexp: ") + msg);
  }
}

Regexp::~Regexp() { regfree(&re_); }

bool Regexp::search(const std::string& line) const {
  regmatch_t range[1];
  range[0].rm_so = 0;
  range[0].rm_eo = static_cast<regoff_t>(line.size());
  return regexec(&re_, line.c_str(), 1, range, REG_STARTEND) == 0;
}

namespace {

[[noreturn]] void sys_fail(const char* call) { throw SysError(std::string(call) + ": " + std::strerror(errno)); }

// A descriptor closed when it goes out of scope, unless released before.
class Fd {
 public:
  Fd() = default;
  ~Fd() { close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    close();
    fd_ = fd;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
};

void make_pipe(Pipe& p) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) sys_fail("pipe");
  p.read.reset(fds[0]);
  p.write.reset(fds[1]);
}

void write_all(int fd, const char* s, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, s, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    s += k;
    n -= static_cast<std::size_t>(k);
  }
}

// The solver: a process group of its own, output pipe on standard output
// and error, input pipe on standard input, then the program, but only once
// the guard stands: a byte on the go pipe. The pipe's end without a byte
// means that the caller or the guard is gone. Only async-signal-safe
// calls: the parent may have other threads.
[[noreturn]] void exec_solver(int out_write, int in_read, int go_read, int go_write, char* const* argv) {
  setpgid(0, 0);
  ::close(go_write);
  char go = 0;
  ssize_t k;
  while ((k = ::read(go_read, &go, 1)) < 0 && errno == EINTR) {
  }
  if (k != 1) _exit(127);
  // Copies above 2, so that no dup2 below overwrites a source.
  const int o = fcntl(out_write, F_DUPFD, 3);
  const int i = fcntl(in_read, F_DUPFD, 3);
  if (o >= 0 && i >= 0) {
    dup2(o, 1);
    dup2(o, 2);
    dup2(i, 0);
    ::close(o);
    ::close(i);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv);
  }
  static const char msg[] = "function \"callExt\": external solver not found\n";
  write_all(2, msg, sizeof msg - 1);
  _exit(127);
}

// The guard: a member of the solver's group that kills the group, itself
// included, once the caller has ended, however it ended. The end of the
// thread that made it wakes it (PR_SET_PDEATHSIG); that thread may end
// while the caller lives on, so it asks whether its parent is still the
// caller. The solver starts its program only once the guard stands. Made
// with every signal blocked; only async-signal-safe calls.
[[noreturn]] void guard_solver(pid_t caller, pid_t solver, int go_write) {
  // Outside the solver's group, kill(0) would hit the caller's.
  if (setpgid(0, solver) != 0) _exit(1);
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  // The caller may have ended before the line above took effect.
  const char go = 0;
  if (getppid() == caller) write_all(go_write, &go, 1);
  ::close(go_write);
  sigset_t hup;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  while (getppid() == caller) sigwaitinfo(&hup, nullptr);
  kill(0, SIGKILL);
  _exit(1);
}

// Every signal blocked in this thread while it lives: a child forked
// meanwhile starts with them blocked.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// The solver, which leads a process group of its own: whatever it starts,
// and the guard. The group is killed before the solver is reaped, while
// its id cannot be another's; a run that leaves early kills it.
class SolverGroup {
 public:
  explicit SolverGroup(int pid) : solver_(pid) {}
  ~SolverGroup() { kill_group(); }
  SolverGroup(const SolverGroup&) = delete;
  SolverGroup& operator=(const SolverGroup&) = delete;
  int pid() const { return solver_.pid(); }
  void kill_group() const {
    if (pid() > 0) kill(-pid(), SIGKILL);
  }
  void reap(int* status) { solver_.reap(status); }

 private:
  detail::Child solver_;
};

// The value of a "VmRSS:\t *DIGITS kB" line, or -1.
long vm_rss(const char* line, const char* end) {
  static const char key[] = "VmRSS:\t";
  const std::size_t keylen = sizeof key - 1;
  if (static_cast<std::size_t>(end - line) < keylen || std::memcmp(line, key, keylen) != 0) return -1;
  const char* p = line + keylen;
  while (p < end && *p == ' ') ++p;
  const char* digits = p;
  long v = 0;
  while (p < end && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  if (p == digits || end - p < 3 || std::memcmp(p, " kB", 3) != 0) return -1;
  return v;
}

// The watcher: the largest VmRSS of the status file, read at once and
// then every interval until the caller closes the stop pipe (the solver
// has ended), written in decimal into the memory pipe.
[[noreturn]] void watch_memory(const char* status_path, unsigned interval, int stop_read, int mem_write) {
  long max = 0;
  static char buf[1 << 16];
  const timespec pause{static_cast<time_t>(interval), 0};
  for (;;) {
    const int fd = ::open(status_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    std::size_t len = 0;
    for (;;) {
      const ssize_t k = ::read(fd, buf + len, sizeof buf - len);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      len += static_cast<std::size_t>(k);
      if (len == sizeof buf) break;
    }
    ::close(fd);
    for (const char* line = buf; line < buf + len;) {
      const char* end = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(buf + len - line)));
      if (end == nullptr) end = buf + len;
      const long v = vm_rss(line, end);
      if (v > max) max = v;
      line = end + 1;
    }
    pollfd stop{stop_read, POLLIN, 0};
    if (ppoll(&stop, 1, &pause, nullptr) > 0) break;
  }
  char text[24];
  const int n = std::snprintf(text, sizeof text, "%ld", max);
  write_all(mem_write, text, static_cast<std::size_t>(n));
  _exit(0);
}

[[noreturn]] void feed(const std::optional<std::string>& input, int in_write) {
  if (input) write_all(in_write, input->data(), input->size());
  _exit(0);
}

// One line of the memory pipe as a decimal integer.
std::int64_t read_memory(Fd& fd) {
  std::string text;
  char buf[64];
  for (;;) {
    const ssize_t k = ::read(fd.get(), buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) sys_fail("read");
    if (k == 0) break;
    text.append(buf, static_cast<std::size_t>(k));
  }
  fd.close();
  if (text.empty()) throw EndOfFile();
  const std::size_t nl = text.find('\n');
  if (nl != std::string::npos) text.resize(nl);
  return int_of_string(text);
}

evalOutcome<bool> outcome_of_status(int status, bool answer) {
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return Finished<bool>{answer};
    return Failed{"exited: " + std::to_string(WEXITSTATUS(status))};
  }
  if (WIFSIGNALED(status)) return Failed{"signal: " + std::to_string(WTERMSIG(status))};
  return Failed{"stopped: " + std::to_string(WSTOPSIG(status))};
}

}  // namespace

timedResult<bool> callExt(std::optional<std::int64_t> memWatch, const std::optional<std::string>& input,
                          const std::string& program, const std::vector<std::string>& args,
                          const Regexp& answerPattern, std::int64_t timeout) {
  const bool noLimit = timeout <= 0;
  const std::int64_t interval = memWatch.value_or(0);
  const bool watch = interval > 0;

  // Everything the children use is made before they are.
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // Every pipe is close-on-exec: the solver holds only its own 0, 1 and 2.
  Pipe outp, inp, gop, memp, stopp;
  make_pipe(outp);
  make_pipe(inp);
  make_pipe(gop);
  const pid_t caller = getpid();

  // From here on every child is ended and reaped on every way out.
  SolverGroup solver(detail::fork_flushed());
  if (solver.pid() == 0) exec_solver(outp.write.get(), inp.read.get(), gop.read.get(), gop.write.get(), argv.data());
  // Set on both sides, so that the group is there whichever runs first:
  // whatever the solver starts belongs to it and ends with the run.
  setpgid(solver.pid(), solver.pid());
  outp.write.close();
  inp.read.close();
  gop.read.close();

  // The guard never writes standard output or error: nothing to flush.
  int guard_pid;
  {
    const SignalsBlocked blocked;
    guard_pid = fork();
    if (guard_pid == 0) {
      outp.read.close();
      inp.write.close();
      guard_solver(caller, solver.pid(), gop.write.get());
    }
  }
  if (guard_pid < 0) sys_fail("fork");
  detail::Child guard(guard_pid);
  // The go pipe ends with the guard now: without a guard, no solver.
  gop.write.close();

  detail::Child feeder(detail::fork_flushed());
  if (feeder.pid() == 0) {
    outp.read.close();
    feed(input, inp.write.get());
  }
  inp.write.close();

  if (watch) {
    make_pipe(memp);
    make_pipe(stopp);
  }
  char status_path[48];
  std::snprintf(status_path, sizeof status_path, "/proc/%d/status", solver.pid());
  const auto seconds = static_cast<unsigned>(std::min<std::int64_t>(interval, 1 << 30));
  detail::Child watcher(detail::fork_flushed());
  if (watcher.pid() == 0) {
    if (!watch) _exit(0);
    memp.read.close();
    stopp.write.close();
    outp.read.close();
    watch_memory(status_path, seconds, stopp.read.get(), memp.write.get());
  }
  memp.write.close();
  stopp.read.close();

  const detail::ChildEnd solver_end(solver.pid());
  if (!noLimit) detail::arm_alarm(timeout);
  const double start = detail::now();
  bool answer = false;
  std::string line;
  // A line is searched once it is whole; after a match nothing more is.
  auto scan = [&](const char* p, const char* end) {
    while (!answer && p < end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (nl == nullptr) {
        line.append(p, end);
        return;
      }
      line.append(p, nl);
      answer = answerPattern.search(line);
      line.clear();
      p = nl + 1;
    }
  };
  char buf[1 << 16];
  // One read of at most `most` bytes of the output, scanned; 0 at its end.
  auto read_output = [&](std::size_t most) -> std::size_t {
    for (;;) {
      const ssize_t k = ::read(outp.read.get(), buf, std::min(most, sizeof buf));
      if (k < 0 && errno == EINTR) continue;
      if (k < 0) sys_fail("read");
      scan(buf, buf + k);
      return static_cast<std::size_t>(k);
    }
  };
  // The run lasts until the solver has ended, not until its output has:
  // a solver may close it early, or leave a child that holds it.
  bool output_open = true, ended = false;
  try {
    while (!ended) {
      pollfd fds[2] = {{output_open ? outp.read.get() : -1, POLLIN, 0}, solver_end.poll_entry()};
      if (!detail::wait_for(fds, solver_end.poll_interval_ms())) break;
      if (fds[0].revents != 0) output_open = read_output(sizeof buf) > 0;
      ended = solver_end.ended(fds[1].revents);
    }
    // The solver, when it has not ended, whatever it started, and the guard.
    solver.kill_group();
    stopp.write.close();
    // All an ended solver wrote is in the pipe by now: only that is read,
    // not what a child that holds the pipe might write later.
    int held = 0;
    if (ended && output_open && ioctl(outp.read.get(), FIONREAD, &held) == 0) {
      for (auto left = static_cast<std::size_t>(held); left > 0;) {
        const std::size_t k = read_output(left);
        if (k == 0) break;
        left -= k;
      }
    }
  } catch (...) {
    if (!noLimit) detail::disarm_alarm();
    throw;
  }
  if (!answer && !line.empty()) answer = answerPattern.search(line);
  const double stop = detail::now();
  const bool timedOut = (noLimit ? detail::alarm_fired() : detail::disarm_alarm()) || !ended;
  int status = 0, ignored = 0;
  guard.end();
  solver.reap(&status);
  // Its input has no reader left.
  feeder.end();
  const std::int64_t memory = watch ? read_memory(memp.read) : 0;
  watcher.reap(&ignored);
  if (timedOut) {
    if (noLimit) throw AssertFailure(kSource, 1076, 16);
    return {TimedOut{}, static_cast<double>(timeout), memory};
  }
  return {outcome_of_status(status, answer), stop - start, memory};
}

}  // namespace zerl::GenAndComp
