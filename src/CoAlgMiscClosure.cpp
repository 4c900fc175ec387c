// The per-sort closure and its sort checks.
#include <algorithm>

#include "CoAlgMiscPreprocess.hpp"

namespace zerl::CoAlgMisc {

const std::string kNoDeferral = "\xCE\xB5";

namespace detail {

const std::pair<functor, std::vector<int>>& sort_line(std::int64_t s) {
  return of_sort(CoAlgMisc::sortTable, s);
}

std::int64_t argument_sort(std::int64_t s, std::size_t i) {
  const std::vector<int>& args = sort_line(s).second;
  if (i >= args.size()) throw Failure("nth");
  return args[i];
}

hcFormula unfold(HcFormula::table& hcF, HcVarSets& vars, hcFormula f) {
  return vars.replace(hcF, vars.id(f->node.name()), f, f->node.a);
}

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

void detClosure(const std::vector<std::string>& vars, const nominal_lookup& lookup,
                HcFormula::table& hcF, HcVarSets& sets, closure_sets& closures, deferral_tables& deferrals,
                HcFHt<unit>& atSet, nominal_sorts& nomSorts, std::int64_t s, hcFormula f) {
  // Variables in scope, outermost first: lists of ids, each a range of one
  // buffer; a walk step keeps its list when every variable still occurs.
  struct range {
    std::size_t from, count;
  };
  std::vector<HcVarSets::var> ids;
  std::vector<range> scopes{{0, 0}};  // 0: none in scope
  for (const std::string& x : vars) ids.push_back(sets.id(x));
  if (!ids.empty()) scopes.push_back({0, ids.size()});

  struct visit {
    std::size_t scope;
    std::int64_t sort;
    hcFormula f;
  };
  std::vector<visit> todo{{scopes.size() - 1, s, f}};
  while (!todo.empty()) {
    const visit v = todo.back();
    todo.pop_back();
    const hcFormula g = v.f;
    const std::int64_t t = v.sort;

    const range in = scopes[v.scope];
    std::size_t kept = 0;
    while (kept < in.count && sets.occurs(ids[in.from + kept], g)) ++kept;
    std::size_t scope = v.scope;
    if (kept < in.count) {
      const std::size_t from = ids.size();
      for (std::size_t i = 0; i < in.count; ++i) {
        const HcVarSets::var x = ids[in.from + i];
        if (i < kept || (i > kept && sets.occurs(x, g))) ids.push_back(x);
      }
      scope = 0;
      if (ids.size() > from) {
        scope = scopes.size();
        scopes.push_back({from, ids.size() - from});
      }
    }
    const range live = scopes[scope];
    const std::string& name = live.count == 0 ? kNoDeferral : sets.name(ids[live.from]);

    if (t < 0 || static_cast<std::size_t>(t) >= closures.size()) {
      throw CoAlgException("Invalid sort (i.e. sort out of range): " + std::to_string(t));
    }
    HcFHt<std::string>& deferral = deferrals[static_cast<std::size_t>(t)];
    if (deferral.mem(g) && (deferral.find(g) == name || name == kNoDeferral)) continue;
    deferral.add(g, name);
    closures[static_cast<std::size_t>(t)].replace(g, unit{});

    const auto& line = sort_line(t);
    const functor& kind = line.first;
    const std::vector<int>& args = line.second;
    const hcFormula_node& n = g->node;
    auto then = [&](std::int64_t sort, hcFormula sub) { todo.push_back({scope, sort, sub}); };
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
        then(*declared, n.a);
        then(*declared, HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAP, n.payload}));
        break;
      }
      case HcKind::HCOR:
      case HcKind::HCAND:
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
        for (const std::string& c : choices) {
          listed = listed || c == n.name();
          if (!joined.empty()) joined += ", ";
          joined += c;
        }
        if (!listed) {
          throw CoAlgException("=-formula mentions \"" + n.name() + "\" but the only choices are: " + joined);
        }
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
        then(args[n.first() ? 0 : 1], n.a);
        break;
      case HcKind::HCMU: {
        const HcVarSets::var x = sets.id(n.name());
        if (live.count == 0 && sets.occurs(x, n.a)) deferral.replace(g, n.name());
        // A name already in scope comes first under its outer binder, so
        // the list keeps each name once.
        const auto first = ids.begin() + static_cast<std::ptrdiff_t>(live.from);
        const auto last = first + static_cast<std::ptrdiff_t>(live.count);
        std::size_t inner = scope;
        if (std::find(first, last, x) == last) {
          const std::size_t from = ids.size();
          for (std::size_t i = 0; i < live.count; ++i) {
            const HcVarSets::var y = ids[live.from + i];
            ids.push_back(y);
          }
          ids.push_back(x);
          inner = scopes.size();
          scopes.push_back({from, live.count + 1});
        }
        todo.push_back({inner, t, detail::unfold(hcF, sets, g)});
        break;
      }
      case HcKind::HCNU: then(t, detail::unfold(hcF, sets, g)); break;
    }
  }
}

void detClosureAt(HcFormula::table& hcF, HcFHt<unit>& atSet, const std::string& nominal, hcFormula f) {
  if (!detail::pairs_with_nominals(f)) return;
  atSet.replace(HcFormula::hashcons(hcF, hcFormula_node{HcKind::HCAT, AT(nominal, f->fml), f}), unit{});
}

}  // namespace zerl::CoAlgMisc
