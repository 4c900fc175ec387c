// The named benchmark systems of the model generator.
//
// Castles: n castles (agents), each with hit points 0 .. H and a readiness
// flag. In every round a living castle defends, rests or attacks another
// one; a defending castle absorbs one attack, an attacker must rest next.
// Modulo: m worlds s0 .. s(m-1) and n agents with k moves each; a profile
// leads from sw to the world of w plus the sum of the moves, modulo m.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Formula.hpp"
#include "FormulaCompatMCMAS.hpp"
#include "ISPL.hpp"
#include "Model.hpp"
#include "ModelCompat.hpp"

namespace zerl::NamedSystems {

// The propositional builders over ISPL expressions; implication is a
// disjunction, top and bot are the boolean constants.
struct MCProp {
  using formula_type = ISPL::ispl_expression;
  ISPL::ispl_expression conj(const ISPL::ispl_expression& a, const ISPL::ispl_expression& b) const {
    return ISPL::And(a, b);
  }
  ISPL::ispl_expression disj(const ISPL::ispl_expression& a, const ISPL::ispl_expression& b) const {
    return ISPL::Or(a, b);
  }
  ISPL::ispl_expression neg(const ISPL::ispl_expression& a) const { return ISPL::Not(a); }
  ISPL::ispl_expression prop(std::string name) const { return ISPL::Ident(std::move(name)); }
  ISPL::ispl_expression imp(const ISPL::ispl_expression& a, const ISPL::ispl_expression& b) const {
    return ISPL::Or(ISPL::Not(a), b);
  }
  ISPL::ispl_expression top() const { return ISPL::BoolConst(true); }
  ISPL::ispl_expression bot() const { return ISPL::BoolConst(false); }
  ISPL::ispl_expression equiv(const ISPL::ispl_expression& a, const ISPL::ispl_expression& b) const {
    return ISPL::And(imp(a, b), imp(b, a));
  }
};

using MProp = PropWithBig<MCProp>;

// Castles with n agents ag1 .. agn and hit points up to H as an
// interpreted system, with its formulas: each castle can keep itself from
// being lost, and each prefix coalition can reach a state where exactly
// the castles outside it are lost. Fails with "concat_map called on empty
// list" for fewer than two agents, InvalidArgument("List.init") for a
// negative n or H below -1.
ModelCompat::mcmas_system mcmas_castles(std::int64_t n, std::int64_t H);

// Castles as a concurrent game frame model over every combination of the
// agents' local states (ready, hp); worlds s_r2_0 and the like, atoms lost_j
// for the agents j without hit points.
functor_element cgf_castles(std::int64_t n, std::int64_t H);

// Modulo with n agents, k moves each and m worlds.
functor_element cgf_modulo(std::int64_t n, std::int64_t k, std::int64_t m);

// cgf_modulo exported as an interpreted system from s0, with the formulas.
ModelCompat::mcmas_system mcmas_modulo(std::int64_t n, std::int64_t k, std::int64_t m,
                                       const std::vector<mcmas_formula>& formulae);

}  // namespace zerl::NamedSystems
