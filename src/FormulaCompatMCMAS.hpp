// CTL and ATL formulas of the MCMAS model checker: their own formula type,
// builders that fit the builder records of Formula.hpp, the conversion of
// library formulas, group names of coalitions and the printer.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "CoAlgFormula.hpp"
#include "Formula.hpp"
#include "FormulaCompat.hpp"
#include "runtime/format.hpp"
#include "runtime/node.hpp"

namespace zerl {

// The alternatives, in their enumeration order.
enum class McKind : std::uint8_t {
  McAnd, McOr, McImp, McNot, McAG, McEG, McAX, McEX, McAF, McEF, McAU, McEU,
  McGX, McGF, McGG, McGU, McAtom,
};

namespace detail {
// What every node starts with; the payloads follow (FormulaCompatMCMAS.cpp).
struct McNode {
  explicit McNode(McKind k) : kind(k) {}
  std::uint32_t refs = 1;
  McKind kind;
};
struct McTree {
  using Node = McNode;
  static void free(Node* n) noexcept;
  static void take_children(Node* n, Node*& a, Node*& b) noexcept;
  static std::size_t destroy(Node* n) noexcept;
};
struct McAccess;
}  // namespace detail

// An immutable, shared tree like `formula`: a handle to a pooled,
// reference-counted node; freeing never recurses.
class mcmas_formula {
 public:
  McKind kind() const { return ref_.get()->kind; }
  // McAtom: the atom's name.
  const std::string& name() const;
  // McGX, McGF, McGG, McGU: the group name.
  const std::string& group() const;
  // The one operand of McNot, McAG .. McEF, McGX, McGF, McGG.
  const mcmas_formula& arg() const;
  // The operands of McAnd, McOr, McImp, McAU, McEU, McGU.
  const mcmas_formula& left() const;
  const mcmas_formula& right() const;

  // The same node.
  bool same(const mcmas_formula& o) const { return ref_.get() == o.ref_.get(); }

 private:
  friend struct detail::McAccess;
  explicit mcmas_formula(NodeRef<detail::McTree> r) noexcept : ref_(std::move(r)) {}

  NodeRef<detail::McTree> ref_;
};

// One node per alternative.
mcmas_formula McAnd(mcmas_formula a, mcmas_formula b);
mcmas_formula McOr(mcmas_formula a, mcmas_formula b);
mcmas_formula McImp(mcmas_formula a, mcmas_formula b);
mcmas_formula McNot(mcmas_formula a);
mcmas_formula McAG(mcmas_formula a);
mcmas_formula McEG(mcmas_formula a);
mcmas_formula McAX(mcmas_formula a);
mcmas_formula McEX(mcmas_formula a);
mcmas_formula McAF(mcmas_formula a);
mcmas_formula McEF(mcmas_formula a);
mcmas_formula McAU(mcmas_formula a, mcmas_formula b);
mcmas_formula McEU(mcmas_formula a, mcmas_formula b);
mcmas_formula McGX(std::string group, mcmas_formula a);
mcmas_formula McGF(std::string group, mcmas_formula a);
mcmas_formula McGG(std::string group, mcmas_formula a);
mcmas_formula McGU(std::string group, mcmas_formula a, mcmas_formula b);
mcmas_formula McAtom(std::string name);

namespace FormulaCompat {

// "g", then "_" and the number of each agent in list order.
std::string group_name_of_coal(const Coalition& c);

// TRUE and FALSE become the builders' top and bot, EQU two implications,
// ALLOWS the dual of McGX; EX and AX only of a blank role. A refused
// subformula raises ConvertException with its ZERL text. OR, AND and IMP
// convert their right operand first, EQU its left.
mcmas_formula fmla_of_coalg(const formula& f);

// Break hints of one blank between the parts; no boxes of its own.
// Conjunctions and disjunctions are bracketed, nothing else is.
struct MCMASSyntax {
  using formula_type = mcmas_formula;
  void pp_print_fmla(Formatter& fm, const mcmas_formula& f) const;
};

struct MCMASPropBase {
  using formula_type = mcmas_formula;
  mcmas_formula conj(const mcmas_formula& a, const mcmas_formula& b) const { return McAnd(a, b); }
  mcmas_formula disj(const mcmas_formula& a, const mcmas_formula& b) const { return McOr(a, b); }
  mcmas_formula neg(const mcmas_formula& a) const { return McNot(a); }
  mcmas_formula prop(std::string name) const { return McAtom(std::move(name)); }
  mcmas_formula imp(const mcmas_formula& a, const mcmas_formula& b) const { return McImp(a, b); }
  // p or !p, p and !p.
  mcmas_formula top() const { return McOr(McAtom("p"), McNot(McAtom("p"))); }
  mcmas_formula bot() const { return McAnd(McAtom("p"), McNot(McAtom("p"))); }
  mcmas_formula equiv(const mcmas_formula& a, const mcmas_formula& b) const {
    return McAnd(McImp(a, b), McImp(b, a));
  }
};

// An index that MCMAS has no use for: made from any arguments, braced ones
// included, and ignored.
struct AnyIndex {
  constexpr AnyIndex() = default;
  template <class... T>
  constexpr AnyIndex(T&&...) noexcept {}
};

// box and dia, whatever the index.
struct MCMASModal {
  using formula_type = mcmas_formula;
  using index_type = AnyIndex;
  mcmas_formula box(AnyIndex, const mcmas_formula& a) const { return McAX(a); }
  mcmas_formula dia(AnyIndex, const mcmas_formula& a) const { return McEX(a); }
};

// The coalition operators; the existential ones are the duals of ax, ag
// and af.
struct MCMASATL {
  using formula_type = mcmas_formula;
  using index_type = Coalition;
  mcmas_formula ax(const Coalition& c, const mcmas_formula& a) const {
    return McGX(group_name_of_coal(c), a);
  }
  mcmas_formula af(const Coalition& c, const mcmas_formula& a) const {
    return McGF(group_name_of_coal(c), a);
  }
  mcmas_formula ag(const Coalition& c, const mcmas_formula& a) const {
    return McGG(group_name_of_coal(c), a);
  }
  mcmas_formula ex(const Coalition& c, const mcmas_formula& a) const {
    return McNot(McGX(group_name_of_coal(c), McNot(a)));
  }
  mcmas_formula ef(const Coalition& c, const mcmas_formula& a) const {
    return McNot(McGG(group_name_of_coal(c), McNot(a)));
  }
  mcmas_formula eg(const Coalition& c, const mcmas_formula& a) const {
    return McNot(McGF(group_name_of_coal(c), McNot(a)));
  }
};

// The whole record: group names, the conversion, the printer family, a
// PropLogic, a ModalLogic with K, the CTL operators (index ignored) and ATL.
struct MCMASRecord : FormulaPrinter<MCMASSyntax>, PropWithBig<MCMASPropBase> {
  using formula_type = mcmas_formula;
  using index_type = AnyIndex;

  std::string group_name_of_coal(const Coalition& c) const { return FormulaCompat::group_name_of_coal(c); }
  mcmas_formula fmla_of_coalg(const formula& f) const { return FormulaCompat::fmla_of_coalg(f); }

  mcmas_formula box(AnyIndex, const mcmas_formula& a) const { return McAX(a); }
  mcmas_formula dia(AnyIndex, const mcmas_formula& a) const { return McEX(a); }
  MCMASModal K{};

  mcmas_formula ax(AnyIndex, const mcmas_formula& a) const { return McAX(a); }
  mcmas_formula af(AnyIndex, const mcmas_formula& a) const { return McAF(a); }
  mcmas_formula ag(AnyIndex, const mcmas_formula& a) const { return McAG(a); }
  mcmas_formula ex(AnyIndex, const mcmas_formula& a) const { return McEX(a); }
  mcmas_formula ef(AnyIndex, const mcmas_formula& a) const { return McEF(a); }
  mcmas_formula eg(AnyIndex, const mcmas_formula& a) const { return McEG(a); }
  MCMASATL ATL{};
};

inline constexpr MCMASRecord MCMAS{};

}  // namespace FormulaCompat
}  // namespace zerl
