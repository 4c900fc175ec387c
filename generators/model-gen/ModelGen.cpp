/*
 * Parses the command line into Settings, then does exactly one of three jobs, checked in this
 * order: a game from a parity-game generator (-pggame), a named system (-series), or one random
 * model from the generator picked by -frame and -game. Option handlers only record values, except
 * -agents, which also sets the coalition agent count at once. All choices are made after parsing,
 * and every result is printed on standard output.
 */
#include "model-gen/ModelGen.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CoAlgMisc.hpp"
#include "EffectivityFrames.hpp"
#include "FormulaCompatMCMAS.hpp"
#include "Model.hpp"
#include "ModelCompat.hpp"
#include "ZerlUtils.hpp"
#include "model-gen/Model_gen.hpp"
#include "model-gen/NamedSystems.hpp"
#include "model-gen/VOZerezuGames.hpp"
#include "runtime/error.hpp"
#include "runtime/job.hpp"
#include "runtime/options.hpp"
#include "runtime/random.hpp"
#include "series/ForLogic.hpp"

namespace zerl::ModelGen {

namespace {

const char kUsage[] = "Usage: zerl-model-gen";

// Kept in the same order as kNamedJobs: the -series handler turns a name's position in that list
// into a NamedJob by cast.
enum class NamedJob { Castles, CGFCastles, Modulo, CGFModulo };
// The number of worlds of the modulo system.
constexpr std::int64_t kModuloWorlds = 10;
const std::vector<std::string> kNamedJobs = {"Castles", "CGFCastles", "Modulo", "CGFModulo"};

// Defaults: 5 worlds, 5 atoms, 3 agents, at most 3 actions, multimodal, the multimodal K frame. An
// empty serie means no named job.
struct Settings {
  std::int64_t num_worlds = 5;
  std::int64_t num_atoms = 5;
  std::int64_t num_agents = 3;
  std::int64_t max_actions = 3;
  bool monomodal = false;
  std::optional<NamedJob> serie;
  bool game = false;
  functor frame = functor::MultiModalK();
  std::vector<std::string> pg_series;
  bool pg_easy_exit = false;
};

// Every handler captures s by reference, so s must outlive parsing; run keeps it for the whole
// call.
std::vector<OptionSpec> option_specs(Settings& s) {
  return {
      {"-atoms", OptInt{[&s](std::int64_t n) { s.num_atoms = n; }}, "Amount of atoms in the models"},
      {"-mono", OptUnit{[&s] { s.monomodal = true; }}, "Set to monomodal"},
      {"-agents", OptInt{[&s](std::int64_t n) {
         s.num_agents = n;
         // Takes effect during parsing, besides being stored for the named jobs and the coalition
         // frames.
         cl_set_num_agents(n);
       }},
       "Number of agents for model"},
      {"-states", OptInt{[&s](std::int64_t n) { s.num_worlds = n; }}, "Number of states"},
      {"-actions", OptInt{[&s](std::int64_t n) { s.max_actions = n; }},
       "Maximum number of actions per agent"},
      {"-game", OptUnit{[&s] { s.game = true; }}, "Whether to generate parity game style models"},
      {"-frame", OptString{[&s](const std::string& v) { s.frame = functor_of_string_(v, {}); }},
       "Frame on which the model is based"},
      {"-series",
       OptSymbol{kNamedJobs,
                 [&s](const std::string& v) {
                   // A value found at position i becomes NamedJob i; a value not in the list
                   // leaves serie as it was.
                   for (std::size_t i = 0; i < kNamedJobs.size(); ++i)
                     if (kNamedJobs[i] == v) s.serie = static_cast<NamedJob>(i);
                 }},
       "Named model generation"},
      {"-pggame", OptRest{[&s](const std::vector<std::string>& words) { s.pg_series = words; }},
       "Build game from a vozerezu named game generator by inventing the missing coalgebra structure. "
       "Has to be used as the last option as the rest of the arguments form the arguments for the "
       "generator."},
      {"-short", OptUnit{[&s] { s.pg_easy_exit = true; }},
       "Generate a game with a short solution to enable on the fly speedup"},
  };
}

// The random-model generator of the frame: the game table when game is
// set, the model table otherwise.
Gen<functor_element> matchFrame(const Settings& s) {
  using namespace Model_gen;
  const bool g = s.game;
  const std::int64_t n = s.num_worlds, A = s.num_atoms;
  switch (s.frame.kind()) {
    case functor::Kind::MultiModalK:
      return (g ? k_game_inner : k_model_inner)(s.monomodal, n, A);
    case functor::Kind::MultiModalKD:
      return (g ? kd_game_inner : kd_model_inner)(s.monomodal, n, A);
    case functor::Kind::Monotone:
      return (g ? monotone_game_inner : monotone_model_inner)(s.monomodal, n, A);
    case functor::Kind::CoalitionLogic:
      // The coalition frames use the action bound and agent count and ignore monomodal.
      return (g ? cgf_game : cgf_model)(s.max_actions, n, s.num_agents, A);
    case functor::Kind::CoalitionLogicEF:
      // Each drawn coalition model is converted to an effectivity-frame model through gen::map.
      return gen::map((g ? cgf_game : cgf_model)(s.max_actions, n, s.num_agents, A),
                      EffectivityFrames::eFModel_from_CGFModel);
    case functor::Kind::GML:
      // GML and PML take only the world and atom counts.
      return (g ? gml_game : gml_model)(n, A);
    case functor::Kind::PML:
      if (s.frame.variant() == pml_variant::Generative)
        return (g ? pml_generative_game : pml_generative_model)(n, A);
      return (g ? pml_reactive_game : pml_reactive_model)(n, A);
    default:
      // Any other frame kind stops here with the frame's name in the message.
      throw Failure("unsupported frame: " + string_of_functor(s.frame));
  }
}

// The series over MCMAS formulas; of them only modulo is used.
using MCMASSeries = series::ForLogic<FormulaCompat::MCMASRecord, FormulaCompat::MCMASRecord>;

// agents and states come from -agents and -states; every named job ignores the frame, -game and
// the atom count.
void named_job(const MCMASSeries& ms, NamedJob job, std::int64_t agents, std::int64_t states) {
  switch (job) {
    case NamedJob::Castles:
      ModelCompat::I.print_interpreter_system(keep_until_exit(NamedSystems::mcmas_castles(agents, states)));
      return;
    case NamedJob::CGFCastles:
      print_functor_element(keep_until_exit(NamedSystems::cgf_castles(agents, states)));
      return;
    case NamedJob::Modulo: {
      // The modulo formulas are built first, over kModuloWorlds, and passed into the system they
      // describe.
      const std::vector<mcmas_formula> formulae = ms.modulo(FormulaCompat::MCMAS.ATL, agents, kModuloWorlds);
      ModelCompat::I.print_interpreter_system(
          keep_until_exit(NamedSystems::mcmas_modulo(agents, states, kModuloWorlds, formulae)));
      return;
    }
    case NamedJob::CGFModulo:
      print_functor_element(keep_until_exit(NamedSystems::cgf_modulo(agents, states, kModuloWorlds)));
      return;
  }
}

}  // namespace

void run(int argc, const char* const* argv) {
  Settings s;
  const MCMASSeries ms{};
  parse_command_line(argc, argv, option_specs(s), nullptr, kUsage);

  // A -pggame followed by no words leaves the list empty, so control falls through to the other
  // jobs.
  if (!s.pg_series.empty()) {
    // The first word names the generator; the remaining words are its own arguments.
    const std::string& name = s.pg_series.front();
    const std::vector<std::string> words(s.pg_series.begin() + 1, s.pg_series.end());
    // -short picks the short-solution variant of the same generator.
    print_functor_element(keep_until_exit(s.pg_easy_exit ? VOZerezuGames::easy_exit_game(s.frame, name, words)
                                                         : VOZerezuGames::game(s.frame, name, words)));
    return;
  }
  if (s.serie) {
    named_job(ms, *s.serie, s.num_agents, s.num_worlds);
    return;
  }
  const Gen<functor_element> g = matchFrame(s);
  // The random state is taken from the system, so runs with the same options can give different
  // models.
  RandomState rs = RandomState::from_system();
  print_functor_element(keep_until_exit(g(rs)));
}

}  // namespace zerl::ModelGen
