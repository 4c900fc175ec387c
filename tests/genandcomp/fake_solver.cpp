// A stand-in for an outside solver: runs its argument words as steps.
//   out:TEXT  a line on standard output     err:TEXT  a line on standard error
//   cat       standard input to standard output
//   fds       "fds:" and the open descriptors, as a line
//   alloc:MB  allocates and touches MB megabytes, and keeps them
//   sleep:MS  sleeps MS milliseconds          exit:N    exits with N
//   kill:SIG  sends itself signal SIG
// With no exit step it exits with 0.
#include <algorithm>
#include <dirent.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  std::vector<char*> kept;
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    const std::string::size_type colon = step.find(':');
    const std::string name = step.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (name == "out") {
      std::printf("%s\n", arg.c_str());
    } else if (name == "err") {
      std::fprintf(stderr, "%s\n", arg.c_str());
    } else if (name == "cat") {
      int c;
      while ((c = std::getchar()) != EOF) std::putchar(c);
    } else if (name == "fds") {
      DIR* d = opendir("/proc/self/fd");
      std::string list = "fds:";
      std::vector<int> fds;
      for (dirent* e; (e = readdir(d)) != nullptr;) {
        if (e->d_name[0] == '.') continue;
        const int fd = std::atoi(e->d_name);
        if (fd != dirfd(d)) fds.push_back(fd);
      }
      closedir(d);
      std::sort(fds.begin(), fds.end());
      for (int fd : fds) list += " " + std::to_string(fd);
      std::printf("%s\n", list.c_str());
    } else if (name == "alloc") {
      const std::size_t bytes = std::strtoull(arg.c_str(), nullptr, 10) << 20;
      char* p = static_cast<char*>(std::malloc(bytes));
      std::memset(p, 1, bytes);
      kept.push_back(p);
    } else if (name == "sleep") {
      std::fflush(nullptr);
      usleep(static_cast<useconds_t>(std::atoi(arg.c_str())) * 1000);
    } else if (name == "exit") {
      std::fflush(nullptr);
      return std::atoi(arg.c_str());
    } else if (name == "kill") {
      std::fflush(nullptr);
      raise(std::atoi(arg.c_str()));
    }
    std::fflush(nullptr);
  }
  for (char* p : kept) std::free(p);
  return 0;
}
