/*
 * Keeps one table of generators keyed by name, and every operation reaches it through table().
 * register_generator rejects a name that is already bound before it replaces the table with the
 * extended map. read_number and show_help give every generator the same number parsing and the
 * same help output.
 */
#include "paritygame/generatorregistry.hpp"

#include "runtime/conv.hpp"
#include "runtime/writer.hpp"
#include "vozerezu/info.hpp"

namespace zerl::Generatorregistry {

namespace {
generator_map& table() {
  // A function-local static is built on first use, so registration does not depend on the order in
  // which static objects are initialized.
  static generator_map map;
  return map;
}
}  // namespace

const generator_map& generatormap() { return table(); }

void register_generator(game_generator generator, const std::string& name, const std::string& description) {
  if (table().mem(name)) throw Failure("generator `" + name + "' already registered!\n");
  // add returns a new map, which is assigned back. The mem check above means a binding is never
  // overwritten.
  table() = table().add(name, generator_entry(std::move(generator), description));
}

bool mem_generator(const std::string& name) { return table().mem(name); }

const generator_entry& find_generator(const std::string& name) { return table().find(name); }

void enum_generators(
    const std::function<void(const game_generator&, const std::string&, const std::string&)>& f) {
  table().iter([&f](const std::string& name, const generator_entry& e) { f(e.first, name, e.second); });
}

std::int64_t read_number(std::string_view word) { return int_of_string(word); }

void show_help(const std::string& title, const std::vector<std::string_view>& usage) {
  Writer& o = out();
  o.put(Info::get_title(title));
  for (std::string_view piece : usage) o.put(piece);
  // The process ends here with status 1, which the noreturn declaration relies on.
  exit_program(1);
}

}  // namespace zerl::Generatorregistry
