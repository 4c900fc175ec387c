/*
 * Checks the ISPL pretty printer's exact text for whole interpreted systems, environments, agents,
 * expressions and single sections. A small conjunction formula type and its printer instantiate
 * ISPL_Sys, so fairness and formulae items print as "p & q". Most cases go through render, which
 * wraps one printing call in a closed hv box on a fresh string formatter, the context a part gets
 * inside a system. The whole-system test also compares the string form with standard output by
 * pointing descriptor 1 at a temporary file. The last test prints a million-deep disjunction on a
 * big stack.
 */
#include "ISPL.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace {

using namespace zerl::ISPL;
using zerl::Formatter;
using zerl::StringFormatter;

// A conjunction of atoms, printed with breaks around "&".
struct TF {
  // Atoms in print order; a single atom prints with no "&", and an empty vector prints nothing.
  std::vector<std::string> atoms;
};
// ISPL_Sys is instantiated with this type, and the fairness and formulae expectations below are
// what pp_print_formula produces.
struct TFPrinter {
  using formula_type = TF;
  void pp_print_formula(Formatter& fm, const TF& f) const {
    for (std::size_t i = 0; i < f.atoms.size(); ++i) {
      if (i > 0) {
        // The blanks around "&" are print_space break hints, not literal characters, so a long
        // conjunction can wrap there; {p, q} on one line gives "p & q".
        fm.print_space();
        fm.print_string("&");
        fm.print_space();
      }
      fm.print_string(f.atoms[i]);
    }
  }
};
using Sys = ISPL_Sys<TFPrinter>;
using System = Sys::system_type;
// A single const instance serves every test; only the sections that print formulae are called
// through it, while the other section printers are free functions.
const Sys printer{};

// Prints inside a closed hv box, as a part of a system is.
std::string render(const std::function<void(Formatter&)>& pp) {
  StringFormatter sf;
  // The box is closed before the contents are taken, so no break is left pending; the string_of_
  // forms in StringForms differ on exactly this.
  sf.open_hvbox(0);
  pp(sf);
  sf.close_box();
  return sf.contents_and_reset();
}

// Prints as "Environment.world = w", naming the environment's variable from outside it.
ispl_expression world_is(const std::string& w) { return Eq(EnvVar("world"), Ident(w)); }

// Two worlds that swap whenever ag1 plays a1; nop is allowed in every state through the protocol's
// Other branch, since the guarded list is empty.
ispl_environment two_world_environment() {
  return {
      .obsvars = {EnumVar{"world", {"s1", "s2"}}, BoolVar{"p"}, BoolVar{"q"}},
      .vars = {},
      .red_states = std::nullopt,
      .actions = {"nop"},
      .protocol = {{}, {"nop"}},
      .evolution = {{And(Eq(Ident("world"), Ident("s1")), AgentAction("ag1", "a1")),
                     {{"world", Value("s2")}}},
                    {And(Eq(Ident("world"), Ident("s2")), AgentAction("ag1", "a1")),
                     {{"world", Value("s1")}}}},
  };
}

// ag1 may play a1 or a2 in world s1 and only a1 in s2, with no Other branch; its single one-valued
// variable keeps its value on every step.
ispl_agent chooser() {
  return {
      .name = "ag1",
      .lobsvars = {},
      .vars = {EnumVar{"novar", {"noval"}}},
      .red_states = std::nullopt,
      .actions = {"a1", "a2"},
      .protocol = {{{world_is("s1"), {"a1", "a2"}}, {world_is("s2"), {"a1"}}}, {}},
      .evolution = {{Eq(Ident("novar"), Value("noval")), {{"novar", Value("noval")}}}},
  };
}

TEST(IsplSystem, PrintsWholeSystem) {
  // Every optional part is set, so all eight sections print, in the order the expected text shows.
  const System s{
      .semantics = ispl_semantics::SingleAssignment,
      .environment = two_world_environment(),
      .agents = {chooser()},
      .evaluation = {{Or(world_is("s1"), world_is("s2")), "p"}, {world_is("s2"), "q"}},
      .init_states = Eq(EnvVar("world"), Value("s1")),
      .groups = {{"g_1", {Agent{"ag1"}}}, {"g_e", {Environment{}, Agent{"ag1"}}}},
      .fairness = {TF{{"p"}}},
      .formulae = {TF{{"p", "q"}}, TF{{"q"}}},
  };
  // Too long for one line, so each agent and section starts a line. An empty Vars and an absent
  // RedStates each leave a line holding only the two-column indentation; Lobsvars prints even when
  // empty.
  const std::string expected =
      "Semantics = SingleAssignment;\n"
      "Agent Environment\n"
      "  Obsvars: world : { s1, s2 }; p : boolean; q : boolean; end Obsvars \n"
      "  \n"
      "  \n"
      "  Actions = { nop }; \n"
      "  Protocol: Other : { nop };  end Protocol \n"
      "  Evolution:\n"
      "    world = s2 if (world = s1 and ag1.Action = a1);\n"
      "    world = s1 if (world = s2 and ag1.Action = a1); end Evolution\n"
      "end Agent\n"
      "Agent ag1\n"
      "  Lobsvars = {  };\n"
      "  Vars: novar : { noval }; end Vars \n"
      "  \n"
      "  Actions = { a1, a2 }; \n"
      "  Protocol:\n"
      "    Environment.world = s1 : { a1, a2 };\n"
      "    Environment.world = s2 : { a1 };\n"
      "     end Protocol \n"
      "  Evolution: novar = noval if novar = noval; end Evolution\n"
      "end Agent\n"
      "Evaluation\n"
      "  p if (Environment.world = s1 or Environment.world = s2);\n"
      "  q if Environment.world = s2;\n"
      "end Evaluation\n"
      "InitStates Environment.world = s1;\n"
      "end InitStates\n"
      "Groups g_1 = { ag1 }; g_e = { Environment, ag1 }; end Groups\n"
      "Fairness p end Fairness\n"
      "Formulae p & q; q; end Formulae\n";
  // The string form ends exactly with the formulae footer and its newline.
  EXPECT_EQ(printer.string_of_interpreter_system(s), expected);
  // The process-wide string formatter is left empty.
  EXPECT_EQ(zerl::str_formatter().contents_and_reset(), "");

  // On standard output: the same text, flushed, with no line break added.
  zerl::out().flush();
  // zerl::out is flushed first so that earlier buffered output stays out of the capture.
  std::FILE* tmp = std::tmpfile();
  // saved keeps a duplicate of the real standard output so it can be restored after the one print
  // call and then closed.
  const int saved = dup(1);
  dup2(fileno(tmp), 1);
  // The capture is complete only if this call flushes before returning, since descriptor 1 is
  // switched back right after it.
  printer.print_interpreter_system(s);
  dup2(saved, 1);
  close(saved);
  std::string printed;
  // The writes through descriptor 1 moved the shared file position to the end, so it must go back
  // to the start before reading.
  std::rewind(tmp);
  char buf[4096];
  // Reads in 4096-byte chunks until fread returns 0.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, tmp)) > 0;) printed.append(buf, n);
  std::fclose(tmp);
  EXPECT_EQ(printed, expected);
}

TEST(IsplSystem, OptionalPartsLeftOut) {
  // No variables, red states or evolution items; its empty sections still print their headers and
  // footers.
  const ispl_agent minimal{
      .name = "A",
      .lobsvars = {},
      .vars = {},
      .red_states = std::nullopt,
      .actions = {"a"},
      .protocol = {{}, {"a"}},
      .evolution = {},
  };
  // Holds every optional agent part: a lobsvar, a boolean and a range variable, a red-states
  // condition, and a protocol with both a guarded branch and Other.
  const ispl_agent full{
      .name = "B",
      .lobsvars = {"x"},
      .vars = {BoolVar{"x"}, RangeVar{"n", -1, 3}},
      .red_states = Lt(AgentVar("B", "n"), IntConst(0)),
      .actions = {"a", "b"},
      .protocol = {{{Eq(Ident("x"), BoolConst(true)), {"a"}}}, {"b"}},
      .evolution = {{Action("a"), {{"x", BoolConst(true)}}}},
  };
  struct Case {
    const char* what;
    System system;
    std::string expected;
  };
  // With semantics and environment absent the text begins at the first agent; empty evaluations
  // still print their section, while empty groups and fairness print nothing.
  const Case cases[] = {
      {"no semantics, no environment: the first agent comes first",
       {.semantics = std::nullopt,
        .environment = std::nullopt,
        .agents = {minimal, full},
        .evaluation = {},
        .init_states = BoolConst(true),
        .groups = {},
        .fairness = {},
        .formulae = {TF{{"q"}}}},
       "Agent A\n"
       "  Lobsvars = {  };\n"
       "  Vars:  end Vars \n"
       "  \n"
       "  Actions = { a }; \n"
       "  Protocol: Other : { a };  end Protocol \n"
       "  Evolution:  end Evolution\n"
       "end Agent\n"
       "Agent B\n"
       "  Lobsvars = { x };\n"
       "  Vars: x : boolean; n : -1 .. 3; end Vars \n"
       "  RedStates: (B.n) < (0); end RedStates \n"
       "  Actions = { a, b }; \n"
       "  Protocol: x = true : { a }; Other : { b };  end Protocol \n"
       "  Evolution: x = true if Action = a; end Evolution\n"
       "end Agent\n"
       "Evaluation \n"
       "end Evaluation\n"
       "InitStates true;\n"
       "end InitStates\n"
       "Formulae q; end Formulae\n"},
      // A system that fits in a line stays on it, ending in a blank.
      {"nothing but the two fixed sections",
       {.semantics = std::nullopt,
        .environment = std::nullopt,
        .agents = {},
        .evaluation = {},
        .init_states = BoolConst(true),
        .groups = {},
        .fairness = {},
        .formulae = {}},
       " Evaluation  end Evaluation InitStates true; end InitStates "},
  };
  // The case description is streamed into any failure message.
  for (const Case& c : cases)
    EXPECT_EQ(printer.string_of_interpreter_system(c.system), c.expected) << c.what;
}

TEST(IsplEnvironment, Layout) {
  struct Case {
    const char* what;
    ispl_environment env;
    std::string expected;
  };
  // Right-nested And, so the closing parentheses pile up at the end; the item is too long for one
  // line and has to wrap.
  const ispl_expression long_condition =
      And(Eq(Ident("world"), Ident("s1")),
          And(AgentAction("ag3", "a1"), And(AgentAction("ag2", "a1"), AgentAction("ag1", "a1"))));
  // Short enough for its evolution item to stay on one line.
  const ispl_expression condition =
      And(Eq(Ident("world"), Ident("s2")), And(AgentAction("ag2", "a1"), AgentAction("ag1", "a2")));
  // Without Obsvars, Vars and RedStates the environment still opens with three indentation-only
  // lines; several assignments are joined by "and". The texts end at "end Agent" with no newline,
  // as render closes the box.
  const Case cases[] = {
      {"no variable sections; an evolution line of two assignments",
       {.obsvars = {},
        .vars = {},
        .red_states = std::nullopt,
        .actions = {"nop"},
        .protocol = {{}, {"nop"}},
        .evolution = {{EnvAction("nop"), {{"x", IntConst(1)}, {"y", BoolConst(false)}}}}},
       "Agent Environment\n"
       "  \n"
       "  \n"
       "  \n"
       "  Actions = { nop }; \n"
       "  Protocol: Other : { nop };  end Protocol \n"
       "  Evolution: x = 1 and y = false if Environment.Action = nop; end Evolution\n"
       "end Agent"},
      // A long line fills, continuing at its item's indentation; the footer
      // that no longer fits starts a line at the item box's column.
      {"long evolution lines",
       {.obsvars = {EnumVar{"world", {"s1", "s2"}}},
        .vars = {},
        .red_states = std::nullopt,
        .actions = {"nop"},
        .protocol = {{}, {"nop"}},
        .evolution = {{long_condition, {{"world", Value("s2")}}},
                      {condition, {{"world", Value("s1")}}}}},
       "Agent Environment\n"
       "  Obsvars: world : { s1, s2 }; end Obsvars \n"
       "  \n"
       "  \n"
       "  Actions = { nop }; \n"
       "  Protocol: Other : { nop };  end Protocol \n"
       "  Evolution:\n"
       "    world = s2 if (world = s1 and (ag3.Action = a1 and (ag2.Action = a1 and\n"
       "      ag1.Action = a1)));\n"
       "    world = s1 if (world = s2 and (ag2.Action = a1 and ag1.Action = a2));\n"
       "    end Evolution\n"
       "end Agent"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(render([&](Formatter& f) { pp_print_environment(f, c.env); }), c.expected) << c.what;
}

TEST(IsplExpression, Forms) {
  const auto a = Ident("a"), b = Ident("b"), c = Ident("c");
  struct Case {
    ispl_expression e;
    const char* expected;
  };
  // The cases fix parenthesisation: and/or always wrap in parentheses, = never does even when
  // nested, arithmetic and order comparisons parenthesise each operand, and Not parenthesises its
  // operand once more, hence "!((a and false))". Values print as written, blanks included.
  const Case cases[] = {
      {And(Eq(Ident("world"), Ident("s1")), AgentAction("ag1", "a1")), "(world = s1 and ag1.Action = a1)"},
      {Eq(EnvVar("world"), Value("v")), "Environment.world = v"},
      {Or(Or(a, b), c), "((a or b) or c)"},
      {Or(a, Or(b, c)), "(a or (b or c))"},
      {Eq(Eq(a, b), c), "a = b = c"},
      {Not(And(a, BoolConst(false))), "!((a and false))"},
      {Neg(IntConst(-3)), "-(-3)"},
      {Mul(Add(IntConst(1), IntConst(2)), Sub(a, Div(b, c))), "((1) + (2)) * ((a) - ((b) / (c)))"},
      {Lt(a, b), "(a) < (b)"},
      {Le(a, b), "(a) <= (b)"},
      {Gt(a, b), "(a) > (b)"},
      {Ge(a, b), "(a) >= (b)"},
      {Neq(a, b), "(a) != (b)"},
      {Eq(AgentVar("ag2", "x"), Value("has blank")), "ag2.x = has blank"},
      {Action("go"), "Action = go"},
      {AgentAction("ag2", "go"), "ag2.Action = go"},
      {EnvAction("go"), "Environment.Action = go"},
      {BoolConst(true), "true"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(render([&](Formatter& f) { pp_print_expression(f, c.e); }), c.expected);
}

TEST(IsplParts, PrintFlat) {
  struct Case {
    std::function<void(Formatter&)> pp;
    const char* expected;
  };
  // Each part fits one line. Empty lists keep both inner blanks, giving "{  }"; a protocol without
  // an Other branch omits that clause. Fairness items end without ";", formulae items with one.
  const Case cases[] = {
      {[](Formatter& f) { pp_print_var(f, BoolVar{"b"}); }, "b : boolean;"},
      {[](Formatter& f) { pp_print_var(f, RangeVar{"n", -2, 5}); }, "n : -2 .. 5;"},
      {[](Formatter& f) { pp_print_var(f, EnumVar{"e", {"only"}}); }, "e : { only };"},
      {[](Formatter& f) { pp_print_var(f, EnumVar{"e", {"u", "v", "w"}}); }, "e : { u, v, w };"},
      {[](Formatter& f) { pp_print_var(f, EnumVar{"e", {}}); }, "e : {  };"},
      {[](Formatter& f) { pp_print_actions(f, {"a"}); }, "Actions = { a };"},
      {[](Formatter& f) { pp_print_local_vars(f, {}); }, "Lobsvars = {  };"},
      {[](Formatter& f) { pp_print_group(f, {"g", {Environment{}}}); }, "g = { Environment };"},
      {[](Formatter& f) { pp_print_groups(f, {{"g", {Agent{"ag1"}}}}); }, "Groups g = { ag1 }; end Groups"},
      {[](Formatter& f) { pp_print_protocol(f, {{{BoolConst(true), {"a"}}}, {}}); },
       "Protocol: true : { a };  end Protocol"},
      {[](Formatter& f) { pp_print_protocol(f, {{}, {"nop"}}); }, "Protocol: Other : { nop };  end Protocol"},
      {[](Formatter& f) { pp_print_protocol(f, {{}, {}}); }, "Protocol:  end Protocol"},
      {[](Formatter& f) { pp_print_evolution(f, {Action("a"), {{"x", Value("v")}}}); }, "x = v if Action = a;"},
      {[](Formatter& f) { pp_print_red_states(f, Not(Ident("ok"))); }, "RedStates: !(ok); end RedStates"},
      {[](Formatter& f) { pp_print_semantics(f, ispl_semantics::MultiAssignment); }, "Semantics = MultiAssignment;"},
      {[](Formatter& f) { printer.pp_print_fair_formulae(f, {TF{{"p"}}}); }, "Fairness p end Fairness"},
      {[](Formatter& f) { printer.pp_print_formulae(f, {TF{{"p", "q"}}}); }, "Formulae p & q; end Formulae"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.pp), c.expected);
}

TEST(IsplSection, FitsOrBreaks) {
  // A single evaluation fits, so the whole section stays on one line.
  EXPECT_EQ(render([](Formatter& f) { pp_print_evaluations(f, {{Eq(Ident("x"), IntConst(1)), "p"}}); }),
            "Evaluation p if x = 1; end Evaluation");
  const auto counter_is = [](std::int64_t n) { return Eq(AgentVar("ag1", "counter"), IntConst(n)); };
  // Three evaluations do not fit, so each item takes its own line indented by two, and the footer
  // goes back to column 0.
  EXPECT_EQ(render([&](Formatter& f) {
              pp_print_evaluations(
                  f, {{counter_is(10), "reached_ten"}, {counter_is(6), "reached_six"}, {counter_is(0), "zero"}});
            }),
            "Evaluation\n"
            "  reached_ten if ag1.counter = 10;\n"
            "  reached_six if ag1.counter = 6;\n"
            "  zero if ag1.counter = 0;\n"
            "end Evaluation");
}

// The texts end with the break before the footer, still undecided when the
// buffer is taken, so the footer goes on a line of its own.
TEST(IsplSection, StringForms) {
  EXPECT_EQ(string_of_initial_states(Eq(EnvVar("world"), Value("s1"))),
            "InitStates Environment.world = s1;\nend InitStates");
  EXPECT_EQ(printer.string_of_formulae({TF{{"p", "q"}}}), "Formulae p & q;\nend Formulae");
  // The id comes back unchanged, blank included.
  EXPECT_EQ(string_of_id("any id"), "any id");
}

TEST(IsplExpression, LongChainsPrintAndFree) {
  constexpr std::size_t n = 1000000;
  const ispl_expression w = world_is("w");
  ispl_expression e = Ident("w0");
  // Left-nested Or: after the loop the chain has n - 1 disjunctions, so the text holds n - 1
  // opening parentheses, all at its start, since world_is and Ident add none.
  for (std::size_t i = 1; i < n; ++i) e = Or(e, w);
  std::string text;
  // Printing runs inside with_big_stack, while the release at the end of the test does not.
  zerl::with_big_stack([&] { text = string_of_initial_states(e); });
  // The chain cannot fit, so the header is followed by a break and the body indented by two.
  EXPECT_EQ(text.substr(0, 16), "InitStates\n  (((");
  EXPECT_EQ(std::count(text.begin(), text.end(), '('), static_cast<std::ptrdiff_t>(n - 1));
  // Ends with the pending break before the footer, as StringForms describes.
  EXPECT_EQ(text.substr(text.size() - 17), ");\nend InitStates");
  // Released without recursing, on the test thread's ordinary stack.
  e = BoolConst(true);
}

}  // namespace
