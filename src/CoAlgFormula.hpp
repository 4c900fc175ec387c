// The one formula type of every logic, its companions and its errors.
//
// A formula is an immutable, shared tree: a `formula` is a small handle
// (one pointer) to a pooled, reference-counted node (runtime/node.hpp).
// Copying shares; the last handle frees the node, and freeing never
// recurses, so formulas nested millions deep are released safely. Names
// and roles are interned symbols shared by every node that holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/node.hpp"

namespace zerl {

class Writer;

// The alternatives, in their enumeration order; the last four are the
// temporal ones.
enum class Kind : std::uint8_t {
  TRUE, FALSE, AP, NOT, AT, OR, AND, EQU, IMP, EX, AX, ENFORCES, ALLOWS, NENFORCES, NALLOWS,
  MIN, MAX, MORETHAN, MAXEXCEPT, ATLEASTPROB, LESSPROBFAIL, CONST, CONSTN, ID, NORM, NORMN,
  CHC, FUS, MU, NU, VAR, AF, EF, AG, EG,
};

// The shapes of the alternatives.
constexpr bool is_leaf(Kind k) {  // no formula argument
  return k == Kind::TRUE || k == Kind::FALSE || k == Kind::AP || k == Kind::VAR ||
         k == Kind::CONST || k == Kind::CONSTN;
}
constexpr bool is_binary(Kind k) {  // two formula operands
  return k == Kind::OR || k == Kind::AND || k == Kind::EQU || k == Kind::IMP ||
         k == Kind::NORM || k == Kind::NORMN || k == Kind::CHC;
}
constexpr bool is_temporal(Kind k) {
  return k == Kind::AF || k == Kind::EF || k == Kind::AG || k == Kind::EG;
}

// A numerator and a denominator, never reduced or checked.
struct rational {
  std::int64_t num;
  std::int64_t den;
  bool operator==(const rational&) const = default;
};
rational rational_of_int(std::int64_t num, std::int64_t den);
std::string string_of_rational(const rational& r);
std::pair<std::int64_t, std::int64_t> pair_of_rational(const rational& r);

using Coalition = std::vector<std::int64_t>;
using Groups = std::vector<std::vector<std::string>>;

// The absent role.
inline constexpr const char* kDefaultRole = " ";

namespace detail {
// Which kinds of node a subtree holds, known when its root is built.
enum : std::uint8_t { kHoldsTemporal = 1, kHoldsFixpoint = 2 };
constexpr std::uint8_t own_holds(Kind k) {
  if (is_temporal(k)) return kHoldsTemporal;
  return k == Kind::MU || k == Kind::NU || k == Kind::VAR ? kHoldsFixpoint : 0;
}

// What every node starts with; the alternatives' payloads follow
// (CoAlgFormula.cpp).
struct Node {
  Node(Kind k, std::uint8_t below) : kind(k), holds(static_cast<std::uint8_t>(below | own_holds(k))) {}
  std::uint32_t refs = 1;
  Kind kind;
  std::uint8_t holds;
};
struct FormulaTree {
  using Node = detail::Node;
  static void free(Node* n) noexcept;
  static void take_children(Node* n, Node*& a, Node*& b) noexcept;
  static std::size_t destroy(Node* n) noexcept;
};
struct Access;
}  // namespace detail

class formula {
 public:
  Kind kind() const { return ref_.get()->kind; }

  // Payload, valid for the alternatives named.
  // AP, VAR, CONST, CONSTN: the name; AT: the nominal; MU, NU: the variable.
  const std::string& name() const;
  // EX, AX, MIN, MAX, MORETHAN, MAXEXCEPT, ATLEASTPROB, LESSPROBFAIL.
  const std::string& role() const;
  // The one formula argument of a unary, modal or binder alternative.
  const formula& arg() const;
  // The operands of OR, AND, EQU, IMP, NORM, NORMN, CHC.
  const formula& left() const;
  const formula& right() const;
  // ENFORCES, ALLOWS, NENFORCES, NALLOWS.
  const Coalition& coalition() const;
  // NENFORCES, NALLOWS.
  const Groups& groups() const;
  // MIN, MAX, MORETHAN, MAXEXCEPT.
  std::int64_t grade() const;
  // ATLEASTPROB, LESSPROBFAIL.
  const rational& prob() const;
  // FUS: true selects the first component.
  bool projection() const;

  // Whether some node of the formula is AF, EF, AG or EG; whether some node
  // is MU, NU or VAR. Known without a walk.
  bool holds_temporal() const { return (ref_.get()->holds & detail::kHoldsTemporal) != 0; }
  bool holds_fixpoint() const { return (ref_.get()->holds & detail::kHoldsFixpoint) != 0; }

  // The same node (not structural equality; see `equals`).
  bool same(const formula& o) const { return ref_.get() == o.ref_.get(); }

 private:
  friend struct detail::Access;
  explicit formula(NodeRef<detail::FormulaTree> r) noexcept : ref_(std::move(r)) {}

  NodeRef<detail::FormulaTree> ref_;
};

// One node per alternative, no checks (the smart constructors check).
formula TRUE();
formula FALSE();
formula AP(std::string name);
formula NOT(formula a);
formula AT(std::string nominal, formula a);
formula OR(formula a, formula b);
formula AND(formula a, formula b);
formula EQU(formula a, formula b);
formula IMP(formula a, formula b);
formula EX(std::string role, formula a);
formula AX(std::string role, formula a);
formula ENFORCES(Coalition c, formula a);
formula ALLOWS(Coalition c, formula a);
formula NENFORCES(Coalition c, Groups g, formula a);
formula NALLOWS(Coalition c, Groups g, formula a);
formula MIN(std::int64_t n, std::string role, formula a);
formula MAX(std::int64_t n, std::string role, formula a);
formula MORETHAN(std::int64_t n, std::string role, formula a);
formula MAXEXCEPT(std::int64_t n, std::string role, formula a);
formula ATLEASTPROB(rational p, std::string role, formula a);
formula LESSPROBFAIL(rational p, std::string role, formula a);
formula CONST(std::string name);
formula CONSTN(std::string name);
formula ID(formula a);
formula NORM(formula a, formula b);
formula NORMN(formula a, formula b);
formula CHC(formula a, formula b);
formula FUS(bool first, formula a);
formula MU(std::string var, formula a);
formula NU(std::string var, formula a);
formula VAR(std::string var);
formula AF(formula a);
formula EF(formula a);
formula AG(formula a);
formula EG(formula a);

// A sort number and a formula.
struct sortedFormula {
  std::int64_t sort;
  formula f;
};

// Errors of the component.
struct CoAlgException : MessageError {
  explicit CoAlgException(std::string m)
      : MessageError("Zerl.CoAlgFormula.CoAlgException", std::move(m)) {}
};
struct ConversionException : Exception {
  explicit ConversionException(formula f)
      : Exception("Zerl.CoAlgFormula.ConversionException", {ErrorArg::structured()}),
        node(std::move(f)) {}
  formula node;
};
struct NotAltFree : Exception {
  NotAltFree() : Exception("Zerl.CoAlgFormula.NotAltFree") {}
};
struct NotAconjunctive : MessageError {
  explicit NotAconjunctive(std::string m)
      : MessageError("Zerl.CoAlgFormula.NotAconjunctive", std::move(m)) {}
};

// The component's start-up: the name stream starts at 0. The builder
// records need none (see CoAlgFormulaBuilders.hpp).
void CoAlgFormula_init();

// Whether the name is a nominal's: it holds an apostrophe.
bool isNominal(const std::string& name);

// ZERL text. The _buffer forms append to a caller's buffer; print_formula
// writes to w as it walks the formula.
void exportFormula_buffer(std::string& buf, const formula& f);
void print_formula(Writer& w, const formula& f);
std::string exportFormula(const formula& f);
void exportSortedFormula_buffer(std::string& buf, const sortedFormula& sf);
std::string exportSortedFormula(const sortedFormula& sf);
std::string exportQuery(const std::vector<sortedFormula>& tbox, const sortedFormula& goal);
std::string exportQueryParsable(const std::vector<sortedFormula>& tbox, const sortedFormula& goal);
// The alternatives' names with their payloads, for diagnostics.
void debug_buffer_of_formula(std::string& buf, const formula& f);
std::string debug_string_of_formula(const formula& f);

// Runs printer(buffer, value) on a fresh buffer and returns its text.
template <class T, class Printer>
std::string with_printer_buffer(Printer&& printer, const T& value, std::size_t capacity = 128) {
  std::string buf;
  buf.reserve(capacity);
  printer(buf, value);
  return buf;
}

// General operations, smart constructors and shrink trees.

template <class T>
class shrink_tree;

// Symbol count; binders count two. CoAlgException on temporal nodes.
std::int64_t sizeFormula(const formula& f);
std::int64_t sizeSortedFormula(const sortedFormula& f);
// Modal depth; accepts temporal nodes.
std::int64_t depthFormula(const formula& f);
// Calls the visitor on every node in pre-order, first operand first.
void iter(const std::function<void(const formula&)>& visit, const formula& f);
// Rewrites bottom-up: children first (second operand before first), then the
// rebuilt node.
formula convert_post(const std::function<formula(const formula&)>& rewrite, const formula& f);
// Graded operators to boxes and diamonds; ConversionException otherwise.
formula convertToK(const formula& f);
// Boxes and diamonds to graded operators; ConversionException otherwise.
formula convertToGML(const formula& f);
bool has_no_CTL_connectives(const formula& f);
// Structural equality; temporal nodes equal nothing.
bool equals(const formula& a, const formula& b);
CoAlgException mk_exn(std::string message);

// Single nodes with the default role and the checks the type cannot express.
formula const_ap(std::string name);
formula const_nom(std::string name);
formula const_not(formula f);
formula const_at(std::string nominal, formula f);
formula const_or(formula a, formula b);
formula const_and(formula a, formula b);
formula const_equ(formula a, formula b);
formula const_imp(formula a, formula b);
formula const_ex(std::string role, formula f);
formula const_ex(formula f);
formula const_ax(std::string role, formula f);
formula const_ax(formula f);
formula const_min(std::int64_t n, std::string role, formula f);
formula const_min(std::int64_t n, formula f);
formula const_max(std::int64_t n, std::string role, formula f);
formula const_max(std::int64_t n, formula f);
formula const_enforces(Coalition c, formula f);
formula const_allows(Coalition c, formula f);
formula const_nenforces(Coalition c, Groups g, formula f);
formula const_nallows(Coalition c, Groups g, formula f);
formula const_choice(formula a, formula b);
formula const_fusion(bool first, formula f);
formula const_morethan(std::int64_t n, std::string role, formula f);
formula const_morethan(std::int64_t n, formula f);
formula const_maxexcept(std::int64_t n, std::string role, formula f);
formula const_maxexcept(std::int64_t n, formula f);

// The shrink tree of a formula (see ZerlUtils.hpp); never fails.
shrink_tree<formula> parseFormulaToTree(const formula& f);

// Fragment checks. They expect formulas without temporal nodes and raise
// CoAlgException on them.

// No least fixpoint depends on a greatest one or stands beside one, nor
// the other way round.
bool isMuAltFree(const formula& f);
// No conjunction has live least-fixpoint variables on both sides.
bool isMuAconjunctive(const formula& f);
// Every bound variable occurs positively and guarded; CoAlgException
// "formula not monotone" or "formula not guarded" otherwise.
void verifyFormula(const formula& f);

// Normal forms, temporal operators as fixpoints and fresh binder names.

// An equivalent formula without EQU, IMP, MIN and MAX, with NOT only on
// atoms; the node itself where nothing below changes. CoAlgException on
// temporal nodes ("nnf: ..." or, at negative polarity, "nnfNeg: ...").
formula nnf(const formula& f);
// The negation normal form of the negation of f.
formula nnfNeg(const formula& f);
// Folds TRUE and FALSE in a formula in negation normal form; the node
// itself where nothing below changes. CoAlgException otherwise.
formula simplify(const formula& f);

// Replaces AF, EF, AG and EG by fixpoints binding "#tlfp#".
formula convertToMu(const formula& f);
// Sets the process-wide name stream to 0 (start-up).
void gensym_init();
// Draws the next name of the stream: "#gensym" hex "#".
std::string gensym();
// Gives every MU and NU binder a fresh name from the stream, a binder before
// its body and second operands before first ones; free variables and
// temporal nodes are left as they are.
formula uniqueVars(const formula& f);
// The free fixpoint variables, each once, in the order of first occurrence.
std::vector<std::string> freeVariables(const formula& f);
// CoAlgException naming the free variables, if any.
void checkClosed(const formula& f);

}  // namespace zerl
