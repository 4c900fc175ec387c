// Temporal operators as fixpoints, fresh binder names, free variables.
#include <cstdint>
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

using detail::with_arg;
using detail::with_operands;

// The name stream: the number of names drawn so far in this process.
std::uint64_t gensym_counter = 0;

// Renamings of the enclosing binders: for each old name, the new names of
// its binders, innermost last.
using Renamings = std::unordered_map<std::string, std::vector<std::string>>;

formula unique_vars(const formula& f, Renamings& ren) {
  const Kind k = f.kind();
  switch (k) {
    case Kind::MU: case Kind::NU: {
      std::string fresh = gensym();
      std::vector<std::string>& names = ren[f.name()];
      names.push_back(fresh);
      formula body = unique_vars(f.arg(), ren);
      names.pop_back();
      return k == Kind::MU ? MU(std::move(fresh), std::move(body))
                           : NU(std::move(fresh), std::move(body));
    }
    case Kind::VAR: {
      auto it = ren.find(f.name());
      if (it == ren.end() || it->second.empty()) return f;
      return VAR(it->second.back());
    }
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG: return f;
    default: break;
  }
  if (is_leaf(k)) return f;
  if (is_binary(k)) {
    formula b = unique_vars(f.right(), ren);
    formula a = unique_vars(f.left(), ren);
    return with_operands(f, std::move(a), std::move(b));
  }
  return with_arg(f, unique_vars(f.arg(), ren));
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
  return convert_post(
      [&ctl](const formula& g) -> formula {
        switch (g.kind()) {
          case Kind::AF: return ctl.af(0, g.arg());
          case Kind::EF: return ctl.ef(0, g.arg());
          case Kind::AG: return ctl.ag(0, g.arg());
          case Kind::EG: return ctl.eg(0, g.arg());
          default: return g;
        }
      },
      f);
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
