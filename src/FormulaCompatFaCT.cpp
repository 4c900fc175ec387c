// The FaCT++ concept printer.
#include "FormulaCompatFaCT.hpp"

#include <cstdint>
#include <deque>

namespace zerl {
namespace FormulaCompat {

namespace {

// The texts the work list holds.
enum class Text : std::uint8_t { None, Close, Blank, CloseBlank, CloseClose, CloseOrNot };
constexpr const char* kTexts[] = {"", ")", " ", ") ", "))", ") (or (not "};

// Printing runs on an explicit work list, so concepts nested millions deep
// print without deep recursion. An item prints its text, then its concept,
// then its closing text; a concept's own text goes out at once, what
// follows its first operand waits in items.
struct Item {
  const dl_formula* c;
  Text before;
  Text after;
};

// The role after "r", or its inverse in brackets.
void role(Formatter& fm, const dl_formula& c) {
  fm.print_string(c.inverse() ? "(inv r" : "r");
  fm.print_string(c.role());
  fm.print_string(c.inverse() ? ") " : " ");
}

void put(Formatter& fm, const dl_formula& root) {
  std::deque<Item> todo{{&root, Text::None, Text::None}};
  auto text = [&](Text t) { fm.print_string(kTexts[static_cast<std::size_t>(t)]); };
  while (!todo.empty()) {
    const Item it = todo.back();
    todo.pop_back();
    if (it.before != Text::None) text(it.before);
    if (it.after != Text::None) todo.push_back({nullptr, it.after, Text::None});
    for (const dl_formula* next = it.c; next != nullptr;) {
      const dl_formula& c = *next;
      next = nullptr;
      // A restriction: its operator, number and role, then its concept.
      auto restriction = [&](const char* op, bool qualified) {
        fm.print_string(op);
        if (qualified) {
          fm.print_int(c.number());
          fm.print_string(" ");
        }
        role(fm, c);
        todo.push_back({nullptr, Text::Close, Text::None});
        next = &c.arg();
      };
      // (or (not a) b)
      auto implication = [&](const dl_formula& a, const dl_formula& b, Text after) {
        fm.print_string("(or (not ");
        todo.push_back({&b, Text::CloseBlank, after});
        next = &a;
      };
      auto binary = [&](const char* op) {
        fm.print_string(op);
        todo.push_back({&c.right(), Text::Blank, Text::Close});
        next = &c.left();
      };
      switch (c.kind()) {
        case DlKind::DlTop: fm.print_string("*TOP*"); break;
        case DlKind::DlBottom: fm.print_string("*BOTTOM*"); break;
        case DlKind::DlAtom: fm.print_string(c.name()); break;
        case DlKind::DlNot:
          fm.print_string("(not ");
          todo.push_back({nullptr, Text::Close, Text::None});
          next = &c.arg();
          break;
        case DlKind::DlSome: restriction("(some ", false); break;
        case DlKind::DlAll: restriction("(all ", false); break;
        case DlKind::DlMin: restriction("(min ", true); break;
        case DlKind::DlMax: restriction("(max ", true); break;
        case DlKind::DlEquiv:
          // (and (or (not l) r) (or (not r) l))
          fm.print_string("(and ");
          todo.push_back({&c.left(), Text::CloseBlank, Text::CloseClose});
          todo.push_back({&c.right(), Text::CloseOrNot, Text::None});
          implication(c.left(), c.right(), Text::None);
          break;
        case DlKind::DlImp: implication(c.left(), c.right(), Text::Close); break;
        case DlKind::DlOr: binary("(or "); break;
        case DlKind::DlAnd: binary("(and "); break;
      }
    }
  }
}

}  // namespace

void FaCTSyntax::pp_print_fmla(Formatter& fm, const dl_formula& c) const { put(fm, c); }

}  // namespace FormulaCompat
}  // namespace zerl
