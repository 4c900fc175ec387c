// Fragment checks: alternation-freeness, aconjunctivity, and the
// monotonicity and guardedness of bound variables.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"

namespace zerl {

namespace {

// The fixpoint kind a subformula carries upwards.
enum class Fp { none, least, greatest };

// kind is the fixpoint kind that this subformula passes up to enclosing binders. A fixpoint
// subformula with no remaining free variables passes up none, so it can sit under a binder of
// either kind.
struct AltResult {
  Fp kind;
  std::vector<std::string> names;  // free variables, in order of occurrence
};

// Throws NotAltFree when least and greatest fixpoints meet, either as the kinds of two operands or
// as a binder over a body of the opposite kind. For MU X. NU Y. (X and Y), the NU body names {X,
// Y} with kind none. Dropping Y leaves {X}, so the NU passes up greatest and the MU throws. In MU
// X. (X and NU Y. Y), the NU is closed and passes up none, so nothing throws.
AltResult verifyMuAltFreeInternal(const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::CONST: case Kind::CONSTN:
      return {Fp::none, {}};
    case Kind::VAR:
      return {Fp::none, {f.name()}};
    // NENFORCES and NALLOWS are treated like the other one-operand nodes.
    case Kind::NOT: case Kind::AT: case Kind::EX: case Kind::AX: case Kind::ENFORCES:
    case Kind::ALLOWS: case Kind::NENFORCES: case Kind::NALLOWS: case Kind::MIN: case Kind::MAX:
    case Kind::MORETHAN: case Kind::MAXEXCEPT: case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL:
    case Kind::ID: case Kind::FUS:
      return verifyMuAltFreeInternal(f.arg());
    case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP: case Kind::NORM:
    case Kind::NORMN: case Kind::CHC: {
      AltResult l = verifyMuAltFreeInternal(f.left());
      AltResult r = verifyMuAltFreeInternal(f.right());
      if ((l.kind == Fp::least && r.kind == Fp::greatest) ||
          (l.kind == Fp::greatest && r.kind == Fp::least))
        throw NotAltFree();
      // Whichever operand has a kind passes it on. Both being non-none here means they are equal,
      // so taking the left one loses nothing.
      Fp k = l.kind == Fp::none ? r.kind : l.kind;
      l.names.insert(l.names.end(), std::make_move_iterator(r.names.begin()),
                     std::make_move_iterator(r.names.end()));
      return {k, std::move(l.names)};
    }
    case Kind::MU: case Kind::NU: {
      bool least = f.kind() == Kind::MU;
      AltResult b = verifyMuAltFreeInternal(f.arg());
      if (b.kind == (least ? Fp::greatest : Fp::least)) throw NotAltFree();
      // std::erase drops every copy of the bound name, since a variable that occurs twice is
      // listed twice.
      std::erase(b.names, f.name());
      if (b.names.empty()) return {Fp::none, {}};
      return {least ? Fp::least : Fp::greatest, std::move(b.names)};
    }
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG:
      break;
  }
  // CTL kinds break out of the switch to reach this throw, and so does any kind the switch does
  // not list.
  throw CoAlgException("verifyMuAltFree: CTL should have been removed at this point");
}

using NameSet = std::set<std::string>;

// live holds the names of enclosing MU binders that no NU of the same name hides. The function
// returns the live names occurring in f and throws NotAconjunctive when both operands of an AND
// contain one. MU X. (X and EX X) gets {X} on both sides and throws. MU X. (X or EX X) passes, and
// the MU erases X, leaving an empty result.
NameSet verifyMuAconjunctiveInternal(const formula& f, const NameSet& live) {
  switch (f.kind()) {
    case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::CONST: case Kind::CONSTN:
      return {};
    case Kind::VAR:
      if (live.contains(f.name())) return {f.name()};
      return {};
    case Kind::NOT: case Kind::AT: case Kind::EX: case Kind::AX: case Kind::ENFORCES:
    case Kind::ALLOWS: case Kind::NENFORCES: case Kind::NALLOWS: case Kind::MIN: case Kind::MAX:
    case Kind::MORETHAN: case Kind::MAXEXCEPT: case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL:
    case Kind::ID: case Kind::FUS:
      return verifyMuAconjunctiveInternal(f.arg(), live);
    case Kind::AND: {
      NameSet a = verifyMuAconjunctiveInternal(f.left(), live);
      NameSet b = verifyMuAconjunctiveInternal(f.right(), live);
      if (!a.empty() && !b.empty()) throw NotAconjunctive("736");
      // merge moves b's names into a, so a becomes the union.
      a.merge(b);
      return a;
    }
    // The other two-operand nodes: right operand first, no test.
    case Kind::OR: case Kind::EQU: case Kind::IMP: case Kind::NORM: case Kind::NORMN:
    case Kind::CHC: {
      NameSet b = verifyMuAconjunctiveInternal(f.right(), live);
      NameSet a = verifyMuAconjunctiveInternal(f.left(), live);
      a.merge(b);
      return a;
    }
    // The name is live only inside the body and is erased from the result. An enclosing AND
    // therefore sees only variables of binders above it.
    case Kind::MU: {
      NameSet inner = live;
      inner.insert(f.name());
      NameSet r = verifyMuAconjunctiveInternal(f.arg(), inner);
      r.erase(f.name());
      return r;
    }
    case Kind::NU: {
      // An inner greatest fixpoint hides an outer least-fixpoint variable.
      if (!live.contains(f.name())) return verifyMuAconjunctiveInternal(f.arg(), live);
      // Dropping the name means occurrences below bind to this NU and are not reported.
      NameSet inner = live;
      inner.erase(f.name());
      return verifyMuAconjunctiveInternal(f.arg(), inner);
    }
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG:
      break;
  }
  throw CoAlgException("verifyMuAconjunctiveInternal: CTL should have been removed at this point");
}

// Binders in scope, innermost last, each with the number of negations
// between it and the current node.
struct MonoEntry {
  std::string name;
  std::int64_t negations;
};

// Requires every bound occurrence to lie under an even number of NOT nodes counted from its own
// binder. Only NOT changes the counts. MU X. NOT NOT X passes with a count of 2, and MU X. NOT X
// throws with a count of 1.
void verifyMuMonotone(std::vector<MonoEntry>& entries, const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::CONST: case Kind::CONSTN:
      return;
    case Kind::NOT:
      // Every binder in scope gets the extra negation, and the decrement afterwards restores the
      // counts for sibling subtrees.
      for (auto& e : entries) ++e.negations;
      verifyMuMonotone(entries, f.arg());
      for (auto& e : entries) --e.negations;
      return;
    case Kind::AT: case Kind::EX: case Kind::AX: case Kind::ENFORCES: case Kind::ALLOWS:
    case Kind::NENFORCES: case Kind::NALLOWS: case Kind::MIN: case Kind::MAX: case Kind::MORETHAN:
    case Kind::MAXEXCEPT: case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL: case Kind::ID:
    case Kind::FUS:
      verifyMuMonotone(entries, f.arg());
      return;
    case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP: case Kind::NORM:
    case Kind::NORMN: case Kind::CHC:
      verifyMuMonotone(entries, f.left());
      verifyMuMonotone(entries, f.right());
      return;
    case Kind::MU: case Kind::NU:
      // A new binder starts at 0, so negations above it do not count for its variable.
      entries.push_back({f.name(), 0});
      verifyMuMonotone(entries, f.arg());
      entries.pop_back();
      return;
    case Kind::VAR: {
      // Searching from the innermost entry makes a shadowed name resolve to its nearest binder.
      auto it = std::find_if(entries.rbegin(), entries.rend(),
                             [&](const MonoEntry& e) { return e.name == f.name(); });
      // A free variable passes.
      if (it != entries.rend() && it->negations % 2 != 0)
        throw CoAlgException("formula not monotone");
      return;
    }
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG:
      break;
  }
  throw CoAlgException("verifyMuMonotone: CTL should have been removed at this point");
}

// unguarded: the variables bound since the last guarding operator.
void verifyMuGuarded(std::vector<std::string>& unguarded, const formula& f) {
  // NOT, AT and FUS leave the list as it is, and the operators in the case below start an empty
  // one. MU X. EX X therefore passes, while MU X. (p or X) throws because X is still in the list.
  switch (f.kind()) {
    case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::CONST: case Kind::CONSTN:
      return;
    case Kind::NOT: case Kind::AT: case Kind::FUS:
      verifyMuGuarded(unguarded, f.arg());
      return;
    case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP: case Kind::NORM:
    case Kind::NORMN: case Kind::CHC:
      verifyMuGuarded(unguarded, f.left());
      verifyMuGuarded(unguarded, f.right());
      return;
    case Kind::EX: case Kind::AX: case Kind::ENFORCES: case Kind::ALLOWS: case Kind::NENFORCES:
    case Kind::NALLOWS: case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT:
    case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL: case Kind::ID: {
      // The fresh list only receives the binders below this operator, and the caller's list stays
      // untouched.
      std::vector<std::string> none;
      verifyMuGuarded(none, f.arg());
      return;
    }
    case Kind::MU: case Kind::NU:
      unguarded.push_back(f.name());
      verifyMuGuarded(unguarded, f.arg());
      unguarded.pop_back();
      return;
    case Kind::VAR:
      if (std::find(unguarded.begin(), unguarded.end(), f.name()) != unguarded.end())
        throw CoAlgException("formula not guarded");
      return;
    case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG:
      break;
  }
  throw CoAlgException("verifyMuGuarded: CTL should have been removed at this point");
}

}  // namespace

// Only NotAltFree becomes false. A CoAlgException for CTL nodes reaches the caller.
bool isMuAltFree(const formula& f) {
  try {
    verifyMuAltFreeInternal(f);
    return true;
  } catch (const NotAltFree&) {
    return false;
  }
}

// The empty live set means free variables never count towards the test.
bool isMuAconjunctive(const formula& f) {
  try {
    verifyMuAconjunctiveInternal(f, {});
    return true;
  } catch (const NotAconjunctive&) {
    return false;
  }
}

// Checks monotonicity first and then guardedness. Either check may throw CoAlgException, and a
// normal return means both passed.
void verifyFormula(const formula& f) {
  std::vector<MonoEntry> entries;
  verifyMuMonotone(entries, f);
  std::vector<std::string> unguarded;
  verifyMuGuarded(unguarded, f);
}

}  // namespace zerl
