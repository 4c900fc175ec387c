// ALCQ concepts and the conversion into them.
#include "GenAndCompALC.hpp"

#include <deque>
#include <unordered_map>
#include <vector>

#include "runtime/conv.hpp"
#include "runtime/symbol.hpp"

namespace zerl {

namespace detail {

// The payloads by alternative: names and roles are symbols.
struct DlAtomNode : DlNode {
  // The name is kept as a Symbol, and name() hands out that symbol's text rather than a copy.
  explicit DlAtomNode(std::string n) : DlNode(DlKind::DlAtom), name(std::move(n)) {}
  Symbol name;
};
struct DlNotNode : DlNode {
  explicit DlNotNode(dl_formula x) : DlNode(DlKind::DlNot), a(std::move(x)) {}
  dl_formula a;
};
// DlSome and DlAll share this layout with DlMin and DlMax; the factories below store number 0 for
// DlSome and DlAll, and number() refuses those two kinds.
struct DlRestrictionNode : DlNode {  // DlSome DlAll DlMin DlMax
  DlRestrictionNode(DlKind k, std::int64_t n, std::string r, bool inv, dl_formula x)
      : DlNode(k), inverse(inv), number(n), role(std::move(r)), a(std::move(x)) {}
  bool inverse;
  std::int64_t number;
  Symbol role;
  dl_formula a;
};
struct DlBinaryNode : DlNode {  // DlEquiv DlImp DlOr DlAnd
  DlBinaryNode(DlKind k, dl_formula x, dl_formula y) : DlNode(k), a(std::move(x)), b(std::move(y)) {}
  dl_formula a, b;
};

// DlAccess is the friend through which this file builds a handle around a new node of payload type
// N and reaches the node behind a handle.
struct DlAccess {
  template <class N, class... A>
  static dl_formula make(A&&... args) {
    return dl_formula(NodeRef<DlTree>::make<N>(std::forward<A>(args)...));
  }
  static const DlNode* node(const dl_formula& c) { return c.ref_.get(); }
  // This detaches the child node from its handle. take_children uses it so that the children are
  // handed back to the caller instead of being released by the parent's destruction.
  static DlNode* take(dl_formula& c) { return c.ref_.take(); }
};

namespace {

// These two tests pick the payload struct to cast to; every kind they accept must really have been
// built with that struct by the factories below.
constexpr bool is_restriction(DlKind k) {
  return k == DlKind::DlSome || k == DlKind::DlAll || k == DlKind::DlMin || k == DlKind::DlMax;
}
constexpr bool is_binary(DlKind k) {
  return k == DlKind::DlEquiv || k == DlKind::DlImp || k == DlKind::DlOr || k == DlKind::DlAnd;
}

// This runs the destructor of the concrete payload type and returns that type's size, which
// destroy passes on as its result.
template <class N>
std::size_t destroy_as(DlNode* n) {
  static_cast<N*>(n)->~N();
  return sizeof(N);
}

[[noreturn]] void wrong_payload(const char* what) {
  throw InvalidArgument(std::string("concept has no ") + what);
}

}  // namespace

void DlTree::free(Node* n) noexcept { free_nodes<DlTree>(n); }

// DlTop, DlBottom and DlAtom have no children, so a and b stay as the caller set them. b is
// written only for the four binary kinds.
void DlTree::take_children(Node* n, Node*& a, Node*& b) noexcept {
  if (n->kind == DlKind::DlNot) {
    a = DlAccess::take(static_cast<DlNotNode*>(n)->a);
  } else if (is_restriction(n->kind)) {
    a = DlAccess::take(static_cast<DlRestrictionNode*>(n)->a);
  } else if (is_binary(n->kind)) {
    a = DlAccess::take(static_cast<DlBinaryNode*>(n)->a);
    b = DlAccess::take(static_cast<DlBinaryNode*>(n)->b);
  }
}

// DlTop and DlBottom are built as a bare DlNode, which is why the fallback destroys a plain
// DlNode. For example, a DlMin node goes through destroy_as<DlRestrictionNode>.
std::size_t DlTree::destroy(Node* n) noexcept {
  if (n->kind == DlKind::DlAtom) return destroy_as<DlAtomNode>(n);
  if (n->kind == DlKind::DlNot) return destroy_as<DlNotNode>(n);
  if (is_restriction(n->kind)) return destroy_as<DlRestrictionNode>(n);
  if (is_binary(n->kind)) return destroy_as<DlBinaryNode>(n);
  return destroy_as<DlNode>(n);
}

}  // namespace detail

using detail::DlAccess;

namespace {

// The kind is checked before the cast. A wrong kind raises InvalidArgument with the text "concept
// has no " plus what, e.g. "concept has no role".
const detail::DlRestrictionNode& restriction_of(const detail::DlNode* n, const char* what) {
  if (!detail::is_restriction(n->kind)) detail::wrong_payload(what);
  return *static_cast<const detail::DlRestrictionNode*>(n);
}

const detail::DlBinaryNode& binary_of(const detail::DlNode* n) {
  if (!detail::is_binary(n->kind)) detail::wrong_payload("operands");
  return *static_cast<const detail::DlBinaryNode*>(n);
}

}  // namespace

const std::string& dl_formula::name() const {
  if (kind() != DlKind::DlAtom) detail::wrong_payload("name");
  return static_cast<const detail::DlAtomNode*>(ref_.get())->name.str();
}

const std::string& dl_formula::role() const { return restriction_of(ref_.get(), "role").role.str(); }

bool dl_formula::inverse() const { return restriction_of(ref_.get(), "inverse flag").inverse; }

// Only DlMin and DlMax qualify here, even though DlSome and DlAll nodes carry a number field too.
std::int64_t dl_formula::number() const {
  if (kind() != DlKind::DlMin && kind() != DlKind::DlMax) detail::wrong_payload("number");
  return static_cast<const detail::DlRestrictionNode*>(ref_.get())->number;
}

// DlNot is tested first because it is no restriction. Any other kind without one argument, such as
// DlAtom, raises "concept has no single concept".
const dl_formula& dl_formula::arg() const {
  if (kind() == DlKind::DlNot) return static_cast<const detail::DlNotNode*>(ref_.get())->a;
  return restriction_of(ref_.get(), "single concept").a;
}

const dl_formula& dl_formula::left() const { return binary_of(ref_.get()).a; }

const dl_formula& dl_formula::right() const { return binary_of(ref_.get()).b; }

namespace {

dl_formula restriction(DlKind k, std::int64_t n, std::string role, bool inverse, dl_formula a) {
  return DlAccess::make<detail::DlRestrictionNode>(k, n, std::move(role), inverse, std::move(a));
}
dl_formula binary(DlKind k, dl_formula a, dl_formula b) {
  return DlAccess::make<detail::DlBinaryNode>(k, std::move(a), std::move(b));
}

}  // namespace

// The function-local static is built once, on the first call. Every later call returns a handle to
// that same node.
dl_formula DlTop() {
  static const dl_formula t = DlAccess::make<detail::DlNode>(DlKind::DlTop);
  return t;
}
dl_formula DlBottom() {
  static const dl_formula b = DlAccess::make<detail::DlNode>(DlKind::DlBottom);
  return b;
}
dl_formula DlAtom(std::string name) { return DlAccess::make<detail::DlAtomNode>(std::move(name)); }
dl_formula DlNot(dl_formula a) { return DlAccess::make<detail::DlNotNode>(std::move(a)); }
dl_formula DlSome(std::string role, bool inverse, dl_formula a) {
  return restriction(DlKind::DlSome, 0, std::move(role), inverse, std::move(a));
}
dl_formula DlAll(std::string role, bool inverse, dl_formula a) {
  return restriction(DlKind::DlAll, 0, std::move(role), inverse, std::move(a));
}
dl_formula DlMin(std::int64_t n, std::string role, bool inverse, dl_formula a) {
  return restriction(DlKind::DlMin, n, std::move(role), inverse, std::move(a));
}
dl_formula DlMax(std::int64_t n, std::string role, bool inverse, dl_formula a) {
  return restriction(DlKind::DlMax, n, std::move(role), inverse, std::move(a));
}
dl_formula DlEquiv(dl_formula a, dl_formula b) { return binary(DlKind::DlEquiv, std::move(a), std::move(b)); }
dl_formula DlImp(dl_formula a, dl_formula b) { return binary(DlKind::DlImp, std::move(a), std::move(b)); }
dl_formula DlOr(dl_formula a, dl_formula b) { return binary(DlKind::DlOr, std::move(a), std::move(b)); }
dl_formula DlAnd(dl_formula a, dl_formula b) { return binary(DlKind::DlAnd, std::move(a), std::move(b)); }

namespace GenAndComp {

namespace {

// The message is the same for nominals and for every formula kind that descend does not handle.
[[noreturn]] void refuse() { throw CoAlgException("Formula is not expressible in ALCQ."); }

// The conversion runs on explicit stacks, so that formulas nested millions
// deep convert in memory of a few words per level. Operands are converted
// left before right; each atom name becomes one shared concept.
class Converter {
 public:
  // The loop keeps two invariants: each Descend step eventually adds exactly one concept to done_,
  // and each Combine step replaces its operands with one concept. So done_ ends holding only the
  // root's concept. For AND(p,q): p is pushed, then AfterLeft schedules Combine under the Descend
  // of q, q is pushed, and Combine builds DlAnd(p,q).
  dl_formula convert(const formula& root) {
    todo_.push_back({&root, Stage::Descend});
    while (!todo_.empty()) {
      // The step is copied before pop_back because a reference to the back element would dangle
      // once it is popped.
      const Step s = todo_.back();
      todo_.pop_back();
      switch (s.stage) {
        case Stage::Descend: descend(*s.f); break;
        case Stage::AfterLeft:
          // Combine goes in before the right operand's Descend so that, with last-in first-out
          // order, it runs only after the right operand is converted.
          todo_.push_back({s.f, Stage::Combine});
          todo_.push_back({&s.f->right(), Stage::Descend});
          break;
        case Stage::Combine: combine(*s.f); break;
      }
    }
    dl_formula c = std::move(done_.back());
    done_.pop_back();
    return c;
  }

 private:
  // A formula to convert; a binary one whose left operand is converted
  // (the last of done_); one whose operands are converted (the last one or
  // two of done_) and wait to be combined.
  enum class Stage : std::uint8_t { Descend, AfterLeft, Combine };
  struct Step {
    const formula* f;
    Stage stage;
  };

  // Leaves push their concept at once. One-argument kinds schedule Combine beneath their argument,
  // and binary kinds schedule AfterLeft beneath their left operand. Any other kind throws partway
  // through, and what was already converted is discarded with the Converter.
  void descend(const formula& f) {
    switch (f.kind()) {
      case Kind::TRUE: done_.push_back(DlTop()); return;
      case Kind::FALSE: done_.push_back(DlBottom()); return;
      case Kind::AP: done_.push_back(atom(f.name())); return;
      case Kind::NOT: case Kind::EX: case Kind::AX: case Kind::MIN: case Kind::MAX:
      case Kind::MORETHAN: case Kind::MAXEXCEPT:
        todo_.push_back({&f, Stage::Combine});
        todo_.push_back({&f.arg(), Stage::Descend});
        return;
      case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP:
        todo_.push_back({&f, Stage::AfterLeft});
        todo_.push_back({&f.left(), Stage::Descend});
        return;
      default: refuse();
    }
  }

  // a is the top of done_, which is the single argument or the right operand. l, just beneath it,
  // is the left operand, so operand order is kept.
  void combine(const formula& f) {
    dl_formula a = pop();
    switch (f.kind()) {
      case Kind::NOT: a = DlNot(std::move(a)); break;
      case Kind::EX: a = DlSome(f.role(), false, std::move(a)); break;
      case Kind::AX: a = DlAll(f.role(), false, std::move(a)); break;
      case Kind::MIN: a = DlMin(f.grade(), f.role(), false, std::move(a)); break;
      case Kind::MAX: a = DlMax(f.grade(), f.role(), false, std::move(a)); break;
      // "More than n" becomes "at least n plus one" through wrap_add.
      case Kind::MORETHAN: a = DlMin(wrap_add(f.grade(), 1), f.role(), false, std::move(a)); break;
      // MAXEXCEPT keeps its grade and negates the argument instead, giving at most n of the role
      // that are not a.
      case Kind::MAXEXCEPT: a = DlMax(f.grade(), f.role(), false, DlNot(std::move(a))); break;
      default: {
        dl_formula l = pop();
        if (f.kind() == Kind::OR) a = DlOr(std::move(l), std::move(a));
        if (f.kind() == Kind::AND) a = DlAnd(std::move(l), std::move(a));
        if (f.kind() == Kind::EQU) a = DlEquiv(std::move(l), std::move(a));
        if (f.kind() == Kind::IMP) a = DlImp(std::move(l), std::move(a));
      }
    }
    done_.push_back(std::move(a));
  }

  dl_formula pop() {
    dl_formula c = std::move(done_.back());
    done_.pop_back();
    return c;
  }

  // Names are symbols: equal names are one text, found by its address.
  const dl_formula& atom(const std::string& name) {
    auto it = atoms_.find(&name);
    if (it != atoms_.end()) return it->second;
    if (isNominal(name)) refuse();
    // unordered_map keeps element addresses stable across rehashing, so the returned reference
    // stays valid. The caller copies it into done_ at once.
    return atoms_.emplace(&name, DlAtom(name)).first->second;
  }

  std::deque<Step> todo_;
  std::vector<dl_formula> done_;
  // The atom cache lives in one Converter, and convert makes a fresh Converter per formula, so
  // atoms are not shared between separate conversions.
  std::unordered_map<const std::string*, dl_formula> atoms_;
};

dl_formula convert(const formula& f) { return Converter().convert(f); }

}  // namespace

dl_formula aLCFormula_of_CoAlgFormula(const formula& f) { return convert(f); }

// Axioms are converted in TBox order before the goal. An axiom outside ALCQ throws before the goal
// is examined.
alc_query aLCQuery_of_CoAlgQuery(const std::vector<sortedFormula>& tbox, const sortedFormula& goal) {
  std::vector<dl_formula> axioms;
  axioms.reserve(tbox.size());
  for (const sortedFormula& sf : tbox) axioms.push_back(convert(sf.f));
  std::vector<dl_formula> goals{convert(goal.f)};
  return {std::move(goals), std::move(axioms), {}};
}

}  // namespace GenAndComp

}  // namespace zerl
