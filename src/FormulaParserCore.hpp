// Internals of the formula parser shared by the generated grammar, the
// driver and the build-time tool that keys the error texts by state.
//
// The grammar's values are trivially copyable: an INT is its value, a NAME
// the offset of its text, an expression a slot of `slots` holding its
// formula (slots are reused once an expression is consumed, so memory
// follows the parser's stack, not the text), lists are cells of pools.
// Formulas are built as their rules are reduced; a binder's variable is
// bound from the "." to the reduction of its body, so a NAME is resolved
// when it is reduced. Every occurrence of a name shares one leaf.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CoAlgFormula.hpp"
#include "Lexer.hpp"

namespace zerl::parser_detail {

template <class T>
struct Cell {
  T head;
  std::int64_t next;
};

enum class Entry : std::uint8_t { Formula, SortedFormula, Query };

// The standard hash of a text, as a hasher of our own: tables with it look
// a key up by its hash at any size instead of comparing it with every key
// while they are small.
struct NameHash {
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct ParseContext {
  std::string_view text;
  std::vector<formula> slots;
  std::vector<std::int64_t> free_slots;
  std::vector<Cell<std::int64_t>> ints;
  std::vector<Cell<std::int64_t>> name_cells;
  std::vector<Cell<std::int64_t>> group_cells;
  std::vector<std::pair<std::int64_t, std::int64_t>> sorteds;  // sort, slot
  std::vector<Cell<std::int64_t>> sorted_cells;
  std::unordered_map<std::string_view, int, NameHash> bound;  // binders open now
  // One shared leaf per name: atoms and variables.
  using Leaves = std::unordered_map<std::string_view, formula, NameHash>;
  Leaves atoms;
  Leaves vars;

  std::int64_t expr_result = -1;
  std::int64_t sorted_result = -1;
  std::int64_t tbox_result = -1;

  // Set on a syntax error: the state the error text belongs to, and whether
  // nothing had been read before the offending token.
  int error_state = -1;
  bool first_token = false;
  const char* engine_error = nullptr;

  // The NAME whose text starts at offset.
  std::string_view name_at(std::int64_t offset) const;
  std::string name(std::int64_t offset) const { return std::string(name_at(offset)); }
  // The role of a label: its name, or the blank role.
  std::string role(std::int64_t label) const { return label < 0 ? std::string(kDefaultRole) : name(label); }

  std::int64_t put(formula f);
  formula take(std::int64_t slot);

  // VAR or AP by the binders open now.
  std::int64_t name_expr(std::int64_t offset);
  // The shared leaf of a name.
  template <class Make>
  const formula& leaf(Leaves& leaves, std::string_view n, Make make) {
    auto it = leaves.find(n);
    if (it == leaves.end()) it = leaves.emplace(n, make(std::string(n))).first;
    return it->second;
  }
  void bind(std::int64_t offset) { ++bound[name_at(offset)]; }
  void unbind(std::int64_t offset);

  Coalition agents(std::int64_t cells) const;
  Groups groups(std::int64_t cells) const;

  std::int64_t sorted(std::int64_t sort, std::int64_t slot) {
    sorteds.emplace_back(sort, slot);
    return static_cast<std::int64_t>(sorteds.size()) - 1;
  }
  static std::int64_t cons(std::vector<Cell<std::int64_t>>& pool, std::int64_t h, std::int64_t t) {
    pool.push_back({h, t});
    return static_cast<std::int64_t>(pool.size()) - 1;
  }
  std::int64_t int_cons(std::int64_t h, std::int64_t t) { return cons(ints, h, t); }
  std::int64_t name_cons(std::int64_t h, std::int64_t t) { return cons(name_cells, h, t); }
  std::int64_t group_cons(std::int64_t h, std::int64_t t) { return cons(group_cells, h, t); }
  std::int64_t sorted_cons(std::int64_t h, std::int64_t t) { return cons(sorted_cells, h, t); }

  sortedFormula take_sorted(std::int64_t sorted);
};

// Runs the parse of the buffer's text for one entry: true when the text is
// accepted, false on a syntax error (error_state and first_token set).
// Raises Lexer_error and the INT Failure as the lexer does, StackOverflow
// when the engine's stack limit is reached.
bool run(ParseContext& ctx, LexBuffer& buf, Entry entry);

// The number of states of the automaton.
int state_count();

}  // namespace zerl::parser_detail
