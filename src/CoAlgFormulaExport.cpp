// The ZERL printer and the constructor-name dump.
#include <charconv>
#include <deque>
#include <string_view>
#include <vector>

#include "CoAlgFormula.hpp"
#include "ZerlUtils.hpp"
#include "runtime/writer.hpp"

namespace zerl {

namespace {

// The printer writes to a std::string or, through ToWriter, straight to a
// writer; both take `out += text` for texts and characters.
struct ToWriter {
  // Holds a reference, so a ToWriter must not outlive its writer.
  Writer& w;
  void operator+=(std::string_view s) { w.put(s); }
  void operator+=(char c) { w.put(c); }
};

template <class Out>
void put_int(Out& buf, std::int64_t n) {
  // 24 bytes cover every int64: the longest, the minimum, is 20 characters with its sign, so
  // to_chars cannot run out of room.
  char tmp[24];
  auto res = std::to_chars(tmp, tmp + sizeof tmp, n);
  buf += std::string_view(tmp, static_cast<std::size_t>(res.ptr - tmp));
}

template <class Out>
void put_rational(Out& buf, const rational& r) {
  // Unreduced, e.g. {2, 4} prints "2/4".
  put_int(buf, r.num);
  buf += '/';
  put_int(buf, r.den);
}

// Bracketing priority of an alternative.
int prionr(Kind k) {
  // A higher number binds tighter. MU and NU at -1 are bracketed as any argument, since -1 is at
  // most every parent priority except kWhole.
  switch (k) {
    case Kind::MU: case Kind::NU: return -1;
    case Kind::EQU: return 0;
    case Kind::IMP: return 1;
    case Kind::OR: return 2;
    case Kind::AND: return 3;
    default: return 4;
  }
}

template <class Out>
void put_coalition(Out& buf, const Coalition& c) {
  // An empty coalition prints one space, so ENFORCES with no agents gives "[{ }]".
  if (c.empty()) {
    buf += ' ';
    return;
  }
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (i > 0) buf += ' ';
    put_int(buf, c[i]);
  }
}

template <class Out>
void put_groups(Out& buf, const Groups& gs) {
  // Example: {{"a", "b"}, {"c"}} prints "(a, b)(c)"; an empty list prints one space.
  if (gs.empty()) {
    buf += ' ';
    return;
  }
  for (const auto& g : gs) {
    buf += '(';
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (i > 0) buf += ", ";
      buf += g[i];
    }
    buf += ')';
  }
}

// The role of the probabilistic operators: left out when blank.
template <class Out>
void put_prob_role(Out& buf, const std::string& role) {
  // A role of only whitespace, such as the default role, prints nothing.
  if (TString::isWhitespace(role)) return;
  buf += ' ';
  buf += role;
}

// The texts the work list holds.
enum class Text : std::uint8_t { None, Close, Or, And, Equ, Imp, Norm, Chc, NegOpen };
// Indexed by the Text value, so this order must match the enumeration's.
constexpr std::string_view kTexts[] = {"", ")", " | ", " & ", " <=> ", " => ", " =o ", " + ", "(~"};

// Printing runs on an explicit work list, so formulas nested millions deep
// print without deep recursion. An item is a text followed by a formula
// printed as the argument of a node of priority `parent` (either may be
// absent); a binary node leaves one item, its operator and right operand,
// which also carries the closing bracket of the node. The list grows in
// chunks, as a long chain leaves one item per level and copying the whole
// list on growth would cost more than the printing; it is kept from one
// formula to the next.
struct Item {
  // The formula to print after the text, or null for a text-only item; it points into the tree,
  // which outlives the call.
  const formula* f;
  Text text;
  // The priority that decides whether f is bracketed.
  std::int8_t parent;
  bool close;  // the formula's bracket closes after it
};

// The priority of no node: the whole formula is never bracketed.
constexpr std::int8_t kWhole = -2;

template <class Out>
void put_node(Out& buf, const formula& root) {
  // Each thread keeps one list, cleared at the start of each call, so its chunks are reused across
  // formulas.
  thread_local std::deque<Item> todo;
  todo.clear();
  // The root gets kWhole, so it is never bracketed.
  todo.push_back({&root, Text::None, kWhole, false});
  auto push_text = [&](Text t) { todo.push_back({nullptr, t, 0, false}); };
  auto push = [&](const formula& f, int parent, Text before = Text::None, bool close = false) {
    todo.push_back({&f, before, static_cast<std::int8_t>(parent), close});
  };
  // The negation of x as an argument of NORMN: ~ cancels a NOT.
  auto push_negated = [&](const formula& x, int parent, Text before) {
    // The list pops last-in first-out, so pushing Close, then x behind "(~", then `before` prints
    // before, "(~", x, ")". A NOT operand drops its NOT and prints its argument instead.
    if (x.kind() == Kind::NOT) {
      push(x.arg(), parent, before);
    } else {
      push_text(Text::Close);
      push(x, prionr(Kind::NOT), Text::NegOpen);
      if (before != Text::None) push_text(before);
    }
  };
  while (!todo.empty()) {
    // The item is copied before the pop, which destroys the back element.
    const Item it = todo.back();
    todo.pop_back();
    if (it.text != Text::None) buf += kTexts[static_cast<std::size_t>(it.text)];
    // Pushed before anything this formula pushes, so the bracket pops only after the whole formula
    // has printed.
    if (it.close) push_text(Text::Close);
    if (it.f == nullptr) continue;
    // Operands of the same priority bind to the left: a left-deep chain
    // prints along its left spine, keeping one item per level.
    const formula* fp = it.f;
    int parent = it.parent;
    // Each pass prints one node and continues into its left operand or its single argument, so
    // only right operands and closing texts go on the list.
    for (;;) {
      const formula& f = *fp;
      const int p = prionr(f.kind());
      // An argument is bare only when its priority is strictly higher.
      bool close = parent != kWhole && p <= parent;
      // The opening bracket is written at once; the closing one is pushed when this node's own
      // output ends, either by flush_close or on the right operand's item.
      if (close) buf += '(';
      auto flush_close = [&] {
        if (close) push_text(Text::Close);
        close = false;
      };
      const formula* next = nullptr;
      // The right operand's item carries this node's closing bracket, and `close` is cleared so
      // that flush_close adds no second one. The left operand continues in this loop.
      auto binary = [&](Text op) {
        push(f.right(), p, op, close);
        close = false;
        next = &f.left();
      };
      // The argument continues in this loop with this node's priority as its parent. Prefix kinds
      // and atoms both have priority 4, so NOT(AP p) prints "~(p)".
      auto prefixed = [&](const char* prefix) {
        buf += prefix;
        next = &f.arg();
      };
      switch (f.kind()) {
        case Kind::TRUE: buf += "True"; break;
        case Kind::FALSE: buf += "False"; break;
        case Kind::AP: case Kind::VAR: buf += f.name(); break;
        case Kind::NOT: prefixed("~"); break;
        case Kind::AT:
          buf += "@ ";
          buf += f.name();
          prefixed(" ");
          break;
        case Kind::OR: binary(Text::Or); break;
        case Kind::AND: binary(Text::And); break;
        case Kind::EQU: binary(Text::Equ); break;
        case Kind::IMP: binary(Text::Imp); break;
        case Kind::EX: case Kind::AX:
          buf += f.kind() == Kind::EX ? '<' : '[';
          buf += f.role();
          prefixed(f.kind() == Kind::EX ? ">" : "]");
          break;
        case Kind::ENFORCES: case Kind::ALLOWS: {
          const bool enforces = f.kind() == Kind::ENFORCES;
          buf += enforces ? "[{" : "<{";
          put_coalition(buf, f.coalition());
          prefixed(enforces ? "}]" : "}>");
          break;
        }
        case Kind::NENFORCES: case Kind::NALLOWS: {
          const bool enforces = f.kind() == Kind::NENFORCES;
          buf += enforces ? "[{" : "<{";
          put_coalition(buf, f.coalition());
          buf += "},{";
          put_groups(buf, f.groups());
          prefixed(enforces ? "}]" : "}>");
          break;
        }
        case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT: {
          static const char* const kOpen[] = {"{>=", "{<=", "<", "["};
          static const char* const kClose[] = {"}", "}", ">", "]"};
          // Relies on MIN, MAX, MORETHAN and MAXEXCEPT being consecutive in Kind. Example:
          // MORETHAN(2, "r", p) gives i = 2, so it prints "<2 r>" and then the argument.
          const auto i = static_cast<std::size_t>(f.kind()) - static_cast<std::size_t>(Kind::MIN);
          buf += kOpen[i];
          put_int(buf, f.grade());
          buf += ' ';
          buf += f.role();
          prefixed(kClose[i]);
          break;
        }
        case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL: {
          const bool atleast = f.kind() == Kind::ATLEASTPROB;
          buf += atleast ? "{>=" : "{<";
          put_rational(buf, f.prob());
          put_prob_role(buf, f.role());
          // Example: LESSPROBFAIL(1/2, " ", p) prints "{<1/2}~" and then p, the blank role left
          // out.
          prefixed(atleast ? "}" : "}~");
          break;
        }
        case Kind::CONST: buf += '='; buf += f.name(); break;
        case Kind::CONSTN: buf += "~="; buf += f.name(); break;
        case Kind::ID: prefixed("O "); break;
        case Kind::NORM:
          // The outer bracket's Close is pushed first so that it prints last. The node's own "("
          // and Close then sit inside it, and the operands follow with priority 4.
          flush_close();
          buf += '(';
          push_text(Text::Close);
          binary(Text::Norm);
          break;
        case Kind::NORMN:
          flush_close();
          buf += "~(";
          push_text(Text::Close);
          // The right operand is pushed first so that the left one prints first. Each operand is
          // written as its negation, with the Norm text between them.
          push_negated(f.right(), p, Text::Norm);
          push_negated(f.left(), p, Text::None);
          break;
        case Kind::CHC:
          flush_close();
          buf += '(';
          push_text(Text::Close);
          binary(Text::Chc);
          break;
        case Kind::FUS: prefixed(f.projection() ? "[pi1]" : "[pi2]"); break;
        case Kind::MU: case Kind::NU:
          // Only the binder marker depends on the kind; the variable name and "." follow.
          buf += f.kind() == Kind::MU ? "\xce\xbc" : "\xce\xbd";
          buf += f.name();
          prefixed(".");
          break;
        case Kind::AF: prefixed("AF "); break;
        case Kind::EF: prefixed("EF "); break;
        case Kind::AG: prefixed("AG "); break;
        case Kind::EG: prefixed("EG "); break;
      }
      // Closes the bracket of nodes whose output ended here: leaves, and prefix nodes after their
      // argument's own items.
      flush_close();
      if (next == nullptr) break;
      fp = next;
      // The argument's bracketing is judged against this node's priority.
      parent = p;
    }
  }
}

void put_query(std::string& buf, const std::vector<sortedFormula>& tbox, const sortedFormula& goal,
               void (*element)(std::string&, const sortedFormula&)) {
  // The elements are joined by "; " and the goal follows "  |-  "; an empty tbox gives "  |-  "
  // and the goal.
  for (std::size_t i = 0; i < tbox.size(); ++i) {
    if (i > 0) buf += "; ";
    element(buf, tbox[i]);
  }
  buf += "  |-  ";
  element(buf, goal);
}

// The parsable query uses this element printer, which leaves out the sort.
void put_formula_only(std::string& buf, const sortedFormula& sf) { exportFormula_buffer(buf, sf.f); }

// Dump helpers.
void put_quoted(std::string& buf, const std::string& s) {
  buf += '"';
  buf += s;
  buf += '"';
}

template <class T, class Put>
void put_list(std::string& buf, const std::vector<T>& xs, Put put) {
  buf += '[';
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i > 0) buf += "; ";
    put(xs[i]);
  }
  buf += ']';
}

void put_dump_arg(std::string& buf, const formula& f) {
  buf += '(';
  debug_buffer_of_formula(buf, f);
  buf += ')';
}

const char* kind_name(Kind k) {
  // Indexed by the Kind value, so this order must match the enumeration exactly.
  static const char* const kNames[] = {
      "TRUE", "FALSE", "AP", "NOT", "AT", "OR", "AND", "EQU", "IMP", "EX", "AX", "ENFORCES",
      "ALLOWS", "NENFORCES", "NALLOWS", "MIN", "MAX", "MORETHAN", "MAXEXCEPT", "ATLEASTPROB",
      "LESSPROBFAIL", "CONST", "CONSTN", "ID", "NORM", "NORMN", "CHC", "FUS", "MU", "NU", "VAR",
      "AF", "EF", "AG", "EG"};
  return kNames[static_cast<std::size_t>(k)];
}

}  // namespace

// Appends to buf without clearing it.
void exportFormula_buffer(std::string& buf, const formula& f) { put_node(buf, f); }

void print_formula(Writer& w, const formula& f) {
  ToWriter out{w};
  put_node(out, f);
}

// Starts from a 128-byte reserve, the default capacity of with_printer_buffer.
std::string exportFormula(const formula& f) { return with_printer_buffer(exportFormula_buffer, f); }

void exportSortedFormula_buffer(std::string& buf, const sortedFormula& sf) {
  // Example: sort 3 with formula p gives "3: p".
  put_int(buf, sf.sort);
  buf += ": ";
  exportFormula_buffer(buf, sf.f);
}

std::string exportSortedFormula(const sortedFormula& sf) {
  return with_printer_buffer(exportSortedFormula_buffer, sf);
}

std::string exportQuery(const std::vector<sortedFormula>& tbox, const sortedFormula& goal) {
  std::string buf;
  buf.reserve(1000);
  put_query(buf, tbox, goal, exportSortedFormula_buffer);
  return buf;
}

std::string exportQueryParsable(const std::vector<sortedFormula>& tbox, const sortedFormula& goal) {
  std::string buf;
  buf.reserve(1000);
  put_query(buf, tbox, goal, put_formula_only);
  return buf;
}

// Every argument is wrapped in parentheses, e.g. AND(AP p, NOT(AP q)) gives AND ((AP "p"), (NOT
// (AP "q"))).
void debug_buffer_of_formula(std::string& buf, const formula& f) {
  const Kind k = f.kind();
  buf += kind_name(k);
  switch (k) {
    case Kind::TRUE: case Kind::FALSE: break;
    case Kind::AP: case Kind::CONST: case Kind::CONSTN: case Kind::VAR:
      buf += ' ';
      put_quoted(buf, f.name());
      break;
    case Kind::NOT: case Kind::ID: case Kind::AF: case Kind::EF: case Kind::AG: case Kind::EG:
      buf += ' ';
      put_dump_arg(buf, f.arg());
      break;
    case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP: case Kind::NORM:
    case Kind::NORMN: case Kind::CHC:
      buf += " (";
      put_dump_arg(buf, f.left());
      buf += ", ";
      put_dump_arg(buf, f.right());
      buf += ')';
      break;
    // The payload, then ", " and the argument, all inside one pair of parentheses, e.g. EX("r", AP
    // p) gives EX ("r", (AP "p")).
    default: {
      buf += " (";
      switch (k) {
        case Kind::AT: case Kind::MU: case Kind::NU: put_quoted(buf, f.name()); break;
        case Kind::EX: case Kind::AX: put_quoted(buf, f.role()); break;
        case Kind::ENFORCES: case Kind::ALLOWS: case Kind::NENFORCES: case Kind::NALLOWS:
          put_list(buf, f.coalition(), [&](std::int64_t a) { put_int(buf, a); });
          // Only NENFORCES and NALLOWS add the groups, as a nested list of quoted members, e.g.
          // [["a"; "b"]].
          if (k == Kind::NENFORCES || k == Kind::NALLOWS) {
            buf += ", ";
            put_list(buf, f.groups(), [&](const std::vector<std::string>& g) {
              put_list(buf, g, [&](const std::string& m) { put_quoted(buf, m); });
            });
          }
          break;
        case Kind::MIN: case Kind::MAX: case Kind::MORETHAN: case Kind::MAXEXCEPT:
          put_int(buf, f.grade());
          buf += ", ";
          put_quoted(buf, f.role());
          break;
        case Kind::ATLEASTPROB: case Kind::LESSPROBFAIL:
          put_rational(buf, f.prob());
          buf += ", ";
          put_quoted(buf, f.role());
          break;
        case Kind::FUS: buf += f.projection() ? "true" : "false"; break;
        default: break;
      }
      buf += ", ";
      put_dump_arg(buf, f.arg());
      buf += ')';
    }
  }
}

std::string debug_string_of_formula(const formula& f) {
  return with_printer_buffer(debug_buffer_of_formula, f);
}

}  // namespace zerl
