// Negation normal form and constant folding.
#include <string>
#include <utility>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaRebuild.hpp"

namespace zerl {

namespace {

using detail::keep_or_rebuild;
using detail::with_arg;

// Throws the error used to refuse the temporal kinds AF, EF, AG and EG; op names the caller, as in
// "nnf: CTL should have been removed at this point".
[[noreturn]] void ctl_left(const char* op) {
  throw CoAlgException(std::string(op) + ": CTL should have been removed at this point");
}

[[noreturn]] void not_nnf() { throw CoAlgException("Formula is not in negation normal form."); }

}  // namespace

// Pushes negations down to atoms: positive subformulas stay here, and each negated one goes to
// nnfNeg, so the two functions recurse into each other.
formula nnf(const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::VAR: case Kind::CONST:
    case Kind::CONSTN:
      return f;
    case Kind::NOT:
      // Only a NOT over an AP is kept; a NOT over a variable goes to nnfNeg, which returns the
      // variable itself.
      if (f.arg().kind() == Kind::AP) return f;
      return nnfNeg(f.arg());
    // a EQU b becomes (NOT a OR b) AND (NOT b OR a), so each operand is converted twice, once in
    // each polarity.
    case Kind::EQU: {
      formula pos_a = nnf(f.left());
      formula neg_b = nnfNeg(f.right());
      formula pos_b = nnf(f.right());
      formula neg_a = nnfNeg(f.left());
      return AND(OR(std::move(neg_a), std::move(pos_b)), OR(std::move(neg_b), std::move(pos_a)));
    }
    case Kind::IMP: {
      formula pos_b = nnf(f.right());
      formula neg_a = nnfNeg(f.left());
      return OR(std::move(neg_a), std::move(pos_b));
    }
    // MIN n asks for at least n successors, which is more than n−1: MIN 3 r p becomes MORETHAN 2 r
    // p, and MIN 0 always holds.
    case Kind::MIN:
      if (f.grade() == 0) return TRUE();
      return MORETHAN(f.grade() - 1, f.role(), nnf(f.arg()));
    case Kind::MAX: return MAXEXCEPT(f.grade(), f.role(), nnfNeg(f.arg()));
    case Kind::OR: case Kind::AND: case Kind::NORM: case Kind::NORMN: case Kind::CHC: {
      formula a = nnf(f.left());
      formula b = nnf(f.right());
      return keep_or_rebuild(f, std::move(a), std::move(b));
    }
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG: ctl_left("nnf");
    // Every kind left here has a single argument (AT, EX, AX, the coalition, grade, probability
    // and fixpoint kinds, ID, FUS) and is normalized under the same operator.
    default: return keep_or_rebuild(f, nnf(f.arg()));
  }
}

// The negation normal form of NOT f, built by dualizing each connective and calling nnf where a
// subformula becomes positive again.
formula nnfNeg(const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: return FALSE();
    case Kind::FALSE: return TRUE();
    case Kind::AP: return NOT(f);
    case Kind::NOT: return nnf(f.arg());
    // A variable keeps its sign, because the MU and NU cases below dualize the binder, so
    // occurrences under a negated fixpoint stay positive.
    case Kind::VAR: return f;
    case Kind::CONST: return CONSTN(f.name());
    case Kind::CONSTN: return CONST(f.name());
    case Kind::EQU: {
      formula neg_a = nnfNeg(f.left());
      formula pos_b = nnf(f.right());
      formula neg_b = nnfNeg(f.right());
      formula pos_a = nnf(f.left());
      return OR(AND(std::move(pos_a), std::move(neg_b)), AND(std::move(pos_b), std::move(neg_a)));
    }
    case Kind::IMP: {
      formula neg_b = nnfNeg(f.right());
      formula pos_a = nnf(f.left());
      return AND(std::move(pos_a), std::move(neg_b));
    }
    // NOT (at least n) is at most n−1: MIN 3 r p becomes MAXEXCEPT 2 r (NOT p), and NOT MIN 0 is
    // FALSE.
    case Kind::MIN:
      if (f.grade() == 0) return FALSE();
      return MAXEXCEPT(f.grade() - 1, f.role(), nnfNeg(f.arg()));
    case Kind::MAX: return MORETHAN(f.grade(), f.role(), nnf(f.arg()));
    // De Morgan, right operand first: OR and AND swap, as do NORM and NORMN, while CHC stays CHC
    // over the negated operands.
    case Kind::OR: case Kind::AND: case Kind::NORM: case Kind::NORMN: case Kind::CHC: {
      formula b = nnfNeg(f.right());
      formula a = nnfNeg(f.left());
      switch (f.kind()) {
        case Kind::OR: return AND(std::move(a), std::move(b));
        case Kind::AND: return OR(std::move(a), std::move(b));
        case Kind::NORM: return NORMN(std::move(a), std::move(b));
        case Kind::NORMN: return NORM(std::move(a), std::move(b));
        default: return CHC(std::move(a), std::move(b));
      }
    }
    case Kind::EX: return AX(f.role(), nnfNeg(f.arg()));
    case Kind::AX: return EX(f.role(), nnfNeg(f.arg()));
    case Kind::ENFORCES: return ALLOWS(f.coalition(), nnfNeg(f.arg()));
    case Kind::ALLOWS: return ENFORCES(f.coalition(), nnfNeg(f.arg()));
    case Kind::NENFORCES: return NALLOWS(f.coalition(), f.groups(), nnfNeg(f.arg()));
    case Kind::NALLOWS: return NENFORCES(f.coalition(), f.groups(), nnfNeg(f.arg()));
    // The grade and probability pairs are duals with the same number: NOT MORETHAN 2 r p becomes
    // MAXEXCEPT 2 r (NOT p).
    case Kind::MORETHAN: return MAXEXCEPT(f.grade(), f.role(), nnfNeg(f.arg()));
    case Kind::MAXEXCEPT: return MORETHAN(f.grade(), f.role(), nnfNeg(f.arg()));
    case Kind::ATLEASTPROB: return LESSPROBFAIL(f.prob(), f.role(), nnfNeg(f.arg()));
    case Kind::LESSPROBFAIL: return ATLEASTPROB(f.prob(), f.role(), nnfNeg(f.arg()));
    case Kind::MU: return NU(f.name(), nnfNeg(f.arg()));
    case Kind::NU: return MU(f.name(), nnfNeg(f.arg()));
    case Kind::AT: case Kind::ID: case Kind::FUS: return with_arg(f, nnfNeg(f.arg()));
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG: ctl_left("nnfNeg");
  }
  ctl_left("nnfNeg");  // not reached: every alternative is handled above
}

// Refuses a node that is not in negation normal form, or a temporal one, as
// soon as it is met, before looking below it. Other nodes are folded
// bottom-up, first operand first; only MIN 0 is decided before its argument.
formula simplify(const formula& f) {
  const Kind k = f.kind();
  switch (k) {
    case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::VAR: case Kind::CONST:
    case Kind::CONSTN:
      return f;
    case Kind::NOT:
      // Only a NOT over an AP or a variable is in negation normal form; anything else under NOT
      // throws.
      if (f.arg().kind() == Kind::AP || f.arg().kind() == Kind::VAR) return f;
      not_nnf();
    case Kind::EQU: case Kind::IMP: not_nnf();
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG: ctl_left("nnf");
    // Both operands are folded first, then TRUE and FALSE are absorbed: p AND FALSE gives FALSE,
    // and p OR FALSE gives p.
    case Kind::OR: case Kind::AND: case Kind::NORM: case Kind::NORMN: case Kind::CHC: {
      formula a = simplify(f.left());
      formula b = simplify(f.right());
      const Kind ka = a.kind();
      const Kind kb = b.kind();
      switch (k) {
        case Kind::OR:
          if (ka == Kind::TRUE) return a;
          if (ka == Kind::FALSE) return b;
          if (kb == Kind::TRUE) return b;
          if (kb == Kind::FALSE) return a;
          break;
        case Kind::AND:
          if (ka == Kind::TRUE) return b;
          if (ka == Kind::FALSE) return a;
          if (kb == Kind::TRUE) return a;
          if (kb == Kind::FALSE) return b;
          break;
        // NORM folds only a TRUE right operand and NORMN only a FALSE one; the left operand is
        // never looked at. CHC folds only when both operands are the same constant.
        case Kind::NORM:
          if (kb == Kind::TRUE) return b;
          break;
        case Kind::NORMN:
          if (kb == Kind::FALSE) return b;
          break;
        default:  // CHC
          if (ka == Kind::TRUE && kb == Kind::TRUE) return a;
          if (ka == Kind::FALSE && kb == Kind::FALSE) return a;
          break;
      }
      return keep_or_rebuild(f, std::move(a), std::move(b));
    }
    // MIN 0 becomes TRUE without looking at its argument, so errors below it are not raised; other
    // grades fall through to the unary folding.
    case Kind::MIN:
      if (f.grade() == 0) return TRUE();
      break;
    default: break;
  }
  formula g = simplify(f.arg());
  const Kind kg = g.kind();
  switch (k) {
    case Kind::AT:
      // An AT over a constant or over another AT is dropped, keeping the inner formula; @i i is
      // TRUE and @i NOT i is FALSE.
      if (kg == Kind::TRUE || kg == Kind::FALSE || kg == Kind::AT) return g;
      if (kg == Kind::AP && g.name() == f.name()) return TRUE();
      if (kg == Kind::NOT && g.arg().kind() == Kind::AP && g.arg().name() == f.name()) return FALSE();
      break;
    // EX FALSE and MIN n FALSE (n is at least 1 here) give FALSE.
    case Kind::EX: case Kind::MIN:
      if (kg == Kind::FALSE) return g;
      break;
    case Kind::AX: case Kind::MU: case Kind::NU:
      if (kg == Kind::TRUE) return g;
      break;
    case Kind::MAX:
      if (kg == Kind::FALSE) return TRUE();
      break;
    case Kind::ENFORCES: case Kind::ALLOWS: case Kind::NENFORCES: case Kind::NALLOWS:
    case Kind::ID: case Kind::FUS:
      if (kg == Kind::TRUE || kg == Kind::FALSE) return g;
      break;
    default: break;  // MORETHAN, MAXEXCEPT, ATLEASTPROB, LESSPROBFAIL
  }
  return keep_or_rebuild(f, std::move(g));
}

}  // namespace zerl
