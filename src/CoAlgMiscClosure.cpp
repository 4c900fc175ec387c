// The per-sort closure and its sort checks.
#include "CoAlgMiscPreprocess.hpp"

namespace zerl::CoAlgMisc {

// The deferral name recorded for a formula with no fixpoint variable in scope; a recorded name is
// never replaced by it.
const std::string kNoDeferral = "\xCE\xB5";

namespace detail {

const std::pair<functor, std::vector<int>>& sort_line(std::int64_t s) {
  return of_sort(CoAlgMisc::sortTable, s);
}

// The sort of argument i on line s; an index past the line throws Failure("nth").
std::int64_t argument_sort(std::int64_t s, std::size_t i) {
  const std::vector<int>& args = sort_line(s).second;
  if (i >= args.size()) throw Failure("nth");
  return args[i];
}

// One unfolding of the fixpoint f: its body n.a with f itself substituted for the variable f
// binds.
hcFormula unfold(HcFormula::table& hcF, HcVarSets& vars, hcFormula f) {
  return vars.replace(hcF, vars.id(f->node.name()), f, f->node.a);
}

// Selects the formulas that get @nominal forms: every kind except true, false, at-formulas,
// disjunctions and conjunctions.
bool pairs_with_nominals(hcFormula f) {
  switch (f->node.kind) {
    case HcKind::HCTRUE:
    case HcKind::HCFALSE:
    case HcKind::HCAT:
    case HcKind::HCOR:
    case HcKind::HCAND: return false;
    default: return true;
  }
}

}  // namespace detail

namespace {

using Fk = functor::Kind;
using detail::sort_line;

void require(bool ok, const char* message) {
  if (!ok) throw CoAlgException(message);
}

std::string unknown_nominal(const std::string& name) { return "Unknown nominal: " + name; }

}  // namespace

// Walks f depth first on an explicit stack, adding each formula met to closures[t] for its sort t
// and recording its deferral name: the outermost variable in scope that occurs in it, or
// kNoDeferral. Each operator is checked against its sort's line in sortTable, fixpoints are
// followed through their unfoldings, and at-formulas and nominal sorts are collected into atSet
// and nomSorts. A formula already recorded is walked again only when it meets a new real deferral
// name.
void detClosure(const std::vector<std::string>& vars, const nominal_lookup& lookup,
                HcFormula::table& hcF, HcVarSets& sets, closure_sets& closures, deferral_tables& deferrals,
                HcFHt<unit>& atSet, nominal_sorts& nomSorts, std::int64_t s, hcFormula f) {
  // Variables in scope: lists shared by the walk's steps, innermost first,
  // each cell knowing the outermost variable of its list. A list may name
  // a variable twice; the first in scope is the outermost either way.
  struct cell {
    HcVarSets::var x;
    std::size_t outer;  // 0: none
    HcVarSets::var first;
  };
  std::vector<cell> cells(1);  // cell 0 is the empty list
  auto push = [&](std::size_t list, HcVarSets::var x) {
    // Lists share tails: a new cell points at its outer list and copies its first, so pushing x
    // then y on the empty list gives y then x, with first x.
    cells.push_back(cell{x, list, list == 0 ? x : cells[list].first});
    return cells.size() - 1;
  };
  std::size_t given = 0;
  // The given variables are pushed in order, so vars[0] is the outermost.
  for (const std::string& x : vars) given = push(given, sets.id(x));

  // A list holds only variables that occur in the formula whose variable
  // set it was last kept for; as operands and unfoldings have no variable
  // their formula lacks, a list is kept as it is while the set stays the
  // same, and emptied for a formula without variables.
  constexpr HcVarSets::set kNotChecked = ~HcVarSets::set{0};
  std::vector<HcVarSets::var> members;
  std::vector<std::size_t> seen;  // by variable: the last filter (from 1) that kept it
  std::size_t filters = 0;
  // Rebuilds the list outermost first from the variables occurring in g; seen, stamped with this
  // filter's number, drops a repeated variable. When every member is kept, the rebuilt cells are
  // exactly the last members.size() pushes, so they are discarded and the original list returned.
  auto keep = [&](std::size_t list, hcFormula g) {
    members.clear();
    for (std::size_t c = list; c != 0; c = cells[c].outer) members.push_back(cells[c].x);
    ++filters;
    std::size_t kept = 0;
    bool same = true;
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      if (*it >= seen.size()) seen.resize(*it + 1, 0);
      if (seen[*it] != filters && sets.occurs(*it, g)) {
        seen[*it] = filters;
        kept = push(kept, *it);
      } else {
        same = false;
      }
    }
    if (same) cells.resize(cells.size() - members.size());
    return same ? list : kept;
  };

  struct visit {
    std::size_t scope;
    HcVarSets::set checked;  // the variable set the scope was kept for
    std::int64_t sort;
    hcFormula f;
  };
  std::vector<visit> todo{{given, kNotChecked, s, f}};
  while (!todo.empty()) {
    const visit v = todo.back();
    todo.pop_back();
    const hcFormula g = v.f;
    const std::int64_t t = v.sort;

    const HcVarSets::set names_of_g = sets.variable_set(g);
    std::size_t scope = v.scope;
    // A formula without variables gets the empty scope; one whose variable set equals its parent's
    // keeps the parent's list, already filtered for that set.
    if (names_of_g == 0) {
      scope = 0;
    } else if (scope != 0 && names_of_g != v.checked) {
      scope = keep(scope, g);
    }
    const std::string& name = scope == 0 ? kNoDeferral : sets.name(cells[scope].first);

    if (t < 0 || static_cast<std::size_t>(t) >= closures.size()) {
      throw CoAlgException("Invalid sort (i.e. sort out of range): " + std::to_string(t));
    }
    HcFHt<std::string>& deferral = deferrals[static_cast<std::size_t>(t)];
    // Skips a formula already recorded under the same name, or reached with no name when one is
    // recorded; otherwise the name is recorded and the formula is walked again.
    if (deferral.mem(g) && (deferral.find(g) == name || name == kNoDeferral)) continue;
    deferral.add(g, name);
    closures[static_cast<std::size_t>(t)].replace(g, unit{});

    const auto& line = sort_line(t);
    const functor& kind = line.first;
    const std::vector<int>& args = line.second;
    const hcFormula_node& n = g->node;
    // Children inherit this scope with g's variable set as checked, so they filter only if their
    // own set differs.
    auto then = [&](std::int64_t sort, hcFormula sub) { todo.push_back({scope, names_of_g, sort, sub}); };
    auto one_argument = [&](bool kind_ok, const char* message) {
      require(kind_ok && args.size() == 1, message);
      then(args[0], n.a);
    };
    switch (n.kind) {
      case HcKind::HCTRUE:
      case HcKind::HCFALSE:
      case HcKind::HCNOT:
      case HcKind::HCVAR: break;
      case HcKind::HCAP: {
        if (!isNominal(n.name())) break;
        nomSorts.replace(n.name(), t);
        const std::optional<std::int64_t> declared = lookup(n.name());
        if (!declared) throw CoAlgException(unknown_nominal(n.name()));
        if (*declared != t) {
          throw CoAlgException("Nominal: " + n.name() + " of sort " + std::to_string(*declared) +
                               " is used in sort " + std::to_string(t) + ".");
        }
        break;
      }
      case HcKind::HCAT: {
        atSet.replace(g, unit{});
        const std::optional<std::int64_t> declared = lookup(n.name());
        if (!declared) throw CoAlgException(unknown_nominal(n.name()));
        // The body and the nominal atom are walked in the nominal's declared sort, not in t.
        then(*declared, n.a);
        then(*declared, HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAP, n.payload}));
        break;
      }
      case HcKind::HCOR:
      case HcKind::HCAND:
        // b is pushed first so that a is walked first.
        then(t, n.b);
        then(t, n.a);
        break;
      case HcKind::HCEX:
      case HcKind::HCAX:
        one_argument(kind.kind() == Fk::MultiModalK || kind.kind() == Fk::MultiModalKD ||
                         kind.kind() == Fk::Monotone,
                     "Ex/Ax-formula is used in wrong sort.");
        break;
      case HcKind::HCENFORCES:
      case HcKind::HCALLOWS:
        one_argument(kind.kind() == Fk::CoalitionLogic, "[{Agents}]-formula is used in wrong sort.");
        break;
      case HcKind::HCNENFORCES:
      case HcKind::HCNALLOWS:
        one_argument(kind.kind() == Fk::CoalitionLogicNamed,
                     "[{Agents},(Moves)]-formula is used in wrong sort.");
        break;
      case HcKind::HCMORETHAN:
      case HcKind::HCMAXEXCEPT:
        one_argument(kind.kind() == Fk::GML, "[{>=,<=}]-formula is used in wrong sort.");
        break;
      case HcKind::HCATLEASTPROB:
      case HcKind::HCLESSPROBFAIL:
        one_argument(kind.kind() == Fk::PML, "[{>=,<}]-formula with probability is used in wrong sort.");
        break;
      case HcKind::HCCONST:
      case HcKind::HCCONSTN: {
        const char* wrong = "=-formula is used in wrong sort.";
        require(kind.kind() == Fk::Constant, wrong);
        const std::vector<std::string>& choices = kind.params();
        bool listed = false;
        std::string joined;
        for (std::size_t i = 0; i < choices.size(); ++i) {
          listed = listed || choices[i] == n.name();
          if (i > 0) joined += ", ";
          joined += choices[i];
        }
        if (!listed) {
          throw CoAlgException("=-formula mentions \"" + n.name() + "\" but the only choices are: " + joined);
        }
        // A constant has no operand to walk, but its line must still have exactly one argument
        // sort.
        require(args.size() == 1, wrong);
        break;
      }
      case HcKind::HCID:
        one_argument(kind.kind() == Fk::Identity,
                     "Identity operator applied to\n          formula of wrong sort.");
        break;
      case HcKind::HCNORM:
      case HcKind::HCNORMN:
        // The line has one argument sort, for both operands.
        require(kind.kind() == Fk::DefaultImplication && args.size() == 1,
                "Default Implication applied to\n          formulae of wrong sort.");
        then(args[0], n.b);
        then(args[0], n.a);
        break;
      case HcKind::HCCHC:
        require(kind.kind() == Fk::Choice && args.size() == 2, "Choice formula is used in wrong sort.");
        then(args[1], n.b);
        then(args[0], n.a);
        break;
      case HcKind::HCFUS:
        require(kind.kind() == Fk::Fusion && args.size() == 2, "Fusion formula is used in wrong sort.");
        // first() selects which of the two argument sorts the operand lives in.
        then(args[n.first() ? 0 : 1], n.a);
        break;
      case HcKind::HCMU: {
        const HcVarSets::var x = sets.id(n.name());
        // A μ reached with an empty scope, whose variable occurs in its body, defers to itself,
        // overwriting the kNoDeferral just recorded for g.
        if (scope == 0 && sets.occurs(x, n.a)) deferral.replace(g, n.name());
        // x joins the scope only where it occurs, so the unfolding may
        // keep the list for the variables of g.
        const std::size_t inner = sets.occurs(x, g) ? push(scope, x) : scope;
        todo.push_back({inner, names_of_g, t, detail::unfold(hcF, sets, g)});
        break;
      }
      // A ν adds no variable to the scope; its unfolding keeps g's list.
      case HcKind::HCNU: then(t, detail::unfold(hcF, sets, g)); break;
    }
  }
}

// Adds @nominal f to atSet for the kinds that pair with nominals; the node carries AT(nominal,
// f->fml) as payload and f as its operand.
void detClosureAt(HcFormula::table& hcF, HcFHt<unit>& atSet, const std::string& nominal, hcFormula f) {
  if (!detail::pairs_with_nominals(f)) return;
  atSet.replace(HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAT, AT(nominal, f->fml), f}), unit{});
}

}  // namespace zerl::CoAlgMisc
