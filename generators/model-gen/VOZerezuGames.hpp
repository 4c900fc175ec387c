// Game models from parity games: every defined node v becomes the world
// s<v> with the atoms { p<priority>, owner } and, as its structure in the
// chosen kind of frame, a structure invented from its successors.
#pragma once

#include <string>
#include <vector>

#include "CoAlgMisc.hpp"
#include "Model.hpp"
#include "paritygame/paritygame.hpp"

namespace zerl::VOZerezuGames {

// The model of the game. Kinds of frame and structures of a node v with
// the successors w0 < ... < w(c-1), all under the single label a0 but the
// coalition kind's:
//  - MultiModalK, MultiModalKD: the set of successor worlds;
//  - Monotone: per successor w, the singletons of w's successors when w has
//    v's owner, else the one set of w's successors;
//  - CoalitionLogic: agent position v mod n (n agents in the agent set)
//    chooses among c moves, the others have one; move j + 1 leads to wj;
//  - GML: every successor with the multiplicity ceil(10 / c);
//  - PML reactive: every successor with 1/c.
// Any other kind fails with a MatchFailure at the first defined node.
functor_element zerl_game(const functor& frame, const Paritygame::paritygame& game);

// zerl_game of the game that the generator of the name builds from the
// words; NotFound for a name the registry does not hold.
functor_element game(const functor& frame, const std::string& name, const std::vector<std::string>& words);

// As game, with the game renumbered from 2 and two states added: s1 loops,
// s0 leads to s1 and s2; both belong to eloise and have priority 0.
functor_element easy_exit_game(const functor& frame, const std::string& name,
                               const std::vector<std::string>& words);

}  // namespace zerl::VOZerezuGames
