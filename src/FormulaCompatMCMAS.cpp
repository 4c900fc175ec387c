/*
 * Builds, reads, frees, converts and prints MCMAS formula trees. Each node is an McNode whose
 * payload struct depends on its shape, and shape_of maps every McKind to exactly one shape.
 * McTree's take_children and destroy, and the accessors name, group, arg, left and right, all cast
 * nodes by that shape, so a node must be built with the struct its kind's shape names.
 * fmla_of_coalg converts a coalgebraic formula recursively, throwing ConvertException for
 * operators it cannot express. pp_print_fmla prints a tree from an explicit work stack instead of
 * recursing.
 */
#include "FormulaCompatMCMAS.hpp"

#include <vector>

#include "runtime/symbol.hpp"

#include "ZerlUtils.hpp"

namespace zerl {

namespace detail {

// The payloads by shape: names and groups are symbols.
struct McAtomNode : McNode {
  explicit McAtomNode(std::string n) : McNode(McKind::McAtom), name(std::move(n)) {}
  Symbol name;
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
  Symbol group;
  mcmas_formula a;
};
struct McGroupBinaryNode : McNode {  // McGU
  McGroupBinaryNode(std::string g, mcmas_formula x, mcmas_formula y)
      : McNode(McKind::McGU), group(std::move(g)), a(std::move(x)), b(std::move(y)) {}
  Symbol group;
  mcmas_formula a, b;
};

// The payload layouts: a kind's shape decides which struct its node was made as.
enum class McShape { Atom, Unary, Binary, Group, GroupBinary };

// The casts in take_children, destroy and the accessors depend on this table; a new kind needs an
// entry here and a constructor that builds the matching struct.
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
  // Reached only if k holds a value that is none of the listed enumerators.
  return McShape::Atom;
}

// The one place that wraps a fresh node in an mcmas_formula and that pulls the node out of an
// mcmas_formula's reference through NodeRef::take.
struct McAccess {
  template <class N, class... A>
  static mcmas_formula make(A&&... args) {
    return mcmas_formula(NodeRef<McTree>::make<N>(std::forward<A>(args)...));
  }
  static McNode* take(mcmas_formula& f) { return f.ref_.take(); }
};

namespace {

// Runs only the payload's destructor and releases no memory; the size it returns is that of the
// concrete struct, which differs from shape to shape.
template <class N>
std::size_t destroy_as(McNode* n) {
  static_cast<N*>(n)->~N();
  return sizeof(N);
}

[[noreturn]] void wrong_payload(const char* what) {
  throw InvalidArgument(std::string("mcmas_formula has no ") + what);
}

}  // namespace

void McTree::free(Node* n) noexcept { free_nodes<McTree>(n); }

// Sets only the outputs the shape has: atoms touch neither a nor b, unary and group nodes set only
// a, and binary and group-binary nodes set both.
void McTree::take_children(Node* n, Node*& a, Node*& b) noexcept {
  switch (shape_of(n->kind)) {
    case McShape::Atom: break;
    case McShape::Unary: a = McAccess::take(static_cast<McUnaryNode*>(n)->a); break;
    case McShape::Binary:
      a = McAccess::take(static_cast<McBinaryNode*>(n)->a);
      b = McAccess::take(static_cast<McBinaryNode*>(n)->b);
      break;
    case McShape::Group: a = McAccess::take(static_cast<McGroupNode*>(n)->a); break;
    case McShape::GroupBinary:
      a = McAccess::take(static_cast<McGroupBinaryNode*>(n)->a);
      b = McAccess::take(static_cast<McGroupBinaryNode*>(n)->b);
      break;
  }
}

// Returns the size of the struct the node was built as, found through its shape.
std::size_t McTree::destroy(Node* n) noexcept {
  switch (shape_of(n->kind)) {
    case McShape::Atom: return destroy_as<McAtomNode>(n);
    case McShape::Unary: return destroy_as<McUnaryNode>(n);
    case McShape::Binary: return destroy_as<McBinaryNode>(n);
    case McShape::Group: return destroy_as<McGroupNode>(n);
    case McShape::GroupBinary: return destroy_as<McGroupBinaryNode>(n);
  }
  // Reached only when shape_of's fallback is bypassed by an unlisted kind value.
  return sizeof(McNode);
}

}  // namespace detail

using detail::McAccess;
using detail::McShape;

const std::string& mcmas_formula::name() const {
  // Throws InvalidArgument("mcmas_formula has no name") for every non-atom.
  if (kind() != McKind::McAtom) detail::wrong_payload("name");
  return static_cast<const detail::McAtomNode*>(ref_.get())->name.str();
}

// Only McGX, McGF, McGG and McGU carry a group; every other kind throws.
const std::string& mcmas_formula::group() const {
  switch (detail::shape_of(kind())) {
    case McShape::Group: return static_cast<const detail::McGroupNode*>(ref_.get())->group.str();
    case McShape::GroupBinary: return static_cast<const detail::McGroupBinaryNode*>(ref_.get())->group.str();
    default: detail::wrong_payload("group");
  }
}

// Unary kinds and the one-operand group kinds have an arg; binary kinds and McGU throw "single
// operand".
const mcmas_formula& mcmas_formula::arg() const {
  switch (detail::shape_of(kind())) {
    case McShape::Unary: return static_cast<const detail::McUnaryNode*>(ref_.get())->a;
    case McShape::Group: return static_cast<const detail::McGroupNode*>(ref_.get())->a;
    default: detail::wrong_payload("single operand");
  }
}

// Binary kinds and McGU keep their operands as a and b; every other kind throws "operands".
const mcmas_formula& mcmas_formula::left() const {
  switch (detail::shape_of(kind())) {
    case McShape::Binary: return static_cast<const detail::McBinaryNode*>(ref_.get())->a;
    case McShape::GroupBinary: return static_cast<const detail::McGroupBinaryNode*>(ref_.get())->a;
    default: detail::wrong_payload("operands");
  }
}

const mcmas_formula& mcmas_formula::right() const {
  switch (detail::shape_of(kind())) {
    case McShape::Binary: return static_cast<const detail::McBinaryNode*>(ref_.get())->b;
    case McShape::GroupBinary: return static_cast<const detail::McGroupBinaryNode*>(ref_.get())->b;
    default: detail::wrong_payload("operands");
  }
}

// Each macro defines the public constructor for one kind, and it builds the struct that shape_of
// assigns to that kind.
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

// "g", then "_" and the number for each agent, in the coalition's iteration order: {1, 3} gives
// "g_1_3", and the empty coalition gives "g".
std::string group_name_of_coal(const Coalition& c) {
  std::string g = "g";
  for (std::int64_t a : c) {
    g += '_';
    g += std::to_string(a);
  }
  return g;
}

namespace {

// The message quotes the whole formula in exportFormula's syntax, not just the part that failed.
[[noreturn]] void refuse(const formula& f) {
  throw ConvertException(exportFormula(f) + " can't be converted to MCMAS formula syntax");
}

// The modal operators exist only for the blank role.
void check_role(const formula& f) {
  // EX and AX convert only when the role passes TString::isWhitespace; any other role is refused.
  if (!TString::isWhitespace(f.role())) refuse(f);
}

// Only the kinds listed convert, so this never builds McAU, McEU, McGF, McGG or McGU nodes.
mcmas_formula convert(const formula& f) {
  constexpr MCMASPropBase p{};
  switch (f.kind()) {
    case Kind::TRUE: return p.top();
    case Kind::FALSE: return p.bot();
    case Kind::AP: return McAtom(f.name());
    case Kind::NOT: return McNot(convert(f.arg()));
    case Kind::OR: case Kind::AND: case Kind::IMP: {
      // The right operand converts first, so when both operands hold something that cannot
      // convert, the exception names the right one.
      mcmas_formula b = convert(f.right());
      mcmas_formula a = convert(f.left());
      if (f.kind() == Kind::OR) return McOr(std::move(a), std::move(b));
      if (f.kind() == Kind::AND) return McAnd(std::move(a), std::move(b));
      return McImp(std::move(a), std::move(b));
    }
    case Kind::EQU: {
      // Here the left operand converts first, unlike the case above; each converted side is then
      // used twice, as (a -> b) and (b -> a).
      mcmas_formula a = convert(f.left());
      mcmas_formula b = convert(f.right());
      return McAnd(McImp(a, b), McImp(b, a));
    }
    case Kind::EX: check_role(f); return McEX(convert(f.arg()));
    case Kind::AX: check_role(f); return McAX(convert(f.arg()));
    case Kind::ENFORCES: return McGX(group_name_of_coal(f.coalition()), convert(f.arg()));
    case Kind::ALLOWS:
      // The dual of ENFORCES: ALLOWS {1} p becomes !(<g_1>X !p), and the NOT is added before
      // conversion.
      return McNot(McGX(group_name_of_coal(f.coalition()), convert(NOT(f.arg()))));
    case Kind::AF: return McAF(convert(f.arg()));
    case Kind::EF: return McEF(convert(f.arg()));
    case Kind::AG: return McAG(convert(f.arg()));
    case Kind::EG: return McEG(convert(f.arg()));
    // Any kind not listed above, with any operands, ends here.
    default: refuse(f);
  }
}

// One step of the printer: a subformula, a text, or a break hint.
struct Item {
  // Exactly one of f and text is set for a subformula or a literal; both null, as in kBreak, means
  // a break hint, printed with print_space.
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
  // The stack is last in, first out, so every case pushes its remaining parts in reverse. For
  // McAnd(p, q), "(" goes out at once and ")", q, break, "and", break, p are pushed; they pop as
  // p, break, "and", break, q, ")", giving "(p and q)".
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
        // Unbracketed: McAU(p, q) prints "A p U q", the break falling before "U ".
        fm.print_string(f.kind() == McKind::McAU ? "A " : "E ");
        todo.insert(todo.end(), {sub(f.right()), text("U "), kBreak, sub(f.left())});
        break;
      case McKind::McGX: case McKind::McGF: case McKind::McGG:
        // The group sits in angle brackets, with ">X", ">F" or ">G" closing them: McGX("g_1", p)
        // prints "<g_1>X p".
        fm.print_string("<");
        fm.print_string(f.group());
        fm.print_string(prefix_of(f.kind()));
        todo.insert(todo.end(), {sub(f.arg()), kBreak});
        break;
      case McKind::McGU:
        // "<g>", then left, "U " and right, each part after the first preceded by a break:
        // McGU("g", p, q) prints "<g> p U q".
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
