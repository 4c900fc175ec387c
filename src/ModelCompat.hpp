// Concurrent game frame models as interpreted systems, and the ISPL printer
// over mcmas_formula that the programs print them with.
//
// The environment holds the current world in the enumeration variable
// "world" and makes every transition; agent "ag<i>" chooses the moves of
// player i; the atoms become evaluation lines over the world variable; every
// non-empty coalition becomes a group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FormulaCompatMCMAS.hpp"
#include "ISPL.hpp"
#include "Model.hpp"
#include "runtime/format.hpp"

namespace zerl::ModelCompat {

// The formula printer of ISPL_Sys: FormulaCompat::MCMAS.pp_print_fmla.
struct MCMASFormulaPrinter {
  using formula_type = mcmas_formula;
  void pp_print_formula(Formatter& fm, const mcmas_formula& f) const {
    FormulaCompat::MCMAS.pp_print_fmla(fm, f);
  }
};

using Printer = ISPL::ISPL_Sys<MCMASFormulaPrinter>;
using mcmas_system = Printer::system_type;

// The printers of systems over mcmas_formula.
inline constexpr Printer I{};

// The environment's world variable.
inline constexpr std::string_view world = "world";

// The text form of a value.
std::string world_of_fe(const functor_element& w);

// Environment.world = w
ISPL::ispl_expression env_at_world(const functor_element& w);

// The left-nested disjunction of env_at_world over ws; one world gives its
// test alone. Failure("hd") for no worlds.
ISPL::ispl_expression env_at_worlds(const std::vector<functor_element>& ws);

// The system of a concurrent game frame model: a map from each world to
// (atoms set, (n1, ..., nk, map from move tuples to successors)). point is
// the initial world, taken as given; formulae go into the Formulae section.
// An ill-shaped model ends with MatchFailure at a position of
// "src/ModelCompat", or with Failure "hd" (no worlds, or an empty game form
// without players), InvalidArgument "List.init" (an empty first game form),
// Failure "nth" (a missing move count), Failure "tl" (an empty move tuple).
mcmas_system mcmas_model_of_cl_model(const std::vector<mcmas_formula>& formulae, const std::string& point,
                                     const functor_element& model);

// The InitStates section of the world w as text.
std::string point_for_mcmas_model(const functor_element& w);

// The Formulae section as text.
std::string formulae_for_mcmas_model(const std::vector<mcmas_formula>& formulae);

}  // namespace zerl::ModelCompat
