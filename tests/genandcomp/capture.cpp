/*
 * Support for the GenAndComp tests: a scratch directory made on first use and removed at the end
 * of the run, capture of the process's standard output and error around a body, and checks on
 * /proc of whether a process or a process group is still running. A global gtest environment calls
 * GenAndComp_init before the tests and removes the directory afterwards. capture points
 * descriptors 1 and 2 at files in the scratch directory. It flushes the library's out() and err()
 * writers on both sides of the switch, so that buffered text lands on the right side.
 */
#include "capture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "genAndComp.hpp"
#include "runtime/writer.hpp"

namespace zerl::GenAndComp::test {

namespace {

std::string& made_scratch_dir() {
  // Stays empty until scratch_dir makes the directory, so TearDown removes nothing if no test
  // asked for one.
  static std::string dir;
  return dir;
}

// The library is started up as the programs start it, once static
// initialisation is over; the scratch directory goes when the tests end.
struct StartUp : ::testing::Environment {
  void SetUp() override { GenAndComp_init(); }
  void TearDown() override {
    if (!made_scratch_dir().empty()) std::filesystem::remove_all(made_scratch_dir());
  }
};
// Registration runs during static initialisation, and gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const start_up = ::testing::AddGlobalTestEnvironment(new StartUp);

}  // namespace

std::string scratch_dir() {
  std::string& dir = made_scratch_dir();
  if (dir.empty()) {
    std::string pattern = ::testing::TempDir() + "genandcomp_test.XXXXXX";
    // mkdtemp fills in the trailing XXXXXX in place, so pattern then holds the name of the
    // directory it made.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir = pattern;
  }
  return dir;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Captured capture(const std::function<void()>& body) {
  static int round = 0;
  // The counter gives each capture its own pair of files.
  const std::string base = scratch_dir() + "/captured" + std::to_string(round++);
  const std::string paths[2] = {base + ".out", base + ".err"};
  int saved[2];
  for (int fd : {1, 2}) {
    // Flushing before each switch sends text written earlier to the old descriptor rather than
    // into the capture file.
    out().flush();
    err().flush();
    saved[fd - 1] = dup(fd);
    const int f = open(paths[fd - 1].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(f, fd);
    close(f);
  }
  // Flushes the writers into the capture files before the saved descriptors are put back; it runs
  // on both normal and exceptional exit, and the exception is then rethrown.
  auto restore = [&] {
    out().flush_quietly();
    err().flush_quietly();
    for (int fd : {1, 2}) {
      dup2(saved[fd - 1], fd);
      close(saved[fd - 1]);
    }
  };
  try {
    body();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return {read_file(paths[0]), read_file(paths[1])};
}

// With -1 and WNOHANG, waitpid fails with ECHILD only when the process has no children at all, so
// even an unreaped zombie child makes this false.
bool no_children_left() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

namespace {

// The state letter and the process group of /proc/PID/stat, or nothing when
// the process is gone. The name in parentheses may hold any character.
std::optional<std::pair<char, int>> state_and_group(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return std::nullopt;
  // rfind skips the command name, which may itself hold ')' or spaces; after it come the state,
  // the parent pid and the process group.
  std::istringstream rest(stat.substr(stat.rfind(')') + 1));
  char state = 0;
  int ppid = 0, group = 0;
  if (!(rest >> state >> ppid >> group)) return std::nullopt;
  return std::pair{state, group};
}

// A zombie (Z) or dead (X) process counts as not running.
bool runs(const std::optional<std::pair<char, int>>& s) { return s && s->first != 'Z' && s->first != 'X'; }

}  // namespace

bool running(int pid) { return runs(state_and_group(std::to_string(pid))); }

bool group_ends(int pgid) {
  // Rescans every numeric /proc entry every 10 ms until no running process belongs to pgid, or
  // until detail::now() passes its start value + 10.
  const double end = detail::now() + 10;
  for (;;) {
    bool any = false;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
      const std::string name = e.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const auto s = state_and_group(name);
      any = any || (runs(s) && s->second == pgid);
    }
    if (!any) return true;
    if (detail::now() > end) return false;
    usleep(10000);
  }
}

ChildEnds::ChildEnds() {
  // A nonzero parameter, an errno value judging by child_ends_name, emplaces refused_ from
  // detail::pidfd_open_fn and that value; with 0, refused_ stays empty.
  if (GetParam() != 0) refused_.emplace(detail::pidfd_open_fn, GetParam());
}

std::string child_ends_name(const ::testing::TestParamInfo<int>& info) {
  return info.param == 0 ? "pidfd" : info.param == ENOSYS ? "ENOSYS" : "EPERM";
}

// The handler is installed on construction and the previous one is restored on destruction, so it
// holds for the object's lifetime.
AlarmHandler::AlarmHandler() : previous_(detail::install_alarm_handler()) {}
AlarmHandler::~AlarmHandler() { detail::restore_alarm_handler(previous_); }

}  // namespace zerl::GenAndComp::test
