// Times the largest practical games of the game generators, each built in a
// child process and written in the "parity" format to /dev/null, and
// reports the child's peak memory: laddergame and randomgame with 10^6
// nodes, the Towers of Hanoi with 12 disks, and the elevator game with 5
// storeys up to the number given as the argument (7 by default; each storey
// multiplies the game by about eight, and 8 storeys take over a minute and
// some 4 GB).
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "data/data.hpp"
#include "paritygame/generators.hpp"
#include "paritygame/pg_text.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// In the child: builds the game, writes it, and reports on standard output.
void build_and_write(const std::vector<std::string>& words) {
  zerl::pg_data_init();
  zerl::Generators::init();
  const auto& generator = zerl::Generators::find_generator(words[0]).first;
  const auto t0 = Clock::now();
  const zerl::Paritygame::paritygame g = generator({words.begin() + 1, words.end()});
  const double build = since(t0);
  const auto t1 = Clock::now();
  const std::string text = zerl::Paritygame::game_to_string(g);
  auto w = zerl::Writer::open_file("/dev/null");
  w->put(text);
  w->close();
  const double write = since(t1);
  std::printf("%9zu nodes %9zu edges  build %7.2f s  write %6.2f s  %6.1f MB", zerl::Paritygame::pg_node_count(g),
              zerl::Paritygame::pg_edge_count(g), build, write, static_cast<double>(text.size()) / 1e6);
  std::fflush(stdout);
}

// Runs one case in a child process.
void run_case(const std::vector<std::string>& words) {
  std::string label;
  for (const auto& w : words) label += w + " ";
  std::printf("%-28s", label.c_str());
  std::fflush(stdout);
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) _exit(zerl::run_job([&] { build_and_write(words); }));
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  const double wall = since(t0);
  std::printf("  peak %7.1f MB  (%.2f s in all, status %d)\n", static_cast<double>(ru.ru_maxrss) / 1024.0, wall,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

int main(int argc, char** argv) {
  const int highest = argc > 1 ? std::atoi(argv[1]) : 7;
  run_case({"laddergame", "500000"});
  run_case({"randomgame", "1000000", "1000000", "2", "5"});
  run_case({"towersofhanoi", "12"});
  for (int storeys = 5; storeys <= highest; ++storeys) run_case({"elevatorvergm", std::to_string(storeys)});
}
