/*
 * Runs the formula generator: the option actions write into one Settings record,
 * parse_command_line fills it, and run then either evaluates the chosen series or draws random
 * formulas. The check for a negative amount happens only when no series is chosen; it re-reads
 * argv to name the offending option word in the error. Random formulas go to the named output when
 * -output is given, else one line at a time to standard output.
 */
#include "formula-gen/FormulaGen.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoAlgFormula.hpp"
#include "GenCommon.hpp"
#include "ZerlUtils.hpp"
#include "formula-gen/Formula_gen.hpp"
#include "formula-gen/Output.hpp"
#include "formula-gen/SeriesNames.hpp"
#include "runtime/error.hpp"
#include "runtime/options.hpp"
#include "runtime/random.hpp"
#include "runtime/writer.hpp"

namespace zerl::FormulaGen {

namespace {

const char kUsage[] =
    "Usage: ./zerl-formula-gen -mono -functor <functor> -depth <depth> -amount <amount> "
    "[-fixpoint <fixpoint>] \n"
    " Generates <amount> formulas of depth <depth> in logic <functor>, optionally monomodal and "
    "extended by fixpoint <fixpoint>.";

const std::vector<std::string> kLogicNames = {"K", "CL", "GML", "PML", "Prop"};

struct Settings {
  std::string logic = "K";
  std::int64_t amount = 1;
  std::int64_t size = 5;
  bool fp = false;
  // Default printer is ZERL; no output name means standard output.
  OutputSettings out{matchSyntax("ZERL"), std::nullopt};
  const SeriesEntry* mode = nullptr;  // none: random formulas
};

// Each action captures s by reference, so s must outlive the specs and the parse. -agents and
// -mono change state outside s, which is read when the generators are built.
std::vector<OptionSpec> option_specs(Settings& s) {
  return {
      {"-functor", OptSymbol{kLogicNames, [&s](const std::string& v) { s.logic = v; }},
       " Logic to generate formulas for"},
      {"-amount", OptInt{[&s](std::int64_t n) { s.amount = n; }}, "Number of formulas"},
      {"-agents", OptInt{[](std::int64_t n) { cl_set_agents(TList::range(1, n)); }},
       "Number of agents for CL"},
      {"-depth", OptInt{[&s](std::int64_t n) { s.size = n; }}, "Depth of nested connectives in one formula"},
      {"-fixpoint", OptUnit{[&s] { s.fp = true; }}, "Use fixpoints, if given [optional]"},
      {"-mono", OptUnit{[] { GenCommon::set_unimodal(); }}, "Set for monomodal"},
      {"-syntax", OptSymbol{syntax_names(), [&s](const std::string& v) { s.out.printer = matchSyntax(v); }},
       " Syntax of the generated formulae"},
      {"-output", OptString{[&s](const std::string& v) { s.out.out_name = v; }},
       "Filename prefix to write the formulas to [optional]"},
      {"-series", OptString{[&s](const std::string& v) { s.mode = &matchSeries(v); }},
       "Produces formula series based on its argument"},
  };
}

// The word of the last -amount on a command line that parsed, and its
// value: the parser's reading of the words, repeated.
std::pair<std::string, std::string> last_amount(const std::vector<std::string>& words,
                                                const std::vector<OptionSpec>& specs) {
  // Exact lookup of an option key among the specs.
  auto find = [&](const std::string& key) -> const OptionSpec* {
    for (const auto& s : specs)
      if (s.key == key) return &s;
    return nullptr;
  };
  std::pair<std::string, std::string> last;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    // Words not starting with '-' are operands or values, not keys.
    if (w.empty() || w[0] != '-') continue;
    const OptionSpec* spec = find(w);
    std::optional<std::string> attached;
    std::string key = w;
    // The -key=value form: for "-amount=-3" the key is "-amount", the value "-3", and the word
    // reported is the whole "-amount=-3".
    if (!spec) {
      const auto eq = w.find('=');
      if (eq == std::string::npos) continue;
      key = w.substr(0, eq);
      spec = find(key);
      attached = w.substr(eq + 1);
    }
    // Unit options take no value, so they must not consume the next word.
    if (!spec || std::holds_alternative<OptUnit>(spec->action)) continue;
    // A separate value is the next word, which is skipped. At the end of the line the value is
    // empty.
    std::string value = attached ? *attached : (i + 1 < words.size() ? words[++i] : "");
    // Each later -amount overwrites the earlier one, so the last one wins.
    if (key == "-amount") last = {w, value};
  }
  return last;
}

// A negative number of random formulas is an option error.
[[noreturn]] void reject_amount(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs) {
  const auto [word, value] = last_amount(words, specs);
  // The program name falls back to "(?)" when there are no words.
  const std::string prog = words.empty() ? "(?)" : words[0];
  err().put(prog + ": wrong argument '" + value + "'; option '" + word +
            "' expects a non-negative integer.\n" + usage_text(specs, kUsage));
  err().flush();
  // Exit status 2 marks an option error.
  exit_program(2);
}

// The generators are built now, so that -mono and -agents reach them.
void random_formulas(const Settings& s) {
  const Formula_gen::FormulaGenerators g = Formula_gen::build_formula_generators();
  // kLogicNames limits -functor to the five names drawer accepts, so this does not throw for a
  // parsed logic.
  const Gen<formula> draw = g.drawer(s.logic, s.fp, s.size);
  // Seeded from the system, so repeated runs draw different formulas.
  RandomState rs = RandomState::from_system();
  if (s.out.out_name) {
    // The file output takes the whole list of amount draws at once.
    output(s.out, gen::draw_n(draw, s.amount, rs));
    return;
  }
  // On standard output each line is written as it is drawn: the same
  // lines as for the whole list, without holding it.
  for (std::int64_t i = 0; i < s.amount; ++i) outputSingle(s.out, draw(rs));
}

}  // namespace

void run(int argc, const char* const* argv) {
  Settings s;
  const SeriesInstances instances{};
  const std::vector<OptionSpec> specs = option_specs(s);
  parse_command_line(argc, argv, specs, nullptr, kUsage);

  if (s.mode) {
    // The series receives the depth and the amount as its parameters.
    SeriesResult r = s.mode->eval(instances, s.size, s.amount);
    // A single result prints only its first formula.
    if (r.single)
      outputSingle(s.out, r.formulas.front());
    else
      output(s.out, r.formulas);
    return;
  }
  // argc of zero or below gives an empty word list, which reject_amount handles.
  if (s.amount < 0) reject_amount(std::vector<std::string>(argv, argv + (argc > 0 ? argc : 0)), specs);
  random_formulas(s);
}

}  // namespace zerl::FormulaGen
