// Rebuilding a node with new formula arguments and its other payload
// unchanged; shared by the rewriting passes over formulas.
#pragma once

#include <utility>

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

}  // namespace zerl::detail
