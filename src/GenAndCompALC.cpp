// ALCQ concepts and the conversion into them.
#include "GenAndCompALC.hpp"

#include "runtime/conv.hpp"

namespace zerl {

namespace detail {

// One node shape for every alternative: the text is the atom's name or the
// role; a holds the one concept or the left operand, b the right operand.
struct DlNode {
  DlNode(DlKind k, std::string t, bool inv, std::int64_t n, dl_formula x, dl_formula y)
      : kind(k), inverse(inv), number(n), text(std::move(t)), a(std::move(x)), b(std::move(y)) {}
  std::uint32_t refs = 1;
  DlKind kind;
  bool inverse;
  std::int64_t number;
  std::string text;
  dl_formula a, b;
};

struct DlAccess {
  static dl_formula none() { return dl_formula(nullptr); }
  static dl_formula make(DlKind k, std::string t, bool inv, std::int64_t n, dl_formula a,
                         dl_formula b) {
    return dl_formula(new DlNode(k, std::move(t), inv, n, std::move(a), std::move(b)));
  }
  static const DlNode* node(const dl_formula& c) { return c.node_; }
  // Takes the node out of a handle that is about to be destroyed.
  static DlNode* steal(dl_formula& c) {
    DlNode* n = c.node_;
    c.node_ = nullptr;
    return n;
  }
};

namespace {

// Frees a node whose count reached zero, and every child that it held last,
// with an explicit work list instead of recursion.
void free_tree(DlNode* root) {
  std::vector<DlNode*> work{root};
  auto drop = [&work](dl_formula& child) {
    DlNode* c = DlAccess::steal(child);
    if (c != nullptr && --c->refs == 0) work.push_back(c);
  };
  while (!work.empty()) {
    DlNode* n = work.back();
    work.pop_back();
    drop(n->a);
    drop(n->b);
    delete n;
  }
}

constexpr bool is_restriction(DlKind k) {
  return k == DlKind::DlSome || k == DlKind::DlAll || k == DlKind::DlMin || k == DlKind::DlMax;
}
constexpr bool is_binary(DlKind k) {
  return k == DlKind::DlEquiv || k == DlKind::DlImp || k == DlKind::DlOr || k == DlKind::DlAnd;
}

[[noreturn]] void wrong_payload(const char* what) {
  throw InvalidArgument(std::string("concept has no ") + what);
}

}  // namespace

}  // namespace detail

using detail::DlAccess;

void dl_formula::retain() const noexcept {
  if (node_ != nullptr) ++node_->refs;
}

void dl_formula::release() noexcept {
  if (node_ != nullptr && --node_->refs == 0) detail::free_tree(node_);
  node_ = nullptr;
}

DlKind dl_formula::kind() const { return node_->kind; }

const std::string& dl_formula::name() const {
  if (node_->kind != DlKind::DlAtom) detail::wrong_payload("name");
  return node_->text;
}

const std::string& dl_formula::role() const {
  if (!detail::is_restriction(node_->kind)) detail::wrong_payload("role");
  return node_->text;
}

bool dl_formula::inverse() const {
  if (!detail::is_restriction(node_->kind)) detail::wrong_payload("inverse flag");
  return node_->inverse;
}

std::int64_t dl_formula::number() const {
  if (node_->kind != DlKind::DlMin && node_->kind != DlKind::DlMax) detail::wrong_payload("number");
  return node_->number;
}

const dl_formula& dl_formula::arg() const {
  if (node_->kind != DlKind::DlNot && !detail::is_restriction(node_->kind))
    detail::wrong_payload("single concept");
  return node_->a;
}

const dl_formula& dl_formula::left() const {
  if (!detail::is_binary(node_->kind)) detail::wrong_payload("operands");
  return node_->a;
}

const dl_formula& dl_formula::right() const {
  if (!detail::is_binary(node_->kind)) detail::wrong_payload("operands");
  return node_->b;
}

namespace {

dl_formula leaf(DlKind k, std::string text = {}) {
  return DlAccess::make(k, std::move(text), false, 0, DlAccess::none(), DlAccess::none());
}
dl_formula restriction(DlKind k, std::int64_t n, std::string role, bool inverse, dl_formula a) {
  return DlAccess::make(k, std::move(role), inverse, n, std::move(a), DlAccess::none());
}
dl_formula binary(DlKind k, dl_formula a, dl_formula b) {
  return DlAccess::make(k, {}, false, 0, std::move(a), std::move(b));
}

}  // namespace

dl_formula DlTop() {
  static const dl_formula t = leaf(DlKind::DlTop);
  return t;
}
dl_formula DlBottom() {
  static const dl_formula b = leaf(DlKind::DlBottom);
  return b;
}
dl_formula DlAtom(std::string name) { return leaf(DlKind::DlAtom, std::move(name)); }
dl_formula DlNot(dl_formula a) {
  return DlAccess::make(DlKind::DlNot, {}, false, 0, std::move(a), DlAccess::none());
}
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

[[noreturn]] void refuse() { throw CoAlgException("Formula is not expressible in ALCQ."); }

dl_formula convert(const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: return DlTop();
    case Kind::FALSE: return DlBottom();
    case Kind::AP:
      if (isNominal(f.name())) refuse();
      return DlAtom(f.name());
    case Kind::NOT: return DlNot(convert(f.arg()));
    case Kind::OR: {
      dl_formula a = convert(f.left());
      return DlOr(std::move(a), convert(f.right()));
    }
    case Kind::AND: {
      dl_formula a = convert(f.left());
      return DlAnd(std::move(a), convert(f.right()));
    }
    case Kind::EQU: {
      dl_formula a = convert(f.left());
      return DlEquiv(std::move(a), convert(f.right()));
    }
    case Kind::IMP: {
      dl_formula a = convert(f.left());
      return DlImp(std::move(a), convert(f.right()));
    }
    case Kind::EX: return DlSome(f.role(), false, convert(f.arg()));
    case Kind::AX: return DlAll(f.role(), false, convert(f.arg()));
    case Kind::MIN: return DlMin(f.grade(), f.role(), false, convert(f.arg()));
    case Kind::MAX: return DlMax(f.grade(), f.role(), false, convert(f.arg()));
    case Kind::MORETHAN: return DlMin(wrap_add(f.grade(), 1), f.role(), false, convert(f.arg()));
    case Kind::MAXEXCEPT: return DlMax(f.grade(), f.role(), false, DlNot(convert(f.arg())));
    default: refuse();
  }
}

}  // namespace

dl_formula aLCFormula_of_CoAlgFormula(const formula& f) { return convert(f); }

alc_query aLCQuery_of_CoAlgQuery(const std::vector<sortedFormula>& tbox, const sortedFormula& goal) {
  std::vector<dl_formula> axioms;
  axioms.reserve(tbox.size());
  for (const sortedFormula& sf : tbox) axioms.push_back(convert(sf.f));
  std::vector<dl_formula> goals{convert(goal.f)};
  return {std::move(goals), std::move(axioms), {}};
}

}  // namespace GenAndComp

}  // namespace zerl
