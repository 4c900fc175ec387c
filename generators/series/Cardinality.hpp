// Series: cardi.
#pragma once

#include <cstdint>

#include "runtime/conv.hpp"
#include "series/Series.hpp"

namespace zerl::series {

template <class Self>
struct Cardinality : SeriesGroup<Cardinality, Self> {
  // More than n - 1 successors without p and with p, at most n with q and
  // at most k without q: k = n when sat, n - 1 otherwise. G is a modal
  // record over integer grades; the grades are passed as they are.
  template <class G>
  auto cardi(const G& g, bool sat, std::int64_t n) const {
    const auto& l = self().l;
    const std::int64_t below = wrap_add(n, -1);
    const std::int64_t k = sat ? n : below;
    return l.big_conj({g.dia(below, l.neg(l.prop("p"))), g.dia(below, l.prop("p")),
                       l.neg(g.dia(n, l.prop("q"))), l.neg(g.dia(k, l.neg(l.prop("q"))))});
  }

 protected:
  using SeriesGroup<Cardinality, Self>::self;
};

}  // namespace zerl::series
