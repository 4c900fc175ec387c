/*
 * Implements ISPL expression trees and the printers for every section without formulas.
 * Expressions are reference-counted nodes; ExprTree supplies the per-node hooks for releasing
 * them, and ExprAccess is the one bridge that builds and opens the private handle of
 * ispl_expression. The factories share their operands into new nodes through ExprAccess.
 * print_node walks a node tree to text, the section printers nest it inside the detail layout
 * helpers, and render turns any printer into a string through the shared string formatter.
 */
#include "ISPL.hpp"

namespace zerl::ISPL {

namespace detail {

using Kind = ispl_expression::Kind;


void ExprTree::free(ExprNode* n) noexcept { free_nodes<ExprTree>(n); }

// Moves both operand pointers out and nulls them in n, so n no longer refers to children it has
// handed to the caller; leaf kinds return at once and leave a and b as the caller set them.
void ExprTree::take_children(ExprNode* n, ExprNode*& a, ExprNode*& b) noexcept {
  if (!n->has_operands()) return;
  a = std::exchange(n->ops.a, nullptr);
  b = std::exchange(n->ops.b, nullptr);
}

// ~ExprNode has an empty body and does not destroy union members, so named kinds must destroy both
// Symbols here first; number and operand kinds hold only trivial members. The returned byte size
// is always sizeof(ExprNode).
std::size_t ExprTree::destroy(ExprNode* n) noexcept {
  if (n->has_names()) {
    n->ids.name.~Symbol();
    n->ids.agent.~Symbol();
  }
  n->~ExprNode();
  return sizeof(ExprNode);
}

// The friend that reaches the private handle of ispl_expression; every other function here builds
// or reads expressions through it.
struct ExprAccess {
  using Ref = NodeRef<ExprTree>;
  template <class... Args>
  static ispl_expression make(Args&&... args) {
    return ispl_expression(Ref::make<ExprNode>(std::forward<Args>(args)...));
  }
  // A new count of e's node, for a node that holds it.
  static ExprNode* share(const ispl_expression& e) {
    Ref copy = e.node_;
    // take releases the copy without dropping its count, so the count gained by copying passes to
    // the node that stores the pointer, while e keeps its own.
    return copy.take();
  }
  static const ExprNode& node(const ispl_expression& e) { return *e.node_.get(); }
  // The count is raised before adopting, so the returned handle and the parent node each own one;
  // a null n skips the increment.
  static ispl_expression of(ExprNode* n) {
    if (n != nullptr) ++n->refs;
    return ispl_expression(Ref::adopt(n));
  }
};

// The empty name, shared by the alternatives with one.
const Symbol& no_name() {
  // Allocated once and never destroyed, so the reference stays valid for the whole run, static
  // destruction included.
  static const Symbol* s = new Symbol(std::string_view());
  return *s;
}

}  // namespace detail

using detail::ExprAccess;
using Kind = ispl_expression::Kind;

Kind ispl_expression::kind() const { return node_.get()->kind; }
// Each operand accessor gives a new handle sharing the child through of; the parent's count is
// untouched.
ispl_expression ispl_expression::left() const { return ExprAccess::of(node_.get()->ops.a); }
ispl_expression ispl_expression::right() const { return ExprAccess::of(node_.get()->ops.b); }
ispl_expression ispl_expression::arg() const { return ExprAccess::of(node_.get()->ops.a); }
std::int64_t ispl_expression::int_value() const { return node_.get()->n; }
bool ispl_expression::bool_value() const { return node_.get()->n != 0; }
// The reference belongs to the node's Symbol, so it stays valid only while some handle keeps the
// node alive.
const std::string& ispl_expression::name() const { return node_.get()->ids.name.str(); }
const std::string& ispl_expression::agent() const { return node_.get()->ids.agent.str(); }

namespace {

// Each operand gains a count owned by the new node, so the caller's handles stay valid and one
// subtree can sit in several trees.
ispl_expression binary(Kind k, const ispl_expression& a, const ispl_expression& b) {
  return ExprAccess::make(k, ExprAccess::share(a), ExprAccess::share(b));
}
ispl_expression unary(Kind k, const ispl_expression& e) {
  // Not and Neg keep a null b; has_operands still counts them as operand kinds, so take_children
  // yields that null b.
  return ExprAccess::make(k, ExprAccess::share(e), static_cast<detail::ExprNode*>(nullptr));
}
// The agent slot takes the shared empty name, so every named node holds two Symbols for destroy to
// release.
ispl_expression named(Kind k, std::string x) { return ExprAccess::make(k, Symbol(std::move(x)), detail::no_name()); }

}  // namespace

ispl_expression And(ispl_expression a, ispl_expression b) { return binary(Kind::And, a, b); }
ispl_expression Or(ispl_expression a, ispl_expression b) { return binary(Kind::Or, a, b); }
ispl_expression Not(ispl_expression e) { return unary(Kind::Not, e); }
ispl_expression Add(ispl_expression a, ispl_expression b) { return binary(Kind::Add, a, b); }
ispl_expression Sub(ispl_expression a, ispl_expression b) { return binary(Kind::Sub, a, b); }
ispl_expression Mul(ispl_expression a, ispl_expression b) { return binary(Kind::Mul, a, b); }
ispl_expression Div(ispl_expression a, ispl_expression b) { return binary(Kind::Div, a, b); }
ispl_expression Neg(ispl_expression e) { return unary(Kind::Neg, e); }
ispl_expression IntConst(std::int64_t n) { return ExprAccess::make(Kind::IntConst, n); }
ispl_expression BoolConst(bool b) {
  // Stored as 1 or 0 in the number slot; bool_value compares it with 0.
  return ExprAccess::make(Kind::BoolConst, static_cast<std::int64_t>(b ? 1 : 0));
}
ispl_expression Value(std::string x) { return named(Kind::Value, std::move(x)); }
ispl_expression Ident(std::string x) { return named(Kind::Ident, std::move(x)); }
ispl_expression EnvVar(std::string x) { return named(Kind::EnvVar, std::move(x)); }
ispl_expression AgentVar(std::string agent, std::string var) {
  // The variable goes in name and the agent in agent, the reverse of the parameter order, as
  // name() and agent() expect.
  return ExprAccess::make(Kind::AgentVar, Symbol(std::move(var)), Symbol(std::move(agent)));
}
ispl_expression Lt(ispl_expression a, ispl_expression b) { return binary(Kind::Lt, a, b); }
ispl_expression Le(ispl_expression a, ispl_expression b) { return binary(Kind::Le, a, b); }
ispl_expression Gt(ispl_expression a, ispl_expression b) { return binary(Kind::Gt, a, b); }
ispl_expression Ge(ispl_expression a, ispl_expression b) { return binary(Kind::Ge, a, b); }
ispl_expression Eq(ispl_expression a, ispl_expression b) { return binary(Kind::Eq, a, b); }
ispl_expression Neq(ispl_expression a, ispl_expression b) { return binary(Kind::Neq, a, b); }
ispl_expression Action(std::string x) { return named(Kind::Action, std::move(x)); }
ispl_expression AgentAction(std::string agent, std::string action) {
  // As in AgentVar, the action fills name and the agent fills agent.
  return ExprAccess::make(Kind::AgentAction, Symbol(std::move(action)), Symbol(std::move(agent)));
}
ispl_expression EnvAction(std::string x) { return named(Kind::EnvAction, std::move(x)); }

namespace {

using detail::pp_comma_sep;
using detail::pp_print_cond_part;
using detail::pp_print_env;
using detail::pp_print_list;
using detail::pp_print_non_empty;

void pp_print_ids(Formatter& fm, const std::vector<std::string>& l) {
  pp_print_list(fm, l, pp_comma_sep, pp_print_id);
}

// "{", break, the comma list, break, "};" after the opening text.
void pp_print_id_set(Formatter& fm, const std::vector<std::string>& l) {
  // Callers print the opening brace first; for {a, b} this adds " a, b };" when the breaks fit on
  // the line.
  fm.print_space();
  pp_print_ids(fm, l);
  fm.print_space();
  fm.print_string("};");
}

// Declared ahead because print_node and print_infix call each other.
void print_infix(Formatter& fm, const detail::ExprNode& n, std::string_view op);

// Trace: And(Lt(Ident x, IntConst 3), BoolConst true) prints ((x) < (3) and true), the breaks
// shown as spaces. And and Or parenthesise the whole pair, Not and Neg only their operand.
void print_node(Formatter& fm, const detail::ExprNode& n) {
  switch (n.kind) {
    case Kind::And:
    case Kind::Or:
      fm.print_string("(");
      print_node(fm, *n.ops.a);
      fm.print_space();
      fm.print_string(n.kind == Kind::And ? "and" : "or");
      fm.print_space();
      print_node(fm, *n.ops.b);
      fm.print_string(")");
      return;
    case Kind::Not:
    case Kind::Neg:
      fm.print_string(n.kind == Kind::Not ? "!" : "-");
      fm.print_string("(");
      print_node(fm, *n.ops.a);
      fm.print_string(")");
      return;
    case Kind::Add: return print_infix(fm, n, "+");
    case Kind::Sub: return print_infix(fm, n, "-");
    case Kind::Mul: return print_infix(fm, n, "*");
    case Kind::Div: return print_infix(fm, n, "/");
    case Kind::Lt: return print_infix(fm, n, "<");
    case Kind::Le: return print_infix(fm, n, "<=");
    case Kind::Gt: return print_infix(fm, n, ">");
    case Kind::Ge: return print_infix(fm, n, ">=");
    case Kind::Neq: return print_infix(fm, n, "!=");
    case Kind::IntConst:
      fm.print_int(n.n);
      return;
    case Kind::BoolConst:
      fm.print_string(n.n != 0 ? "true" : "false");
      return;
    case Kind::Value:
    case Kind::Ident:
      pp_print_id(fm, n.ids.name.str());
      return;
    case Kind::EnvVar:
      fm.print_string("Environment.");
      pp_print_id(fm, n.ids.name.str());
      return;
    case Kind::AgentVar:
      pp_print_id(fm, n.ids.agent.str());
      fm.print_string(".");
      pp_print_id(fm, n.ids.name.str());
      return;
    // Unlike the other comparisons, Eq prints its operands bare: Eq(Ident x, IntConst 1) gives x =
    // 1.
    case Kind::Eq:
      print_node(fm, *n.ops.a);
      fm.print_space();
      fm.print_string("=");
      fm.print_space();
      print_node(fm, *n.ops.b);
      return;
    // The three action kinds print as a test on the current action, such as Action = a or
    // Environment.Action = a.
    case Kind::Action:
      fm.print_string("Action = ");
      pp_print_id(fm, n.ids.name.str());
      return;
    case Kind::AgentAction:
      pp_print_id(fm, n.ids.agent.str());
      fm.print_string(".Action = ");
      pp_print_id(fm, n.ids.name.str());
      return;
    case Kind::EnvAction:
      fm.print_string("Environment.Action = ");
      pp_print_id(fm, n.ids.name.str());
      return;
  }
}

// "(", a, ")", break, op, break, "(", b, ")".
void print_infix(Formatter& fm, const detail::ExprNode& n, std::string_view op) {
  fm.print_string("(");
  print_node(fm, *n.ops.a);
  fm.print_string(")");
  fm.print_space();
  fm.print_string(op);
  fm.print_space();
  fm.print_string("(");
  print_node(fm, *n.ops.b);
  fm.print_string(")");
}

}  // namespace

// Identifiers are returned unchanged, with no quoting or escaping.
std::string string_of_id(const std::string& id) { return id; }

void pp_print_id(Formatter& fm, const std::string& id) { fm.print_string(id); }

void pp_print_var(Formatter& fm, const ispl_var& v) {
  // Each declaration sits in one packing box indented by 2: RangeVar x from 0 to 5 prints x : 0 ..
  // 5; and EnumVar s over a, b prints s : { a, b }; with the set in its own box so a long set
  // wraps inside it.
  fm.open_hovbox(2);
  if (const auto* b = std::get_if<BoolVar>(&v)) {
    pp_print_id(fm, b->name);
    fm.print_string(" :");
    fm.print_space();
    fm.print_string("boolean;");
  } else if (const auto* r = std::get_if<RangeVar>(&v)) {
    pp_print_id(fm, r->name);
    fm.print_string(" :");
    fm.print_space();
    fm.print_int(r->low);
    fm.print_string(" .. ");
    fm.print_int(r->high);
    fm.print_string(";");
  } else {
    // Reached only after both get_if tests fail, so v holds an EnumVar.
    const auto& e = std::get<EnumVar>(v);
    pp_print_id(fm, e.name);
    fm.print_string(" :");
    fm.print_space();
    fm.open_hovbox(2);
    fm.print_string("{");
    pp_print_id_set(fm, e.values);
    fm.close_box();
  }
  fm.close_box();
}

void pp_print_expression(Formatter& fm, const ispl_expression& e) {
  print_node(fm, ExprAccess::node(e));
}

void pp_print_assignment(Formatter& fm, const ispl_assignment& a) {
  pp_print_id(fm, a.var);
  fm.print_string(" = ");
  pp_print_expression(fm, a.value);
}

void pp_print_pattern_match_case(Formatter& fm, const ispl_protocol_case& c) {
  pp_print_expression(fm, c.condition);
  // With condition x = 1 and actions a, b this prints x = 1 : { a, b };.
  fm.print_string(" : {");
  pp_print_id_set(fm, c.actions);
}

void pp_print_protocol(Formatter& fm, const ispl_protocol& p) {
  // One slot per case plus a last one for Other: with 2 cases n is 3, and slot 2 prints Other only
  // when its list is non-empty, otherwise an empty box.
  pp_print_env(fm, "Protocol:", "end Protocol", p.cases.size() + 1, [&p](Formatter& f, std::size_t i) {
    if (i < p.cases.size()) {
      pp_print_pattern_match_case(f, p.cases[i]);
    } else if (!p.other.empty()) {
      f.open_hvbox(0);
      f.open_hovbox(2);
      f.print_string("Other : {");
      pp_print_id_set(f, p.other);
      f.close_box();
      f.close_box();
      f.print_space();
    }
  });
}

void pp_print_evolution(Formatter& fm, const ispl_evolution& e) {
  // Assignments joined by and, then the guard: x = 1 and y = 2 if cond;.
  pp_print_list(
      fm, e.assignments.items(),
      [](Formatter& f) {
        f.print_space();
        f.print_string("and");
        f.print_space();
      },
      pp_print_assignment);
  fm.print_space();
  fm.print_string("if");
  fm.print_space();
  pp_print_expression(fm, e.condition);
  fm.print_string(";");
}

void pp_print_evolutions(Formatter& fm, const std::vector<ispl_evolution>& l) {
  pp_print_env(fm, "Evolution:", "end Evolution", l, pp_print_evolution);
}

void pp_print_observable_vars(Formatter& fm, const std::vector<ispl_var>& l) {
  pp_print_env(fm, "Obsvars:", "end Obsvars", l, pp_print_var);
}

void pp_print_non_observable_vars(Formatter& fm, const std::vector<ispl_var>& l) {
  pp_print_env(fm, "Vars:", "end Vars", l, pp_print_var);
}

void pp_print_red_states(Formatter& fm, const ispl_expression& e) {
  // A single item, so the index is unused.
  pp_print_env(fm, "RedStates:", "end RedStates", 1, [&e](Formatter& f, std::size_t) {
    pp_print_expression(f, e);
    f.print_string(";");
  });
}

void pp_print_actions(Formatter& fm, const std::vector<std::string>& l) {
  fm.open_hovbox(2);
  fm.print_string("Actions = {");
  pp_print_id_set(fm, l);
  fm.close_box();
}

void pp_print_environment(Formatter& fm, const ispl_environment& env) {
  // Six fixed slots in order: observable vars, vars, red states, actions, protocol, evolution. The
  // first two are left out when empty and red states when absent; those helpers and slots 3 and 4
  // end with their own break.
  pp_print_env(fm, "Agent Environment", "end Agent", 6, [&env](Formatter& f, std::size_t i) {
    switch (i) {
      case 0: return pp_print_non_empty(f, env.obsvars, pp_print_observable_vars);
      case 1: return pp_print_non_empty(f, env.vars, pp_print_non_observable_vars);
      case 2: return pp_print_cond_part(f, env.red_states, pp_print_red_states);
      case 3:
        pp_print_actions(f, env.actions);
        return f.print_space();
      case 4:
        pp_print_protocol(f, env.protocol);
        return f.print_space();
      default: return pp_print_evolutions(f, env.evolution);
    }
  });
}

void pp_print_local_vars(Formatter& fm, const std::vector<std::string>& l) {
  fm.open_hovbox(2);
  fm.print_string("Lobsvars = {");
  pp_print_id_set(fm, l);
  fm.close_box();
}

void pp_print_agent(Formatter& fm, const ispl_agent& a) {
  // The same six slots, but local observables and vars print even when empty; the joined header
  // string lives until pp_print_env returns.
  pp_print_env(fm, "Agent " + a.name, "end Agent", 6, [&a](Formatter& f, std::size_t i) {
    switch (i) {
      case 0: return pp_print_local_vars(f, a.lobsvars);
      case 1:
        pp_print_non_observable_vars(f, a.vars);
        return f.print_space();
      case 2: return pp_print_cond_part(f, a.red_states, pp_print_red_states);
      case 3:
        pp_print_actions(f, a.actions);
        return f.print_space();
      case 4:
        pp_print_protocol(f, a.protocol);
        return f.print_space();
      default: return pp_print_evolutions(f, a.evolution);
    }
  });
}

void pp_print_agent_ref(Formatter& fm, const ispl_agent_ref& r) {
  // Any alternative other than Agent prints as Environment.
  if (const auto* a = std::get_if<Agent>(&r))
    pp_print_id(fm, a->name);
  else
    fm.print_string("Environment");
}

void pp_print_group(Formatter& fm, const ispl_group& g) {
  pp_print_id(fm, g.name);
  fm.print_string(" = {");
  fm.print_space();
  pp_print_list(fm, g.members, pp_comma_sep, pp_print_agent_ref);
  fm.print_space();
  fm.print_string("};");
}

void pp_print_groups(Formatter& fm, const std::vector<ispl_group>& l) {
  pp_print_env(fm, "Groups", "end Groups", l, pp_print_group);
}

void pp_print_semantics(Formatter& fm, ispl_semantics s) {
  fm.print_string("Semantics = ");
  // Any value other than MultiAssignment prints as SingleAssignment.
  fm.print_string(s == ispl_semantics::MultiAssignment ? "MultiAssignment" : "SingleAssignment");
  fm.print_string(";");
}

void pp_print_evaluation(Formatter& fm, const ispl_evaluation& e) {
  pp_print_id(fm, e.atom);
  fm.print_string(" if");
  fm.print_space();
  pp_print_expression(fm, e.condition);
  fm.print_string(";");
}

void pp_print_evaluations(Formatter& fm, const std::vector<ispl_evaluation>& l) {
  pp_print_env(fm, "Evaluation", "end Evaluation", l, pp_print_evaluation);
}

void pp_print_initial_states(Formatter& fm, const ispl_expression& e) {
  pp_print_env(fm, "InitStates", "end InitStates", 1, [&e](Formatter& f, std::size_t) {
    pp_print_expression(f, e);
    f.print_string(";");
  });
}

std::string string_of_initial_states(const ispl_expression& e) {
  return detail::render([&e](Formatter& f) { pp_print_initial_states(f, e); });
}

std::string detail::render(const std::function<void(Formatter&)>& pp) {
  // Every render shares this formatter; on an exception its partial text is taken and dropped so
  // the next render starts empty, then the exception goes on to the caller.
  StringFormatter& sf = str_formatter();
  try {
    pp(sf);
  } catch (...) {
    sf.contents_and_reset();
    throw;
  }
  // Returns the text and clears the formatter in one step for the next caller.
  return sf.contents_and_reset();
}

}  // namespace zerl::ISPL
