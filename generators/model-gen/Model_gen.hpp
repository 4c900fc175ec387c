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
#include <string>
#include <vector>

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

// Values drawn from their parts, the parts in order.
Gen<functor_element> m_id(const Gen<std::string>& g);
Gen<functor_element> m_int(const Gen<std::int64_t>& g);
Gen<functor_element> m_float(const Gen<double>& g);
Gen<functor_element> m_rat(const Gen<std::int64_t>& num, const Gen<std::int64_t>& den);
Gen<functor_element> m_tuple(std::vector<Gen<functor_element>> gs);

// { owner, p<k> }: eloise or abelard, then k in 0 .. A.
Gen<functor_element> game_atoms_(Count A);

// An effectivity structure over the worlds: every coalition of the agents
// 1 .. k, the empty one included, as a set of integers, mapped to a random
// family of pairwise incomparable neighbourhoods. InvalidArgument for a
// negative k.
Gen<functor_element> effectivity_struct(Count k, const std::vector<functor_element>& worlds);

// Relational frames: label -> successor set (KD: never empty); monotone
// neighbourhood frames: label -> set of pairwise incomparable
// neighbourhoods. mono: the single label " ", else one to nine labels.
Gen<functor_element> k_model_inner(bool mono, Count states, Count atoms);
Gen<functor_element> k_game_inner(bool mono, Count states, Count atoms);
Gen<functor_element> kd_model_inner(bool mono, Count states, Count atoms);
Gen<functor_element> kd_game_inner(bool mono, Count states, Count atoms);
Gen<functor_element> monotone_model_inner(bool mono, Count states, Count atoms);
Gen<functor_element> monotone_game_inner(bool mono, Count states, Count atoms);
// The same, by default with labels.
Gen<functor_element> k_model(Count states, Count atoms, bool mono = false);
Gen<functor_element> k_game(Count states, Count atoms, bool mono = false);
Gen<functor_element> kd_model(Count states, Count atoms, bool mono = false);
Gen<functor_element> kd_game(Count states, Count atoms, bool mono = false);
Gen<functor_element> monotone_model(Count states, Count atoms, bool mono = false);
Gen<functor_element> monotone_game(Count states, Count atoms, bool mono = false);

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
