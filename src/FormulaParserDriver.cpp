/*
 * Turns the three parse entries into typed results and errors. parse runs the automaton and, on a
 * syntax error, picks the explanation. Each entry then takes its result out of the context's
 * result slot or cells.
 */
#include "FormulaParserDriver.hpp"

#include <algorithm>

#include "FormulaParserCore.hpp"
#include "FormulaParserMessages.hpp"

namespace zerl {

namespace {

using parser_detail::Entry;
using parser_detail::ParseContext;

const std::string* find_message(int state) {
  // The table is built and sorted on the first call, then searched by binary search. If a state
  // appears twice, the first entry after sorting is returned.
  static const std::vector<std::pair<int, std::string>> table = [] {
    std::vector<std::pair<int, std::string>> t;
    for (std::size_t i = 0; i < parser_detail::kStateTextCount; ++i)
      t.emplace_back(parser_detail::kStateTexts[i].state, parser_detail::kStateTexts[i].text);
    std::sort(t.begin(), t.end());
    return t;
  }();
  auto it = std::lower_bound(table.begin(), table.end(), state,
                             [](const auto& e, int s) { return e.first < s; });
  return it != table.end() && it->first == state ? &it->second : nullptr;
}

void parse(ParseContext& ctx, const std::string& text, Entry entry) {
  LexBuffer buf(text);
  if (parser_detail::run(ctx, buf, entry)) return;
  std::string m;
  // A refusal of the very first token gets the generic text even when its state has a text of its
  // own.
  if (ctx.first_token) {
    m = "Invalid syntax";
  } else if (const std::string* t = find_message(ctx.error_state)) {
    m = *t;
  } else {
    m = "invalid syntax (no specific message for error " + std::to_string(ctx.error_state) + ")";
  }
  throw Parse_error(get_lexing_position(buf), std::move(m));
}

}  // namespace

namespace FormulaParser {

formula formula_of_text(const std::string& text) {
  ParseContext ctx;
  parse(ctx, text, Entry::Formula);
  return ctx.take(ctx.expr_result);
}

sortedFormula sorted_formula_of_text(const std::string& text) {
  ParseContext ctx;
  parse(ctx, text, Entry::SortedFormula);
  return ctx.take_sorted(ctx.sorted_result);
}

query query_of_text(const std::string& text) {
  ParseContext ctx;
  parse(ctx, text, Entry::Query);
  std::vector<sortedFormula> tbox;
  // The TBox comes out in cell order, head first, and the goal is taken last.
  for (std::int64_t c = ctx.tbox_result; c >= 0; c = ctx.sorted_cells[static_cast<std::size_t>(c)].next)
    tbox.push_back(ctx.take_sorted(ctx.sorted_cells[static_cast<std::size_t>(c)].head));
  sortedFormula goal = ctx.take_sorted(ctx.sorted_result);
  return {std::move(tbox), std::move(goal)};
}

}  // namespace FormulaParser

namespace FormulaParserMessages {

const std::string& message(int state) {
  if (const std::string* t = find_message(state)) return *t;
  throw NotFound();
}

}  // namespace FormulaParserMessages

}  // namespace zerl
