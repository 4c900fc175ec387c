// The record of all series for one PropLogic and one ModalLogic.
#pragma once

#include "series/Acceptance.hpp"
#include "series/Automata.hpp"
#include "series/Cardinality.hpp"
#include "series/Counter.hpp"
#include "series/Games.hpp"
#include "series/ParityAutomata.hpp"
#include "series/ParityGames.hpp"
#include "series/Series.hpp"
#include "series/Systems.hpp"
#include "series/Trees.hpp"
#include "series/Unsat.hpp"

namespace zerl::series {

// Each series group is a CRTP base over ForLogic itself, so any group's self() reaches every other
// group's members and SeriesBase's l and m; Games, for example, calls rabin from Acceptance this
// way.
template <class L, class M>
struct ForLogic : SeriesBase<L, M>,
                  Cardinality<ForLogic<L, M>>,
                  Acceptance<ForLogic<L, M>>,
                  Games<ForLogic<L, M>>,
                  Systems<ForLogic<L, M>>,
                  Unsat<ForLogic<L, M>>,
                  ParityGames<ForLogic<L, M>>,
                  Automata<ForLogic<L, M>>,
                  Counter<ForLogic<L, M>>,
                  Trees<ForLogic<L, M>>,
                  ParityAutomata<ForLogic<L, M>> {
  // Both logic records default to value construction, so ForLogic<L, M>{} can be built in a
  // constant expression when L and M allow it.
  constexpr ForLogic(L l = {}, M m = {}) : SeriesBase<L, M>{l, m} {}
};

}  // namespace zerl::series
