// The MLSolver printer.
#include "FormulaCompatMLSolver.hpp"

#include <cstdint>
#include <deque>

namespace zerl {
namespace FormulaCompat {

namespace {

// Prints a formula in MLSolver's syntax using a work list instead of recursion: put pops items
// from the back of a deque used as a stack, and each popped item either prints a formula, finishes
// a binary one or closes a bracket. Chains of unary operators are followed in the inner loop
// without being pushed, so only closing brackets and pending right operands wait on the list.
// binary_operator gives the infix text of a binary kind at the point where its right operand
// begins.
const char* binary_operator(Kind k) {
  switch (k) {
    case Kind::OR: return " | ";
    case Kind::AND: return " & ";
    case Kind::EQU: return " <==> ";
    default: return " ==> ";
  }
}

// Printing runs on an explicit work list, so formulas nested millions deep
// print without deep recursion: a formula to print, the right operand of a
// binary formula with its operator before it and its bracket after it, or
// a closing bracket.
enum class Step : std::uint8_t { Whole, Right, Close };
struct Item {
  const formula* f;
  Step step;
};

// For a binary formula A & B the walk prints "(" and A. When its Right item is popped it prints "
// & " and B. Finally the Close item, pushed before B, prints ")".
void put(Formatter& fm, const formula& root) {
  std::deque<Item> todo{{&root, Step::Whole}};
  while (!todo.empty()) {
    const Item it = todo.back();
    todo.pop_back();
    if (it.step == Step::Close) {
      fm.print_string(")");
      continue;
    }
    const formula* next = it.f;
    if (it.step == Step::Right) {
      fm.print_string(binary_operator(it.f->kind()));
      todo.push_back({nullptr, Step::Close});
      next = &it.f->right();
    }
    // next is the formula to print now. Each case either ends the chain or sets next to an
    // operand, so a stack of negations costs one Close item per level and no recursion.
    while (next != nullptr) {
      const formula& f = *next;
      next = nullptr;
      auto unary = [&](const char* op) {
        fm.print_string(op);
        todo.push_back({nullptr, Step::Close});
        next = &f.arg();
      };
      auto binary = [&] {
        fm.print_string("(");
        todo.push_back({&f, Step::Right});
        next = &f.left();
      };
      // mu X. f prints as "(mu X. " f ")", with the binder's name printed as it stands.
      auto binder = [&](const char* op) {
        fm.print_string(op);
        fm.print_string(f.name());
        unary(". ");
      };
      switch (f.kind()) {
        case Kind::TRUE: fm.print_string("(tt)"); break;
        case Kind::FALSE: fm.print_string("(ff)"); break;
        case Kind::AP: {
          const std::string& s = f.name();
          // The error is raised only when this atom is reached, after the text before it has
          // already been printed.
          if (s == "tt" || s == "ff") throw ExportException("Formula contains ff or tt.");
          fm.print_string(s);
          break;
        }
        case Kind::NOT: unary("(!"); break;
        case Kind::OR: case Kind::AND: case Kind::EQU: case Kind::IMP: binary(); break;
        // The role of EX and AX is not printed; every role gives the same modality.
        case Kind::EX: unary("(<>"); break;
        case Kind::AX: unary("([]"); break;
        case Kind::ID: unary("(()"); break;
        case Kind::MU: binder("(mu "); break;
        case Kind::NU: binder("(nu "); break;
        case Kind::VAR:
          fm.print_string(" ");
          fm.print_string(f.name());
          fm.print_string(" ");
          break;
        case Kind::AF: unary("(A F"); break;
        case Kind::EF: unary("(E F"); break;
        case Kind::AG: unary("(A G"); break;
        case Kind::EG: unary("(E G"); break;
        default: throw ExportException("exportMLSolver: Unsupported formula");
      }
    }
  }
}

}  // namespace

void MLSolverSyntax::pp_print_fmla(Formatter& fm, const formula& f) const { put(fm, f); }

}  // namespace FormulaCompat
}  // namespace zerl
