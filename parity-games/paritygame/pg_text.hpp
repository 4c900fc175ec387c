// Games, solutions and strategies as text: the "parity" game format, the
// "paritysol" solution format, DOT digraphs and one-line debugging forms.
#pragma once

#include <string>

#include "paritygame/paritygame.hpp"
#include "runtime/writer.hpp"

namespace zerl::Paritygame {

// "parity N;" with N the highest node number, then one line per node that
// has a priority >= 0 and an owner 0 or 1.
std::string game_to_string(const paritygame& g);
// The same node lines on standard output after "parity SIZE;", flushing
// after every node line.
void print_game(const paritygame& g);
// "paritysol N;" then "i winner [choice];" for every decided node, flushing
// after every node line.
void print_solution_strategy_parsable(const solution& sol, const strategy& strat);
// The game as a DOT digraph, nodes coloured by winner; missing solution or
// strategy entries count as undecided. Neither flushes nor closes ch.
void to_dotty(const paritygame& g, const solution& sol, const strategy& strat, Writer& ch);
// to_dotty into a created or truncated file.
void to_dotty_file(const paritygame& g, const solution& sol, const strategy& strat,
                   const std::string& path);

std::string format_strategy(const strategy& strat);  // [0->2,1->_]
std::string format_solution(const solution& sol);    // [0:1,1:_]
std::string format_game(const paritygame& g);        // [0:2,1,{1,3};1:...]

}  // namespace zerl::Paritygame
