/*
 * Builds the elevator verification game, which checks the elevator system against its mu-calculus
 * property through the game that Make builds from them. A state holds the floor, whether the door
 * is open and the pending requests, with the next target first. Each move lets any one storey, or
 * none, be pressed and then takes one step. The storey count and the fair flag are globals read
 * during exploration, so init runs first and the generator sets them before building.
 */
#include "modelchecking/elevators.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/dsset.hpp"
#include "paritygame/generatorregistry.hpp"

namespace zerl::Elevators {

std::int64_t storeys = 0;
bool fair = true;

namespace {

using state = ElevatorProblem::state;
using proposition = ElevatorProblem::proposition;
using action = ElevatorProblem::action;

std::optional<Paritygame::Build<Mucalculus::game_node<ElevatorProblem>>> EVGame;

// Fair: a new request waits behind the others and a repeated one changes nothing. Unfair: the
// pressed storey moves to the front and is served next, so pressing 0 on [2,0] gives [0,2].
state press(const state& s, std::int64_t i) {
  state c = s;
  if (fair) {
    c.requests = insert(i, s.requests);
  } else {
    std::erase(c.requests, i);
    c.requests.insert(c.requests.begin(), i);
  }
  return c;
}

// One move: an open door closes; otherwise the elevator goes one storey
// towards its next target and opens there.
state step(state c) {
  if (c.requests.empty() || c.door_open) {
    c.door_open = false;
    return c;
  }
  const std::int64_t t = c.requests.front();
  if (c.floor < t) ++c.floor;
  // When the target is the current floor, neither branch moves and the door opens at once.
  if (c.floor > t) --c.floor;
  c.door_open = c.floor == t;
  // Example: floor 0 with requests [2] steps to floor 1 with the door closed, then to floor 2 with
  // the door open and no requests.
  if (c.door_open) c.requests.erase(c.requests.begin());
  return c;
}

[[noreturn]] void help() {
  Generatorregistry::show_help("Elevator Verification Game Generator",
                               {"Usage: elevatorverificationgame [-u] n \n\n",
                                "       where n = Number of storeys that the elevator serves (>= 1)\n",
                                "             the optional argument -u causes the elevator to be unfair ",
                                "(and thus not have the desired property\n\n"});
}

}  // namespace

std::vector<std::int64_t> range(std::int64_t a, std::int64_t b) {
  std::vector<std::int64_t> r;
  for (std::int64_t i = a; i <= b; ++i) r.push_back(i);
  return r;
}

std::vector<std::int64_t> insert(std::int64_t x, const std::vector<std::int64_t>& l) {
  std::vector<std::int64_t> r = l;
  if (std::find(l.begin(), l.end(), x) == l.end()) r.push_back(x);
  return r;
}

std::vector<action> ElevatorProblem::actions() { return {action{}}; }

state ElevatorProblem::initstate() { return state{}; }

bool ElevatorProblem::labels(const state& s, const proposition& p) {
  if (p.kind == proposition::Kind::At) return s.floor == p.floor;
  return std::find(s.requests.begin(), s.requests.end(), p.floor) != s.requests.end();
}

std::vector<state> ElevatorProblem::successors(const state& s, const action&) {
  std::vector<state> stepped;
  stepped.reserve(static_cast<std::size_t>(std::max<std::int64_t>(storeys, 0)) + 1);
  stepped.push_back(step(s));
  // Different presses can give the same state, such as a fair press of a storey already requested,
  // so duplicates are removed. With 0 storeys the range is empty and only the plain step remains.
  for (std::int64_t i : range(0, storeys - 1)) stepped.push_back(step(press(s, i)));
  return Dsset::TreeSet<state>::remove_list_dups(stepped);
}

std::string ElevatorProblem::show_state(const state& s) {
  // With 3 storeys, floor 1, the door open and requests [2,0], this gives "[.O.] 2,0". A floor at
  // or above storeys throws.
  const std::int64_t above = storeys - s.floor - 1;
  if (above < 0) throw InvalidArgument("String.make");
  std::string r = "[";
  r.append(static_cast<std::size_t>(s.floor), '.');
  r += s.door_open ? 'O' : 'X';
  r.append(static_cast<std::size_t>(above), '.');
  r += "] ";
  for (std::size_t k = 0; k < s.requests.size(); ++k) {
    if (k > 0) r += ',';
    r += std::to_string(s.requests[k]);
  }
  return r;
}

std::string ElevatorProblem::show_proposition(const proposition& p) {
  std::string s = p.kind == proposition::Kind::At ? "at_" : "pressed_";
  s += std::to_string(p.floor);
  return s;
}

std::string ElevatorProblem::show_action(const action&) { return "*"; }

// Always, whenever the top storey is requested, the elevator gets there.
Mucalculus::mu_formula<proposition, action> ElevatorProblem::property() {
  using F = Mucalculus::F<proposition, action>;
  const std::int64_t top = storeys - 1;
  const auto at_top = F::Prop({proposition::Kind::At, top});
  const auto pressed_top = F::Prop({proposition::Kind::Pressed, top});
  const auto box = [](std::string x) { return F::Box(std::nullopt, F::Var(std::move(x))); };
  // The labelless boxes look at every successor, and box X under the outer nu applies the check
  // again at every successor state.
  return F::Nu("X", F::Mu("Y", F::Nu("Z", F::Conj({box("X"),
                                                   F::Disj({at_top, F::Conj({box("Z"),
                                                                             F::Disj({F::Neg(pressed_top),
                                                                                      box("Y")})})})}))));
}

void init() {
  storeys = 0;
  // Resetting fair matters because only -u changes it and nothing else sets it back.
  fair = true;
  EVGame.emplace(Mucalculus::Make<ElevatorProblem>());
}

Paritygame::paritygame elevator_verification_func(const std::vector<std::string>& words) {
  if (words.empty() || words.size() > 2) help();
  try {
    std::size_t at = 0;
    // -u is recognised only as the first word, and -u alone shows the help.
    if (words[0] == "-u") {
      fair = false;
      at = 1;
    }
    if (at >= words.size()) help();
    storeys = Generatorregistry::read_number(words[at]);
  } catch (const Failure&) {
    help();
  }
  return EVGame->build();
}

void register_() {
  Generatorregistry::register_generator(elevator_verification_func, "elevatorvergm",
                                        "Elevator Verification Game");
}

}  // namespace zerl::Elevators
