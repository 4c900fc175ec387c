// The elevator verification game: an elevator serving n storeys, checked
// against a mu-calculus property about its top storey.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "modelchecking/mucalculus.hpp"
#include "paritygame/paritygame.hpp"

namespace zerl::Elevators {

// What the generator read: the number of storeys and whether the elevator
// serves requests in the order they came.
extern std::int64_t storeys;
extern bool fair;

std::vector<std::int64_t> range(std::int64_t a, std::int64_t b);  // a .. b, empty when b < a
// l when it holds x, else l with x added at the end.
std::vector<std::int64_t> insert(std::int64_t x, const std::vector<std::int64_t>& l);

struct ElevatorProblem {
  struct state {
    std::int64_t floor = 0;
    bool door_open = false;
    std::vector<std::int64_t> requests;  // the next target first
    auto operator<=>(const state&) const = default;
  };
  struct proposition {
    enum class Kind { At, Pressed } kind;
    std::int64_t floor;
    auto operator<=>(const proposition&) const = default;
  };
  // The single action.
  struct action {
    auto operator<=>(const action&) const = default;
  };

  static std::vector<action> actions();
  static state initstate();
  static bool labels(const state& s, const proposition& p);
  static std::vector<state> successors(const state& s, const action& a);
  static std::string show_state(const state& s);
  static std::string show_proposition(const proposition& p);
  static std::string show_action(const action& a);
  static Mucalculus::mu_formula<proposition, action> property();
};

// Sets the references to their initial values and makes the game's
// builder.
void init();

// Words "[-u] n"; shows the help on any other.
Paritygame::paritygame elevator_verification_func(const std::vector<std::string>& words);
void register_();

}  // namespace zerl::Elevators
