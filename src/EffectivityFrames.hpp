// Effectivity frames from concurrent game frames.
//
// A concurrent game frame model maps worlds to ( atoms, game form ), a game
// form being ( n1, ..., nk, [ profile: successor, ... ] ) with ni the number
// of moves of agent i (moves 1 .. ni). The effectivity frame model maps the
// same worlds to ( atoms, effectivity function ), the function mapping every
// coalition (a set of agent numbers) to its inclusion-minimal outcome sets.
#pragma once

#include "Model.hpp"

namespace zerl::EffectivityFrames {

// The effectivity function of the game form g: for every coalition, in the
// order of TSeq::powerseq of the agents, the set of the outcome sets of its
// joint choices. InvalidArgument("Tuple expected") when g is not a tuple,
// Failure("hd") for the empty tuple, MatchFailure for elements of the wrong
// kind, InvalidArgument("List.init") for a negative move count, Failure
// "Invalid concurrent game frame: No result for move: ..." for a profile
// that the map lacks.
functor_element effectivity_function_of_game_form(const functor_element& g);

// The map of every coalition of f to the outcome sets of f that include no
// other, in f's order; f itself is left as it is. MatchFailure when f is not
// a map of sets of sets.
functor_element minimize_effectivity_function(const functor_element& f);

// Converts a whole model; InvalidArgument("Function expected") when m is not
// a map, MatchFailure for a world whose content is not a pair.
functor_element eFModel_from_CGFModel(const functor_element& m);

}  // namespace zerl::EffectivityFrames
