// Concepts of the description logic ALCQ and the conversion of graded
// multi-modal K formulas into them.
//
// A concept is an immutable, shared tree like `formula`: a `dl_formula` is
// a one-pointer handle to a pooled, reference-counted node; freeing never
// recurses.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "runtime/node.hpp"

namespace zerl {

// The alternatives, in their order.
enum class DlKind : std::uint8_t {
  DlTop, DlBottom, DlAtom, DlNot, DlSome, DlAll, DlMin, DlMax, DlEquiv, DlImp, DlOr, DlAnd,
};

namespace detail {
// What every concept node starts with; the payloads follow
// (GenAndCompALC.cpp).
struct DlNode {
  explicit DlNode(DlKind k) : kind(k) {}
  std::uint32_t refs = 1;
  DlKind kind;
};
struct DlTree {
  using Node = DlNode;
  static void free(Node* n) noexcept;
  static void take_children(Node* n, Node*& a, Node*& b) noexcept;
  static std::size_t destroy(Node* n) noexcept;
};
struct DlAccess;
}  // namespace detail

class dl_formula {
 public:
  DlKind kind() const { return ref_.get()->kind; }

  // Payload, valid for the alternatives named.
  // DlAtom: the concept name.
  const std::string& name() const;
  // DlSome, DlAll, DlMin, DlMax: the role and whether it is inverted.
  const std::string& role() const;
  bool inverse() const;
  // DlMin, DlMax.
  std::int64_t number() const;
  // DlNot, DlSome, DlAll, DlMin, DlMax: the one concept.
  const dl_formula& arg() const;
  // DlEquiv, DlImp, DlOr, DlAnd.
  const dl_formula& left() const;
  const dl_formula& right() const;

 private:
  friend struct detail::DlAccess;
  explicit dl_formula(NodeRef<detail::DlTree> r) noexcept : ref_(std::move(r)) {}

  NodeRef<detail::DlTree> ref_;
};

dl_formula DlTop();
dl_formula DlBottom();
dl_formula DlAtom(std::string name);
dl_formula DlNot(dl_formula a);
dl_formula DlSome(std::string role, bool inverse, dl_formula a);
dl_formula DlAll(std::string role, bool inverse, dl_formula a);
dl_formula DlMin(std::int64_t n, std::string role, bool inverse, dl_formula a);
dl_formula DlMax(std::int64_t n, std::string role, bool inverse, dl_formula a);
dl_formula DlEquiv(dl_formula a, dl_formula b);
dl_formula DlImp(dl_formula a, dl_formula b);
dl_formula DlOr(dl_formula a, dl_formula b);
dl_formula DlAnd(dl_formula a, dl_formula b);

namespace GenAndComp {

// The concept of a formula of graded multi-modal K; roles are kept as they
// are and never inverted. CoAlgException "Formula is not expressible in
// ALCQ." for nominals and every alternative outside ALCQ.
dl_formula aLCFormula_of_CoAlgFormula(const formula& f);

// The goal's concept alone, the TBox's concepts in order, and an empty list.
using alc_query = std::tuple<std::vector<dl_formula>, std::vector<dl_formula>, std::vector<dl_formula>>;

// Sorts are ignored; the TBox is converted before the goal.
alc_query aLCQuery_of_CoAlgQuery(const std::vector<sortedFormula>& tbox, const sortedFormula& goal);

}  // namespace GenAndComp

}  // namespace zerl
