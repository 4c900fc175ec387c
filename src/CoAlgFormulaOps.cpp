// Measures, traversal, rewriting, conversions, equality, the checked
// constructors and the shrink trees of formulas.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaRebuild.hpp"
#include "ZerlUtils.hpp"

namespace zerl {

using detail::with_arg;
using detail::with_operands;

// Counts nodes, where a fixpoint adds 2, one more than other unary nodes, so MU x.(p OR x) has
// size 2 + 3 = 5; temporal kinds throw.
std::int64_t sizeFormula(const formula& f) {
  const Kind k = f.kind();
  if (is_temporal(k)) throw CoAlgException("sizeFormula: CTL should have been removed at this point");
  if (is_leaf(k)) return 1;
  if (is_binary(k)) return 1 + sizeFormula(f.left()) + sizeFormula(f.right());
  if (k == Kind::MU || k == Kind::NU) return 2 + sizeFormula(f.arg());
  return 1 + sizeFormula(f.arg());
}

// A sorted formula is measured by its formula alone.
std::int64_t sizeSortedFormula(const sortedFormula& f) { return sizeFormula(f.f); }

// Modal nesting depth: Boolean connectives, AT and fixpoints add nothing; the remaining unary
// kinds and NORM, NORMN and CHC add one; CONST and CONSTN count as one. For example, EX (p AND AX
// q) has depth 2.
std::int64_t depthFormula(const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::VAR: return 0;
    case Kind::CONST: case Kind::CONSTN: return 1;
    case Kind::NOT: case Kind::AT: case Kind::MU: case Kind::NU: return depthFormula(f.arg());
    case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP:
      return std::max(depthFormula(f.left()), depthFormula(f.right()));
    case Kind::NORM: case Kind::NORMN: case Kind::CHC:
      return 1 + std::max(depthFormula(f.left()), depthFormula(f.right()));
    default: return 1 + depthFormula(f.arg());
  }
}

// Visits in preorder: the node, then the whole subtree of its first operand, then the second.
void iter(const std::function<void(const formula&)>& visit, const formula& f) {
  visit(f);
  const Kind k = f.kind();
  if (is_leaf(k)) return;
  if (is_binary(k)) {
    iter(visit, f.left());
    iter(visit, f.right());
  } else {
    iter(visit, f.arg());
  }
}

// rebuild_post gets a first function that always returns no value and a second that calls rewrite
// on the rebuilt node.
formula convert_post(const std::function<formula(const formula&)>& rewrite, const formula& f) {
  return detail::rebuild_post(
      f, [](const formula&) { return std::optional<formula>(); },
      [&rewrite](const formula&, const formula& rebuilt) { return rewrite(rebuilt); });
}

// Keeps the plain K connectives and turns each grade form that means a single modality into EX or
// AX: MIN 1 r p gives EX r p, and MAX 0 r p gives AX r (NOT p).
formula convertToK(const formula& f) {
  return convert_post(
      [](const formula& g) -> formula {
        switch (g.kind()) {
          case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::NOT: case Kind::OR:
          case Kind::AND: case Kind::EQU: case Kind::IMP: case Kind::EX: case Kind::AX:
          case Kind::CHC: case Kind::FUS:
            return g;
          case Kind::MIN:
            if (g.grade() == 1) return EX(g.role(), g.arg());
            break;
          case Kind::MAX:
            if (g.grade() == 0) return AX(g.role(), NOT(g.arg()));
            break;
          case Kind::MORETHAN:
            if (g.grade() == 0) return EX(g.role(), g.arg());
            break;
          case Kind::MAXEXCEPT:
            if (g.grade() == 0) return AX(g.role(), g.arg());
            break;
          default: break;
        }
        // Reached by every kind not returned above, including fixpoints and variables, and by
        // grade forms whose grade does not match; the offending node goes into the exception.
        throw ConversionException(g);
      },
      f);
}

// Turns EX into MORETHAN 0 and AX into MAXEXCEPT 0 with the same role and argument; the listed
// kinds pass through, and all others throw ConversionException.
formula convertToGML(const formula& f) {
  return convert_post(
      [](const formula& g) -> formula {
        switch (g.kind()) {
          case Kind::EX: return MORETHAN(0, g.role(), g.arg());
          case Kind::AX: return MAXEXCEPT(0, g.role(), g.arg());
          case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT:
          case Kind::TRUE: case Kind::FALSE: case Kind::AP: case Kind::NOT: case Kind::OR:
          case Kind::AND: case Kind::EQU: case Kind::IMP: case Kind::CHC: case Kind::FUS:
          case Kind::MU: case Kind::NU: case Kind::VAR:
            return g;
          default: throw ConversionException(g);
        }
      },
      f);
}

// Delegates to the formula's own flag for temporal nodes.
bool has_no_CTL_connectives(const formula& f) { return !f.holds_temporal(); }

// Structural equality by kind and fields; temporal kinds are never equal, not even to themselves,
// and any kind not listed is compared as two operands.
bool equals(const formula& a, const formula& b) {
  const Kind k = a.kind();
  if (k != b.kind() || is_temporal(k)) return false;
  switch (k) {
    case Kind::TRUE: case Kind::FALSE: return true;
    case Kind::AP: case Kind::VAR: case Kind::CONST: case Kind::CONSTN: return a.name() == b.name();
    case Kind::NOT: case Kind::ID: return equals(a.arg(), b.arg());
    case Kind::AT: case Kind::MU: case Kind::NU:
      return a.name() == b.name() && equals(a.arg(), b.arg());
    case Kind::EX: case Kind::AX: return a.role() == b.role() && equals(a.arg(), b.arg());
    case Kind::ENFORCES: case Kind::ALLOWS:
      return a.coalition() == b.coalition() && equals(a.arg(), b.arg());
    case Kind::NENFORCES: case Kind::NALLOWS:
      return a.coalition() == b.coalition() && a.groups() == b.groups() && equals(a.arg(), b.arg());
    case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT:
      return a.grade() == b.grade() && a.role() == b.role() && equals(a.arg(), b.arg());
    case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL:
      return a.prob() == b.prob() && a.role() == b.role() && equals(a.arg(), b.arg());
    case Kind::FUS: return a.projection() == b.projection() && equals(a.arg(), b.arg());
    default:  // two operands
      return equals(a.left(), b.left()) && equals(a.right(), b.right());
  }
}

CoAlgException mk_exn(std::string message) { return CoAlgException(std::move(message)); }

// ---------------------------------------------------------------------------
// Checked constructors.

formula const_ap(std::string name) {
  // const_ap and const_nom build the same AP node and differ only in whether isNominal must reject
  // or accept the name.
  if (isNominal(name)) throw CoAlgException("The name indicates a nominal.");
  return AP(std::move(name));
}
formula const_nom(std::string name) {
  if (!isNominal(name)) throw CoAlgException("The name does not indicate a nominal.");
  return AP(std::move(name));
}
formula const_not(formula f) { return NOT(std::move(f)); }
formula const_at(std::string nominal, formula f) { return AT(std::move(nominal), std::move(f)); }
formula const_or(formula a, formula b) { return OR(std::move(a), std::move(b)); }
formula const_and(formula a, formula b) { return AND(std::move(a), std::move(b)); }
formula const_equ(formula a, formula b) { return EQU(std::move(a), std::move(b)); }
formula const_imp(formula a, formula b) { return IMP(std::move(a), std::move(b)); }
formula const_ex(std::string role, formula f) { return EX(std::move(role), std::move(f)); }
// The overloads without a role use kDefaultRole.
formula const_ex(formula f) { return EX(kDefaultRole, std::move(f)); }
formula const_ax(std::string role, formula f) { return AX(std::move(role), std::move(f)); }
formula const_ax(formula f) { return AX(kDefaultRole, std::move(f)); }
formula const_min(std::int64_t n, std::string role, formula f) {
  // Only negative grades are refused; a grade of 0 is accepted.
  if (n < 0) throw CoAlgException("Negative cardinality constraint.");
  return MIN(n, std::move(role), std::move(f));
}
formula const_min(std::int64_t n, formula f) { return const_min(n, kDefaultRole, std::move(f)); }
formula const_max(std::int64_t n, std::string role, formula f) {
  if (n < 0) throw CoAlgException("Negative cardinality constraint.");
  return MAX(n, std::move(role), std::move(f));
}
formula const_max(std::int64_t n, formula f) { return const_max(n, kDefaultRole, std::move(f)); }
formula const_enforces(Coalition c, formula f) { return ENFORCES(std::move(c), std::move(f)); }
formula const_allows(Coalition c, formula f) { return ALLOWS(std::move(c), std::move(f)); }
formula const_nenforces(Coalition c, Groups g, formula f) {
  return NENFORCES(std::move(c), std::move(g), std::move(f));
}
formula const_nallows(Coalition c, Groups g, formula f) {
  return NALLOWS(std::move(c), std::move(g), std::move(f));
}
formula const_choice(formula a, formula b) { return CHC(std::move(a), std::move(b)); }
formula const_fusion(bool first, formula f) { return FUS(first, std::move(f)); }
// MORETHAN and MAXEXCEPT take the grade as given, with no range check here.
formula const_morethan(std::int64_t n, std::string role, formula f) {
  return MORETHAN(n, std::move(role), std::move(f));
}
formula const_morethan(std::int64_t n, formula f) { return MORETHAN(n, kDefaultRole, std::move(f)); }
formula const_maxexcept(std::int64_t n, std::string role, formula f) {
  return MAXEXCEPT(n, std::move(role), std::move(f));
}
formula const_maxexcept(std::int64_t n, formula f) { return MAXEXCEPT(n, kDefaultRole, std::move(f)); }

// ---------------------------------------------------------------------------
// Shrink trees.

shrink_tree<formula> parseFormulaToTree(const formula& f) {
  using Tree = shrink_tree<formula>;
  // A leaf's height counts as 0, whatever height() reports for it.
  auto height = [](const Tree& t) -> std::int64_t { return t.is_leaf() ? 0 : t.height(); };
  const Kind k = f.kind();
  // Leaf kinds become a Leaf holding f.
  if (is_leaf(k)) return Tree::Leaf(f);
  // The rebuild keeps the node itself for its payload.
  if (is_binary(k)) {
    Tree a = parseFormulaToTree(f.left());
    Tree b = parseFormulaToTree(f.right());
    // The height is one above the taller child: a binary node over two leaves has height 1 +
    // max(0, 0) = 1.
    const std::int64_t h = 1 + std::max(height(a), height(b));
    return Tree::Node(
        {std::move(a), std::move(b)},
        [f](const std::vector<formula>& cs) {
          if (cs.empty()) throw Failure("hd");
          if (cs.size() < 2) throw Failure("nth");
          return with_operands(f, cs[0], cs[1]);
        },
        h);
  }
  // A unary node gets one child and a height one above it.
  Tree a = parseFormulaToTree(f.arg());
  const std::int64_t h = 1 + height(a);
  return Tree::Node(
      {std::move(a)},
      [f](const std::vector<formula>& cs) {
        // Only the first child is used as the new argument; an empty list throws Failure "hd".
        if (cs.empty()) throw Failure("hd");
        return with_arg(f, cs[0]);
      },
      h);
}

}  // namespace zerl
