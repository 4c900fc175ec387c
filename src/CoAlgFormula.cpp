#include "CoAlgFormula.hpp"

#include <vector>

namespace zerl {

namespace detail {

// Every node starts with its count and alternative; the payload depends on
// the alternative (see shape_of).
struct Node {
  std::uint32_t refs = 1;
  Kind kind;
  explicit Node(Kind k) : kind(k) {}
};

struct NamedNode : Node {  // AP VAR CONST CONSTN
  NamedNode(Kind k, std::string n) : Node(k), name(std::move(n)) {}
  std::string name;
};
struct UnaryNode : Node {  // NOT ID AF EF AG EG
  UnaryNode(Kind k, formula x) : Node(k), a(std::move(x)) {}
  formula a;
};
struct BinaryNode : Node {  // OR AND EQU IMP NORM NORMN CHC
  BinaryNode(Kind k, formula x, formula y) : Node(k), a(std::move(x)), b(std::move(y)) {}
  formula a, b;
};
struct NamedUnaryNode : Node {  // AT EX AX MU NU
  NamedUnaryNode(Kind k, std::string n, formula x) : Node(k), name(std::move(n)), a(std::move(x)) {}
  std::string name;
  formula a;
};
struct CoalitionNode : Node {  // ENFORCES ALLOWS
  CoalitionNode(Kind k, Coalition cs, formula x) : Node(k), c(std::move(cs)), a(std::move(x)) {}
  Coalition c;
  formula a;
};
struct GroupsNode : Node {  // NENFORCES NALLOWS
  GroupsNode(Kind k, Coalition cs, Groups gs, formula x)
      : Node(k), c(std::move(cs)), g(std::move(gs)), a(std::move(x)) {}
  Coalition c;
  Groups g;
  formula a;
};
struct GradedNode : Node {  // MIN MAX MORETHAN MAXEXCEPT
  GradedNode(Kind k, std::int64_t m, std::string r, formula x)
      : Node(k), n(m), role(std::move(r)), a(std::move(x)) {}
  std::int64_t n;
  std::string role;
  formula a;
};
struct ProbNode : Node {  // ATLEASTPROB LESSPROBFAIL
  ProbNode(Kind k, rational q, std::string r, formula x)
      : Node(k), p(q), role(std::move(r)), a(std::move(x)) {}
  rational p;
  std::string role;
  formula a;
};
struct FusionNode : Node {  // FUS
  FusionNode(bool f, formula x) : Node(Kind::FUS), first(f), a(std::move(x)) {}
  bool first;
  formula a;
};

enum class Shape { Leaf, Named, Unary, Binary, NamedUnary, Coalition, Groups, Graded, Prob, Fusion };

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

struct Access {
  template <class N, class... A>
  static formula make(A&&... args) {
    return formula(new N(std::forward<A>(args)...));
  }
  static Node* node(const formula& f) { return f.node_; }
  // Takes the node out of a handle that is about to be destroyed.
  static Node* steal(formula& f) {
    Node* n = f.node_;
    f.node_ = nullptr;
    return n;
  }
};

namespace {

// The formula argument slot of a node with one, for the shapes that have it.
formula* arg_slot(Node* n) {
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

void destroy(Node* n) {
  switch (shape_of(n->kind)) {
    case Shape::Leaf: delete n; break;
    case Shape::Named: delete static_cast<NamedNode*>(n); break;
    case Shape::Unary: delete static_cast<UnaryNode*>(n); break;
    case Shape::Binary: delete static_cast<BinaryNode*>(n); break;
    case Shape::NamedUnary: delete static_cast<NamedUnaryNode*>(n); break;
    case Shape::Coalition: delete static_cast<CoalitionNode*>(n); break;
    case Shape::Groups: delete static_cast<GroupsNode*>(n); break;
    case Shape::Graded: delete static_cast<GradedNode*>(n); break;
    case Shape::Prob: delete static_cast<ProbNode*>(n); break;
    case Shape::Fusion: delete static_cast<FusionNode*>(n); break;
  }
}

// Frees a node whose count reached zero, and every child that it held last,
// with an explicit work list instead of recursion.
void free_tree(Node* root) {
  std::vector<Node*> work{root};
  auto drop = [&work](formula& child) {
    Node* c = Access::steal(child);
    if (c != nullptr && --c->refs == 0) work.push_back(c);
  };
  while (!work.empty()) {
    Node* n = work.back();
    work.pop_back();
    if (shape_of(n->kind) == Shape::Binary) {
      auto* b = static_cast<BinaryNode*>(n);
      drop(b->a);
      drop(b->b);
    } else if (formula* a = arg_slot(n)) {
      drop(*a);
    }
    destroy(n);
  }
}

[[noreturn]] void wrong_payload(const char* what) {
  throw InvalidArgument(std::string("formula has no ") + what);
}

}  // namespace

}  // namespace detail

using detail::Access;
using detail::Shape;
using detail::shape_of;

void formula::retain() const noexcept {
  if (node_ != nullptr) ++node_->refs;
}

void formula::release() noexcept {
  if (node_ != nullptr && --node_->refs == 0) detail::free_tree(node_);
  node_ = nullptr;
}

Kind formula::kind() const { return node_->kind; }

const std::string& formula::name() const {
  switch (shape_of(node_->kind)) {
    case Shape::Named: return static_cast<const detail::NamedNode*>(node_)->name;
    case Shape::NamedUnary:
      if (node_->kind == Kind::AT || node_->kind == Kind::MU || node_->kind == Kind::NU)
        return static_cast<const detail::NamedUnaryNode*>(node_)->name;
      break;
    default: break;
  }
  detail::wrong_payload("name");
}

const std::string& formula::role() const {
  switch (node_->kind) {
    case Kind::EX: case Kind::AX: return static_cast<const detail::NamedUnaryNode*>(node_)->name;
    case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT:
      return static_cast<const detail::GradedNode*>(node_)->role;
    case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL:
      return static_cast<const detail::ProbNode*>(node_)->role;
    default: detail::wrong_payload("role");
  }
}

const formula& formula::arg() const {
  if (const formula* a = detail::arg_slot(node_)) return *a;
  detail::wrong_payload("single argument");
}

const formula& formula::left() const {
  if (shape_of(node_->kind) != Shape::Binary) detail::wrong_payload("operands");
  return static_cast<const detail::BinaryNode*>(node_)->a;
}

const formula& formula::right() const {
  if (shape_of(node_->kind) != Shape::Binary) detail::wrong_payload("operands");
  return static_cast<const detail::BinaryNode*>(node_)->b;
}

const Coalition& formula::coalition() const {
  switch (shape_of(node_->kind)) {
    case Shape::Coalition: return static_cast<const detail::CoalitionNode*>(node_)->c;
    case Shape::Groups: return static_cast<const detail::GroupsNode*>(node_)->c;
    default: detail::wrong_payload("coalition");
  }
}

const Groups& formula::groups() const {
  if (shape_of(node_->kind) != Shape::Groups) detail::wrong_payload("groups");
  return static_cast<const detail::GroupsNode*>(node_)->g;
}

std::int64_t formula::grade() const {
  if (shape_of(node_->kind) != Shape::Graded) detail::wrong_payload("grade");
  return static_cast<const detail::GradedNode*>(node_)->n;
}

const rational& formula::prob() const {
  if (shape_of(node_->kind) != Shape::Prob) detail::wrong_payload("probability");
  return static_cast<const detail::ProbNode*>(node_)->p;
}

bool formula::projection() const {
  if (node_->kind != Kind::FUS) detail::wrong_payload("projection");
  return static_cast<const detail::FusionNode*>(node_)->first;
}

formula TRUE() {
  static const formula t = Access::make<detail::Node>(Kind::TRUE);
  return t;
}
formula FALSE() {
  static const formula f = Access::make<detail::Node>(Kind::FALSE);
  return f;
}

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

rational rational_of_int(std::int64_t num, std::int64_t den) { return rational{num, den}; }

std::string string_of_rational(const rational& r) {
  return std::to_string(r.num) + "/" + std::to_string(r.den);
}

std::pair<std::int64_t, std::int64_t> pair_of_rational(const rational& r) { return {r.num, r.den}; }

void CoAlgFormula_init() { gensym_init(); }

bool isNominal(const std::string& name) { return name.find('\'') != std::string::npos; }

}  // namespace zerl
