// Rebuilding a node with new formula arguments and its other payload
// unchanged; shared by the rewriting passes over formulas.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "runtime/error.hpp"

namespace zerl::detail {

// The node f with a new single argument and its other payload unchanged.
inline formula with_arg(const formula& f, formula a) {
  switch (f.kind()) {
    case Kind::NOT: return NOT(std::move(a));
    case Kind::ID: return ID(std::move(a));
    case Kind::AF: return AF(std::move(a));
    case Kind::EF: return EF(std::move(a));
    case Kind::AG: return AG(std::move(a));
    case Kind::EG: return EG(std::move(a));
    case Kind::AT: return AT(f.name(), std::move(a));
    case Kind::MU: return MU(f.name(), std::move(a));
    case Kind::NU: return NU(f.name(), std::move(a));
    case Kind::EX: return EX(f.role(), std::move(a));
    case Kind::AX: return AX(f.role(), std::move(a));
    case Kind::ENFORCES: return ENFORCES(f.coalition(), std::move(a));
    case Kind::ALLOWS: return ALLOWS(f.coalition(), std::move(a));
    case Kind::NENFORCES: return NENFORCES(f.coalition(), f.groups(), std::move(a));
    case Kind::NALLOWS: return NALLOWS(f.coalition(), f.groups(), std::move(a));
    case Kind::MIN: return MIN(f.grade(), f.role(), std::move(a));
    case Kind::MAX: return MAX(f.grade(), f.role(), std::move(a));
    case Kind::MORETHAN: return MORETHAN(f.grade(), f.role(), std::move(a));
    case Kind::MAXEXCEPT: return MAXEXCEPT(f.grade(), f.role(), std::move(a));
    case Kind::ATLEASTPROB: return ATLEASTPROB(f.prob(), f.role(), std::move(a));
    case Kind::LESSPROBFAIL: return LESSPROBFAIL(f.prob(), f.role(), std::move(a));
    case Kind::FUS: return FUS(f.projection(), std::move(a));
    default: throw InvalidArgument("with_arg");
  }
}

// The two-operand node f with new operands.
inline formula with_operands(const formula& f, formula a, formula b) {
  switch (f.kind()) {
    case Kind::OR: return OR(std::move(a), std::move(b));
    case Kind::AND: return AND(std::move(a), std::move(b));
    case Kind::EQU: return EQU(std::move(a), std::move(b));
    case Kind::IMP: return IMP(std::move(a), std::move(b));
    case Kind::NORM: return NORM(std::move(a), std::move(b));
    case Kind::NORMN: return NORMN(std::move(a), std::move(b));
    case Kind::CHC: return CHC(std::move(a), std::move(b));
    default: throw InvalidArgument("with_operands");
  }
}

// f with its single argument replaced by a, or f itself when a is that
// argument: unchanged subtrees stay shared.
inline formula keep_or_rebuild(const formula& f, formula a) {
  if (a.same(f.arg())) return f;
  return with_arg(f, std::move(a));
}

inline formula keep_or_rebuild(const formula& f, formula a, formula b) {
  if (a.same(f.left()) && b.same(f.right())) return f;
  return with_operands(f, std::move(a), std::move(b));
}

// Rebuilds f bottom-up on an explicit stack, so that any depth is fine.
// enter(g) is called on the way down and may answer a replacement for g's
// whole subtree (a formula) instead of descending (std::nullopt); leave(g, r)
// is called after g's children, second operand before first, with r = g
// rebuilt over the new children (g itself when none changed), and answers
// the replacement of g.
template <class Enter, class Leave>
formula rebuild_post(const formula& root, Enter&& enter, Leave&& leave) {
  struct Frame {
    const formula* f;
    bool entered;
  };
  std::vector<Frame> work{{&root, false}};
  std::vector<formula> done;
  while (!work.empty()) {
    const Frame fr = work.back();
    const formula& g = *fr.f;
    const Kind k = g.kind();
    if (!fr.entered) {
      if (std::optional<formula> r = enter(g)) {
        done.push_back(std::move(*r));
        work.pop_back();
        continue;
      }
      work.back().entered = true;
      if (is_binary(k)) {
        work.push_back({&g.left(), false});
        work.push_back({&g.right(), false});
      } else if (!is_leaf(k)) {
        work.push_back({&g.arg(), false});
      }
      continue;
    }
    work.pop_back();
    if (is_leaf(k)) {
      done.push_back(leave(g, g));
    } else if (is_binary(k)) {
      formula a = std::move(done.back());
      done.pop_back();
      formula b = std::move(done.back());
      done.back() = leave(g, keep_or_rebuild(g, std::move(a), std::move(b)));
    } else {
      done.back() = leave(g, keep_or_rebuild(g, std::move(done.back())));
    }
  }
  return std::move(done.back());
}

}  // namespace zerl::detail
