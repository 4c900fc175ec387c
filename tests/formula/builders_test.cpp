/*
 * Exercises the formula builders, checking every result through its exportFormula text. It covers
 * the propositional instance CoAlgProp with its folded big connectives and init variants, the free
 * connectives derived from such an instance, and the modal and fixpoint instances for several
 * logics. It also covers the twelve temporal encodings over each modality, and FormulaPrinter,
 * which derives a family of printing functions from a type that prints one formula to a Formatter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CoAlgFormulaBuilders.hpp"

namespace zerl {
namespace {

// Several tests check node identity with same(), so these shared atoms are reused rather than
// rebuilt.
const formula p = AP("p");
const formula q = AP("q");

std::string text(const formula& f) { return exportFormula(f); }

TEST(PropWithBig, FoldsFromTheLeft) {
  EXPECT_EQ(text(CoAlgProp.big_conj({})), "True");
  EXPECT_EQ(text(CoAlgProp.big_disj({})), "False");
  // A one-element list returns that element itself, not a new node.
  EXPECT_TRUE(CoAlgProp.big_conj({p}).same(p));
  EXPECT_EQ(text(CoAlgProp.big_conj({p, q, AP("r")})), "(p & q) & r");
  EXPECT_EQ(text(CoAlgProp.big_disj({p, q, AP("r")})), "(p | q) | r");
  EXPECT_EQ(text(CoAlgProp.conj(TRUE(), FALSE())), "True & False");
}

TEST(PropWithBig, InitCallsInAscendingOrder) {
  std::vector<std::int64_t> calls;
  // g logs each index it receives and returns the atom p<index>, so the log shows the call order.
  auto g = [&](std::int64_t i) {
    calls.push_back(i);
    std::string name = "p";
    name += std::to_string(i);
    return AP(name);
  };
  // A count of 0 gives the empty conjunction True without calling g.
  EXPECT_EQ(text(CoAlgProp.conj_init(0, g)), "True");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(text(CoAlgProp.disj_init(3, g)), "(p0 | p1) | p2");
  EXPECT_EQ(calls, (std::vector<std::int64_t>{0, 1, 2}));
  try {
    // A negative count throws InvalidArgument "List.init" before any call, so the log below still
    // holds only the three earlier indices.
    CoAlgProp.conj_init(-1, g);
    FAIL();
  } catch (const InvalidArgument& e) {
    EXPECT_EQ(e.message, "List.init");
  }
  EXPECT_EQ(calls.size(), 3u);
}

TEST(FreeConnectives, UseTheAtomP1AndNeverEquiv) {
  // Top and bottom are built from the atom p1 and its negation. Equivalence becomes the
  // conjunction of both implications, not an equivalence node.
  EXPECT_EQ(text(free_top(CoAlgProp)), "p1 | ~(p1)");
  EXPECT_EQ(text(free_bot(CoAlgProp)), "p1 & ~(p1)");
  EXPECT_EQ(text(free_equiv(CoAlgProp)(p, q)), "(p => q) & (q => p)");
}

TEST(ModalInstances, BuildTheirNodes) {
  // The .K variant ignores the index it is given: KModal.K.dia(42, p) prints with the blank role
  // and CLModal.K.box with the empty coalition. A blank role still takes its place in graded
  // brackets, as in "[3  ]".
  const std::pair<formula, const char*> cases[] = {
      {KModal.box("r", p), "[r](p)"},
      {KModal.K.dia(42, p), "< >(p)"},
      {CLModal.box({1, 2}, p), "[{1 2}](p)"},
      {CLModal.K.box("anything", p), "[{ }](p)"},
      {GMLUniModal.box(3, p), "[3  ](p)"},
      {GMLModal.box({3, "r"}, p), "[3 r](p)"},
      {GMLModal.K.dia(0, p), "<0  >(p)"},
      {PMLModal.box({{1, 2}, "r"}, p), "{<1/2 r}~(p)"},
      {PMLUniModal.dia({1, 2}, p), "{>=1/2}(p)"},
      {CoAlgFP.mu("X", CoAlgFP.var("X")), "\xce\xbcX.X"},
      {CoAlgFP.nu("X", p), "\xce\xbdX.p"},
  };
  for (const auto& [f, t] : cases) EXPECT_EQ(text(f), t);
}

TEST(TemporalEncodings, AllTwelveOverCTL) {
  const std::string r = "r";
  const auto& t = CTLSyntax;
  // Every encoding is a fixpoint over the one variable #tlfp#. The F forms use a least fixpoint
  // with |, the G forms a greatest one with &, the A forms step with the box and the E forms with
  // the diamond. ab and eb negate a least fixpoint over ~p that steps with the modality opposite
  // to their letter.
  const std::pair<formula, const char*> cases[] = {
      {t.ax(r, p), "[r](p)"},
      {t.af(r, p), "\xce\xbc#tlfp#.p | [r](#tlfp#)"},
      {t.ag(r, p), "\xce\xbd#tlfp#.p & [r](#tlfp#)"},
      {t.ex(r, p), "<r>(p)"},
      {t.ef(r, p), "\xce\xbc#tlfp#.p | <r>(#tlfp#)"},
      {t.eg(r, p), "\xce\xbd#tlfp#.p & <r>(#tlfp#)"},
      {t.au(r, p, q), "\xce\xbc#tlfp#.q | p & [r](#tlfp#)"},
      {t.ar(r, p, q), "\xce\xbd#tlfp#.q & (p | [r](#tlfp#))"},
      {t.ab(r, p, q), "~(\xce\xbc#tlfp#.q | ~(p) & <r>(#tlfp#))"},
      {t.eu(r, p, q), "\xce\xbc#tlfp#.q | p & <r>(#tlfp#)"},
      {t.er(r, p, q), "\xce\xbd#tlfp#.q & (p | <r>(#tlfp#))"},
      {t.eb(r, p, q), "~(\xce\xbc#tlfp#.q | ~(p) & [r](#tlfp#))"},
      // The default-index record ignores its first argument.
      {t.CTL.ax(7, p), "[ ](p)"},
      {t.CTL.ag(r, p), "\xce\xbd#tlfp#.p & [ ](#tlfp#)"},
      // Nested encodings each bind the one name.
      {t.af(r, t.ag(r, q)), "\xce\xbc#tlfp#.(\xce\xbd#tlfp#.q & [r](#tlfp#)) | [r](#tlfp#)"},
  };
  for (const auto& [f, s] : cases) EXPECT_EQ(text(f), s);
}

TEST(TemporalEncodings, OtherInstancesStepWithTheirModalities) {
  // The other instances step with their own modality: coalitions for ATL, graded roles for GTL and
  // probabilities for PTL; the Uni variants use the blank role.
  const Coalition a{1};
  const std::pair<formula, const char*> cases[] = {
      {ATLSyntax.af(a, p), "\xce\xbc#tlfp#.p | [{1}](#tlfp#)"},
      {ATLSyntax.ab(a, p, q), "~(\xce\xbc#tlfp#.q | ~(p) & <{1}>(#tlfp#))"},
      {ATLSyntax.eb(a, p, q), "~(\xce\xbc#tlfp#.q | ~(p) & [{1}](#tlfp#))"},
      {ATLSyntax.CTL.eg(0, p), "\xce\xbd#tlfp#.p & <{ }>(#tlfp#)"},
      {GTLSyntax.ag({2, "r"}, p), "\xce\xbd#tlfp#.p & [2 r](#tlfp#)"},
      {GTLUniSyntax.ef(2, p), "\xce\xbc#tlfp#.p | <2  >(#tlfp#)"},
      {PTLSyntax.au({{1, 2}, "r"}, p, q), "\xce\xbc#tlfp#.q | p & {<1/2 r}~(#tlfp#)"},
      {PTLUniSyntax.ex(rational{1, 3}, p), "{>=1/3}(p)"},
  };
  for (const auto& [f, s] : cases) EXPECT_EQ(text(f), s);
}

// A printer that writes atoms and conjunctions with break hints, and fails
// on anything else after writing a little.
struct TinyPrinter {
  using formula_type = formula;
  // The AND case puts print_space around "and"; these are the break hints the Formatter may turn
  // into newlines.
  void pp_print_fmla(Formatter& fm, const formula& f) const {
    if (f.kind() == Kind::AP) {
      fm.print_string(f.name());
    } else if (f.kind() == Kind::AND) {
      fm.print_string("(");
      pp_print_fmla(fm, f.left());
      fm.print_space();
      fm.print_string("and");
      fm.print_space();
      pp_print_fmla(fm, f.right());
      fm.print_string(")");
    } else {
      // Writing before throwing lets the test check that output from a failed print does not leak
      // into later results.
      fm.print_string("partial");
      throw Failure("unsupported");
    }
  }
};

TEST(FormulaPrinter, DerivesTheFamily) {
  const FormulaPrinter<TinyPrinter> printer{};
  // Standalone, the last undecided break ends the line.
  EXPECT_EQ(printer.string_of_fmla(AND(p, q)), "(p and\nq)");
  std::string buf = "x";
  // add_fmla appends to the buffer and keeps what was already there.
  printer.add_fmla(buf, p);
  EXPECT_EQ(buf, "xp");
  EXPECT_THROW(printer.string_of_fmla(TRUE()), Failure);
  // After the failed print, a new call on the same printer returns only its own text, without the
  // leftover "partial".
  EXPECT_EQ(printer.string_of_fmla(q), "q");
}

}  // namespace
}  // namespace zerl
