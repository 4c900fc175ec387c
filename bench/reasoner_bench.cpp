// Times preprocessing one reasoning problem over K, for goals of a few
// shapes at 10^4 and 10^5 nodes: many small fixpoint blocks side by side, a
// chain of nested fixpoints, one whose fixpoints all mention the outermost
// variable, a long conjunction chain and deep modal nesting. Counts the
// allocations and bytes the preprocessing asks for and the most it holds
// at once; each goal runs in a child process of its own, whose largest
// resident size is shown too.
//
// Arguments, all optional: shape names to run (wide, chain, open,
// conjunctions, modal), "small" or "large" to keep one of the two sizes,
// and "inline" to measure in this process (for profilers that do not
// follow children).
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgMiscPreprocess.hpp"
#include "CoAlgMiscTables.hpp"
#include "MiscSolver.hpp"
#include "runtime/job.hpp"

namespace {

std::size_t g_allocations = 0;
std::size_t g_bytes = 0;
std::size_t g_live = 0;
std::size_t g_peak = 0;

void* counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  ++g_allocations;
  const std::size_t n = malloc_usable_size(p);
  g_bytes += n;
  g_live += n;
  if (g_live > g_peak) g_peak = g_live;
  return p;
}
void uncounted(void* p) {
  if (p == nullptr) return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return counted(std::malloc(n == 0 ? 1 : n)); }
void* operator new(std::size_t n, std::align_val_t a) {
  const auto align = static_cast<std::size_t>(a);
  return counted(std::aligned_alloc(align, (n + align - 1) & ~(align - 1)));
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

namespace {

using namespace zerl;
using Clock = std::chrono::steady_clock;

std::string numbered(char c, unsigned n) {
  std::string s(1, c);
  s += std::to_string(n);
  return s;
}

// A block: a least fixpoint whose body mixes atoms, boxes and diamonds
// around its variable, inside a greatest fixpoint, about 24 nodes.
formula block(std::mt19937& rng, int i) {
  auto atom = [&] { return AP(numbered('p', rng() % 200)); };
  auto role = [&] { return std::string(1, static_cast<char>('a' + rng() % 3)); };
  const std::string x = numbered('x', static_cast<unsigned>(i)), y = numbered('y', static_cast<unsigned>(i));
  formula inner = OR(AND(atom(), EX(role(), VAR(x))), AND(NOT(atom()), AX(role(), OR(atom(), VAR(x)))));
  formula mu = MU(x, OR(atom(), AND(inner, EX(role(), atom()))));
  return NU(y, AND(OR(mu, NOT(atom())), AX(role(), AND(VAR(y), atom()))));
}

// Blocks joined by a spine of conjunctions and disjunctions.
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
    const std::string v = numbered('v', static_cast<unsigned>(i));
    formula step = i % 2 ? EX("a", OR(AP("p"), AX("b", AND(VAR(v), f)))) : AX("a", OR(NOT(AP("p")), f));
    f = i % 2 ? MU(v, step) : step;
  }
  return f;
}

// mu X. <a> (p | mu y0. <a> (y0 | mu y1. <a> (y1 | ... X))): every inner
// fixpoint open to the outermost variable, five nodes a level.
formula open_chain(int nodes) {
  formula f = VAR("X");
  for (int i = 0; i < nodes / 5; ++i) {
    const std::string v = numbered('y', static_cast<unsigned>(i));
    f = MU(v, EX("a", OR(VAR(v), f)));
  }
  return MU("X", EX("a", OR(AP("p"), f)));
}

// nu X. p0 & (<a> p1 & (p2 & ... & [a] X)), five nodes every two
// conjuncts.
formula conjunctions(int nodes) {
  formula f = AX("a", VAR("X"));
  for (int i = nodes / 5 * 2; i > 0; --i) {
    formula atom = AP(numbered('p', static_cast<unsigned>(i % 100)));
    f = AND(i % 2 ? EX("a", atom) : atom, f);
  }
  return NU("X", f);
}

// nu X. [a] <b> [a] <b> ... (q & X).
formula modal(int nodes) {
  formula f = AND(AP("q"), VAR("X"));
  for (int i = 0; i < nodes - 4; ++i) f = i % 2 ? EX("b", f) : AX("a", f);
  return NU("X", f);
}

struct shape {
  const char* name;
  formula (*make)(int);
};
constexpr shape kShapes[] = {
    {"wide", wide}, {"chain", chain}, {"open", open_chain}, {"conjunctions", conjunctions}, {"modal", modal}};

void measure(const shape& sh, int size) {
  const formula goal = sh.make(size);
  CoAlgMisc::sortTable = {{functor::MultiModalK(), {0}}};
  const std::size_t a0 = g_allocations, b0 = g_bytes, live0 = g_live;
  g_peak = g_live;
  const auto t = Clock::now();
  CoAlgMisc::ppFormulae(CoAlgMisc::FragNone, [](const std::string&) { return std::optional<std::int64_t>(); }, {},
                        {0, goal});
  const double s = std::chrono::duration<double>(Clock::now() - t).count();
  const auto nodes = static_cast<double>(sizeFormula(goal));
  std::printf("  %-12s %7.0f nodes, %7lld ids: %7.3f s, %7.1f allocations and %8.0f bytes per node, peak %7.1f MB",
              sh.name, nodes, static_cast<long long>(MiscSolver::nrFormulae), s,
              static_cast<double>(g_allocations - a0) / nodes, static_cast<double>(g_bytes - b0) / nodes,
              static_cast<double>(g_peak - live0) / 1e6);
}

// Runs one measurement in a child of at most 8 GiB of address space and
// adds its largest resident size.
void in_child(const shape& sh, int size) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit cap{std::size_t{8} << 30, std::size_t{8} << 30};
    setrlimit(RLIMIT_AS, &cap);
    end_forked_child([&] {
      measure(sh, size);
      std::fflush(stdout);
      return 0;
    });
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::printf(", max RSS %6.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1e3);
  } else {
    std::printf("  %-12s at %d nodes failed\n", sh.name, size);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> only;
  std::vector<int> sizes{10000, 100000};
  bool here = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "inline") == 0) {
      here = true;
    } else if (std::strcmp(argv[i], "small") == 0) {
      sizes = {10000};
    } else if (std::strcmp(argv[i], "large") == 0) {
      sizes = {100000};
    } else {
      only.emplace_back(argv[i]);
    }
  }
  return run_job([&] {
    CoAlgFormula_init();
    MiscSolver_init();
    CoAlgMisc_init();
    std::printf("preprocessing (ppFormulae):\n");
    for (const shape& sh : kShapes) {
      if (!only.empty() && std::find(only.begin(), only.end(), sh.name) == only.end()) continue;
      for (int size : sizes) {
        if (here) {
          measure(sh, size);
          std::printf("\n");
        } else {
          in_child(sh, size);
        }
      }
    }
  });
}
