/*
 * Renders games, solutions and strategies as text: the parity game format, the paritysol solution
 * format, DOT digraphs and bracketed one-line forms. The templates put_node_line and
 * put_successors write to any sink with put and put_int, so the string form uses StringOut and the
 * printed forms use the output Writer. Game lines and DOT nodes appear only for cells that pass
 * written.
 */
#include "paritygame/pg_text.hpp"

#include <charconv>

namespace zerl::Paritygame {

namespace {

bool written(const game_node& r) { return r.prio >= 0 && (r.owner == 0 || r.owner == 1); }

// The successors ascending, separated by ",".
template <class Out>
void put_successors(Out& o, const nodeset& succ) {
  bool first = true;
  ns_iter(
      [&](node j) {
        if (!first) o.put(',');
        first = false;
        o.put_int(j);
      },
      succ);
}

// "i prio owner s1,s2[ "desc"];\n"
template <class Out>
void put_node_line(Out& o, node i, const game_node& r) {
  o.put_int(i);
  o.put(' ');
  o.put_int(r.prio);
  o.put(' ');
  o.put_int(r.owner);
  o.put(' ');
  put_successors(o, r.successors);
  // An absent or empty description leaves no quoted field.
  if (r.desc && !r.desc->empty()) {
    o.put(" \"");
    o.put(*r.desc);
    o.put('"');
  }
  o.put(";\n");
}

// A string with the writer's put operations.
struct StringOut {
  std::string s;
  void put(std::string_view t) { s.append(t); }
  void put(char c) { s.push_back(c); }
  void put_int(std::int64_t n) {
    // 24 characters hold any int64, which needs at most 20 with its sign, so to_chars cannot run
    // out of room.
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    s.append(buf, static_cast<std::size_t>(end - buf));
  }
};

int entry(const std::vector<int>& a, node i) {
  // Indices past the end read as -1, undecided.
  return static_cast<std::size_t>(i) < a.size() ? a[static_cast<std::size_t>(i)] : -1;
}

std::string format_entries(const std::vector<int>& a, const char* sep) {
  std::string s = "[";
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += ',';
    s += std::to_string(i);
    s += sep;
    // -1 shows as "_": strategy [2, -1] formats as [0->2,1->_].
    s += a[i] == -1 ? std::string("_") : std::to_string(a[i]);
  }
  s += ']';
  return s;
}

}  // namespace

std::string game_to_string(const paritygame& g) {
  StringOut o;
  o.put("parity ");
  // The header gives the size minus one: four cells write "parity 3;".
  o.put_int(static_cast<std::int64_t>(pg_size(g)) - 1);
  o.put(";\n");
  for (std::size_t i = 0; i < pg_size(g); ++i) {
    if (written(g.cells[i])) put_node_line(o, static_cast<node>(i), g.cells[i]);
  }
  return std::move(o.s);
}

void print_game(const paritygame& g) {
  Writer& o = out();
  o.put("parity ");
  // Here the header gives the cell count itself: four cells write "parity 4;".
  o.put_int(static_cast<std::int64_t>(pg_size(g)));
  o.put(";\n");
  for (std::size_t i = 0; i < pg_size(g); ++i) {
    if (!written(g.cells[i])) continue;
    put_node_line(o, static_cast<node>(i), g.cells[i]);
    o.flush();
  }
}

void print_solution_strategy_parsable(const solution& sol, const strategy& strat) {
  Writer& o = out();
  o.put("paritysol ");
  o.put_int(static_cast<std::int64_t>(sol.size()) - 1);
  o.put(";\n");
  for (std::size_t i = 0; i < sol.size(); ++i) {
    // Negative solution entries are skipped; the choice appears only when the strategy entry is >=
    // 0.
    if (sol[i] < 0) continue;
    const int choice = str_get(strat, static_cast<node>(i));
    o.put_int(static_cast<std::int64_t>(i));
    o.put(' ');
    o.put_int(sol[i]);
    if (choice >= 0) {
      o.put(' ');
      o.put_int(choice);
    }
    o.put(";\n");
    o.flush();
  }
}

void to_dotty(const paritygame& g, const solution& sol, const strategy& strat, Writer& ch) {
  ch.put("digraph G {\n");
  for (std::size_t k = 0; k < pg_size(g); ++k) {
    const game_node& r = g.cells[k];
    if (!written(r)) continue;
    const node i = static_cast<node>(k);
    const int winner = entry(sol, i);
    const char* colour = winner == 0 ? "green" : winner == 1 ? "red" : "black";
    // Edges are coloured only when both sol and strat cover the node; then every edge of a node
    // owned by the winner's opponent, and the strategy's chosen edge, take the winner's colour,
    // and the rest stay black.
    const bool decided = k < sol.size() && k < strat.size();
    ch.put('N');
    ch.put_int(i);
    // Player 0 nodes are diamonds and all others boxes; labels read "desc: prio", or just the
    // priority without a description.
    ch.put(r.owner == 0 ? " [ shape=\"diamond\", label=\"" : " [ shape=\"box\", label=\"");
    if (r.desc) {
      ch.put(*r.desc);
      ch.put(": ");
    }
    ch.put_int(r.prio);
    ch.put("\", color=\"");
    ch.put(colour);
    ch.put("\" ];\n");
    ns_iter(
        [&](node j) {
          const bool shown =
              decided && (r.owner == plr_opponent(winner) || strat[k] == j);
          ch.put('N');
          ch.put_int(i);
          ch.put(" -> N");
          ch.put_int(j);
          ch.put(" [ color=\"");
          ch.put(shown ? colour : "black");
          ch.put("\" ];\n");
        },
        r.successors);
  }
  ch.put("}\n");
}

void to_dotty_file(const paritygame& g, const solution& sol, const strategy& strat,
                   const std::string& path) {
  auto w = Writer::open_file(path);
  to_dotty(g, sol, strat, *w);
  w->close();
}

std::string format_strategy(const strategy& strat) { return format_entries(strat, "->"); }
std::string format_solution(const solution& sol) { return format_entries(sol, ":"); }

std::string format_game(const paritygame& g) {
  StringOut o;
  o.put('[');
  bool first = true;
  for (std::size_t i = 0; i < pg_size(g); ++i) {
    const game_node& r = g.cells[i];
    // Unlike game_to_string, only priority -1 is skipped, so any owner value is shown.
    if (r.prio == -1) continue;
    if (!first) o.put(';');
    first = false;
    o.put_int(static_cast<std::int64_t>(i));
    o.put(':');
    o.put_int(r.prio);
    o.put(',');
    o.put_int(r.owner);
    o.put(",{");
    put_successors(o, r.successors);
    o.put('}');
  }
  o.put(']');
  return std::move(o.s);
}

}  // namespace zerl::Paritygame
