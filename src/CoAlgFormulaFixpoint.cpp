// Temporal operators as fixpoints, fresh binder names, free variables.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaBuilders.hpp"
#include "CoAlgFormulaRebuild.hpp"

namespace zerl {

namespace {


// The name stream: the number of names drawn so far in this process.
std::uint64_t gensym_counter = 0;

// Renamings of the enclosing binders: for each old name, the new names of
// its binders, innermost last.
using Renamings = std::unordered_map<std::string, std::vector<std::string>>;

// Binders get their fresh names on the way down and are rebuilt with them
// on the way up.
formula unique_vars(const formula& f, Renamings& ren) {
  return detail::rebuild_post(
      f,
      [&ren](const formula& g) -> std::optional<formula> {
        if (!g.holds_fixpoint()) return g;
        const Kind k = g.kind();
        if (k == Kind::MU || k == Kind::NU) {
          ren[g.name()].push_back(gensym());
          return std::nullopt;
        }
        if (k == Kind::VAR) {
          auto it = ren.find(g.name());
          if (it == ren.end() || it->second.empty()) return g;
          return VAR(it->second.back());
        }
        if (is_temporal(k)) return g;
        return std::nullopt;
      },
      [&ren](const formula& g, const formula& rebuilt) -> formula {
        const Kind k = g.kind();
        if (k != Kind::MU && k != Kind::NU) return rebuilt;
        std::vector<std::string>& names = ren[g.name()];
        std::string fresh = std::move(names.back());
        names.pop_back();
        return k == Kind::MU ? MU(std::move(fresh), rebuilt.arg()) : NU(std::move(fresh), rebuilt.arg());
      });
}

struct FreeVars {
  std::unordered_map<std::string, std::int64_t> bound;  // binder name -> enclosing count
  std::unordered_set<std::string> seen;
  std::vector<std::string> out;

  void walk(const formula& f) {
    const Kind k = f.kind();
    if (k == Kind::VAR) {
      auto b = bound.find(f.name());
      if ((b == bound.end() || b->second == 0) && seen.insert(f.name()).second)
        out.push_back(f.name());
      return;
    }
    if (is_leaf(k)) return;
    if (is_binary(k)) {
      walk(f.left());
      walk(f.right());
      return;
    }
    if (k == Kind::MU || k == Kind::NU) {
      ++bound[f.name()];
      walk(f.arg());
      --bound[f.name()];
      return;
    }
    walk(f.arg());
  }
};

}  // namespace

formula convertToMu(const formula& f) {
  // The encodings of CTLSyntax at the default role.
  const auto& ctl = CTLSyntax.CTL;
  // Subtrees without temporal nodes stay as they are.
  return detail::rebuild_post(
      f, [](const formula& g) { return g.holds_temporal() ? std::nullopt : std::optional<formula>(g); },
      [&ctl](const formula&, const formula& g) -> formula {
        switch (g.kind()) {
          case Kind::AF: return ctl.af(0, g.arg());
          case Kind::EF: return ctl.ef(0, g.arg());
          case Kind::AG: return ctl.ag(0, g.arg());
          case Kind::EG: return ctl.eg(0, g.arg());
          default: return g;
        }
      });
}

void gensym_init() { gensym_counter = 0; }

std::string gensym() {
  static const char digits[] = "0123456789abcdef";
  char hex[16];
  int len = 0;
  std::uint64_t n = gensym_counter++;
  do {
    hex[len++] = digits[n & 0xf];
    n >>= 4;
  } while (n != 0);
  std::string name = "#gensym";
  while (len > 0) name += hex[--len];
  name += '#';
  return name;
}

formula uniqueVars(const formula& f) {
  Renamings ren;
  return unique_vars(f, ren);
}

// Each free variable once, in the order of its first free occurrence from
// left to right (first operand before second).
std::vector<std::string> freeVariables(const formula& f) {
  FreeVars fv;
  fv.walk(f);
  return std::move(fv.out);
}

void checkClosed(const formula& f) {
  const std::vector<std::string> free = freeVariables(f);
  if (free.empty()) return;
  std::string names;
  for (std::size_t i = 0; i < free.size(); ++i) {
    if (i > 0) names += ' ';
    names += free[i];
  }
  throw CoAlgException(exportFormula(f) + " is not closed because the variables '" + names +
                       "' occur freely");
}

}  // namespace zerl
