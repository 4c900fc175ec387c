/*
 * Defines the node payloads behind `formula`, the constructors that build them and the accessors
 * that read them. `shape_of` maps each Kind to one payload layout, and every dispatch here goes
 * through it: reading fields, finding a node's children for `take_children`, and picking the
 * concrete type in `destroy`. Each constructor builds its node through `Access::make` with a
 * reference count of 1. The node's `holds` flags are the OR of its own kind's flags and its
 * children's flags. An accessor used on a node that lacks its payload throws `InvalidArgument`
 * through `wrong_payload`. TRUE and FALSE are shared singletons.
 */
#include "CoAlgFormula.hpp"

#include <vector>

#include "runtime/symbol.hpp"

namespace zerl {

namespace detail {

// What a child's subtree holds.
std::uint8_t below(const formula& x);

// The payloads by shape (see shape_of). Child slots are handles, names and
// roles symbols. The common shapes stay within 32 bytes.
struct NamedNode : Node {  // AP VAR CONST CONSTN
  // Named leaves have no children, so their `holds` comes only from own_holds: VAR sets
  // kHoldsFixpoint, and AP, CONST and CONSTN set nothing.
  NamedNode(Kind k, std::string n) : Node(k, 0), name(std::move(n)) {}
  Symbol name;
};
struct UnaryNode : Node {  // NOT ID AF EF AG EG
  // The base Node is initialised before the members, so below(x) reads the child before x is moved
  // into `a`. Example: NOT(AF(p)) gets kHoldsTemporal, because AF sets it and NOT ORs it in.
  UnaryNode(Kind k, formula x) : Node(k, below(x)), a(std::move(x)) {}
  formula a;
};
struct BinaryNode : Node {  // OR AND EQU IMP NORM NORMN CHC
  // The flags of both subtrees are united, e.g. AND(VAR x, AF p) gets 2 | 1 = 3.
  BinaryNode(Kind k, formula x, formula y) : Node(k, below(x) | below(y)), a(std::move(x)), b(std::move(y)) {}
  formula a, b;
};
struct NamedUnaryNode : Node {  // AT EX AX MU NU
  // One `name` field serves as the nominal (AT), the bound variable (MU, NU) or the role (EX, AX);
  // `name()` and `role()` decide which kinds expose it.
  NamedUnaryNode(Kind k, std::string n, formula x) : Node(k, below(x)), name(std::move(n)), a(std::move(x)) {}
  Symbol name;
  formula a;
};
struct CoalitionNode : Node {  // ENFORCES ALLOWS
  CoalitionNode(Kind k, Coalition cs, formula x) : Node(k, below(x)), c(std::move(cs)), a(std::move(x)) {}
  Coalition c;
  formula a;
};
struct GroupsNode : Node {  // NENFORCES NALLOWS
  GroupsNode(Kind k, Coalition cs, Groups gs, formula x)
      : Node(k, below(x)), c(std::move(cs)), g(std::move(gs)), a(std::move(x)) {}
  Coalition c;
  Groups g;
  formula a;
};
// The grade is stored as given; sign and range are not checked.
struct GradedNode : Node {  // MIN MAX MORETHAN MAXEXCEPT
  GradedNode(Kind k, std::int64_t m, std::string r, formula x)
      : Node(k, below(x)), n(m), role(std::move(r)), a(std::move(x)) {}
  std::int64_t n;
  Symbol role;
  formula a;
};
struct ProbNode : Node {  // ATLEASTPROB LESSPROBFAIL
  // The probability is kept unreduced and unchecked, e.g. 2/4 stays 2/4.
  ProbNode(Kind k, rational q, std::string r, formula x)
      : Node(k, below(x)), p(q), role(std::move(r)), a(std::move(x)) {}
  rational p;
  Symbol role;
  formula a;
};
struct FusionNode : Node {  // FUS
  // The kind is always FUS; `first` is what `projection()` returns.
  FusionNode(bool f, formula x) : Node(Kind::FUS, below(x)), first(f), a(std::move(x)) {}
  bool first;
  formula a;
};

// Compilation fails if any of these listed payloads changes from the stated size.
static_assert(sizeof(NamedNode) == 16 && sizeof(UnaryNode) == 16 && sizeof(BinaryNode) == 24 &&
              sizeof(NamedUnaryNode) == 24 && sizeof(GradedNode) == 32 && sizeof(FusionNode) == 16);

// Payload layouts; Leaf is a bare Node with no fields after the header.
enum class Shape { Leaf, Named, Unary, Binary, NamedUnary, Coalition, Groups, Graded, Prob, Fusion };

// Every Kind needs a case here, since the accessors, destroy and take_children all dispatch on the
// shape; the final return is reached only for a value outside the enumeration.
constexpr Shape shape_of(Kind k) {
  switch (k) {
    case Kind::TRUE: case Kind::FALSE: return Shape::Leaf;
    case Kind::AP: case Kind::VAR: case Kind::CONST: case Kind::CONSTN: return Shape::Named;
    case Kind::NOT: case Kind::ID: case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG:
      return Shape::Unary;
    case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP: case Kind::NORM:
    case Kind::NORMN: case Kind::CHC:
      return Shape::Binary;
    case Kind::AT: case Kind::EX: case Kind::AX: case Kind::MU: case Kind::NU:
      return Shape::NamedUnary;
    case Kind::ENFORCES: case Kind::ALLOWS: return Shape::Coalition;
    case Kind::NENFORCES: case Kind::NALLOWS: return Shape::Groups;
    case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT: return Shape::Graded;
    case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL: return Shape::Prob;
    case Kind::FUS: return Shape::Fusion;
  }
  return Shape::Leaf;
}

// The one friend of `formula`. It reaches the private handle and constructor, so node types and
// handles meet only here.
struct Access {
  template <class N, class... A>
  static formula make(A&&... args) {
    // Allocates a node of payload type N, whose Node base starts refs at 1, and wraps it in a
    // handle.
    return formula(NodeRef<FormulaTree>::make<N>(std::forward<A>(args)...));
  }
  static Node* node(const formula& f) { return f.ref_.get(); }
  // Detaches the node pointer from the handle through NodeRef::take, so the caller, not the
  // handle, now releases that child.
  static Node* take(formula& f) { return f.ref_.take(); }
};

// One read suffices, because a child's `holds` already covers its whole subtree.
std::uint8_t below(const formula& x) { return Access::node(x)->holds; }

namespace {

// The formula argument slot of a node with one, for the shapes that have it.
formula* arg_slot(Node* n) {
  // Returns null for Leaf, Named and Binary shapes; arg() turns that null into an error.
  switch (shape_of(n->kind)) {
    case Shape::Unary: return &static_cast<UnaryNode*>(n)->a;
    case Shape::NamedUnary: return &static_cast<NamedUnaryNode*>(n)->a;
    case Shape::Coalition: return &static_cast<CoalitionNode*>(n)->a;
    case Shape::Groups: return &static_cast<GroupsNode*>(n)->a;
    case Shape::Graded: return &static_cast<GradedNode*>(n)->a;
    case Shape::Prob: return &static_cast<ProbNode*>(n)->a;
    case Shape::Fusion: return &static_cast<FusionNode*>(n)->a;
    default: return nullptr;
  }
}

template <class N>
std::size_t destroy_as(Node* n) {
  static_cast<N*>(n)->~N();
  return sizeof(N);
}

// Example message: "formula has no grade".
[[noreturn]] void wrong_payload(const char* what) {
  throw InvalidArgument(std::string("formula has no ") + what);
}

}  // namespace

void FormulaTree::free(Node* n) noexcept { free_nodes<FormulaTree>(n); }

// Assigns a and b only for shapes with children, leaving them untouched for leaves, so callers
// must preset them. Binary nodes give both operands; single-argument shapes give only `a`.
void FormulaTree::take_children(Node* n, Node*& a, Node*& b) noexcept {
  if (shape_of(n->kind) == Shape::Binary) {
    auto* bin = static_cast<BinaryNode*>(n);
    a = Access::take(bin->a);
    b = Access::take(bin->b);
  } else if (formula* slot = arg_slot(n)) {
    a = Access::take(*slot);
  }
}

// The concrete type must be chosen here: Node has no virtual destructor, so destroying as Node
// would skip the payload members' destructors.
std::size_t FormulaTree::destroy(Node* n) noexcept {
  switch (shape_of(n->kind)) {
    case Shape::Leaf: return destroy_as<Node>(n);
    case Shape::Named: return destroy_as<NamedNode>(n);
    case Shape::Unary: return destroy_as<UnaryNode>(n);
    case Shape::Binary: return destroy_as<BinaryNode>(n);
    case Shape::NamedUnary: return destroy_as<NamedUnaryNode>(n);
    case Shape::Coalition: return destroy_as<CoalitionNode>(n);
    case Shape::Groups: return destroy_as<GroupsNode>(n);
    case Shape::Graded: return destroy_as<GradedNode>(n);
    case Shape::Prob: return destroy_as<ProbNode>(n);
    case Shape::Fusion: return destroy_as<FusionNode>(n);
  }
  return sizeof(Node);
}

}  // namespace detail

using detail::Access;
using detail::Shape;
using detail::shape_of;

// Throws for EX and AX even though they share the NamedUnary layout, because their `name` field
// holds a role, which role() returns.
const std::string& formula::name() const {
  const detail::Node* n = ref_.get();
  switch (shape_of(n->kind)) {
    case Shape::Named: return static_cast<const detail::NamedNode*>(n)->name.str();
    case Shape::NamedUnary:
      if (n->kind == Kind::AT || n->kind == Kind::MU || n->kind == Kind::NU)
        return static_cast<const detail::NamedUnaryNode*>(n)->name.str();
      break;
    default: break;
  }
  detail::wrong_payload("name");
}

// Switches on the kind rather than the shape, since EX and AX share their shape with AT, MU and
// NU, which have no role.
const std::string& formula::role() const {
  const detail::Node* n = ref_.get();
  switch (n->kind) {
    case Kind::EX: case Kind::AX: return static_cast<const detail::NamedUnaryNode*>(n)->name.str();
    case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT:
      return static_cast<const detail::GradedNode*>(n)->role.str();
    case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL:
      return static_cast<const detail::ProbNode*>(n)->role.str();
    default: detail::wrong_payload("role");
  }
}

const formula& formula::arg() const {
  // Binary nodes throw "single argument" here; their operands come from left() and right().
  if (const formula* a = detail::arg_slot(ref_.get())) return *a;
  detail::wrong_payload("single argument");
}

const formula& formula::left() const {
  if (shape_of(kind()) != Shape::Binary) detail::wrong_payload("operands");
  return static_cast<const detail::BinaryNode*>(ref_.get())->a;
}

const formula& formula::right() const {
  if (shape_of(kind()) != Shape::Binary) detail::wrong_payload("operands");
  return static_cast<const detail::BinaryNode*>(ref_.get())->b;
}

const Coalition& formula::coalition() const {
  // Coalition and Groups shapes both carry `c`, so either can answer.
  switch (shape_of(kind())) {
    case Shape::Coalition: return static_cast<const detail::CoalitionNode*>(ref_.get())->c;
    case Shape::Groups: return static_cast<const detail::GroupsNode*>(ref_.get())->c;
    default: detail::wrong_payload("coalition");
  }
}

const Groups& formula::groups() const {
  if (shape_of(kind()) != Shape::Groups) detail::wrong_payload("groups");
  return static_cast<const detail::GroupsNode*>(ref_.get())->g;
}

std::int64_t formula::grade() const {
  if (shape_of(kind()) != Shape::Graded) detail::wrong_payload("grade");
  return static_cast<const detail::GradedNode*>(ref_.get())->n;
}

const rational& formula::prob() const {
  if (shape_of(kind()) != Shape::Prob) detail::wrong_payload("probability");
  return static_cast<const detail::ProbNode*>(ref_.get())->p;
}

bool formula::projection() const {
  if (kind() != Kind::FUS) detail::wrong_payload("projection");
  return static_cast<const detail::FusionNode*>(ref_.get())->first;
}

// A function-local static, built once on first call. Every call returns a handle to the same node,
// so TRUE().same(TRUE()) is true.
formula TRUE() {
  static const formula t = Access::make<detail::Node>(Kind::TRUE, 0);
  return t;
}
// Like TRUE: one shared node for all callers.
formula FALSE() {
  static const formula f = Access::make<detail::Node>(Kind::FALSE, 0);
  return f;
}

// Each macro names its function and its Kind after the argument K, so K must be a Kind enumerator.
// The payload type chosen here must match what shape_of gives for that kind.
#define ZERL_NAMED(K) \
  formula K(std::string n) { return Access::make<detail::NamedNode>(Kind::K, std::move(n)); }
#define ZERL_UNARY(K) \
  formula K(formula a) { return Access::make<detail::UnaryNode>(Kind::K, std::move(a)); }
#define ZERL_BINARY(K)                                                                 \
  formula K(formula a, formula b) {                                                    \
    return Access::make<detail::BinaryNode>(Kind::K, std::move(a), std::move(b));      \
  }
#define ZERL_NAMED_UNARY(K)                                                            \
  formula K(std::string n, formula a) {                                                \
    return Access::make<detail::NamedUnaryNode>(Kind::K, std::move(n), std::move(a));  \
  }
#define ZERL_COALITION(K)                                                              \
  formula K(Coalition c, formula a) {                                                  \
    return Access::make<detail::CoalitionNode>(Kind::K, std::move(c), std::move(a));   \
  }
#define ZERL_GROUPS(K)                                                                        \
  formula K(Coalition c, Groups g, formula a) {                                               \
    return Access::make<detail::GroupsNode>(Kind::K, std::move(c), std::move(g), std::move(a)); \
  }
#define ZERL_GRADED(K)                                                                        \
  formula K(std::int64_t n, std::string r, formula a) {                                       \
    return Access::make<detail::GradedNode>(Kind::K, n, std::move(r), std::move(a));          \
  }
#define ZERL_PROB(K)                                                                          \
  formula K(rational p, std::string r, formula a) {                                           \
    return Access::make<detail::ProbNode>(Kind::K, p, std::move(r), std::move(a));            \
  }

// This list and shape_of must agree kind by kind: a node built with one payload type but read
// through another shape's cast would be misread.
ZERL_NAMED(AP)
ZERL_NAMED(VAR)
ZERL_NAMED(CONST)
ZERL_NAMED(CONSTN)
ZERL_UNARY(NOT)
ZERL_UNARY(ID)
ZERL_UNARY(AF)
ZERL_UNARY(EF)
ZERL_UNARY(AG)
ZERL_UNARY(EG)
ZERL_BINARY(OR)
ZERL_BINARY(AND)
ZERL_BINARY(EQU)
ZERL_BINARY(IMP)
ZERL_BINARY(NORM)
ZERL_BINARY(NORMN)
ZERL_BINARY(CHC)
ZERL_NAMED_UNARY(AT)
ZERL_NAMED_UNARY(EX)
ZERL_NAMED_UNARY(AX)
ZERL_NAMED_UNARY(MU)
ZERL_NAMED_UNARY(NU)
ZERL_COALITION(ENFORCES)
ZERL_COALITION(ALLOWS)
ZERL_GROUPS(NENFORCES)
ZERL_GROUPS(NALLOWS)
ZERL_GRADED(MIN)
ZERL_GRADED(MAX)
ZERL_GRADED(MORETHAN)
ZERL_GRADED(MAXEXCEPT)
ZERL_PROB(ATLEASTPROB)
ZERL_PROB(LESSPROBFAIL)

#undef ZERL_NAMED
#undef ZERL_UNARY
#undef ZERL_BINARY
#undef ZERL_NAMED_UNARY
#undef ZERL_COALITION
#undef ZERL_GROUPS
#undef ZERL_GRADED
#undef ZERL_PROB

formula FUS(bool first, formula a) { return Access::make<detail::FusionNode>(first, std::move(a)); }

// No reduction or sign check: (2, 4) stays 2/4 and (1, 0) is stored as it is.
rational rational_of_int(std::int64_t num, std::int64_t den) { return rational{num, den}; }

// Example: {3, 4} gives "3/4".
std::string string_of_rational(const rational& r) {
  return std::to_string(r.num) + "/" + std::to_string(r.den);
}

std::pair<std::int64_t, std::int64_t> pair_of_rational(const rational& r) { return {r.num, r.den}; }

// Resets the name stream that gensym draws from.
void CoAlgFormula_init() { gensym_init(); }

// Example: "a'" is a nominal, "a" is not.
bool isNominal(const std::string& name) { return name.find('\'') != std::string::npos; }

}  // namespace zerl
