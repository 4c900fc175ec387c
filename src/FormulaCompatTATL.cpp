// The TATL printer.
#include "FormulaCompatTATL.hpp"

#include "ZerlUtils.hpp"

namespace zerl {
namespace FormulaCompat {

namespace {

// Prints coalition-logic formulas for TATL by direct recursion. put prints each kind, and level
// gives each kind's binding strength. operand brackets a subformula unless it binds more strongly
// than the place it stands in. string_of_query builds on string_of_fmla and wraps a TBox and a
// goal into one formula over all agents.
int level(Kind k) {
  switch (k) {
    case Kind::EQU: return 0;
    case Kind::IMP: return 1;
    case Kind::OR: return 2;
    case Kind::AND: return 3;
    default: return 4;
  }
}

void put(Formatter& fm, const formula& f);

// f as an operand at level l: bare only when it binds more strongly.
void operand(Formatter& fm, const formula& f, int l) {
  // With l equal to 4 nothing binds more strongly, so the operand of ~ and of the coalition
  // operators is always bracketed: ~p prints as ~(p).
  if (level(f.kind()) > l) {
    put(fm, f);
  } else {
    fm.print_string("(");
    put(fm, f);
    fm.print_string(")");
  }
}

void binary(Formatter& fm, const formula& a, const char* op, const formula& b, int l) {
  operand(fm, a, l);
  fm.print_string(op);
  operand(fm, b, l);
}

// An empty coalition prints as one blank, giving "<< >>"; otherwise its agents are printed
// separated by commas, as in "1,3".
void coalition(Formatter& fm, const Coalition& c) {
  if (c.empty()) {
    fm.print_string(" ");
    return;
  }
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (i > 0) fm.print_string(",");
    fm.print_int(c[i]);
  }
}

void put(Formatter& fm, const formula& f) {
  switch (f.kind()) {
    case Kind::TRUE: fm.print_string("(p \\/ ~p)"); return;
    case Kind::FALSE: fm.print_string("(p /\\ ~p)"); return;
    case Kind::AP: fm.print_string(f.name()); return;
    case Kind::NOT:
      fm.print_string("~");
      operand(fm, f.arg(), 4);
      return;
    case Kind::OR: binary(fm, f.left(), " \\/ ", f.right(), 2); return;
    case Kind::AND: binary(fm, f.left(), " /\\ ", f.right(), 3); return;
    // IMP places its operands at level 2 rather than its own level 1. An OR, IMP or EQU operand is
    // therefore bracketed and an AND operand is not, as in (a \/ b) -> c.
    case Kind::IMP: binary(fm, f.left(), " -> ", f.right(), 2); return;
    // EQU has no operator of its own and is written as two bracketed implications.
    case Kind::EQU:
      fm.print_string("(");
      binary(fm, f.left(), " -> ", f.right(), 2);
      fm.print_string(") /\\ (");
      binary(fm, f.right(), " -> ", f.left(), 2);
      fm.print_string(")");
      return;
    // <<C>>X f: the coalition can enforce f; its dual is "allows".
    case Kind::ENFORCES:
      fm.print_string("<<");
      coalition(fm, f.coalition());
      fm.print_string(">>X ");
      operand(fm, f.arg(), 4);
      return;
    case Kind::ALLOWS:
      fm.print_string("~<<");
      coalition(fm, f.coalition());
      fm.print_string(">>X ~ ");
      operand(fm, f.arg(), 4);
      return;
    default: throw ExportException("export to tatl: Not connectives of CL");
  }
}

}  // namespace

void TATLSyntax::pp_print_fmla(Formatter& fm, const formula& f) const { put(fm, f); }

std::string TATLFamily::string_of_query(const std::vector<sortedFormula>& tbox,
                                        const sortedFormula& goal) const {
  std::vector<std::string> texts;
  texts.reserve(tbox.size());
  for (const sortedFormula& sf : tbox) texts.push_back(string_of_fmla(sf.f));
  std::string g = string_of_fmla(goal.f);
  if (texts.empty()) return g;

  std::string res = "~<<";
  const AgentArray agents = cl_get_agents();
  for (std::size_t i = 0; i < agents->size(); ++i) {
    if (i > 0) res += ',';
    res += std::to_string((*agents)[i]);
  }
  res += ">>F~ (";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) res += " /\\ ";
    res += texts[i];
  }
  res += ") /\\ (";
  res += g;
  res += ')';
  return res;
}

}  // namespace FormulaCompat
}  // namespace zerl
