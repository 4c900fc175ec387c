// The MLSolver printer.
#include "FormulaCompatMLSolver.hpp"

namespace zerl {
namespace FormulaCompat {

namespace {

void put(Formatter& fm, const formula& f);

void unary(Formatter& fm, const char* op, const formula& a) {
  fm.print_string(op);
  put(fm, a);
  fm.print_string(")");
}

void binary(Formatter& fm, const char* op, const formula& f) {
  fm.print_string("(");
  put(fm, f.left());
  fm.print_string(op);
  put(fm, f.right());
  fm.print_string(")");
}

void binder(Formatter& fm, const char* op, const formula& f) {
  fm.print_string(op);
  fm.print_string(f.name());
  fm.print_string(". ");
  put(fm, f.arg());
  fm.print_string(")");
}

void put(Formatter& fm, const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: fm.print_string("(tt)"); return;
    case Kind::FALSE: fm.print_string("(ff)"); return;
    case Kind::AP: {
      const std::string& s = f.name();
      if (s == "tt" || s == "ff") throw ExportException("Formula contains ff or tt.");
      fm.print_string(s);
      return;
    }
    case Kind::NOT: unary(fm, "(!", f.arg()); return;
    case Kind::OR: binary(fm, " | ", f); return;
    case Kind::AND: binary(fm, " & ", f); return;
    case Kind::EQU: binary(fm, " <==> ", f); return;
    case Kind::IMP: binary(fm, " ==> ", f); return;
    case Kind::EX: unary(fm, "(<>", f.arg()); return;
    case Kind::AX: unary(fm, "([]", f.arg()); return;
    case Kind::ID: unary(fm, "(()", f.arg()); return;
    case Kind::MU: binder(fm, "(mu ", f); return;
    case Kind::NU: binder(fm, "(nu ", f); return;
    case Kind::VAR:
      fm.print_string(" ");
      fm.print_string(f.name());
      fm.print_string(" ");
      return;
    case Kind::AF: unary(fm, "(A F", f.arg()); return;
    case Kind::EF: unary(fm, "(E F", f.arg()); return;
    case Kind::AG: unary(fm, "(A G", f.arg()); return;
    case Kind::EG: unary(fm, "(E G", f.arg()); return;
    default: throw ExportException("exportMLSolver: Unsupported formula");
  }
}

}  // namespace

void MLSolverSyntax::pp_print_fmla(Formatter& fm, const formula& f) const { put(fm, f); }

}  // namespace FormulaCompat
}  // namespace zerl
