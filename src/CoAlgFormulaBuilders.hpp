// The builder records over library formulas. They hold no state, so they
// are constants, initialised before any code runs.
#pragma once

#include <string>
#include <utility>

#include "CoAlgFormula.hpp"
#include "Formula.hpp"

namespace zerl {

namespace builders {

// Each propositional builder call becomes exactly one node, with no simplification, e.g. conj(p,
// TRUE()) stays AND(p, True).
struct CoAlgPropBase {
  using formula_type = formula;
  formula conj(const formula& a, const formula& b) const { return AND(a, b); }
  formula disj(const formula& a, const formula& b) const { return OR(a, b); }
  formula neg(const formula& a) const { return NOT(a); }
  formula prop(std::string name) const { return AP(std::move(name)); }
  formula imp(const formula& a, const formula& b) const { return IMP(a, b); }
  formula top() const { return TRUE(); }
  formula bot() const { return FALSE(); }
  formula equiv(const formula& a, const formula& b) const { return EQU(a, b); }
};

// Fixpoint names are passed through unchecked; no fresh names are drawn here.
struct CoAlgFP {
  using formula_type = formula;
  formula var(std::string name) const { return VAR(std::move(name)); }
  formula mu(std::string name, const formula& body) const { return MU(std::move(name), body); }
  formula nu(std::string name, const formula& body) const { return NU(std::move(name), body); }
};

// The index is the role: box builds AX, dia builds EX.
struct KBase {
  using formula_type = formula;
  using index_type = std::string;
  formula box(const std::string& r, const formula& f) const { return AX(r, f); }
  formula dia(const std::string& r, const formula& f) const { return EX(r, f); }
};
// Ignores its argument and always yields the default role; KModal pairs it with KBase.
struct KDefault {
  template <class X>
  std::string apply(const X&) const {
    return kDefaultRole;
  }
};

// The index is a coalition: box builds ENFORCES, dia builds ALLOWS.
struct CLBase {
  using formula_type = formula;
  using index_type = Coalition;
  formula box(const Coalition& c, const formula& f) const { return ENFORCES(c, f); }
  formula dia(const Coalition& c, const formula& f) const { return ALLOWS(c, f); }
};
struct CLDefault {
  template <class X>
  Coalition apply(const X&) const {
    // An empty coalition, which the exporter prints as a single space, "[{ }]".
    return {};
  }
};

// Graded operators with the default role: box builds MAXEXCEPT, dia builds MORETHAN, both with
// grade n.
struct GMLUniBase {
  using formula_type = formula;
  using index_type = std::int64_t;
  formula box(std::int64_t n, const formula& f) const { return MAXEXCEPT(n, kDefaultRole, f); }
  formula dia(std::int64_t n, const formula& f) const { return MORETHAN(n, kDefaultRole, f); }
};
struct GMLUniDefault {
  template <class X>
  std::int64_t apply(const X&) const {
    // Default grade 0.
    return 0;
  }
};

using GradeRole = std::pair<std::int64_t, std::string>;
// Same as GMLUniBase, but the pair supplies both the grade and the role.
struct GMLBase {
  using formula_type = formula;
  using index_type = GradeRole;
  formula box(const GradeRole& i, const formula& f) const { return MAXEXCEPT(i.first, i.second, f); }
  formula dia(const GradeRole& i, const formula& f) const { return MORETHAN(i.first, i.second, f); }
};
struct GMLDefault {
  template <class X>
  GradeRole apply(const X&) const {
    return {0, kDefaultRole};
  }
};

using ProbRole = std::pair<rational, std::string>;
// Probabilistic operators: box builds LESSPROBFAIL, dia builds ATLEASTPROB, with the pair's
// probability and role.
struct PMLModal {
  using formula_type = formula;
  using index_type = ProbRole;
  formula box(const ProbRole& i, const formula& f) const { return LESSPROBFAIL(i.first, i.second, f); }
  formula dia(const ProbRole& i, const formula& f) const { return ATLEASTPROB(i.first, i.second, f); }
};
struct PMLUniModal {
  using formula_type = formula;
  using index_type = rational;
  // As PMLModal, with the default role.
  formula box(const rational& p, const formula& f) const { return LESSPROBFAIL(p, kDefaultRole, f); }
  formula dia(const rational& p, const formula& f) const { return ATLEASTPROB(p, kDefaultRole, f); }
};

using CoAlgProp = PropWithBig<CoAlgPropBase>;
using KModal = EmbedK<KBase, KDefault>;
using CLModal = EmbedK<CLBase, CLDefault>;
using GMLUniModal = EmbedK<GMLUniBase, GMLUniDefault>;
using GMLModal = EmbedK<GMLBase, GMLDefault>;

// Temporal syntax over modal builder M, with its propositional and fixpoint parts fixed to
// CoAlgPropBase and CoAlgFP.
template <class M>
using TemporalWithDefault = FPEncodedTLWithCTL<M, CoAlgPropBase, CoAlgFP>;

}  // namespace builders

// The fourteen instances, in the component's order.
inline constexpr builders::CoAlgProp CoAlgProp{};
// Every record here is stateless, so each instance can be a constexpr constant shared by all
// users.
inline constexpr builders::CoAlgFP CoAlgFP{};
inline constexpr builders::KModal KModal{};
inline constexpr builders::CLModal CLModal{};
inline constexpr builders::GMLUniModal GMLUniModal{};
inline constexpr builders::GMLModal GMLModal{};
inline constexpr builders::PMLModal PMLModal{};
inline constexpr builders::PMLUniModal PMLUniModal{};
// The temporal instances embed their modal instance, and the two empty braces value-initialise the
// remaining members.
inline constexpr builders::TemporalWithDefault<builders::CLModal> ATLSyntax{CLModal, {}, {}};
inline constexpr builders::TemporalWithDefault<builders::KModal> CTLSyntax{KModal, {}, {}};
inline constexpr builders::TemporalWithDefault<builders::GMLModal> GTLSyntax{GMLModal, {}, {}};
inline constexpr builders::TemporalWithDefault<builders::GMLUniModal> GTLUniSyntax{GMLUniModal, {}, {}};
// The probabilistic temporal instances use FPEncodedTL, not the CTL-extended form, and pass no
// modal instance.
inline constexpr FPEncodedTL<builders::PMLModal, builders::CoAlgPropBase, builders::CoAlgFP> PTLSyntax{};
inline constexpr FPEncodedTL<builders::PMLUniModal, builders::CoAlgPropBase, builders::CoAlgFP>
    PTLUniSyntax{};

}  // namespace zerl
