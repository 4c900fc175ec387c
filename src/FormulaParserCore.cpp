/*
 * Implements the ParseContext helpers that the grammar's actions call. They read a NAME's text at
 * its offset, fill and empty expression slots, resolve a name against the binders open now, and
 * turn pooled linked cells into coalitions, groups and sorted formulas.
 */
#include "FormulaParserCore.hpp"

namespace zerl::parser_detail {

namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string_view ParseContext::name_at(std::int64_t offset) const {
  const auto start = static_cast<std::size_t>(offset);
  std::size_t end = start + 1;
  // A name starting with '#' runs up to and including the next '#', whatever lies between. Any
  // other name runs while letters, digits and underscores follow.
  if (text[start] == '#') {
    while (text[end] != '#') ++end;
    ++end;
  } else {
    while (end < text.size() && is_name_char(text[end])) ++end;
  }
  return text.substr(start, end - start);
}

std::int64_t ParseContext::put(formula f) {
  if (free_slots.empty()) {
    slots.push_back(std::move(f));
    return static_cast<std::int64_t>(slots.size()) - 1;
  }
  // Freed slots are reused, the last one freed first.
  const std::int64_t s = free_slots.back();
  free_slots.pop_back();
  slots[static_cast<std::size_t>(s)] = std::move(f);
  return s;
}

formula ParseContext::take(std::int64_t slot) {
  formula f = std::move(slots[static_cast<std::size_t>(slot)]);
  // The slot is free again as soon as its formula is moved out, so each slot must be taken only
  // once.
  free_slots.push_back(slot);
  return f;
}

std::int64_t ParseContext::name_expr(std::int64_t offset) {
  const std::string_view n = name_at(offset);
  if (!bound.empty()) {
    auto it = bound.find(n);
    // A name is a variable only while a binder of it is open. The count lets the same name be
    // bound by nested binders: in mu X. mu X. X, X stays bound until both binders close.
    if (it != bound.end() && it->second > 0) return put(leaf(vars, n, VAR));
  }
  return put(leaf(atoms, n, AP));
}

void ParseContext::unbind(std::int64_t offset) {
  auto it = bound.find(name_at(offset));
  if (--it->second == 0) bound.erase(it);
}

Coalition ParseContext::agents(std::int64_t c) const {
  Coalition out;
  // A list ends at a negative index, and cells are read from head to tail.
  for (; c >= 0; c = ints[static_cast<std::size_t>(c)].next) out.push_back(ints[static_cast<std::size_t>(c)].head);
  return out;
}

Groups ParseContext::groups(std::int64_t g) const {
  Groups out;
  for (; g >= 0; g = group_cells[static_cast<std::size_t>(g)].next) {
    std::vector<std::string> names;
    for (std::int64_t n = group_cells[static_cast<std::size_t>(g)].head; n >= 0;
         n = name_cells[static_cast<std::size_t>(n)].next)
      names.push_back(name(name_cells[static_cast<std::size_t>(n)].head));
    out.push_back(std::move(names));
  }
  return out;
}

sortedFormula ParseContext::take_sorted(std::int64_t sorted) {
  const auto& s = sorteds[static_cast<std::size_t>(sorted)];
  return {s.first, take(s.second)};
}

}  // namespace zerl::parser_detail
