// The process-wide table of named game generators, and the conventions the
// generators share: how they read number words and how they show their help.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dsset.hpp"
#include "paritygame/paritygame.hpp"

namespace zerl::Generatorregistry {

// A generator's own words (its name is not among them) to a game. It may
// instead show its help and end the process, or raise an error.
using game_generator = std::function<Paritygame::paritygame(const std::vector<std::string>&)>;
// (generator, description)
using generator_entry = std::pair<game_generator, std::string>;
using generator_map = Dsset::TreeMap<std::string, generator_entry>;

// The table, ordered by name; empty until the generators register.
const generator_map& generatormap();

// Fails with "generator `NAME' already registered!\n" when the name is bound,
// leaving the table as it was.
void register_generator(game_generator generator, const std::string& name, const std::string& description);
bool mem_generator(const std::string& name);
// NotFound when the name is not bound.
const generator_entry& find_generator(const std::string& name);
// f(generator, name, description) in ascending name order.
void enum_generators(
    const std::function<void(const game_generator&, const std::string&, const std::string&)>& f);
// acc := f(generator, name, description, acc) in ascending name order.
template <class A, class F>
A fold_generators(F&& f, A init) {
  return generatormap().fold(
      [&f](const std::string& name, const generator_entry& e, A acc) {
        return f(e.first, name, e.second, std::move(acc));
      },
      std::move(init));
}

// A generator's number word: an optional sign, decimal digits or digits
// after 0x, 0o or 0b, underscores between digits; Failure("int_of_string")
// for anything else.
std::int64_t read_number(std::string_view word);

// The help of a generator: the title banner for title and the usage pieces
// joined, on standard output; then the process ends with exit status 1.
[[noreturn]] void show_help(const std::string& title, const std::vector<std::string_view>& usage);

}  // namespace zerl::Generatorregistry
