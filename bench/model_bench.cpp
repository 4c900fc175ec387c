// Times building, printing (to /dev/null) and freeing a model of 10^6
// worlds: every world maps to its atom set and, for two labels, a set of
// three successor worlds. Also a set of all worlds made twice (the second
// call finds the first) and a value nested 10^6 deep.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "Model.hpp"
#include "runtime/format.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using zerl::functor_element;
namespace Model = zerl::Model;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

long peak_rss_kib() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// 64-bit linear congruential step: the state advances in place and its top 31 bits are returned.
std::uint64_t next_random(std::uint64_t& s) {
  s = s * 6364136223846793005ULL + 1442695040888963407ULL;
  return s >> 33;
}

// Writer and formatter are made per call, so each print timing includes opening /dev/null.
void print_to_null(const functor_element& v) {
  auto w = zerl::Writer::open_file("/dev/null");
  zerl::Formatter f(*w);
  zerl::pp_print_functor_element(f, v);
  f.flush();
  w->close();
}

// World s<i> maps to (atom set from the low five bits of a draw, map from labels a0 and a1 to a
// set of three drawn successors); seed 42 fixes the model across runs.
void big_model(int n) {
  auto t = Clock::now();
  std::vector<functor_element> worlds;
  worlds.reserve(n);
  for (int i = 0; i < n; ++i) worlds.push_back(Model::id(std::string("s") += std::to_string(i)));
  std::vector<functor_element> atoms;
  for (int i = 0; i < 5; ++i) atoms.push_back(Model::id(std::string("p") += std::to_string(i)));
  const functor_element labels[] = {Model::id("a0"), Model::id("a1")};

  std::uint64_t seed = 42;
  zerl::fe_table table(n);
  for (int i = 0; i < n; ++i) {
    std::vector<functor_element> here;
    const std::uint64_t mask = next_random(seed);
    for (int j = 0; j < 5; ++j) {
      if ((mask >> j) & 1) here.push_back(atoms[j]);
    }
    zerl::fe_table rel(2);
    for (const functor_element& l : labels) {
      std::vector<functor_element> succ;
      for (int k = 0; k < 3; ++k) succ.push_back(worlds[next_random(seed) % n]);
      rel.add(l, Model::set(std::move(succ)));
    }
    table.add(worlds[i], Model::tuple({Model::set(std::move(here)), Model::func(std::move(rel))}));
  }
  functor_element model = Model::func(std::move(table));
  const double built = since(t);
  // Counted right after building, to set against the count left once everything is freed.
  const std::size_t values = Model::consed_length();

  t = Clock::now();
  print_to_null(model);
  const double printed = since(t);

  t = Clock::now();
  // Built from the worlds in order, then from a reversed copy; the same() check below prints a
  // warning unless both calls give the same shared value.
  functor_element all = Model::set(worlds);
  std::vector<functor_element> reversed(worlds.rbegin(), worlds.rend());
  functor_element again = Model::set(std::move(reversed));
  const double sets = since(t);
  if (!again.same(all)) std::printf("set of all worlds not shared!\n");

  const long rss = peak_rss_kib();
  t = Clock::now();
  // Every holder of the big values drops them: the world list is cleared and model, all and again
  // are set to an integer, so the final consed_length shows what remains.
  worlds.clear();
  model = Model::int_(0);
  all = model;
  again = model;
  const double freed = since(t);
  std::printf("model of %d worlds (%zu values): build %.3f s, print %.3f s, free %.3f s; "
              "set of all worlds twice %.3f s; peak RSS %ld KiB; values left %zu\n",
              n, values, built, printed, freed, sets, rss, Model::consed_length());
}

void deep_value(int n) {
  auto t = Clock::now();
  functor_element v = Model::id("x");
  // Even steps wrap v in a tuple with i mod 7, odd steps in a singleton set: v becomes (x, 0),
  // then {(x, 0)}, then ({(x, 0)}, 2).
  for (int i = 0; i < n; ++i) v = (i % 2 == 0) ? Model::tuple({v, Model::int_(i % 7)}) : Model::set({v});
  const double built = since(t);
  t = Clock::now();
  print_to_null(v);
  const double printed = since(t);
  t = Clock::now();
  // Overwriting v releases the nested value, and the free time covers that.
  v = Model::int_(0);
  std::printf("value nested %d deep: build %.3f s, print %.3f s, free %.3f s\n", n, built, printed, since(t));
}

}  // namespace

int main(int argc, char** argv) {
  zerl::Model_init();
  zerl::with_big_stack([&] {
    // The world count comes from the first argument, 10^6 without one.
    big_model(argc > 1 ? std::atoi(argv[1]) : 1000000);
    deep_value(1'000'000);
  });
  std::printf("peak RSS: %ld KiB\n", peak_rss_kib());
}
