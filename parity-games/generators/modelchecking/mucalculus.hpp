// Modal mu-calculus formulas over the propositions P and action labels L of a
// system, their normal form, their modal equation systems, and Make, which
// turns a system and its property into the local description of the
// model-checking game (max parity: player 0 wins when the highest priority
// seen infinitely often is even).
//
// P and L need a total order (operator<=>) that identifies exactly the equal
// values.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/dsset.hpp"
#include "paritygame/paritygame.hpp"
#include "paritygame/pg_build.hpp"
#include "runtime/error.hpp"

namespace zerl::Mucalculus {

enum class Kind { Prop, Var, Neg, Impl, Conj, Disj, Diamond, Box, Mu, Nu };

template <class P, class L>
struct FormulaNode;

// An immutable formula, shared by every formula that contains it.
template <class P, class L>
using mu_formula = std::shared_ptr<const FormulaNode<P, L>>;

template <class P, class L>
struct FormulaNode {
  Kind kind;
  std::optional<P> prop;              // Prop
  std::string name;                   // Var, Mu, Nu
  std::optional<L> label;             // Diamond, Box (absent: every action)
  std::vector<mu_formula<P, L>> sub;  // Neg, Mu, Nu, Diamond, Box: one; Impl: two; junctions: any
};

// The constructors.
template <class P, class L>
struct F {
  using formula = mu_formula<P, L>;
  static formula make(Kind k, std::optional<P> p, std::string n, std::optional<L> l,
                      std::vector<formula> s) {
    return std::make_shared<const FormulaNode<P, L>>(
        FormulaNode<P, L>{k, std::move(p), std::move(n), std::move(l), std::move(s)});
  }
  static formula Prop(P p) { return make(Kind::Prop, std::move(p), {}, {}, {}); }
  static formula Var(std::string x) { return make(Kind::Var, {}, std::move(x), {}, {}); }
  static formula Neg(formula f) { return make(Kind::Neg, {}, {}, {}, {std::move(f)}); }
  static formula Impl(formula a, formula b) {
    return make(Kind::Impl, {}, {}, {}, {std::move(a), std::move(b)});
  }
  static formula Conj(std::vector<formula> l) { return make(Kind::Conj, {}, {}, {}, std::move(l)); }
  static formula Disj(std::vector<formula> l) { return make(Kind::Disj, {}, {}, {}, std::move(l)); }
  static formula Diamond(std::optional<L> l, formula f) {
    return make(Kind::Diamond, {}, {}, std::move(l), {std::move(f)});
  }
  static formula Box(std::optional<L> l, formula f) {
    return make(Kind::Box, {}, {}, std::move(l), {std::move(f)});
  }
  static formula Mu(std::string x, formula f) { return make(Kind::Mu, {}, std::move(x), {}, {std::move(f)}); }
  static formula Nu(std::string x, formula f) { return make(Kind::Nu, {}, std::move(x), {}, {std::move(f)}); }
};

namespace detail {

template <class T>
int sign_of(const T& a, const T& b) {
  const auto c = a <=> b;
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

inline bool is_fixpoint(Kind k) { return k == Kind::Mu || k == Kind::Nu; }

}  // namespace detail

// The formula order: by kind, then by the arguments from left to right.
template <class P, class L>
int compare(const mu_formula<P, L>& a, const mu_formula<P, L>& b) {
  if (a == b) return 0;
  if (a->kind != b->kind) return detail::sign_of(a->kind, b->kind);
  switch (a->kind) {
    case Kind::Prop: return detail::sign_of(*a->prop, *b->prop);
    case Kind::Var:
    case Kind::Mu:
    case Kind::Nu: {
      const int c = detail::sign_of(a->name, b->name);
      if (c != 0 || a->kind == Kind::Var) return c;
      break;
    }
    case Kind::Diamond:
    case Kind::Box: {
      const int c = detail::sign_of(a->label, b->label);
      if (c != 0) return c;
      break;
    }
    default: break;
  }
  const auto& x = a->sub;
  const auto& y = b->sub;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    const int c = compare(x[i], y[i]);
    if (c != 0) return c;
  }
  return detail::sign_of(x.size(), y.size());
}

template <class P, class L>
bool equal(const mu_formula<P, L>& a, const mu_formula<P, L>& b) {
  return compare(a, b) == 0;
}

namespace detail {

template <class P, class L>
void show_into(const mu_formula<P, L>& f, std::string& s) {
  const auto junction = [&](const char* sep) {
    s += '(';
    for (std::size_t i = 0; i < f->sub.size(); ++i) {
      if (i > 0) s += sep;
      show_into(f->sub[i], s);
    }
    s += ')';
  };
  switch (f->kind) {
    case Kind::Prop: s += "prop .."; return;
    case Kind::Var:
      s += "var ";
      s += f->name;
      return;
    case Kind::Neg: s += '-'; break;
    case Kind::Impl:
      s += '(';
      show_into(f->sub[0], s);
      s += "->";
      show_into(f->sub[1], s);
      s += ')';
      return;
    case Kind::Conj: junction("/\\"); return;
    case Kind::Disj: junction("\\/"); return;
    case Kind::Diamond: s += f->label ? "<?>" : "<>"; break;
    case Kind::Box: s += f->label ? "[?]" : "[]"; break;
    case Kind::Mu:
    case Kind::Nu:
      s += f->kind == Kind::Mu ? "mu " : "nu ";
      s += f->name;
      s += '.';
      break;
  }
  show_into(f->sub[0], s);
}

}  // namespace detail

// A debug text: propositions and labels are not shown.
template <class P, class L>
std::string show_formula(const mu_formula<P, L>& f) {
  std::string s;
  detail::show_into(f, s);
  return s;
}

template <class P, class L>
struct FormulaOrder {
  int operator()(const mu_formula<P, L>& a, const mu_formula<P, L>& b) const { return compare(a, b); }
};

template <class P, class L>
using formula_set = Dsset::TreeSet<mu_formula<P, L>, FormulaOrder<P, L>>;

// f and all its subformulas, in the formula order.
template <class P, class L>
formula_set<P, L> subformulas(const mu_formula<P, L>& f) {
  formula_set<P, L> s;
  std::vector<mu_formula<P, L>> todo{f};
  while (!todo.empty()) {
    mu_formula<P, L> g = std::move(todo.back());
    todo.pop_back();
    todo.insert(todo.end(), g->sub.begin(), g->sub.end());
    s = s.add(g);
  }
  return s;
}

// Whether the variable v occurs free in f; negations and implications are
// not looked into.
template <class P, class L>
bool has_free_occ(const std::string& v, const mu_formula<P, L>& f) {
  switch (f->kind) {
    case Kind::Var: return f->name == v;
    case Kind::Conj:
    case Kind::Disj:
      return std::any_of(f->sub.begin(), f->sub.end(),
                         [&](const mu_formula<P, L>& g) { return has_free_occ(v, g); });
    case Kind::Diamond:
    case Kind::Box: return has_free_occ(v, f->sub[0]);
    case Kind::Mu:
    case Kind::Nu: return f->name != v && has_free_occ(v, f->sub[0]);
    default: return false;
  }
}

namespace detail {

template <class P, class L>
mu_formula<P, L> with_sub(const mu_formula<P, L>& f, std::vector<mu_formula<P, L>> sub) {
  return F<P, L>::make(f->kind, f->prop, f->name, f->label, std::move(sub));
}

template <class P, class L, class Fn>
mu_formula<P, L> map_sub(const mu_formula<P, L>& f, Fn fn) {
  std::vector<mu_formula<P, L>> sub;
  sub.reserve(f->sub.size());
  for (const auto& g : f->sub) sub.push_back(fn(g));
  return with_sub(f, std::move(sub));
}

// f with every free Var v replaced by g; binders of v stop the descent and
// nothing is renamed.
template <class P, class L>
mu_formula<P, L> substitute_free_occurrences(const std::string& v, const mu_formula<P, L>& f,
                                             const mu_formula<P, L>& g) {
  if (f->kind == Kind::Var) return f->name == v ? g : f;
  if (is_fixpoint(f->kind) && f->name == v) return f;
  if (f->sub.empty()) return f;
  return map_sub(f, [&](const mu_formula<P, L>& h) { return substitute_free_occurrences(v, h, g); });
}

// Positive normal form: negations only in front of propositions and
// variables, no implications.
template <class P, class L>
mu_formula<P, L> pnf(const mu_formula<P, L>& f) {
  using Fm = F<P, L>;
  const auto pnf_each = [](const std::vector<mu_formula<P, L>>& l, bool negated) {
    std::vector<mu_formula<P, L>> r;
    r.reserve(l.size());
    for (const auto& g : l) r.push_back(pnf(negated ? Fm::Neg(g) : g));
    return r;
  };
  switch (f->kind) {
    case Kind::Prop:
    case Kind::Var: return f;
    case Kind::Impl: return Fm::Disj({pnf(Fm::Neg(f->sub[0])), pnf(f->sub[1])});
    case Kind::Neg: break;
    default: return with_sub(f, pnf_each(f->sub, false));
  }
  const mu_formula<P, L>& g = f->sub[0];
  switch (g->kind) {
    case Kind::Prop:
    case Kind::Var: return f;
    case Kind::Neg: return pnf(g->sub[0]);
    case Kind::Impl: return Fm::Conj({pnf(g->sub[0]), pnf(Fm::Neg(g->sub[1]))});
    case Kind::Conj: return Fm::Disj(pnf_each(g->sub, true));
    case Kind::Disj: return Fm::Conj(pnf_each(g->sub, true));
    case Kind::Diamond: return Fm::Box(g->label, pnf(Fm::Neg(g->sub[0])));
    case Kind::Box: return Fm::Diamond(g->label, pnf(Fm::Neg(g->sub[0])));
    case Kind::Mu:
    case Kind::Nu: {
      const auto body = substitute_free_occurrences(g->name, g->sub[0], Fm::Neg(Fm::Var(g->name)));
      const auto dual = pnf(Fm::Neg(body));
      return g->kind == Kind::Mu ? Fm::Nu(g->name, dual) : Fm::Mu(g->name, dual);
    }
  }
  return f;
}

// Drops the binders whose variable does not occur free in their body.
template <class P, class L>
mu_formula<P, L> delete_obsolete_fixpoints(const mu_formula<P, L>& f) {
  switch (f->kind) {
    case Kind::Mu:
    case Kind::Nu: {
      auto body = delete_obsolete_fixpoints(f->sub[0]);
      if (!has_free_occ(f->name, f->sub[0])) return body;
      return with_sub(f, {std::move(body)});
    }
    case Kind::Conj:
    case Kind::Disj:
    case Kind::Diamond:
    case Kind::Box: return map_sub(f, [](const mu_formula<P, L>& g) { return delete_obsolete_fixpoints(g); });
    default: return f;
  }
}

// How much longer than x the longest used name made from x is: a name made
// from x begins with x itself (taken literally) and an apostrophe. 0 when
// there is none.
inline std::size_t apostrophes_after(const std::string& x, const std::vector<std::string>& used) {
  std::size_t k = 0;
  for (const std::string& u : used) {
    if (u.size() > x.size() && u.compare(0, x.size(), x) == 0 && u[x.size()] == '\'')
      k = std::max(k, u.size() - x.size());
  }
  return k;
}

// Gives every binder a name not bound above it: a name met again gets
// more apostrophes than any used name made from it.
template <class P, class L>
mu_formula<P, L> rename_variables(const mu_formula<P, L>& f, std::vector<std::string>& used) {
  using Fm = F<P, L>;
  switch (f->kind) {
    case Kind::Mu:
    case Kind::Nu: {
      std::string x = f->name;
      mu_formula<P, L> body = f->sub[0];
      if (std::find(used.begin(), used.end(), x) != used.end()) {
        x += std::string(apostrophes_after(f->name, used) + 1, '\'');
        body = substitute_free_occurrences(f->name, body, Fm::Var(x));
      }
      used.push_back(x);
      auto renamed = rename_variables(body, used);
      used.pop_back();
      return f->kind == Kind::Mu ? Fm::Mu(std::move(x), std::move(renamed))
                                 : Fm::Nu(std::move(x), std::move(renamed));
    }
    case Kind::Conj:
    case Kind::Disj:
    case Kind::Diamond:
    case Kind::Box: return map_sub(f, [&](const mu_formula<P, L>& g) { return rename_variables(g, used); });
    default: return f;
  }
}

}  // namespace detail

// Positive normal form without obsolete binders, every binder with a name
// of its own along its path.
template <class P, class L>
mu_formula<P, L> normalise(const mu_formula<P, L>& f) {
  std::vector<std::string> used;
  return detail::rename_variables(detail::delete_obsolete_fixpoints(detail::pnf(f)), used);
}

// Alternation depths of the bound variables.
using VarPrioMap = Dsset::TreeMap<std::string, std::int64_t>;

enum class EqKind { Prop, NegProp, Junction, Modality, Fixpoint };

// One equation of a modal equation system: a proposition or its negation;
// a junction (flag: conjunction) of equations; a modality (flag: box) with
// its optional label and one target; a fixpoint variable with its priority
// and one target.
template <class P, class L>
struct equation {
  EqKind kind;
  std::optional<P> prop;
  bool flag = false;
  std::optional<L> label;
  std::int64_t prio = 0;
  std::vector<std::int64_t> targets;
};

template <class P, class L>
struct mes {
  std::vector<equation<P, L>> equations;
  std::int64_t start = 0;
};

namespace detail {

template <class P, class L>
VarPrioMap alternation_depths(const mu_formula<P, L>& f) {
  switch (f->kind) {
    case Kind::Prop:
    case Kind::Var: return VarPrioMap();
    case Kind::Neg:
      if (f->sub[0]->kind == Kind::Prop) return VarPrioMap();
      [[fallthrough]];
    case Kind::Impl:
      throw Failure("Mucalculus.toMES.altdepth: formula " + show_formula(f) + " not in closed PNF!");
    case Kind::Conj:
    case Kind::Disj: {
      VarPrioMap m;
      for (const auto& g : f->sub) {
        alternation_depths(g).iter([&m](const std::string& x, std::int64_t d) {
          if (m.mem(x)) throw Failure("Mucalculus.toMES.admap: variable " + x + " not unique!");
          m = m.add(x, d);
        });
      }
      return m;
    }
    case Kind::Diamond:
    case Kind::Box: return alternation_depths(f->sub[0]);
    case Kind::Mu:
    case Kind::Nu: {
      const mu_formula<P, L>& body = f->sub[0];
      VarPrioMap m = alternation_depths(body);
      std::int64_t d = 0;
      subformulas(body).iter([&](const mu_formula<P, L>& g) {
        if (is_fixpoint(g->kind) && has_free_occ(f->name, g->sub[0])) d = std::max(d, m.find(g->name));
      });
      const bool odd = d % 2 != 0;
      if (f->kind == Kind::Mu ? !odd : odd) ++d;
      return m.add(f->name, d);
    }
  }
  return VarPrioMap();
}

// The body under the first binder of every name, searching from the
// outside in and junctions from their first member on.
template <class P, class L>
void binder_bodies(const mu_formula<P, L>& f, Dsset::TreeMap<std::string, mu_formula<P, L>>& bodies) {
  if (is_fixpoint(f->kind) && !bodies.mem(f->name)) bodies = bodies.add(f->name, f->sub[0]);
  for (const auto& g : f->sub) binder_bodies(g, bodies);
}

}  // namespace detail

// The modal equation system of f: one equation per subformula of its
// normal form that is not a fixpoint, numbered in the formula order.
template <class P, class L>
mes<P, L> toMES(const mu_formula<P, L>& f) {
  const mu_formula<P, L> g = normalise(f);
  const VarPrioMap adm = detail::alternation_depths(g);
  std::vector<mu_formula<P, L>> formulas;
  subformulas(g).iter([&formulas](const mu_formula<P, L>& h) {
    if (!detail::is_fixpoint(h->kind)) formulas.push_back(h);
  });
  // A fixpoint is represented by the first formula below its binders.
  const auto find = [&formulas](mu_formula<P, L> phi) -> std::int64_t {
    for (;;) {
      const auto it = std::lower_bound(formulas.begin(), formulas.end(), phi,
                                       [](const auto& a, const auto& b) { return compare(a, b) < 0; });
      if (it != formulas.end() && compare(*it, phi) == 0) return it - formulas.begin();
      if (!detail::is_fixpoint(phi->kind))
        throw Failure("Mucalculus.toMES.find: looking for truly absent formula!");
      phi = phi->sub[0];
    }
  };
  Dsset::TreeMap<std::string, mu_formula<P, L>> bodies;
  detail::binder_bodies(g, bodies);

  mes<P, L> r;
  r.equations.reserve(formulas.size());
  for (const mu_formula<P, L>& phi : formulas) {
    equation<P, L> e{};
    switch (phi->kind) {
      case Kind::Prop:
        e.kind = EqKind::Prop;
        e.prop = phi->prop;
        break;
      case Kind::Var: {
        const mu_formula<P, L>& body = bodies.find(phi->name);
        const auto depth = adm.find_opt(phi->name);
        if (!depth)
          throw Failure("Mucalculus.toMES.altdepth: lookup for undefined variable in alternation-depth table");
        e.kind = EqKind::Fixpoint;
        e.prio = *depth;
        e.targets = {find(body)};
        break;
      }
      case Kind::Conj:
      case Kind::Disj:
        e.kind = EqKind::Junction;
        e.flag = phi->kind == Kind::Conj;
        for (const auto& h : phi->sub) e.targets.push_back(find(h));
        break;
      case Kind::Diamond:
      case Kind::Box:
        e.kind = EqKind::Modality;
        e.flag = phi->kind == Kind::Box;
        e.label = phi->label;
        e.targets = {find(phi->sub[0])};
        break;
      default:
        if (phi->kind == Kind::Neg && phi->sub[0]->kind == Kind::Prop) {
          e.kind = EqKind::NegProp;
          e.prop = phi->sub[0]->prop;
          break;
        }
        throw Failure("Mucalculus.toMES: trying to squeeze unexpected formula type into MES!");
    }
    r.equations.push_back(std::move(e));
  }
  r.start = find(g);
  return r;
}

// Make's game nodes: a system state and an equation number.
template <class S>
using game_node = std::pair<typename S::state, std::int64_t>;

// The model-checking game of the system S against its property, as the
// Build instance of its local description. S offers the types state,
// proposition and action and the static operations actions(), initstate(),
// labels(s, p), successors(s, a), show_state(s), show_proposition(p),
// show_action(a) and property(). The property's equation system is made
// on the first use of the description.
template <class S>
Paritygame::Build<game_node<S>> Make() {
  using P = typename S::proposition;
  using L = typename S::action;
  using node = game_node<S>;
  struct Instance {
    mes<P, L> system{{equation<P, L>{EqKind::Junction, {}, false, {}, 0, {}}}, 0};
    bool initialized = false;

    const equation<P, L>& eq(const node& v) {
      initialize();
      return system.equations[static_cast<std::size_t>(v.second)];
    }
    void initialize() {
      if (initialized) return;
      system = toMES(S::property());
      initialized = true;
    }
    // The successor states of a modality: under its label, or under every
    // action in turn.
    static std::vector<typename S::state> targets(const typename S::state& s, const equation<P, L>& e) {
      if (e.label) return S::successors(s, *e.label);
      std::vector<typename S::state> all;
      for (const L& a : S::actions()) {
        auto part = S::successors(s, a);
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
      }
      return all;
    }
  };
  auto inst = std::make_shared<Instance>();

  Paritygame::local_game<node> game;
  game.compare = [](const node& a, const node& b) { return Dsbasedata::Comparators::structural(a, b); };
  game.owner = [inst](const node& v) -> Paritygame::player {
    const auto& e = inst->eq(v);
    const bool choice = e.kind == EqKind::Junction || e.kind == EqKind::Modality;
    return choice && e.flag ? Paritygame::plr_odd : Paritygame::plr_even;
  };
  game.prio = [inst](const node& v) -> Paritygame::priority {
    const auto& e = inst->eq(v);
    switch (e.kind) {
      case EqKind::Prop: return S::labels(v.first, *e.prop) ? 0 : 1;
      case EqKind::NegProp: return S::labels(v.first, *e.prop) ? 1 : 0;
      case EqKind::Junction: return e.targets.empty() && !e.flag ? 1 : 0;
      case EqKind::Modality: return Instance::targets(v.first, e).empty() && !e.flag ? 1 : 0;
      case EqKind::Fixpoint: return e.prio;
    }
    return 0;
  };
  game.successors = [inst](const node& v) {
    const auto& e = inst->eq(v);
    std::vector<node> r;
    switch (e.kind) {
      case EqKind::Prop:
      case EqKind::NegProp: break;
      case EqKind::Junction:
        for (std::int64_t j : e.targets) r.emplace_back(v.first, j);
        break;
      case EqKind::Modality:
        for (auto& t : Instance::targets(v.first, e)) r.emplace_back(std::move(t), e.targets[0]);
        break;
      case EqKind::Fixpoint: r.emplace_back(v.first, e.targets[0]); break;
    }
    if (r.empty()) r.push_back(v);
    return r;
  };
  game.show_node = [inst](const node& v) -> Paritygame::description {
    const auto& e = inst->eq(v);
    std::string s = S::show_state(v.first) + " |= ";
    switch (e.kind) {
      case EqKind::Prop: s += S::show_proposition(*e.prop); break;
      case EqKind::NegProp:
        s += '-';
        s += S::show_proposition(*e.prop);
        break;
      case EqKind::Junction:
        if (e.targets.empty()) s += e.flag ? "tt" : "ff";
        for (std::size_t k = 0; k < e.targets.size(); ++k) {
          if (k > 0) s += e.flag ? "/\\" : "\\/";
          s += std::to_string(e.targets[k]);
        }
        break;
      case EqKind::Modality:
        s += e.flag ? "[" : "<";
        if (e.label) s += S::show_action(*e.label);
        s += e.flag ? "]" : ">";
        s += std::to_string(e.targets[0]);
        break;
      case EqKind::Fixpoint:
        s += "fp(";
        s += std::to_string(e.prio);
        s += ").";
        s += std::to_string(e.targets[0]);
        break;
    }
    return s;
  };
  game.initnodes = [inst] {
    inst->initialize();
    return std::vector<node>{node(S::initstate(), inst->system.start)};
  };
  return Paritygame::Build<node>(std::move(game));
}

}  // namespace zerl::Mucalculus
