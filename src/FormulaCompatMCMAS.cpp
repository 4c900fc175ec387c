#include "FormulaCompatMCMAS.hpp"

#include <vector>

#include "ZerlUtils.hpp"

namespace zerl {

namespace detail {

struct McNode {
  std::uint32_t refs = 1;
  McKind kind;
  explicit McNode(McKind k) : kind(k) {}
};

struct McAtomNode : McNode {
  explicit McAtomNode(std::string n) : McNode(McKind::McAtom), name(std::move(n)) {}
  std::string name;
};
struct McUnaryNode : McNode {  // McNot McAG McEG McAX McEX McAF McEF
  McUnaryNode(McKind k, mcmas_formula x) : McNode(k), a(std::move(x)) {}
  mcmas_formula a;
};
struct McBinaryNode : McNode {  // McAnd McOr McImp McAU McEU
  McBinaryNode(McKind k, mcmas_formula x, mcmas_formula y)
      : McNode(k), a(std::move(x)), b(std::move(y)) {}
  mcmas_formula a, b;
};
struct McGroupNode : McNode {  // McGX McGF McGG
  McGroupNode(McKind k, std::string g, mcmas_formula x)
      : McNode(k), group(std::move(g)), a(std::move(x)) {}
  std::string group;
  mcmas_formula a;
};
struct McGroupBinaryNode : McNode {  // McGU
  McGroupBinaryNode(std::string g, mcmas_formula x, mcmas_formula y)
      : McNode(McKind::McGU), group(std::move(g)), a(std::move(x)), b(std::move(y)) {}
  std::string group;
  mcmas_formula a, b;
};

enum class McShape { Atom, Unary, Binary, Group, GroupBinary };

constexpr McShape shape_of(McKind k) {
  switch (k) {
    case McKind::McAnd: case McKind::McOr: case McKind::McImp: case McKind::McAU:
    case McKind::McEU:
      return McShape::Binary;
    case McKind::McNot: case McKind::McAG: case McKind::McEG: case McKind::McAX:
    case McKind::McEX: case McKind::McAF: case McKind::McEF:
      return McShape::Unary;
    case McKind::McGX: case McKind::McGF: case McKind::McGG: return McShape::Group;
    case McKind::McGU: return McShape::GroupBinary;
    case McKind::McAtom: return McShape::Atom;
  }
  return McShape::Atom;
}

struct McAccess {
  template <class N, class... A>
  static mcmas_formula make(A&&... args) {
    return mcmas_formula(new N(std::forward<A>(args)...));
  }
  static McNode* steal(mcmas_formula& f) {
    McNode* n = f.node_;
    f.node_ = nullptr;
    return n;
  }
};

namespace {

void destroy(McNode* n) {
  switch (shape_of(n->kind)) {
    case McShape::Atom: delete static_cast<McAtomNode*>(n); break;
    case McShape::Unary: delete static_cast<McUnaryNode*>(n); break;
    case McShape::Binary: delete static_cast<McBinaryNode*>(n); break;
    case McShape::Group: delete static_cast<McGroupNode*>(n); break;
    case McShape::GroupBinary: delete static_cast<McGroupBinaryNode*>(n); break;
  }
}

// Frees a node whose count reached zero and every child it held last, with
// a work list instead of recursion.
void free_tree(McNode* root) {
  std::vector<McNode*> work{root};
  auto drop = [&work](mcmas_formula& child) {
    McNode* c = McAccess::steal(child);
    if (c != nullptr && --c->refs == 0) work.push_back(c);
  };
  while (!work.empty()) {
    McNode* n = work.back();
    work.pop_back();
    switch (shape_of(n->kind)) {
      case McShape::Atom: break;
      case McShape::Unary: drop(static_cast<McUnaryNode*>(n)->a); break;
      case McShape::Binary:
        drop(static_cast<McBinaryNode*>(n)->a);
        drop(static_cast<McBinaryNode*>(n)->b);
        break;
      case McShape::Group: drop(static_cast<McGroupNode*>(n)->a); break;
      case McShape::GroupBinary:
        drop(static_cast<McGroupBinaryNode*>(n)->a);
        drop(static_cast<McGroupBinaryNode*>(n)->b);
        break;
    }
    destroy(n);
  }
}

[[noreturn]] void wrong_payload(const char* what) {
  throw InvalidArgument(std::string("mcmas_formula has no ") + what);
}

}  // namespace

}  // namespace detail

using detail::McAccess;
using detail::McShape;

void mcmas_formula::retain() const noexcept {
  if (node_ != nullptr) ++node_->refs;
}

void mcmas_formula::release() noexcept {
  if (node_ != nullptr && --node_->refs == 0) detail::free_tree(node_);
  node_ = nullptr;
}

McKind mcmas_formula::kind() const { return node_->kind; }

const std::string& mcmas_formula::name() const {
  if (node_->kind != McKind::McAtom) detail::wrong_payload("name");
  return static_cast<const detail::McAtomNode*>(node_)->name;
}

const std::string& mcmas_formula::group() const {
  switch (detail::shape_of(node_->kind)) {
    case McShape::Group: return static_cast<const detail::McGroupNode*>(node_)->group;
    case McShape::GroupBinary: return static_cast<const detail::McGroupBinaryNode*>(node_)->group;
    default: detail::wrong_payload("group");
  }
}

const mcmas_formula& mcmas_formula::arg() const {
  switch (detail::shape_of(node_->kind)) {
    case McShape::Unary: return static_cast<const detail::McUnaryNode*>(node_)->a;
    case McShape::Group: return static_cast<const detail::McGroupNode*>(node_)->a;
    default: detail::wrong_payload("single operand");
  }
}

const mcmas_formula& mcmas_formula::left() const {
  switch (detail::shape_of(node_->kind)) {
    case McShape::Binary: return static_cast<const detail::McBinaryNode*>(node_)->a;
    case McShape::GroupBinary: return static_cast<const detail::McGroupBinaryNode*>(node_)->a;
    default: detail::wrong_payload("operands");
  }
}

const mcmas_formula& mcmas_formula::right() const {
  switch (detail::shape_of(node_->kind)) {
    case McShape::Binary: return static_cast<const detail::McBinaryNode*>(node_)->b;
    case McShape::GroupBinary: return static_cast<const detail::McGroupBinaryNode*>(node_)->b;
    default: detail::wrong_payload("operands");
  }
}

#define ZERL_MC_UNARY(K) \
  mcmas_formula K(mcmas_formula a) { return McAccess::make<detail::McUnaryNode>(McKind::K, std::move(a)); }
#define ZERL_MC_BINARY(K)                                                                   \
  mcmas_formula K(mcmas_formula a, mcmas_formula b) {                                       \
    return McAccess::make<detail::McBinaryNode>(McKind::K, std::move(a), std::move(b));     \
  }
#define ZERL_MC_GROUP(K)                                                                    \
  mcmas_formula K(std::string g, mcmas_formula a) {                                         \
    return McAccess::make<detail::McGroupNode>(McKind::K, std::move(g), std::move(a));      \
  }

ZERL_MC_BINARY(McAnd)
ZERL_MC_BINARY(McOr)
ZERL_MC_BINARY(McImp)
ZERL_MC_UNARY(McNot)
ZERL_MC_UNARY(McAG)
ZERL_MC_UNARY(McEG)
ZERL_MC_UNARY(McAX)
ZERL_MC_UNARY(McEX)
ZERL_MC_UNARY(McAF)
ZERL_MC_UNARY(McEF)
ZERL_MC_BINARY(McAU)
ZERL_MC_BINARY(McEU)
ZERL_MC_GROUP(McGX)
ZERL_MC_GROUP(McGF)
ZERL_MC_GROUP(McGG)

#undef ZERL_MC_UNARY
#undef ZERL_MC_BINARY
#undef ZERL_MC_GROUP

mcmas_formula McGU(std::string g, mcmas_formula a, mcmas_formula b) {
  return McAccess::make<detail::McGroupBinaryNode>(std::move(g), std::move(a), std::move(b));
}

mcmas_formula McAtom(std::string name) { return McAccess::make<detail::McAtomNode>(std::move(name)); }

namespace FormulaCompat {

std::string group_name_of_coal(const Coalition& c) {
  std::string g = "g";
  for (std::int64_t a : c) {
    g += '_';
    g += std::to_string(a);
  }
  return g;
}

namespace {

[[noreturn]] void refuse(const formula& f) {
  throw ConvertException(exportFormula(f) + " can't be converted to MCMAS formula syntax");
}

// The modal operators exist only for the blank role.
void check_role(const formula& f) {
  if (!TString::isWhitespace(f.role())) refuse(f);
}

mcmas_formula convert(const formula& f) {
  constexpr MCMASPropBase p{};
  switch (f.kind()) {
    case Kind::TRUE: return p.top();
    case Kind::FALSE: return p.bot();
    case Kind::AP: return McAtom(f.name());
    case Kind::NOT: return McNot(convert(f.arg()));
    case Kind::OR: case Kind::AND: case Kind::IMP: {
      mcmas_formula b = convert(f.right());
      mcmas_formula a = convert(f.left());
      if (f.kind() == Kind::OR) return McOr(std::move(a), std::move(b));
      if (f.kind() == Kind::AND) return McAnd(std::move(a), std::move(b));
      return McImp(std::move(a), std::move(b));
    }
    case Kind::EQU: {
      mcmas_formula a = convert(f.left());
      mcmas_formula b = convert(f.right());
      return McAnd(McImp(a, b), McImp(b, a));
    }
    case Kind::EX: check_role(f); return McEX(convert(f.arg()));
    case Kind::AX: check_role(f); return McAX(convert(f.arg()));
    case Kind::ENFORCES: return McGX(group_name_of_coal(f.coalition()), convert(f.arg()));
    case Kind::ALLOWS:
      return McNot(McGX(group_name_of_coal(f.coalition()), convert(NOT(f.arg()))));
    case Kind::AF: return McAF(convert(f.arg()));
    case Kind::EF: return McEF(convert(f.arg()));
    case Kind::AG: return McAG(convert(f.arg()));
    case Kind::EG: return McEG(convert(f.arg()));
    default: refuse(f);
  }
}

// One step of the printer: a subformula, a text, or a break hint.
struct Item {
  const mcmas_formula* f;
  const char* text;
};
constexpr Item kBreak{nullptr, nullptr};
Item text(const char* s) { return {nullptr, s}; }
Item sub(const mcmas_formula& f) { return {&f, nullptr}; }

const char* binary_operator(McKind k) {
  switch (k) {
    case McKind::McAnd: return "and";
    case McKind::McOr: return "or";
    default: return "->";
  }
}

const char* prefix_of(McKind k) {
  switch (k) {
    case McKind::McAG: return "AG ";
    case McKind::McEG: return "EG ";
    case McKind::McAX: return "AX ";
    case McKind::McEX: return "EX ";
    case McKind::McAF: return "AF ";
    case McKind::McEF: return "EF ";
    case McKind::McGX: return ">X";
    case McKind::McGF: return ">F";
    case McKind::McGG: return ">G";
    default: return "";
  }
}

}  // namespace

mcmas_formula fmla_of_coalg(const formula& f) { return convert(f); }

// Iterative, so that formulas of any depth print: a pending item is pushed
// for everything after the current text, last part first.
void MCMASSyntax::pp_print_fmla(Formatter& fm, const mcmas_formula& root) const {
  std::vector<Item> todo{sub(root)};
  while (!todo.empty()) {
    const Item it = todo.back();
    todo.pop_back();
    if (it.f == nullptr) {
      if (it.text != nullptr) {
        fm.print_string(it.text);
      } else {
        fm.print_space();
      }
      continue;
    }
    const mcmas_formula& f = *it.f;
    switch (f.kind()) {
      // The implication is bracketed too: "->" binds loosest of all, so
      // bare it would swallow what stands beside it.
      case McKind::McAnd: case McKind::McOr: case McKind::McImp:
        fm.print_string("(");
        todo.insert(todo.end(), {text(")"), sub(f.right()), kBreak, text(binary_operator(f.kind())),
                                 kBreak, sub(f.left())});
        break;
      case McKind::McNot:
        fm.print_string("!");
        todo.push_back(sub(f.arg()));
        break;
      case McKind::McAG: case McKind::McEG: case McKind::McAX: case McKind::McEX:
      case McKind::McAF: case McKind::McEF:
        fm.print_string(prefix_of(f.kind()));
        todo.push_back(sub(f.arg()));
        break;
      case McKind::McAU: case McKind::McEU:
        fm.print_string(f.kind() == McKind::McAU ? "A " : "E ");
        todo.insert(todo.end(), {sub(f.right()), text("U "), kBreak, sub(f.left())});
        break;
      case McKind::McGX: case McKind::McGF: case McKind::McGG:
        fm.print_string("<");
        fm.print_string(f.group());
        fm.print_string(prefix_of(f.kind()));
        todo.insert(todo.end(), {sub(f.arg()), kBreak});
        break;
      case McKind::McGU:
        fm.print_string("<");
        fm.print_string(f.group());
        fm.print_string(">");
        todo.insert(todo.end(), {sub(f.right()), text("U "), kBreak, sub(f.left()), kBreak});
        break;
      case McKind::McAtom: fm.print_string(f.name()); break;
    }
  }
}

}  // namespace FormulaCompat
}  // namespace zerl
