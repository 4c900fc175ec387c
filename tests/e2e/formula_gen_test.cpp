// zerl-formula-gen run as a process: help, option errors, every series
// name, the four syntaxes, random formulas and the prefix files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaBuilders.hpp"
#include "FormulaCompatFaCT.hpp"
#include "FormulaCompatMLSolver.hpp"
#include "ZerlUtils.hpp"
#include "runtime/error.hpp"
#include "series/ForLogic.hpp"
#include "support/process.hpp"

namespace zerl {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

const std::string kProgram = FORMULA_GEN;

// Runs the generator with the given arguments and returns what it wrote to standard output (out),
// to standard error (err) and its exit status; every test below goes through this or expect_run.
ProcessResult run(const std::vector<std::string>& args) { return test::run_process(kProgram, args); }

// Compares all three results exactly; the arguments joined with leading spaces (e.g. " -depth x")
// are attached to each failure, so a failing case inside a loop can be told apart.
void expect_run(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                int status) {
  const ProcessResult r = run(args);
  std::string cmd;
  for (const auto& a : args) cmd += " " + a;
  EXPECT_EQ(r.out, out) << cmd;
  EXPECT_EQ(r.err, err) << cmd;
  EXPECT_EQ(r.status, status) << cmd;
}

// Splits on newlines with getline, so a final newline adds no empty entry: "a\nb\n" gives two
// lines and "" gives none, which lets line counts stand for formula counts.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

// The expected standard output for a list of formulas: each one printed by exportFormula on its
// own line ending in a newline; an empty list gives the empty string, matching a run that writes
// nothing.
std::string joined_lines(const std::vector<formula>& fs) {
  std::string r;
  for (const formula& f : fs) r += exportFormula(f) + "\n";
  return r;
}

// Printed alone to standard output for -help, and appended after the one-line message on standard
// error for option errors; note the space kept at the end of the first line.
const std::string kHelp =
    "Usage: ./zerl-formula-gen -mono -functor <functor> -depth <depth> -amount <amount> [-fixpoint <fixpoint>] \n"
    " Generates <amount> formulas of depth <depth> in logic <functor>, optionally monomodal and extended by "
    "fixpoint <fixpoint>.\n"
    "  -functor {K|CL|GML|PML|Prop} Logic to generate formulas for\n"
    "  -amount Number of formulas\n"
    "  -agents Number of agents for CL\n"
    "  -depth Depth of nested connectives in one formula\n"
    "  -fixpoint Use fixpoints, if given [optional]\n"
    "  -mono Set for monomodal\n"
    "  -syntax {ZERL|FaCT++|MLsolver|TATL} Syntax of the generated formulae\n"
    "  -output Filename prefix to write the formulas to [optional]\n"
    "  -series Produces formula series based on its argument\n"
    "  -help  Display this list of options\n"
    "  --help  Display this list of options\n";

// Reported on standard error with status 2 and no help text, unlike the option errors below.
const std::string kUnsupportedSeries = "Fatal error: exception Formula-gen.Exc(\"unsupported series\")\n";

TEST(FormulaGenCommandLine, Help) {
  // Both spellings give the same text on standard output, nothing on standard error and status 0.
  expect_run({"-help"}, kHelp, "", 0);
  expect_run({"--help"}, kHelp, "", 0);
  // Options before it are applied, nothing is generated.
  expect_run({"stray", "-depth", "3", "-series", "cardi", "-help", "-bogus"}, kHelp, "", 0);
}

// Each case expects empty standard output, the program path, the message and then the whole help
// text on standard error, and status 2; option names and their values are matched
// case-sensitively, and in the "-name=value" form the whole token is quoted as the option.
TEST(FormulaGenCommandLine, OptionErrors) {
  const std::string p = kProgram;
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"-bogus"}, p + ": unknown option '-bogus'.\n"},
      {{"-depth", "2", "-Series", "cardi"}, p + ": unknown option '-Series'.\n"},
      {{"-amount"}, p + ": option '-amount' needs an argument.\n"},
      {{"-series", "cardi", "-depth"}, p + ": option '-depth' needs an argument.\n"},
      {{"-depth", "x"}, p + ": wrong argument 'x'; option '-depth' expects an integer.\n"},
      {{"-depth=7x"}, p + ": wrong argument '7x'; option '-depth=7x' expects an integer.\n"},
      {{"-agents", "two"}, p + ": wrong argument 'two'; option '-agents' expects an integer.\n"},
      {{"-functor", "LTL"},
       p + ": wrong argument 'LTL'; option '-functor' expects one of: K CL GML PML Prop.\n"},
      {{"-functor", "k"}, p + ": wrong argument 'k'; option '-functor' expects one of: K CL GML PML Prop.\n"},
      {{"-syntax", "zerl"},
       p + ": wrong argument 'zerl'; option '-syntax' expects one of: ZERL FaCT++ MLsolver TATL.\n"},
      // A bad option stops the run before a later unknown series is met.
      {{"-depth", "x", "-series", "nope"}, p + ": wrong argument 'x'; option '-depth' expects an integer.\n"},
      // Random formulas need a non-negative amount; the last -amount counts.
      {{"-amount", "-1"}, p + ": wrong argument '-1'; option '-amount' expects a non-negative integer.\n"},
      {{"-amount", "3", "-functor", "Prop", "-amount=-2"},
       p + ": wrong argument '-2'; option '-amount=-2' expects a non-negative integer.\n"},
      {{"-output", "-amount", "-amount", "-5", "-fixpoint"},
       p + ": wrong argument '-5'; option '-amount' expects a non-negative integer.\n"},
  };
  // The program path is the message prefix, so kProgram must be the same string the process sees
  // as its name.
  for (const Case& c : cases) expect_run(c.args, "", c.line + kHelp, 2);
}

// Errors raised while an argument is read give a single "Fatal error" line, no help text, and
// status 2; the series name must match exactly, with no trailing space and no case folding.
TEST(FormulaGenCommandLine, UnhandledErrorsWhileReading) {
  // An unknown series stops the run at once: later options are not applied.
  expect_run({"-series", "nope", "-series", "cardi"}, "", kUnsupportedSeries, 2);
  expect_run({"-series", "Cardi", "-help"}, "", kUnsupportedSeries, 2);
  expect_run({"-series", "cardi ", "-depth", "1"}, "", kUnsupportedSeries, 2);
  expect_run({"-series", "castle"}, "", kUnsupportedSeries, 2);
  // A negative -agents fails as soon as it is read, before the later -help can print anything.
  expect_run({"-agents", "-1", "-help"}, "", "Fatal error: exception Invalid_argument(\"List.init\")\n", 2);
}

// A very large depth for a series or a very large agent count ends in an out-of-memory error with
// empty standard output and status 2, not in a truncated list.
TEST(FormulaGenCommandLine, HugeRequestsReportOutOfMemory) {
  const std::string huge = "4611686018427387903";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-series", "mc-parity-game-k", "-depth", huge}, {"-agents", huge}})
    expect_run(args, "", "Fatal error: exception Out of memory\n", 2);
}

// The forty names with the series, records, indices and sizes they stand
// for; d is -depth, a is -amount.
using Expected = std::function<std::vector<formula>(std::int64_t d, std::int64_t a)>;

// One series builder per logic, with propositional leaves and the K, unimodal GML, CL and unimodal
// PML modalities; the in-process results are compared with the program's text.
const series::ForLogic<builders::CoAlgProp, builders::KModal> SK{};
const series::ForLogic<builders::CoAlgProp, builders::GMLUniModal> SG{};
const series::ForLogic<builders::CoAlgProp, builders::CLModal> SC{};
const series::ForLogic<builders::CoAlgProp, builders::PMLUniModal> SP{};
// The role the K series are given; at depth 1 it shows up as "<a0>" and "[a0]".
const std::string R = "a0";
const auto& FP = CoAlgFP;

// Wraps a single formula so every case returns a list and can share joined_lines.
std::vector<formula> one(formula f) { return {f}; }
// Turns -amount into a fraction over 100 for the PML series: -amount 50 gives 50/100, as printed
// in "{>=50/100}", and the default amount 1 gives 1/100.
rational pct(std::int64_t a) { return rational{a, 100}; }
// The parity-game series with the propositions "abelard" and "eloise" and the given modal index;
// six series names and the Syntaxes and Files tests build their expectations through it.
template <class S, class Idx>
formula mcpg(const S& s, const Idx& i, std::int64_t d) {
  return s.mc_parity_game(FP, i, d, s.l.prop("abelard"), s.l.prop("eloise"));
}

// A -series name paired with a function of depth and amount giving the formulas the program must
// print for it.
struct SeriesCase {
  const char* name;
  Expected expected;
};

// Built once on first call; the lambdas only run when a test calls them, after the suite set-up
// has initialised the libraries. Only the gml, pml and gml-indexed game cases use a; "castles" and
// "Castles" share one expectation, as do the k, kd and monotone parity games.
const std::vector<SeriesCase>& series_cases() {
  using I = std::int64_t;
  static const std::vector<SeriesCase> cases = {
      {"cardi", [](I d, I) { return one(SG.cardi(GMLUniModal, true, d)); }},
      {"uncardi", [](I d, I) { return one(SG.cardi(GMLUniModal, false, d)); }},
      {"tree", [](I d, I) { return one(SG.unsatTree(GMLUniModal, FP, d)); }},
      {"castles", [](I d, I) { return SC.castles(ATLSyntax, d); }},
      {"Castles", [](I d, I) { return SC.castles(ATLSyntax, d); }},
      {"modulo", [](I d, I) { return SC.modulo(ATLSyntax, d, 10); }},
      {"moduloMu", [](I d, I) { return SC.moduloMu(CLModal, FP, d, 10); }},
      {"gamma-star", [](I d, I) { return one(series::nesting(d, SK.l.prop("p0"), SK.gammaStar(FP, R))); }},
      {"neg_pg_domgame", [](I d, I) { return one(SK.neg_pg_domgame(FP, R, d)); }},
      {"neg_enpa_is_enba", [](I d, I) { return one(SK.neg_enpa_is_enba(FP, R, d)); }},
      {"unpa_is_unba", [](I d, I) { return one(SK.unpa_is_unba_nonaconj(FP, R, d)); }},
      {"neg_unpa_is_unba", [](I d, I) { return one(SK.neg_unpa_is_unba_nonaconj(FP, R, d)); }},
      {"parity-k", [](I d, I) { return one(SK.enpa_to_enba(FP, R, d)); }},
      {"parity-gml", [](I d, I a) { return one(SG.enpa_to_enba(FP, a, d)); }},
      {"parity-neg-k", [](I d, I) { return one(SK.neg_enpa_to_enba(FP, R, d)); }},
      {"parity-neg-gml", [](I d, I a) { return one(SG.neg_enpa_to_enba(FP, a, d)); }},
      {"streett-k", [](I d, I) { return one(SK.unsatStreett(FP, R, d)); }},
      {"streett-gml", [](I d, I a) { return one(SG.unsatStreett(FP, a, d)); }},
      {"rabin-cobuechi-k", [](I d, I) { return one(SK.unsatRabinCoBuechi(FP, R, d)); }},
      {"rabin-cobuechi-gml", [](I d, I a) { return one(SG.unsatRabinCoBuechi(FP, a, d)); }},
      {"rabin-reactive-k", [](I d, I) { return one(SK.unsatRabinReactive(KModal.K, FP, R, d)); }},
      {"rabin-reactive-gml", [](I d, I a) { return one(SG.unsatRabinReactive(GMLModal.K, FP, a, d)); }},
      {"rabin-game-cobuechi-k", [](I d, I) { return one(SK.unsatRabinGameCoBuechiGame(CTLSyntax, FP, R, R, d)); }},
      {"rabin-game-cobuechi-gml",
       [](I d, I a) { return one(SG.unsatRabinGameCoBuechiGame(GTLUniSyntax.CTL, FP, a, I{0}, d)); }},
      {"streett-game-k", [](I d, I) { return one(SK.streettGame(CTLSyntax, FP, R, R, d)); }},
      {"streett-game-gml", [](I d, I a) { return one(SG.streettGame(GTLUniSyntax, FP, a, a, d)); }},
      {"streett-game-pml", [](I d, I a) { return one(SP.streettGame(PTLUniSyntax, FP, pct(a), pct(a), d)); }},
      {"streett-game-all-pairs", [](I d, I) { return one(SK.streettGameAllPairs(CTLSyntax, FP, R, R, d)); }},
      {"streett-game-insufficient",
       [](I d, I) { return one(SK.streettGameInsufficient(CTLSyntax, FP, R, R, d)); }},
      {"streett-game-no-grants", [](I d, I) { return one(SK.streettGameNoGrants(CTLSyntax, FP, R, R, d)); }},
      {"streett-game-always-r1", [](I d, I) { return one(SK.streettGameAlwaysR1(CTLSyntax, FP, R, R, d)); }},
      {"neg-streett-game-always-r1",
       [](I d, I) { return one(SK.negStreettGameAlwaysR1(CTLSyntax, FP, R, R, d)); }},
      {"early-k", [](I d, I) { return one(SK.early_ac(KModal.K, CTLSyntax.CTL, FP, R, d, d, d)); }},
      {"early-gml", [](I d, I a) { return one(SG.early_ac(GMLModal.K, GTLUniSyntax.CTL, FP, a, d, d, d)); }},
      {"mc-parity-game-k", [](I d, I) { return one(mcpg(SK, R, d)); }},
      {"mc-parity-game-kd", [](I d, I) { return one(mcpg(SK, R, d)); }},
      {"mc-parity-game-monotone", [](I d, I) { return one(mcpg(SK, R, d)); }},
      {"mc-parity-game-gml", [](I d, I a) { return one(mcpg(SG, a, d)); }},
      {"mc-parity-game-pml", [](I d, I a) { return one(mcpg(SP, pct(a), d)); }},
      {"mc-parity-game-cl", [](I d, I) { return one(mcpg(SC, Coalition{1, 3}, d)); }},
  };
  return cases;
}

// Initialises the two libraries once per suite, before any test here builds a formula in-process;
// FormulaGenFiles derives from it for the same reason.
class FormulaGenSeries : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ZerlUtils_init();
    CoAlgFormula_init();
  }
};

// Each of the forty names is run at three sizes, including depth 0, and compared with the
// in-process builder's text.
TEST_F(FormulaGenSeries, EveryNameAtSmallSizes) {
  // Guards the table: a name added to or dropped from it fails here before any run.
  ASSERT_EQ(series_cases().size(), 40u);
  struct Sizes {
    std::int64_t d, a;
  };
  for (const Sizes sz : {Sizes{2, 3}, Sizes{1, 1}, Sizes{0, 2}}) {
    for (const SeriesCase& c : series_cases()) {
      // A series that refuses the size ends the run with its error.
      std::string want, fatal;
      // If the builder throws an Error for this size, the program is expected to print its report
      // as a fatal error, write nothing to standard output and exit with 2; otherwise status 0
      // with empty standard error.
      try {
        want = joined_lines(c.expected(sz.d, sz.a));
      } catch (const Error& e) {
        fatal = "Fatal error: exception " + e.report() + "\n";
      }
      // -depth and -amount given after -series apply too.
      expect_run({"-series", c.name, "-depth", std::to_string(sz.d), "-amount", std::to_string(sz.a)}, want, fatal,
                 fatal.empty() ? 0 : 2);
    }
  }
}

TEST_F(FormulaGenSeries, IndicesAndDefaults) {
  const std::string e = "eloise & ", ab = "abelard & ";
  // The expected depth-1 parity-game line with its two modal operators filled in, so each logic
  // only supplies how its index is printed.
  auto pg = [&](const std::string& dia, const std::string& box) {
    return "\xce\xbd" "fp0.p0 & (" + e + dia + "(fp0) | " + ab + box + "(fp0))\n";
  };
  expect_run({"-series", "mc-parity-game-k", "-depth", "1"}, pg("<a0>", "[a0]"), "", 0);
  // The GML index is the -amount value, printed as "<2  >" with two spaces.
  expect_run({"-series", "mc-parity-game-gml", "-depth", "1", "-amount", "2"}, pg("<2  >", "[2  ]"), "", 0);
  expect_run({"-series", "mc-parity-game-pml", "-depth", "1", "-amount", "50"},
             "\xce\xbd" "fp0.p0 & (eloise & {>=50/100}(fp0) | abelard & {<50/100}~(fp0))\n", "", 0);
  // The CL game uses the coalition of agents 1 and 3 whatever -depth and -amount say.
  expect_run({"-series", "mc-parity-game-cl", "-depth", "1"}, pg("<{1 3}>", "[{1 3}]"), "", 0);
  expect_run({"-depth", "1", "-series", "gamma-star"},
             "\xce\xbdx.(\xce\xbdx.p0 & (\xce\xbcy.x | <a0>(y))) & (\xce\xbcy.x | <a0>(y))\n", "", 0);
  // castles at size 1: agent 1 keeps its castle; the splits [] | [1].
  expect_run({"-series", "castles", "-depth", "1"},
             "\xce\xbd#tlfp#.~(lost_1) & [{1}](#tlfp#)\n"
             "\xce\xbc#tlfp#.lost_1 | [{ }](#tlfp#)\n"
             "\xce\xbc#tlfp#.~(lost_1) | [{1}](#tlfp#)\n",
             "", 0);
  // The defaults: -depth 5, -amount 1 (so 1/100 in PML).
  for (const char* name : {"streett-game-pml", "parity-gml", "castles", "early-k"}) {
    // Without -depth and -amount the output must equal the builder's at depth 5 and amount 1.
    for (const SeriesCase& c : series_cases())
      if (std::string(c.name) == name) expect_run({"-series", name}, joined_lines(c.expected(5, 1)), "", 0);
  }
  // An empty list writes nothing; -amount 0 does not change a series.
  expect_run({"-series", "modulo", "-depth", "0"}, "", "", 0);
  // Parity-k never reads -amount, so 0 and 7 give the same text.
  EXPECT_EQ(run({"-series", "parity-k", "-amount", "0", "-depth", "2"}).out,
            run({"-series", "parity-k", "-amount", "7", "-depth", "2"}).out);
  // Parity-gml does read it: 3 differs from the default 1.
  EXPECT_NE(run({"-series", "parity-gml", "-amount", "3"}).out, run({"-series", "parity-gml"}).out);
  // Series errors are not caught.
  expect_run({"-series", "castles", "-depth", "-1"}, "", "Fatal error: exception Invalid_argument(\"List.init\")\n",
             2);
}

// The expected texts in each syntax come from the same compatibility printers run in-process.
TEST_F(FormulaGenSeries, Syntaxes) {
  const formula cardi = SG.cardi(GMLUniModal, true, 1);
  const formula game = mcpg(SK, R, 2);
  const std::string fact = FormulaCompat::FaCT.string_of_fmla(FormulaCompat::FaCT.aLCFormula_of_CoAlgFormula(cardi));
  const std::string mls = FormulaCompat::MLSolver.string_of_fmla(game);
  // The program ends each formula with one newline, so a FaCT++ text spanning lines would break
  // the comparison.
  ASSERT_EQ(fact.find('\n'), std::string::npos);
  expect_run({"-series", "cardi", "-depth", "1", "-syntax", "ZERL"}, exportFormula(cardi) + "\n", "", 0);
  expect_run({"-syntax", "FaCT++", "-series", "cardi", "-depth", "1"}, fact + "\n", "", 0);
  expect_run({"-series", "mc-parity-game-k", "-depth", "2", "-syntax", "MLsolver"}, mls + "\n", "", 0);
  // A later -syntax wins.
  expect_run({"-syntax", "TATL", "-syntax", "MLsolver", "-series", "mc-parity-game-kd", "-depth", "2"}, mls + "\n",
             "", 0);
  // A printer that cannot write a formula in the chosen syntax ends the run with its exception,
  // status 2 and empty standard output: cardi has no MLsolver or TATL form, the parity game has no
  // ALCQ form.
  const std::string fatal = "Fatal error: exception ";
  expect_run({"-series", "cardi", "-depth", "1", "-syntax", "MLsolver"}, "",
             fatal + "Zerl.FormulaCompat.ExportException(\"exportMLSolver: Unsupported formula\")\n", 2);
  expect_run({"-series", "cardi", "-depth", "1", "-syntax", "TATL"}, "",
             fatal + "Zerl.FormulaCompat.ExportException(\"export to tatl: Not connectives of CL\")\n", 2);
  expect_run({"-series", "mc-parity-game-k", "-depth", "1", "-syntax", "FaCT++"}, "",
             fatal + "Zerl.CoAlgFormula.CoAlgException(\"Formula is not expressible in ALCQ.\")\n", 2);
}

// Random formulas: their number and their shape, never their text.
TEST(FormulaGenRandom, CountsAndLogics) {
  // No options: one K formula of size 5.
  ProcessResult r = run({});
  // With no options the run prints exactly one line, ending in a newline.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(lines_of(r.out).size(), 1u);
  EXPECT_EQ(r.out.back(), '\n');
  // An amount of 0 prints nothing even with -fixpoint set.
  expect_run({"-amount", "0", "-functor", "CL", "-fixpoint"}, "", "", 0);
  // Matches '<' or '[', or '{' followed by '<' or '>'.
  const std::regex any_modality(R"([<\[]|\{[<>])");
  for (const char* logic : {"K", "CL", "GML", "PML", "Prop"}) {
    for (bool fp : {false, true}) {
      // The bare word "ignored" is skipped without an error.
      std::vector<std::string> args = {"ignored", "-functor", logic, "-amount", "40", "-depth", "4"};
      if (fp) args.push_back("-fixpoint");
      r = run(args);
      EXPECT_EQ(r.status, 0) << logic;
      EXPECT_EQ(r.err, "");
      const auto ls = lines_of(r.out);
      EXPECT_EQ(ls.size(), 40u) << logic;
      bool binder = false, modality = false;
      for (const auto& l : ls) {
        // Looks for either of two byte sequences the printer uses; none may appear without
        // -fixpoint.
        binder = binder || l.find("\xce\xbc") != std::string::npos || l.find("\xce\xbd") != std::string::npos;
        modality = modality || std::regex_search(l, any_modality);
      }
      // Over 40 formulas of depth 4, every logic but Prop must produce at least one modality, and
      // Prop none; with -fixpoint no binder is required, since a random draw may lack one.
      EXPECT_EQ(modality, std::string(logic) != "Prop") << logic;
      if (!fp) {
        EXPECT_FALSE(binder) << logic;
      }
    }
  }
  // Size 0: leaves only, written in every syntax.
  for (const char* syntax : {"ZERL", "FaCT++", "MLsolver", "TATL"}) {
    r = run({"-functor", "K", "-depth", "0", "-amount", "30", "-syntax", syntax});
    EXPECT_EQ(r.status, 0) << syntax;
    EXPECT_EQ(lines_of(r.out).size(), 30u) << syntax;
  }
}

TEST(FormulaGenRandom, MonoAndAgentsReachTheGenerators) {
  // named_role matches a bracket followed by "a" and a digit, or by a number, a space, "a" and a
  // digit; other_agent matches a braced set holding a digit from 2 to 9.
  const std::regex named_role(R"([<\[]a[0-9]|[<\[][0-9]+ a[0-9])");
  const std::regex other_agent(R"(\{[^}]*[2-9])");
  // Counts matching lines, not matches, so several hits on one line count once.
  auto count = [](const std::string& out, const std::regex& re) {
    int n = 0;
    for (const auto& l : lines_of(out)) n += std::regex_search(l, re) ? 1 : 0;
    return n;
  };
  // With 200 formulas of depth 6, plain K output names some role and -mono output none, for K and
  // GML alike.
  EXPECT_GT(count(run({"-amount", "200", "-depth", "6"}).out, named_role), 0);
  EXPECT_EQ(count(run({"-mono", "-amount", "200", "-depth", "6"}).out, named_role), 0);
  EXPECT_EQ(count(run({"-functor", "GML", "-amount", "200", "-depth", "6", "-mono"}).out, named_role), 0);
  EXPECT_GT(count(run({"-functor", "CL", "-amount", "200", "-depth", "6"}).out, other_agent), 0);
  // With -agents 1 no coalition names another agent, yet the coalition {1} still appears, so the
  // option reaches the CL generator.
  const std::string one_agent = run({"-functor", "CL", "-agents", "1", "-amount", "200", "-depth", "6"}).out;
  EXPECT_EQ(lines_of(one_agent).size(), 200u);
  EXPECT_EQ(count(one_agent, other_agent), 0);
  EXPECT_NE(one_agent.find("{1}"), std::string::npos);
}

// Printing to standard output stops at the first formula the chosen printer refuses, so fewer than
// 200 lines come out before the fatal error with status 2.
TEST(FormulaGenRandom, PrinterErrorOnStandardOutput) {
  // Coalition formulas have no ALCQ form: the run stops at the first one.
  const ProcessResult r = run({"-functor", "CL", "-depth", "5", "-amount", "200", "-syntax", "FaCT++"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "Fatal error: exception Zerl.CoAlgFormula.CoAlgException(\"Formula is not expressible in ALCQ.\")\n");
  EXPECT_LT(lines_of(r.out).size(), 200u);
}

class FormulaGenFiles : public FormulaGenSeries {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing X's in place, so each test gets a new empty directory;
    // TearDown removes it with all its contents.
    std::string tmpl = (fs::temp_directory_path() / "zerl-fgen-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A path inside the test directory; the program adds one ending per syntax to it.
  std::string prefix(const std::string& name = "p") const { return (dir_ / name).string(); }
  // Reads the whole file byte for byte, so line endings and the final newline are compared
  // exactly.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Sorted names, so comparisons do not depend on directory order.
  std::vector<std::string> files() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dir_)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }

  fs::path dir_;
};

// The four endings written after an -output prefix, spelled as the program writes them
// (".mlsover").
const std::vector<std::string> kEndings = {".zerl", ".fact", ".mlsover", ".tatl"};

TEST_F(FormulaGenFiles, EmptyListGivesFourEmptyFiles) {
  // An empty list still creates all four files, each empty, and prints nothing.
  expect_run({"-amount", "0", "-output", prefix()}, "", "", 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"p.fact", "p.mlsover", "p.tatl", "p.zerl"}));
  for (const auto& end : kEndings) EXPECT_EQ(read(prefix() + end), "") << end;
}

// With -output nothing goes to standard output and a printer failure is not fatal: each file is
// written on its own and a file whose printer refuses the formula is left empty but still
// truncated.
TEST_F(FormulaGenFiles, EachFileGuardedOnItsOwn) {
  const formula cardi = SG.cardi(GMLUniModal, true, 1);
  const std::string fact = FormulaCompat::FaCT.string_of_fmla(FormulaCompat::FaCT.aLCFormula_of_CoAlgFormula(cardi));
  // Old contents are truncated, also where the printer then fails.
  for (const auto& end : kEndings) std::ofstream(prefix() + end) << "old\nlines\n";
  // -syntax plays no part.
  expect_run({"-syntax", "TATL", "-output", prefix(), "-series", "cardi", "-depth", "1"}, "", "", 0);
  EXPECT_EQ(read(prefix() + ".zerl"), exportFormula(cardi) + "\n");
  EXPECT_EQ(read(prefix() + ".fact"), fact + "\n");
  EXPECT_EQ(read(prefix() + ".mlsover"), "");
  EXPECT_EQ(read(prefix() + ".tatl"), "");

  // One file that cannot be created does not stop the others; a later
  // -output wins.
  fs::create_directory(prefix("q") + ".zerl");
  const formula game = mcpg(SK, R, 2);
  expect_run({"-output", prefix(), "-series", "mc-parity-game-k", "-output", prefix("q"), "-depth", "2"}, "", "",
             0);
  EXPECT_TRUE(fs::is_directory(prefix("q") + ".zerl"));
  EXPECT_EQ(read(prefix("q") + ".fact"), "");
  EXPECT_EQ(read(prefix("q") + ".mlsover"), FormulaCompat::MLSolver.string_of_fmla(game) + "\n");
  EXPECT_EQ(read(prefix("q") + ".tatl"), "");

  // Lists: every line in the ZERL file.
  expect_run({"-series", "castles", "-depth", "2", "-output", prefix("c")}, "", "", 0);
  EXPECT_EQ(read(prefix("c") + ".zerl"), joined_lines(SC.castles(ATLSyntax, 2)));
}

TEST_F(FormulaGenFiles, MissingDirectoryWritesNothing) {
  // A prefix inside a missing directory, or ending in a separator, creates no file and still exits
  // with 0 and no message.
  expect_run({"-series", "cardi", "-output", (dir_ / "no" / "such" / "p").string()}, "", "", 0);
  expect_run({"-amount", "5", "-output", (dir_ / "none" / "").string()}, "", "", 0);
  EXPECT_TRUE(files().empty());
}

TEST_F(FormulaGenFiles, HugeAmountRunsOutOfMemoryBeforeAnyFile) {
  // The list is built before any file is opened, so the out-of-memory failure leaves the directory
  // empty.
  expect_run({"-amount", "4611686018427387903", "-output", prefix()}, "", "Fatal error: exception Out of memory\n",
             2);
  EXPECT_TRUE(files().empty());
}

TEST_F(FormulaGenFiles, RandomFilesStopAtTheFirstInexpressibleFormula) {
  // The ZERL and TATL files take all 30 formulas, while FaCT++ and MLsolver stop at the first one
  // holding a coalition brace.
  expect_run({"-functor", "CL", "-depth", "5", "-amount", "30", "-output", prefix()}, "", "", 0);
  const auto zerl = lines_of(read(prefix() + ".zerl"));
  ASSERT_EQ(zerl.size(), 30u);
  EXPECT_EQ(lines_of(read(prefix() + ".tatl")).size(), 30u);
  // The lines before the first coalition modality.
  std::size_t plain = 0;
  while (plain < zerl.size() && zerl[plain].find('{') == std::string::npos) ++plain;
  EXPECT_EQ(lines_of(read(prefix() + ".fact")).size(), plain);
  EXPECT_EQ(lines_of(read(prefix() + ".mlsover")).size(), plain);
}

}  // namespace
}  // namespace zerl
