// Random models, one generator per kind of frame, in a plain variant with
// random atoms and a game variant whose worlds carry an owner and a
// priority instead.
//
// A model over n worlds maps s0 .. s(n-1) to ( atoms, structure ). Drawing
// goes world after world, atoms first; the labels of a model (where its kind
// has labels) are drawn once, before the worlds. Building a generator draws
// nothing; it fails at once on a negative number of worlds or atoms.
#pragma once

#include <cstdint>

#include "Model.hpp"
#include "runtime/random.hpp"

namespace zerl {

// Makes the two player values; call once at start-up, after Model_init.
void Model_gen_init();

namespace Model_gen {

using Count = std::int64_t;

// The players eloise (0) and abelard (1).
const functor_element& e();
const functor_element& a();

// Relational frames: label -> successor set (KD: never empty); monotone
// neighbourhood frames: label -> set of pairwise incomparable
// neighbourhoods. mono: the single label " ", else one to nine labels.
Gen<functor_element> k_model_inner(bool mono, Count states, Count atoms);
Gen<functor_element> k_game_inner(bool mono, Count states, Count atoms);
Gen<functor_element> kd_model_inner(bool mono, Count states, Count atoms);
Gen<functor_element> kd_game_inner(bool mono, Count states, Count atoms);
Gen<functor_element> monotone_model_inner(bool mono, Count states, Count atoms);
Gen<functor_element> monotone_game_inner(bool mono, Count states, Count atoms);

// Concurrent game frames: ( m1, ..., mk, [ profile: outcome ] ) with every
// mi in 1 .. actions.
Gen<functor_element> cgf_model(Count actions, Count states, Count agents, Count atoms);
Gen<functor_element> cgf_game(Count actions, Count states, Count agents, Count atoms);

// Graded frames: label -> world -> multiplicity 0 .. 10.
Gen<functor_element> gml_model(Count states, Count atoms);
Gen<functor_element> gml_game(Count states, Count atoms);

// Probabilistic frames: generative, one distribution over (label, world);
// reactive, one distribution over the worlds per label.
Gen<functor_element> pml_generative_model(Count states, Count atoms);
Gen<functor_element> pml_generative_game(Count states, Count atoms);
Gen<functor_element> pml_reactive_model(Count states, Count atoms);
Gen<functor_element> pml_reactive_game(Count states, Count atoms);

}  // namespace Model_gen
}  // namespace zerl
