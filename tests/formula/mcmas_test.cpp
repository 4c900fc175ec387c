/*
 * Checks the MCMAS formula record: builders that make mcmas_formula trees, a pretty printer that
 * writes them in MCMAS syntax through a Formatter, and fmla_of_coalg, which converts a coalgebraic
 * formula or throws a ConvertException naming the first refused subformula. dump renders a tree by
 * its alternative names so the builders can be checked apart from the printer, and line prints
 * inside a horizontal box so that no break hint fires. The standalone printers break at hints near
 * the margin, which the long-conjunction tests measure. A generic function shows that the same
 * builder calls work over CoAlgProp, KModal and CTLSyntax and over MCMAS.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormulaBuilders.hpp"
#include "FormulaCompatMCMAS.hpp"
#include "runtime/job.hpp"

namespace zerl {
namespace {

using FormulaCompat::MCMAS;

const mcmas_formula p = McAtom("p");
const mcmas_formula q = McAtom("q");

// The tree with its alternatives' names, independent of the printer.
std::string dump(const mcmas_formula& f) {
  // The index is the McKind value cast to int, so these names must stay in the same order as the
  // McKind alternatives.
  static const char* const names[] = {"McAnd", "McOr", "McImp", "McNot", "McAG", "McEG",
                                      "McAX",  "McEX", "McAF",  "McEF",  "McAU", "McEU",
                                      "McGX",  "McGF", "McGG",  "McGU",  "McAtom"};
  const McKind k = f.kind();
  std::string s = names[static_cast<int>(k)];
  s += '(';
  // Atoms show their name, group forms show the group before their operands, binary forms show
  // both operands, and the rest (McNot and the one-operand CTL forms) show their single operand.
  switch (k) {
    case McKind::McAtom: return s + f.name() + ")";
    case McKind::McGX: case McKind::McGF: case McKind::McGG:
      return s + f.group() + ", " + dump(f.arg()) + ")";
    case McKind::McGU:
      return s + f.group() + ", " + dump(f.left()) + ", " + dump(f.right()) + ")";
    case McKind::McAnd: case McKind::McOr: case McKind::McImp: case McKind::McAU:
    case McKind::McEU:
      return s + dump(f.left()) + ", " + dump(f.right()) + ")";
    default: return s + dump(f.arg()) + ")";
  }
}

// The text on one line, as the short examples show it: inside a
// horizontal box no hint breaks.
std::string line(const mcmas_formula& f) {
  // The box is closed and the formatter flushed before returning, so all pending output has
  // reached buf.
  std::string buf;
  Formatter fm(&buf);
  fm.open_hbox();
  MCMAS.pp_print_fmla(fm, f);
  fm.close_box();
  fm.flush();
  return buf;
}

// prefix followed by i in decimal (built in two steps: GCC 12 warns
// wrongly about a literal plus a temporary string).
std::string numbered(const char* prefix, std::int64_t i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

// top and bot are spelled with the atom p, so empty folds and TRUE or FALSE produce these trees.
const std::string kTop = "McOr(McAtom(p), McNot(McAtom(p)))";
const std::string kBot = "McAnd(McAtom(p), McNot(McAtom(p)))";

// Equivalence becomes a conjunction of two implications, and the modal and CTL builders ignore
// their index, whatever its type. The ATL builders name the coalition with group_name_of_coal and
// dualise the existential forms: ex as not GX not, ef as not GG not, eg as not GF not.
TEST(MCMASBuilders, BuildTheirNodes) {
  const std::pair<mcmas_formula, std::string> cases[] = {
      {MCMAS.conj(p, q), "McAnd(McAtom(p), McAtom(q))"},
      {MCMAS.disj(p, q), "McOr(McAtom(p), McAtom(q))"},
      {MCMAS.imp(p, q), "McImp(McAtom(p), McAtom(q))"},
      {MCMAS.neg(p), "McNot(McAtom(p))"},
      {MCMAS.prop("x y"), "McAtom(x y)"},
      {MCMAS.equiv(p, q), "McAnd(McImp(McAtom(p), McAtom(q)), McImp(McAtom(q), McAtom(p)))"},
      {MCMAS.top(), kTop},
      {MCMAS.bot(), kBot},
      // Modal and CTL indices are ignored, whatever their type.
      {MCMAS.box("r", p), "McAX(McAtom(p))"},
      {MCMAS.dia(Coalition{1, 2}, p), "McEX(McAtom(p))"},
      {MCMAS.K.box(7, p), "McAX(McAtom(p))"},
      {MCMAS.K.dia({}, p), "McEX(McAtom(p))"},
      {MCMAS.ax(0, p), "McAX(McAtom(p))"},
      {MCMAS.af("r", p), "McAF(McAtom(p))"},
      {MCMAS.ag({1, 2}, p), "McAG(McAtom(p))"},
      {MCMAS.ex(0, p), "McEX(McAtom(p))"},
      {MCMAS.ef(0, p), "McEF(McAtom(p))"},
      {MCMAS.eg(0, p), "McEG(McAtom(p))"},
      {MCMAS.ATL.ax({1, 2}, p), "McGX(g_1_2, McAtom(p))"},
      {MCMAS.ATL.af({3}, p), "McGF(g_3, McAtom(p))"},
      {MCMAS.ATL.ag({}, p), "McGG(g, McAtom(p))"},
      {MCMAS.ATL.ex({1}, p), "McNot(McGX(g_1, McNot(McAtom(p))))"},
      {MCMAS.ATL.ef({1}, p), "McNot(McGG(g_1, McNot(McAtom(p))))"},
      {MCMAS.ATL.eg({1}, p), "McNot(McGF(g_1, McNot(McAtom(p))))"},
  };
  for (const auto& [f, d] : cases) EXPECT_EQ(dump(f), d);
  // Operands are shared, not copied.
  EXPECT_TRUE(MCMAS.conj(p, q).left().same(p));
}

// Agents are joined after g with underscores, in the given order and with duplicates kept; the
// empty coalition is plain g. The record member and the free function agree.
TEST(MCMASBuilders, GroupNames) {
  EXPECT_EQ(MCMAS.group_name_of_coal({}), "g");
  EXPECT_EQ(MCMAS.group_name_of_coal({1, 2}), "g_1_2");
  EXPECT_EQ(MCMAS.group_name_of_coal({12, 0, 3}), "g_12_0_3");
  EXPECT_EQ(FormulaCompat::group_name_of_coal({2, 2}), "g_2_2");
}

// An empty list folds to top for conjunction and bot for disjunction, a single element comes back
// as the same node, and longer lists nest to the left. conj_init and disj_init call the generator
// for 0 to n-1 in order, never for n = 0. A negative count throws InvalidArgument before any call,
// so the 3 and 2 cases alone account for the five calls.
TEST(MCMASBuilders, ListBuildersFoldFromTheLeft) {
  const mcmas_formula r = McAtom("r");
  EXPECT_EQ(dump(MCMAS.big_conj({})), kTop);
  EXPECT_EQ(dump(MCMAS.big_disj({})), kBot);
  EXPECT_TRUE(MCMAS.big_disj({q}).same(q));
  EXPECT_TRUE(MCMAS.big_conj({q}).same(q));
  EXPECT_EQ(dump(MCMAS.big_conj({p, q, r})), "McAnd(McAnd(McAtom(p), McAtom(q)), McAtom(r))");
  EXPECT_EQ(dump(MCMAS.big_disj({p, q, r})), "McOr(McOr(McAtom(p), McAtom(q)), McAtom(r))");

  std::vector<std::int64_t> calls;
  auto g = [&](std::int64_t i) {
    calls.push_back(i);
    return McAtom(numbered("x", i));
  };
  EXPECT_EQ(dump(MCMAS.conj_init(0, g)), kTop);
  EXPECT_EQ(dump(MCMAS.disj_init(0, g)), kBot);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(line(MCMAS.conj_init(3, g)), "((x0 and x1) and x2)");
  EXPECT_EQ(calls, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(line(MCMAS.disj_init(2, g)), "(x0 or x1)");
  EXPECT_THROW(MCMAS.conj_init(-1, g), InvalidArgument);
  EXPECT_EQ(calls.size(), 5u);
}

// Negation prints as ! with no blank, and the CTL and ATL prefixes are followed by a blank before
// the operand. In the until forms the path letter or group comes before the left operand.
TEST(MCMASPrinter, EachAlternative) {
  const std::pair<mcmas_formula, const char*> cases[] = {
      {McAtom("a_b"), "a_b"},
      {McAnd(p, q), "(p and q)"},
      {McOr(p, q), "(p or q)"},
      {McImp(p, q), "(p -> q)"},
      {McNot(p), "!p"},
      {McAG(p), "AG p"},
      {McEG(p), "EG p"},
      {McAX(p), "AX p"},
      {McEX(p), "EX p"},
      {McAF(p), "AF p"},
      {McEF(p), "EF p"},
      {McAU(p, q), "A p U q"},
      {McEU(p, q), "E p U q"},
      {McGX("g_1", p), "<g_1>X p"},
      {McGF("g_1", p), "<g_1>F p"},
      {McGG("g", p), "<g>G p"},
      {McGU("g_2", p, q), "<g_2> p U q"},
      // Only conjunction and disjunction bracket themselves.
      {McImp(McImp(p, q), McNot(McOr(p, McAnd(q, p)))), "((p -> q) -> !(p or (q and p)))"},
      {McAX(McEU(McNot(p), McImp(p, q))), "AX E !p U (p -> q)"},
      {MCMAS.top(), "(p or !p)"},
  };
  for (const auto& [f, t] : cases) EXPECT_EQ(line(f), t);
}

// Without an enclosing box, string_of_fmla and add_fmla break the formula's last hint, so even a
// short conjunction puts a newline in place of the blank before its last operand. print_fmla
// writes no newline after the formula, so two calls run together.
TEST(MCMASPrinter, StandaloneTheLastBreakEndsTheLine) {
  EXPECT_EQ(MCMAS.string_of_fmla(McAnd(p, q)), "(p and\nq)");
  EXPECT_EQ(MCMAS.string_of_fmla(McGX("g", McImp(p, q))), "<g>X (p ->\nq)");
  EXPECT_EQ(MCMAS.string_of_fmla(McNot(p)), "!p");
  std::string buf = "x=";
  MCMAS.add_fmla(buf, McOr(p, q));
  EXPECT_EQ(buf, "x=(p or\nq)");
  testing::internal::CaptureStdout();
  MCMAS.print_fmla(McAF(p));
  MCMAS.print_fmla(McEX(q));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "AF pEX q");
}

// Atoms a00 .. a29 conjoined from the left.
mcmas_formula long_conjunction() {
  // Indices below 10 get a leading 0, so every atom is three characters wide and the expected line
  // widths stay fixed.
  return MCMAS.conj_init(30, [](std::int64_t i) {
    return McAtom(numbered(i < 10 ? "a0" : "a", i));
  });
}

// Joining the lines with one blank must give back the unbroken text, so each break stands for
// exactly one blank, and each line must stay under 78 columns.
TEST(MCMASPrinter, LongConjunctionBreaksBeforeTheMargin) {
  const mcmas_formula f = long_conjunction();
  const std::string one = line(f);
  ASSERT_GT(one.size(), 200u);
  const std::string text = MCMAS.string_of_fmla(f);
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    // find returns npos on the last line, and substr with that length takes the rest, so the final
    // line is kept before the loop stops.
    const std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LT(l.size(), 78u) << l;
    EXPECT_NE(l.front(), ' ') << l;  // every line starts at column 0
    EXPECT_NE(l.back(), ' ') << l;   // the break replaces the blank
    if (!joined.empty()) joined += ' ';
    joined += l;
  }
  EXPECT_EQ(joined, one);
  // The first line is filled as far as it fits: 77 columns, then a blank
  // and "and" would pass the margin.
  EXPECT_EQ(lines[0],
            "(((((((((((((((((((((((((((((a00 and a01) and a02) and a03) and a04) and a05)");
  EXPECT_EQ(lines[1].substr(0, 9), "and a06) ");
}

// The hov box opens after "f: " at column 3, so wrapped lines are indented by its 2 extra columns.
// The trailing ";" is printed inside the box and ends the output.
TEST(MCMASPrinter, FollowsTheEnclosingBox) {
  std::string buf;
  Formatter fm(&buf);
  fm.print_string("f: ");
  fm.open_hovbox(2);
  MCMAS.pp_print_fmla(fm, long_conjunction());
  fm.print_string(";");
  fm.close_box();
  fm.flush();
  const std::size_t nl = buf.find('\n');
  ASSERT_NE(nl, std::string::npos);
  EXPECT_EQ(buf.substr(nl + 1, 6), "     a");  // box column 3 plus indentation 2
  EXPECT_EQ(buf.substr(buf.size() - 5), "a29);");
}

// 300000 nested not/and layers print through add_fmla and are destroyed at the end of the test,
// both without a big stack. The last hint, before the outermost p, still breaks as in the short
// examples.
TEST(MCMASPrinter, DeepFormulasPrintAndFreeWithoutRecursion) {
  mcmas_formula f = McAtom("x");
  for (int i = 0; i < 300000; ++i) f = McNot(McAnd(f, p));
  std::string buf;
  MCMAS.add_fmla(buf, f);
  EXPECT_EQ(buf.substr(0, 4), "!(!(");
  EXPECT_EQ(buf.substr(buf.size() - 6), "and\np)");
}

std::string converted(const formula& f) { return line(MCMAS.fmla_of_coalg(f)); }

// TRUE and FALSE become the p-based top and bot, and atoms keep their names. Modal nodes are
// accepted only when their role is empty or made of blanks and tabs, and they become EX or AX.
// ENFORCES maps to ATL next with a group name, ALLOWS to its dual, and the CTL nodes to their
// MCMAS forms. The two dumps show that EQU and ALLOWS build the same trees as MCMAS.equiv and
// ATL.ex.
TEST(MCMASConversion, EachAcceptedAlternative) {
  const formula a = AP("p");
  const formula b = AP("q");
  const std::pair<formula, const char*> cases[] = {
      {TRUE(), "(p or !p)"},
      {FALSE(), "(p and !p)"},
      {AP("i'"), "i'"},
      {NOT(a), "!p"},
      {OR(a, b), "(p or q)"},
      {AND(a, b), "(p and q)"},
      {IMP(a, b), "(p -> q)"},
      {EQU(a, b), "((p -> q) and (q -> p))"},
      {EX(kDefaultRole, a), "EX p"},
      {AX("", a), "AX p"},
      {EX(" \t ", a), "EX p"},
      {ENFORCES({2, 3}, a), "<g_2_3>X p"},
      {ALLOWS({}, a), "!<g>X !p"},
      {ALLOWS({1}, NOT(a)), "!<g_1>X !!p"},
      {AF(a), "AF p"},
      {EF(a), "EF p"},
      {AG(a), "AG p"},
      {EG(NOT(b)), "EG !q"},
      {AND(TRUE(), AX(kDefaultRole, EQU(a, FALSE()))),
       "((p or !p) and AX ((p -> (p and !p)) and ((p and !p) -> p)))"},
  };
  for (const auto& [f, t] : cases) EXPECT_EQ(converted(f), t) << exportFormula(f);
  EXPECT_EQ(dump(MCMAS.fmla_of_coalg(EQU(a, b))), dump(MCMAS.equiv(MCMAS.prop("p"), MCMAS.prop("q"))));
  EXPECT_EQ(dump(MCMAS.fmla_of_coalg(ALLOWS({4}, a))), dump(MCMAS.ATL.ex({4}, MCMAS.prop("p"))));
}

// The message of the conversion's failure.
std::string refusal(const formula& f) {
  // Any other exception escapes. The name check fixes the type name the exception reports.
  try {
    MCMAS.fmla_of_coalg(f);
  } catch (const ConvertException& e) {
    EXPECT_EQ(e.name(), "Zerl.FormulaCompat.ConvertException");
    return e.message;
  }
  ADD_FAILURE() << "converted: " << exportFormula(f);
  return "";
}

// The expected message: the refused subformula as exportFormula writes it, then a fixed suffix.
std::string names(const formula& f) { return exportFormula(f) + " can't be converted to MCMAS formula syntax"; }

// Each alternative outside the accepted set is refused, including modal roles with a non-blank
// name and the counting, probabilistic, constant and fixpoint nodes. Only the refused subformula
// goes into the message, not the whole formula around it.
TEST(MCMASConversion, RefusesEveryOtherAlternative) {
  const formula a = AP("p");
  const formula refused[] = {
      EX("a", a),
      AX(" b", a),
      AT("i'", a),
      NENFORCES({1}, {{"x"}}, a),
      NALLOWS({1}, {{"x"}}, a),
      MIN(1, kDefaultRole, a),
      MAX(1, kDefaultRole, a),
      MORETHAN(1, kDefaultRole, a),
      MAXEXCEPT(1, kDefaultRole, a),
      ATLEASTPROB({1, 2}, kDefaultRole, a),
      LESSPROBFAIL({1, 2}, kDefaultRole, a),
      CONST("c"),
      CONSTN("c"),
      ID(a),
      NORM(a, a),
      NORMN(a, a),
      CHC(a, a),
      FUS(true, a),
      MU("X", VAR("X")),
      NU("X", a),
      VAR("X"),
  };
  for (const formula& f : refused) EXPECT_EQ(refusal(f), names(f));
  EXPECT_EQ(refusal(EX("a", a)), "<a>(p) can't be converted to MCMAS formula syntax");
  // Inside an accepted formula the refused subformula is named.
  EXPECT_EQ(refusal(AG(NOT(EX("a", a)))), names(EX("a", a)));
}

TEST(MCMASConversion, OrderDecidesWhichSubformulaIsNamed) {
  const formula l = EX("left", AP("p"));
  const formula r = AX("right", AP("q"));
  // OR, AND and IMP convert their right operand first, so when both operands are refused the right
  // one is named. EQU converts its left operand first, so in the last row the OR reaches EQU(r, l)
  // first and names r.
  const std::pair<formula, formula> cases[] = {
      {OR(l, r), r},
      {AND(l, r), r},
      {IMP(l, r), r},
      {EQU(l, r), l},
      // The outer refused node is met before its operand.
      {EX("a", r), EX("a", r)},
      // ALLOWS names the refused operand itself, not its negation.
      {ALLOWS({1}, l), l},
      {OR(NOT(ENFORCES({}, l)), EQU(r, l)), r},
  };
  for (const auto& [f, culprit] : cases) EXPECT_EQ(refusal(f), names(culprit)) << exportFormula(f);
}

TEST(MCMASConversion, DeepFormula) {
  // 200000 nested OR/NOT layers convert on a big stack. In the second formula the only refused
  // node is the EX at the bottom of 200000 ANDs, and it is still the one named.
  with_big_stack([] {
    formula f = AP("x");
    for (int i = 0; i < 200000; ++i) f = OR(AP("p"), NOT(f));
    const mcmas_formula m = MCMAS.fmla_of_coalg(f);
    EXPECT_EQ(m.kind(), McKind::McOr);
    EXPECT_EQ(m.right().arg().kind(), McKind::McOr);
    formula bad = EX("a", AP("p"));
    for (int i = 0; i < 200000; ++i) bad = AND(AP("p"), bad);
    EXPECT_EQ(refusal(bad), names(EX("a", AP("p"))));
  });
}

// Written once against the records.
template <class L, class M, class T, class I>
typename L::formula_type generic(const L& l, const M& m, const T& t, const I& i) {
  using F = typename L::formula_type;
  // l supplies the propositional builders, m the modal ones (m.K for the diamond) and t the
  // CTL-style ag. i is passed as the index to box and ag, so its type can differ between records.
  // The lambda names F as its return type, so the generator returns the record's own formula type.
  return l.big_conj({m.box(i, l.prop("a")), m.K.dia(0, l.neg(l.prop("b"))),
                     t.ag(i, l.imp(l.prop("a"), l.top())),
                     l.disj_init(2, [&](std::int64_t k) -> F { return l.prop(numbered("c", k)); })});
}

// Over CoAlgProp, box keeps the role r and ag comes out already in its fixpoint encoding over
// #tlfp#. Over MCMAS the role is ignored and top prints as (p or !p). Passing MCMAS.ATL as t turns
// the same ag call into <g_1>G.
TEST(MCMASBuilders, GenericCodeRunsOverBothRepresentations) {
  const formula f = generic(CoAlgProp, KModal, CTLSyntax.CTL, std::string("r"));
  EXPECT_EQ(exportFormula(f),
            "(([r](a) & < >(~(b))) & (\xce\xbd#tlfp#.(a => True) & [ ](#tlfp#))) & (c0 | c1)");
  const mcmas_formula m = generic(MCMAS, MCMAS, MCMAS, std::string("r"));
  EXPECT_EQ(line(m), "(((AX a and EX !b) and AG (a -> (p or !p))) and (c0 or c1))");
  const mcmas_formula atl = generic(MCMAS, MCMAS, MCMAS.ATL, Coalition{1});
  EXPECT_EQ(line(atl), "(((AX a and EX !b) and <g_1>G (a -> (p or !p))) and (c0 or c1))");
}

}  // namespace
}  // namespace zerl
