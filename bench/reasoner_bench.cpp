// Times preprocessing one reasoning problem: a goal of about 10^5 nodes
// made of many small fixpoint blocks over K, and a chain of nested
// modalities and fixpoints of 10^4 nodes. Counts the allocations and bytes
// the preprocessing asks for.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>

#include "CoAlgFormula.hpp"
#include "CoAlgMiscPreprocess.hpp"
#include "CoAlgMiscTables.hpp"
#include "MiscSolver.hpp"
#include "runtime/job.hpp"

namespace {

std::size_t g_allocations = 0;
std::size_t g_bytes = 0;

}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  g_bytes += n;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  ++g_allocations;
  g_bytes += n;
  if (void* p = std::aligned_alloc(static_cast<std::size_t>(a), (n + static_cast<std::size_t>(a) - 1) &
                                                                    ~(static_cast<std::size_t>(a) - 1))) {
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace zerl;
using Clock = std::chrono::steady_clock;

// A block: a least fixpoint whose body mixes atoms, boxes and diamonds
// around its variable, inside a greatest fixpoint, about 24 nodes.
formula block(std::mt19937& rng, int i) {
  auto name = [](char c, unsigned n) {
    std::string s(1, c);
    s += std::to_string(n);
    return s;
  };
  auto atom = [&] { return AP(name('p', rng() % 200)); };
  auto role = [&] { return std::string(1, static_cast<char>('a' + rng() % 3)); };
  const std::string x = name('x', static_cast<unsigned>(i)), y = name('y', static_cast<unsigned>(i));
  formula inner = OR(AND(atom(), EX(role(), VAR(x))), AND(NOT(atom()), AX(role(), OR(atom(), VAR(x)))));
  formula mu = MU(x, OR(atom(), AND(inner, EX(role(), atom()))));
  return NU(y, AND(OR(mu, NOT(atom())), AX(role(), AND(VAR(y), atom()))));
}

formula wide(int nodes) {
  std::mt19937 rng(11);
  formula f = block(rng, 0);
  for (std::int64_t i = 1, size = sizeFormula(f); size < nodes; ++i) {
    formula b = block(rng, static_cast<int>(i));
    size += sizeFormula(b) + 1;
    f = (i % 2 ? AND : OR)(f, b);
  }
  return f;
}

// ... mu v3. <a> (p | [b] (v3 & [a] (~p | mu v1. ...))), six nodes a
// level.
formula chain(int nodes) {
  formula f = AP("q");
  for (int i = 0; i < nodes / 6; ++i) {
    std::string v = "v";
    v += std::to_string(i);
    formula step = i % 2 ? EX("a", OR(AP("p"), AX("b", AND(VAR(v), f)))) : AX("a", OR(NOT(AP("p")), f));
    f = i % 2 ? MU(v, step) : step;
  }
  return f;
}

void measure(const char* what, const formula& goal) {
  CoAlgMisc::sortTable = {{functor::MultiModalK(), {0}}};
  const std::size_t a0 = g_allocations, b0 = g_bytes;
  const auto t = Clock::now();
  const CoAlgMisc::preprocessed p =
      CoAlgMisc::ppFormulae(CoAlgMisc::FragNone, [](const std::string&) { return std::optional<std::int64_t>(); },
                            {}, {0, goal});
  const double s = std::chrono::duration<double>(Clock::now() - t).count();
  const std::size_t allocations = g_allocations - a0, bytes = g_bytes - b0;
  const auto nodes = static_cast<double>(sizeFormula(goal));
  std::printf("  %-6s %7.0f nodes, %7lld ids: %.3f s, %.1f allocations and %.0f bytes per node\n", what, nodes,
              static_cast<long long>(MiscSolver::nrFormulae), s, static_cast<double>(allocations) / nodes,
              static_cast<double>(bytes) / nodes);
  (void)p;
}

}  // namespace

int main() {
  return run_job([] {
    CoAlgFormula_init();
    MiscSolver_init();
    CoAlgMisc_init();
    std::printf("preprocessing (ppFormulae):\n");
    measure("wide", wide(100000));
    // Each level is walked with every variable above it in scope: the
    // walk grows with the square of the depth.
    measure("chain", chain(10000));
  });
}
