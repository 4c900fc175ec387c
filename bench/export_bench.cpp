// Times exporting a concurrent game frame model of 5 * 10^5 worlds (2 players,
// 2 moves each, 5 atoms at random) as an interpreted system, printing the
// ISPL to /dev/null and freeing it. The world count is the first argument.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "Model.hpp"
#include "ModelCompat.hpp"
#include "runtime/format.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using zerl::functor_element;
namespace Model = zerl::Model;
namespace MC = zerl::ModelCompat;

// Seconds elapsed since t, read from the monotonic steady clock.
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Resident memory now, in KiB.
long rss_kib() {
  // Both stay 0 when /proc/self/statm cannot be opened or its first two fields do not parse, so
  // the function then reports 0.
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  // The second statm field counts resident pages; times 4 gives KiB for 4 KiB pages.
  return resident * 4;
}

long peak_rss_kib() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // ru_maxrss is the largest resident size reached so far, in KiB on Linux, so it never drops
  // after memory is freed.
  return ru.ru_maxrss;
}

// One step of a 64-bit linear congruential generator: the state advances in place and its top 31
// bits are returned.
std::uint64_t next_random(std::uint64_t& s) {
  s = s * 6364136223846793005ULL + 1442695040888963407ULL;
  return s >> 33;
}

// World s<i> maps to (its atom set, (2, 2, map from the profiles (1,1), (1,2), (2,1), (2,2) to a
// drawn successor world)); seed 42 makes every run build the same model.
functor_element cgf_model(int n) {
  std::vector<functor_element> worlds;
  worlds.reserve(n);
  for (int i = 0; i < n; ++i) worlds.push_back(Model::id(std::string("s") += std::to_string(i)));
  std::vector<functor_element> atoms;
  for (int i = 0; i < 5; ++i) atoms.push_back(Model::id(std::string("p") += std::to_string(i)));
  std::vector<functor_element> profiles;
  for (int a = 1; a <= 2; ++a) {
    for (int b = 1; b <= 2; ++b) profiles.push_back(Model::tuple({Model::int_(a), Model::int_(b)}));
  }
  const functor_element two = Model::int_(2);

  std::uint64_t seed = 42;
  zerl::fe_table table(n);
  for (int i = 0; i < n; ++i) {
    std::vector<functor_element> here;
    // The low five bits pick the atoms: a draw ending in binary 10110 gives {p1, p2, p4}.
    const std::uint64_t mask = next_random(seed);
    for (int j = 0; j < 5; ++j) {
      if ((mask >> j) & 1) here.push_back(atoms[j]);
    }
    zerl::fe_table moves(4);
    for (const functor_element& p : profiles) moves.add(p, worlds[next_random(seed) % n]);
    table.add(worlds[i], Model::tuple({Model::set(std::move(here)),
                                        Model::tuple({two, two, Model::func(std::move(moves))})}));
  }
  return Model::func(std::move(table));
}

void run(int n) {
  auto t = Clock::now();
  functor_element model = cgf_model(n);
  const double built = since(t);
  // Read after building, so system_rss below is only what the export adds on top of the model.
  const long model_rss = rss_kib();

  t = Clock::now();
  auto system = std::make_unique<MC::mcmas_system>(MC::mcmas_model_of_cl_model({}, "s0", model));
  const double exported = since(t);
  const long system_rss = rss_kib() - model_rss;

  t = Clock::now();
  auto w = zerl::Writer::open_file("/dev/null");
  {
    zerl::Formatter f(*w);
    MC::I.pp_print_interpreter_system(f, *system);
    f.flush();
  }
  w->close();
  const double printed = since(t);
  // Peak over the whole run so far, covering build, export and print.
  const long rss = peak_rss_kib();

  t = Clock::now();
  // The system goes first, then the model is overwritten with a small integer so its values lose
  // this reference; both releases fall in the free timing.
  system.reset();
  model = Model::int_(0);
  const double freed = since(t);
  std::printf("game model of %d worlds: build %.3f s, export %.3f s, print %.3f s, free %.3f s; "
              "model %ld KiB, system %ld KiB, peak RSS %ld KiB\n",
              n, built, exported, printed, freed, model_rss, system_rss, rss);
}

}  // namespace

int main(int argc, char** argv) {
  zerl::Model_init();
  zerl::with_big_stack([&] { run(argc > 1 ? std::atoi(argv[1]) : 500000); });
}
