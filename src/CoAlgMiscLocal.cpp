// The rows of the per-sort tables and the alternation levels.
#include <algorithm>

#include "CoAlgMiscPreprocess.hpp"

namespace zerl::CoAlgMisc {

using detail::argument_sort;
using detail::of_sort;

// Fills row lf of sort s in each per-sort table from the formula f numbered lf. Operand ids come
// from the numbering of the sort the operand lives in, and roles and constant names become
// integers through names. The deferral name and alternation level are read from the tables built
// by detClosure and formulaAlternationLevel.
void initTables(const nominal_lookup& lookup, HcFormula::table& hcF, HcVarSets& sets, const lf_tables& lfs,
                name_table& names, const deferral_tables& deferrals, const level_tables& levels,
                std::int64_t s, hcFormula f, std::int64_t lf) {
  auto row = [&](auto& table) -> decltype(auto) { return of_sort(of_sort(table, s), lf); };
  auto lf_in = [&](std::int64_t t, hcFormula g) { return of_sort(lfs, t).find(g); };
  // Interns names in first-seen order from 0, shared across all sorts: roles "r", "q", "r" get 0,
  // 1, 0.
  auto number = [&](const std::string& name) {
    if (names.mem(name)) return names.find(name);
    const auto n = static_cast<std::int64_t>(names.length());
    names.add(name, n);
    return n;
  };
  const hcFormula_node& n = f->node;
  // At-formulas are numbered in every sort but walked in few.
  const bool at = n.kind == HcKind::HCAT;

  row(arrayFormula) = f->fml;
  const HcFHt<std::string>& deferral = of_sort(deferrals, s);
  const std::string name = at && !deferral.mem(f) ? kNoDeferral : deferral.find(f);
  row(arrayDeferral) = hash_string(name);
  row(arrayDeferralName) = name;
  const HcFHt<std::int64_t>& level = of_sort(levels, s);
  row(arrayAlternationLevel) = at && !level.mem(f) ? 0 : level.find(f);
  const HcFHt<std::int64_t>& own = of_sort(lfs, s);
  // The negation's id is set only when the negation is numbered in this sort; otherwise the row
  // keeps -1.
  if (own.mem(f->neg)) row(arrayNeg) = own.find(f->neg);

  auto type = [&](formulaType t) { row(arrayType) = t; };
  auto operand = [&](formulaType t, std::int64_t sort) {
    type(t);
    row(arrayDest1) = lf_in(sort, n.a);
  };
  auto operands = [&](formulaType t, std::int64_t sort_a, std::int64_t sort_b) {
    operand(t, sort_a);
    row(arrayDest2) = lf_in(sort_b, n.b);
  };
  switch (n.kind) {
    case HcKind::HCTRUE:
    case HcKind::HCFALSE: type(TrueFalseF); break;
    case HcKind::HCAP: type(isNominal(n.name()) ? NomF : OtherF); break;
    case HcKind::HCNOT:
    case HcKind::HCVAR: type(OtherF); break;
    case HcKind::HCAT: {
      type(AtF);
      const std::optional<std::int64_t> t = lookup(n.name());
      if (!t) throw AssertFailure("src/CoAlgMisc", 725, 18);
      // Dest1 and dest2 are the body's and the nominal atom's ids in the nominal's sort, and dest3
      // is that sort.
      row(arrayDest1) = lf_in(*t, n.a);
      row(arrayDest2) = lf_in(*t, HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAP, n.payload}));
      row(arrayDest3) = *t;
      break;
    }
    case HcKind::HCOR: operands(OrF, s, s); break;
    case HcKind::HCAND: operands(AndF, s, s); break;
    case HcKind::HCEX:
    case HcKind::HCAX:
      operand(n.kind == HcKind::HCEX ? ExF : AxF, argument_sort(s, 0));
      row(arrayDest3) = number(n.role());
      break;
    case HcKind::HCENFORCES:
    case HcKind::HCALLOWS:
    case HcKind::HCNENFORCES:
    case HcKind::HCNALLOWS: {
      static constexpr formulaType types[] = {EnforcesF, AllowsF, NEnforcesF, NAllowsF};
      // Relies on HCENFORCES, HCALLOWS, HCNENFORCES and HCNALLOWS being consecutive in that order:
      // HCNALLOWS is offset 3 and maps to NAllowsF.
      operand(types[static_cast<int>(n.kind) - static_cast<int>(HcKind::HCENFORCES)], argument_sort(s, 0));
      row(arrayDestAg) = n.agents();
      break;
    }
    case HcKind::HCMORETHAN:
    case HcKind::HCMAXEXCEPT:
      operand(n.kind == HcKind::HCMORETHAN ? MoreThanF : MaxExceptF, argument_sort(s, 0));
      row(arrayDestNum) = n.grade();
      row(arrayDest3) = number(n.role());
      break;
    case HcKind::HCATLEASTPROB:
    case HcKind::HCLESSPROBFAIL:
      operand(n.kind == HcKind::HCATLEASTPROB ? AtLeastProbF : LessProbFailF, argument_sort(s, 0));
      // The probability is stored as numerator and denominator.
      row(arrayDestNum) = n.prob().num;
      row(arrayDestNum2) = n.prob().den;
      break;
    case HcKind::HCCONST:
    case HcKind::HCCONSTN:
      type(n.kind == HcKind::HCCONST ? ConstF : ConstnF);
      row(arrayDest3) = number(n.name());
      break;
    case HcKind::HCID: operand(IdF, argument_sort(s, 0)); break;
    case HcKind::HCNORM:
    case HcKind::HCNORMN:
      // Both operands live in the line's one argument sort.
      operands(n.kind == HcKind::HCNORM ? NormF : NormnF, argument_sort(s, 0), argument_sort(s, 0));
      break;
    case HcKind::HCCHC: operands(ChcF, argument_sort(s, 0), argument_sort(s, 1)); break;
    case HcKind::HCFUS:
      operand(FusF, argument_sort(s, n.first() ? 0 : 1));
      // Dest3 records the fusion component, 0 or 1, matching the sort chosen above.
      row(arrayDest3) = n.first() ? 0 : 1;
      break;
    case HcKind::HCMU:
    case HcKind::HCNU:
      type(n.kind == HcKind::HCMU ? MuF : NuF);
      // A fixpoint's dest1 is the id of its unfolding in the same sort, which detClosure put in
      // the closure.
      row(arrayDest1) = lf_in(s, detail::unfold(hcF, sets, f));
      break;
  }
}

// Links each formula of sort s that pairs with nominals to its @nominal form: arrayAt[s][lf] maps
// the nominal atom's id to the at-formula's id. At-formulas carry the same id in every sort, so
// sort 0's numbering serves for all.
void initTablesAt(HcFormula::table& hcF, const lf_tables& lfs, const std::string& nominal, std::int64_t s) {
  const formula atom = AP(nominal);  // names the nominal in the nodes below
  const HcFHt<std::int64_t>& own = of_sort(lfs, s);
  const std::int64_t k = own.find(HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAP, atom}));
  std::vector<FHt<std::int64_t>>& links = of_sort(arrayAt, s);
  own.iter([&](hcFormula g, std::int64_t lf) {
    if (!detail::pairs_with_nominals(g)) return;
    const hcFormula at = HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAT, atom, g});
    of_sort(links, lf).add(k, of_sort(lfs, 0).find(at));
  });
}

bound_lists::list bound_lists::cons(bool greatest, const std::string& var, hcFormula fix, list outer) {
  // The level rises by one where the fixpoint kind differs from the enclosing binding's; with no
  // enclosing binding a ν counts as no change. So an outermost ν keeps the empty list's level, an
  // outermost μ adds one, and ν inside μ inside ν adds two.
  const bool previous = outer == none ? true : at(outer).greatest;
  const std::int64_t lvl = level(outer) + (greatest != previous ? 1 : 0);
  entries_.push_back(entry{greatest, sets_->id(var), fix, outer, lvl});
  return static_cast<list>(entries_.size() - 1);
}

// Only occurrences of the variable not rebound inside f count.
bool bound_lists::occurs(list b, hcFormula f) { return sets_->occurs_unless_bound(at(b).var, f); }

hcFormula bound_lists::substitute(list b, HcFormula::table& hcF, hcFormula f) {
  return sets_->replace(hcF, at(b).var, at(b).fix, f);
}

// Drops inner bindings whose variable does not occur in f, stopping at the first that does, so
// unused bindings outside it stay. A formula without variables gets the empty list.
bound_lists::list trim_bound(bound_lists& lists, hcFormula f, bound_lists::list b) {
  if (lists.variable_free(f)) return bound_lists::none;
  while (b != bound_lists::none && !lists.occurs(b, f)) b = lists.outer(b);
  return b;
}

std::int64_t alternationLevel(const bound_lists& lists, bound_lists::list b) { return lists.level(b); }

hcFormula replace_bound(bound_lists& lists, bound_lists::list b, HcFormula::table& hcF, hcFormula f) {
  // Once f is closed, what is left replaces nothing.
  for (; b != bound_lists::none && !lists.closed(f); b = lists.outer(b)) f = lists.substitute(b, hcF, f);
  return f;
}

// The variable of the innermost μ binding, walking outward; nullopt when every binding is a ν.
std::optional<std::string> outerMU(const bound_lists& lists, bound_lists::list b) {
  for (; b != bound_lists::none; b = lists.outer(b)) {
    if (!lists.greatest(b)) return lists.var(b);
  }
  return std::nullopt;
}

// Walks f with its fixpoint bindings, recording in levels for each sort the level of each visit's
// trimmed bindings, and returns the highest level met. Levels are keyed by closed form, because
// detClosure's closure holds unfoldings, not bodies with free variables.
std::int64_t formulaAlternationLevel(const nominal_lookup& lookup, HcFormula::table& hcF, HcVarSets& sets,
                                     level_tables& levels, std::int64_t s, hcFormula f) {
  // A visit carries the closed form of its formula, the formula the closure
  // walk meets: an operand's is the same operand of its parent's, a
  // fixpoint body's the unfolding of the fixpoint's. Operands get the
  // bounds trimmed for their parent, which trim the same.
  struct visit {
    bound_lists::list bounds;
    std::int64_t sort;
    hcFormula f;
    hcFormula closed;
  };
  bound_lists lists(sets);
  std::int64_t best = 0;
  std::vector<visit> todo{{bound_lists::none, s, f, f}};
  while (!todo.empty()) {
    const visit v = todo.back();
    todo.pop_back();
    const bound_lists::list trimmed = trim_bound(lists, v.f, v.bounds);
    const std::int64_t lvl = alternationLevel(lists, trimmed);
    of_sort(levels, v.sort).replace(v.closed, lvl);
    best = std::max(best, lvl);

    const hcFormula_node& n = v.f->node;
    const hcFormula_node& c = v.closed->node;
    auto then = [&](std::int64_t sort, hcFormula g, hcFormula g_closed) {
      todo.push_back({trimmed, sort, g, g_closed});
    };
    switch (n.kind) {
      case HcKind::HCTRUE:
      case HcKind::HCFALSE:
      case HcKind::HCAP:
      case HcKind::HCNOT:
      case HcKind::HCCONST:
      case HcKind::HCCONSTN:
      case HcKind::HCVAR: break;
      case HcKind::HCAT: {
        const std::optional<std::int64_t> t = lookup(n.name());
        if (!t) throw CoAlgException("Unknown nominal: " + n.name());
        then(*t, n.a, c.a);
        const hcFormula nominal = HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAP, n.payload});
        then(*t, nominal, nominal);
        break;
      }
      case HcKind::HCOR:
      case HcKind::HCAND:
        then(v.sort, n.b, c.b);
        then(v.sort, n.a, c.a);
        break;
      case HcKind::HCNORM:
      case HcKind::HCNORMN:
        then(argument_sort(v.sort, 0), n.b, c.b);
        then(argument_sort(v.sort, 0), n.a, c.a);
        break;
      case HcKind::HCCHC:
        then(argument_sort(v.sort, 1), n.b, c.b);
        then(argument_sort(v.sort, 0), n.a, c.a);
        break;
      case HcKind::HCFUS: then(argument_sort(v.sort, n.first() ? 0 : 1), n.a, c.a); break;
      case HcKind::HCMU:
      case HcKind::HCNU: {
        const bool greatest = n.kind == HcKind::HCNU;
        const hcFormula body = detail::unfold(hcF, sets, v.closed);
        // The body is walked under a new binding whose fixpoint is v.f, and is keyed by the
        // unfolding of the closed fixpoint.
        todo.push_back({lists.cons(greatest, n.name(), v.f, trimmed), v.sort, n.a, body});
        break;
      }
      // Each remaining kind has one modal operand, in argument sort 0.
      default: then(argument_sort(v.sort, 0), n.a, c.a); break;  // one modal operand
    }
  }
  return best;
}

}  // namespace zerl::CoAlgMisc
