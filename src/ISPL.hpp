// Interpreted systems and their ISPL text.
//
// The types are plain immutable values that callers build directly. The
// fixed printers cover every section without formulas; ISPL_Sys<R> adds the
// Fairness and Formulae sections and whole systems over the formula printer
// R::pp_print_formula. Identifiers are printed exactly as given. Every
// printer takes the formatter first and never flushes it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/node.hpp"
#include "runtime/symbol.hpp"

namespace zerl::ISPL {

enum class ispl_semantics : std::uint8_t { MultiAssignment, SingleAssignment };

// Variable declarations.
struct BoolVar {
  std::string name;
};
struct RangeVar {
  std::string name;
  std::int64_t low;
  std::int64_t high;
};
struct EnumVar {
  std::string name;
  std::vector<std::string> values;
};
using ispl_var = std::variant<BoolVar, RangeVar, EnumVar>;

class ispl_expression;

namespace detail {
struct ExprNode;
struct ExprAccess;
struct ExprTree {
  using Node = ExprNode;
  static void free(ExprNode* n) noexcept;
  static void take_children(ExprNode* n, ExprNode*& a, ExprNode*& b) noexcept;
  static std::size_t destroy(ExprNode* n) noexcept;
};
}  // namespace detail

// An expression: an immutable shared tree of pooled nodes of at most 32
// bytes, names interned; copying a handle shares it. Built with the
// factories below, named after the alternatives.
class ispl_expression {
 public:
  enum class Kind : std::uint8_t {
    And, Or, Not, Add, Sub, Mul, Div, Neg, IntConst, BoolConst, Value, Ident, EnvVar,
    AgentVar, Lt, Le, Gt, Ge, Eq, Neq, Action, AgentAction, EnvAction,
  };

  Kind kind() const;
  // Each accessor below serves only the alternatives it names.
  // The operands of the binary alternatives.
  ispl_expression left() const;
  ispl_expression right() const;
  // The operand of Not and Neg.
  ispl_expression arg() const;
  std::int64_t int_value() const;  // IntConst
  bool bool_value() const;         // BoolConst
  // The identifier of Value, Ident, EnvVar, Action, EnvAction; the
  // variable of AgentVar; the action of AgentAction.
  const std::string& name() const;
  // The agent of AgentVar and AgentAction.
  const std::string& agent() const;

 private:
  friend struct detail::ExprAccess;
  explicit ispl_expression(NodeRef<detail::ExprTree> n) : node_(std::move(n)) {}
  NodeRef<detail::ExprTree> node_;
};

namespace detail {

using Kind = ispl_expression::Kind;

// Binary and unary alternatives hold their operands (b is null for Not and
// Neg), IntConst and BoolConst their number, the others one or two names.
struct ExprNode {
  std::uint32_t refs = 1;
  Kind kind;
  union {
    struct {
      ExprNode* a;
      ExprNode* b;
    } ops;
    std::int64_t n;
    struct {
      Symbol name;
      Symbol agent;
    } ids;
  };

  ExprNode(Kind k, ExprNode* x, ExprNode* y) : kind(k), ops{x, y} {}
  ExprNode(Kind k, std::int64_t v) : kind(k), n(v) {}
  ExprNode(Kind k, Symbol nm, Symbol ag) : kind(k), ids{std::move(nm), std::move(ag)} {}
  ExprNode(const ExprNode&) = delete;
  ExprNode& operator=(const ExprNode&) = delete;
  ~ExprNode() {}

  bool has_operands() const {
    switch (kind) {
      case Kind::IntConst:
      case Kind::BoolConst:
      case Kind::Value:
      case Kind::Ident:
      case Kind::EnvVar:
      case Kind::AgentVar:
      case Kind::Action:
      case Kind::AgentAction:
      case Kind::EnvAction: return false;
      default: return true;
    }
  }
  bool has_names() const { return kind != Kind::IntConst && kind != Kind::BoolConst && !has_operands(); }
};
static_assert(sizeof(ExprNode) <= 32);

}  // namespace detail

ispl_expression And(ispl_expression a, ispl_expression b);
ispl_expression Or(ispl_expression a, ispl_expression b);
ispl_expression Not(ispl_expression e);
ispl_expression Add(ispl_expression a, ispl_expression b);
ispl_expression Sub(ispl_expression a, ispl_expression b);
ispl_expression Mul(ispl_expression a, ispl_expression b);
ispl_expression Div(ispl_expression a, ispl_expression b);
ispl_expression Neg(ispl_expression e);
ispl_expression IntConst(std::int64_t n);
ispl_expression BoolConst(bool b);
ispl_expression Value(std::string x);
ispl_expression Ident(std::string x);
ispl_expression EnvVar(std::string x);
ispl_expression AgentVar(std::string agent, std::string var);
ispl_expression Lt(ispl_expression a, ispl_expression b);
ispl_expression Le(ispl_expression a, ispl_expression b);
ispl_expression Gt(ispl_expression a, ispl_expression b);
ispl_expression Ge(ispl_expression a, ispl_expression b);
ispl_expression Eq(ispl_expression a, ispl_expression b);
ispl_expression Neq(ispl_expression a, ispl_expression b);
ispl_expression Action(std::string x);
ispl_expression AgentAction(std::string agent, std::string action);
ispl_expression EnvAction(std::string x);

// An immutable list that records holding the same one share: copying
// shares it.
template <class T>
class ispl_list {
 public:
  ispl_list() = default;
  ispl_list(std::vector<T> items)
      : items_(items.empty() ? nullptr : std::make_shared<const std::vector<T>>(std::move(items))) {}
  ispl_list(std::initializer_list<T> items) : ispl_list(std::vector<T>(items)) {}

  const std::vector<T>& items() const { return items_ ? *items_ : none(); }
  operator const std::vector<T>&() const { return items(); }
  auto begin() const { return items().begin(); }
  auto end() const { return items().end(); }
  std::size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  const T& operator[](std::size_t i) const { return items()[i]; }
  friend bool operator==(const ispl_list& a, const ispl_list& b) { return a.items() == b.items(); }

 private:
  static const std::vector<T>& none() {
    static const std::vector<T> empty;
    return empty;
  }
  std::shared_ptr<const std::vector<T>> items_;
};

struct ispl_assignment {
  std::string var;
  ispl_expression value;
};

// One protocol case: the actions allowed where the condition holds.
struct ispl_protocol_case {
  ispl_expression condition;
  ispl_list<std::string> actions;
};
struct ispl_protocol {
  std::vector<ispl_protocol_case> cases;
  std::vector<std::string> other;  // empty for none
};

struct ispl_evolution {
  ispl_expression condition;
  ispl_list<ispl_assignment> assignments;
};

struct ispl_environment {
  std::vector<ispl_var> obsvars;
  std::vector<ispl_var> vars;
  std::optional<ispl_expression> red_states;
  std::vector<std::string> actions;
  ispl_protocol protocol;
  std::vector<ispl_evolution> evolution;
};

struct ispl_agent {
  std::string name;
  std::vector<std::string> lobsvars;
  std::vector<ispl_var> vars;
  std::optional<ispl_expression> red_states;
  std::vector<std::string> actions;
  ispl_protocol protocol;
  std::vector<ispl_evolution> evolution;
};

// Group members.
struct Environment {};
struct Agent {
  std::string name;
};
using ispl_agent_ref = std::variant<Environment, Agent>;

struct ispl_group {
  std::string name;
  std::vector<ispl_agent_ref> members;
};

struct ispl_evaluation {
  ispl_expression condition;
  std::string atom;
};

template <class F>
struct interpreter_system {
  std::optional<ispl_semantics> semantics;
  std::optional<ispl_environment> environment;
  std::vector<ispl_agent> agents;
  std::vector<ispl_evaluation> evaluation;
  ispl_expression init_states;
  std::vector<ispl_group> groups;
  std::vector<F> fairness;
  std::vector<F> formulae;
};

// Layout helpers shared by the printers.
namespace detail {

// The separator of comma lists.
inline void pp_comma_sep(Formatter& fm) {
  fm.print_string(",");
  fm.print_space();
}

template <class T, class Sep, class Pp>
void pp_print_list(Formatter& fm, const std::vector<T>& l, Sep&& sep, Pp&& pp) {
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (i > 0) sep(fm);
    pp(fm, l[i]);
  }
}

// A section: an hv box holding the header and the n items, each item in a
// packing box; the break before the footer belongs to the enclosing box.
template <class PpItem>
void pp_print_env(Formatter& fm, std::string_view header, std::string_view footer, std::size_t n,
                  PpItem&& pp_item) {
  fm.open_hvbox(2);
  fm.print_string(header);
  fm.print_space();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) fm.print_space();
    fm.open_hovbox(2);
    pp_item(fm, i);
    fm.close_box();
  }
  fm.close_box();
  fm.print_space();
  fm.print_string(footer);
}

template <class T, class Pp>
void pp_print_env(Formatter& fm, std::string_view header, std::string_view footer,
                  const std::vector<T>& items, Pp&& pp) {
  pp_print_env(fm, header, footer, items.size(),
               [&](Formatter& f, std::size_t i) { pp(f, items[i]); });
}

// An optional part: nothing when absent.
template <class T, class Pp>
void pp_print_cond_part(Formatter& fm, const std::optional<T>& x, Pp&& pp) {
  if (!x) return;
  fm.open_hvbox(0);
  pp(fm, *x);
  fm.close_box();
  fm.print_space();
}

// A part left out when its list is empty.
template <class T, class Pp>
void pp_print_non_empty(Formatter& fm, const std::vector<T>& l, Pp&& pp) {
  if (l.empty()) return;
  fm.open_hvbox(0);
  pp(fm, l);
  fm.close_box();
  fm.print_space();
}

}  // namespace detail

std::string string_of_id(const std::string& id);
void pp_print_id(Formatter& fm, const std::string& id);
void pp_print_var(Formatter& fm, const ispl_var& v);
void pp_print_expression(Formatter& fm, const ispl_expression& e);
void pp_print_assignment(Formatter& fm, const ispl_assignment& a);
void pp_print_pattern_match_case(Formatter& fm, const ispl_protocol_case& c);
void pp_print_protocol(Formatter& fm, const ispl_protocol& p);
// One evolution line.
void pp_print_evolution(Formatter& fm, const ispl_evolution& e);
void pp_print_evolutions(Formatter& fm, const std::vector<ispl_evolution>& l);
void pp_print_observable_vars(Formatter& fm, const std::vector<ispl_var>& l);
void pp_print_non_observable_vars(Formatter& fm, const std::vector<ispl_var>& l);
void pp_print_red_states(Formatter& fm, const ispl_expression& e);
void pp_print_actions(Formatter& fm, const std::vector<std::string>& l);
void pp_print_environment(Formatter& fm, const ispl_environment& env);
// The local observable variables of an agent.
void pp_print_local_vars(Formatter& fm, const std::vector<std::string>& l);
void pp_print_agent(Formatter& fm, const ispl_agent& a);
void pp_print_agent_ref(Formatter& fm, const ispl_agent_ref& r);
void pp_print_group(Formatter& fm, const ispl_group& g);
void pp_print_groups(Formatter& fm, const std::vector<ispl_group>& l);
void pp_print_semantics(Formatter& fm, ispl_semantics s);
// One evaluation line.
void pp_print_evaluation(Formatter& fm, const ispl_evaluation& e);
void pp_print_evaluations(Formatter& fm, const std::vector<ispl_evaluation>& l);
void pp_print_initial_states(Formatter& fm, const ispl_expression& e);
// The InitStates section of e as text.
std::string string_of_initial_states(const ispl_expression& e);

namespace detail {
// Renders pp on the process-wide string formatter and returns the text; a
// failure leaves nothing behind in it.
std::string render(const std::function<void(Formatter&)>& pp);
}

// The printers over formulas. R provides formula_type and
// pp_print_formula(Formatter&, const formula_type&).
template <class R>
struct ISPL_Sys : R {
  using F = typename R::formula_type;
  using system_type = interpreter_system<F>;

  using R::pp_print_formula;

  void pp_print_fair_formulae(Formatter& fm, const std::vector<F>& l) const {
    detail::pp_print_env(fm, "Fairness", "end Fairness", l,
                         [this](Formatter& f, const F& x) { this->pp_print_formula(f, x); });
  }

  void pp_print_formulae(Formatter& fm, const std::vector<F>& l) const {
    detail::pp_print_env(fm, "Formulae", "end Formulae", l, [this](Formatter& f, const F& x) {
      this->pp_print_formula(f, x);
      f.print_string(";");
    });
  }

  std::string string_of_formulae(const std::vector<F>& l) const {
    return detail::render([&](Formatter& f) { pp_print_formulae(f, l); });
  }

  void pp_print_interpreter_system(Formatter& fm, const system_type& s) const {
    fm.open_hvbox(0);
    detail::pp_print_cond_part(fm, s.semantics,
                               [](Formatter& f, ispl_semantics x) { pp_print_semantics(f, x); });
    detail::pp_print_cond_part(
        fm, s.environment, [](Formatter& f, const ispl_environment& e) { pp_print_environment(f, e); });
    detail::pp_print_list(
        fm, s.agents, [](Formatter& f) { f.print_space(); },
        [](Formatter& f, const ispl_agent& a) { pp_print_agent(f, a); });
    fm.print_space();
    pp_print_evaluations(fm, s.evaluation);
    fm.print_space();
    pp_print_initial_states(fm, s.init_states);
    fm.print_space();
    detail::pp_print_non_empty(
        fm, s.groups, [](Formatter& f, const std::vector<ispl_group>& g) { pp_print_groups(f, g); });
    detail::pp_print_non_empty(
        fm, s.fairness, [this](Formatter& f, const std::vector<F>& l) { pp_print_fair_formulae(f, l); });
    detail::pp_print_non_empty(
        fm, s.formulae, [this](Formatter& f, const std::vector<F>& l) { pp_print_formulae(f, l); });
    fm.close_box();
  }

  std::string string_of_interpreter_system(const system_type& s) const {
    return detail::render([&](Formatter& f) { pp_print_interpreter_system(f, s); });
  }

  // Prints on standard output and flushes it; adds no line break.
  void print_interpreter_system(const system_type& s) const {
    Formatter& fm = std_formatter();
    pp_print_interpreter_system(fm, s);
    fm.flush();
  }
};

}  // namespace zerl::ISPL
