// The FaCT++ concept printer.
#include "FormulaCompatFaCT.hpp"

namespace zerl {
namespace FormulaCompat {

namespace {

void put(Formatter& fm, const dl_formula& c);

// The role after "r", or its inverse in brackets.
void role(Formatter& fm, const dl_formula& c) {
  fm.print_string(c.inverse() ? "(inv r" : "r");
  fm.print_string(c.role());
  fm.print_string(c.inverse() ? ") " : " ");
}

void unqualified(Formatter& fm, const char* op, const dl_formula& c) {
  fm.print_string(op);
  role(fm, c);
  put(fm, c.arg());
  fm.print_string(")");
}

void qualified(Formatter& fm, const char* op, const dl_formula& c) {
  fm.print_string(op);
  fm.print_int(c.number());
  fm.print_string(" ");
  role(fm, c);
  put(fm, c.arg());
  fm.print_string(")");
}

// (or (not a) b)
void implication(Formatter& fm, const dl_formula& a, const dl_formula& b) {
  fm.print_string("(or (not ");
  put(fm, a);
  fm.print_string(") ");
  put(fm, b);
  fm.print_string(")");
}

void binary(Formatter& fm, const char* op, const dl_formula& c) {
  fm.print_string(op);
  put(fm, c.left());
  fm.print_string(" ");
  put(fm, c.right());
  fm.print_string(")");
}

void put(Formatter& fm, const dl_formula& c) {
  switch (c.kind()) {
    case DlKind::DlTop: fm.print_string("*TOP*"); return;
    case DlKind::DlBottom: fm.print_string("*BOTTOM*"); return;
    case DlKind::DlAtom: fm.print_string(c.name()); return;
    case DlKind::DlNot:
      fm.print_string("(not ");
      put(fm, c.arg());
      fm.print_string(")");
      return;
    case DlKind::DlSome: unqualified(fm, "(some ", c); return;
    case DlKind::DlAll: unqualified(fm, "(all ", c); return;
    case DlKind::DlMin: qualified(fm, "(min ", c); return;
    case DlKind::DlMax: qualified(fm, "(max ", c); return;
    case DlKind::DlEquiv:
      fm.print_string("(and ");
      implication(fm, c.left(), c.right());
      fm.print_string(" ");
      implication(fm, c.right(), c.left());
      fm.print_string(")");
      return;
    case DlKind::DlImp: implication(fm, c.left(), c.right()); return;
    case DlKind::DlOr: binary(fm, "(or ", c); return;
    case DlKind::DlAnd: binary(fm, "(and ", c); return;
  }
}

}  // namespace

void FaCTSyntax::pp_print_fmla(Formatter& fm, const dl_formula& c) const { put(fm, c); }

}  // namespace FormulaCompat
}  // namespace zerl
