/*
 * Translates between logic-kind names and functor values through one table built on first use.
 * Name lookups scan it front to back and take the first exact match; an entry without a kind
 * yields a Constant carrying the caller's parameters. The unary lookups reject Choice and Fusion,
 * and the underscore variants turn an absent result into Failure. Printing scans the same table,
 * so the first name listed for a kind is the one printed.
 */
#include "CoAlgMisc.hpp"

#include "runtime/error.hpp"

namespace zerl {

namespace {

// Order matters: long names precede their short aliases, "PML_react" precedes "PML" and "Const"
// precedes "Constant", so string_of_functor prints the first of each pair. DefaultImplication has
// no entry.
std::vector<functor_entry> make_functor2name() {
  const functor reactive = functor::PML(pml_variant::Reactive);
  std::vector<functor_entry> t{
      {"MultiModalK", functor::MultiModalK()},
      {"MultiModalKD", functor::MultiModalKD()},
      {"Monotone", functor::Monotone()},
      {"GML", functor::GML()},
      {"PML_gen", functor::PML(pml_variant::Generative)},
      {"PML_react", reactive},
      {"PML", reactive},
      {"CoalitionLogic", functor::CoalitionLogic()},
      {"CoalitionLogicEF", functor::CoalitionLogicEF()},
      {"CoalitionLogicNamed", functor::CoalitionLogicNamed()},
      {"K", functor::MultiModalK()},
      {"KD", functor::MultiModalKD()},
      {"CL", functor::CoalitionLogic()},
      {"CLEF", functor::CoalitionLogicEF()},
      {"CLN", functor::CoalitionLogicNamed()},
      {"Const", std::nullopt},
      {"Constant", std::nullopt},
      {"Id", functor::Identity()},
      {"Identity", functor::Identity()},
      // the two-argument kinds
      {"Choice", functor::Choice()},
      {"Fusion", functor::Fusion()},
  };
  return t;
}

}  // namespace

const std::vector<functor_entry>& functor2name() {
  // Built once, on the first call; a function-local static is initialized thread-safely.
  static const std::vector<functor_entry> table = make_functor2name();
  return table;
}

std::optional<functor> functor_of_string(const std::string& name,
                                         const std::vector<std::string>& params) {
  for (const functor_entry& e : functor2name()) {
    if (e.name != name) continue;
    if (e.kind) return *e.kind;
    // A kind-less entry: "Const" with {"a","b"} gives Constant{"a","b"}.
    return functor::Constant(params);
  }
  return std::nullopt;
}

functor functor_of_string_(const std::string& name, const std::vector<std::string>& params) {
  std::optional<functor> f = functor_of_string(name, params);
  if (!f) throw Failure("Functor parsing failed");
  return *std::move(f);
}

std::optional<functor> unaryfunctor_of_string(const std::string& name,
                                              const std::vector<std::string>& params) {
  std::optional<functor> f = functor_of_string(name, params);
  if (f && (f->kind() == functor::Kind::Choice || f->kind() == functor::Kind::Fusion)) {
    return std::nullopt;
  }
  return f;
}

functor unaryfunctor_of_string_(const std::string& name, const std::vector<std::string>& params) {
  std::optional<functor> f = unaryfunctor_of_string(name, params);
  if (!f) throw Failure("Unary functor parsing failed");
  return *std::move(f);
}

std::string string_of_functor(const functor& f) {
  if (f.kind() == functor::Kind::Constant) {
    for (const functor_entry& e : functor2name()) {
      if (e.kind) continue;
      // Parameters {"a","b"} print as "Const a b"; an empty list leaves "Const " with its trailing
      // blank.
      std::string s = e.name + " ";
      for (std::size_t i = 0; i < f.params().size(); ++i) {
        if (i > 0) s += ' ';
        s += f.params()[i];
      }
      return s;
    }
  } else {
    for (const functor_entry& e : functor2name()) {
      // Equality compares kind, PML variant and parameters, so PML(Reactive) matches "PML_react"
      // before "PML".
      if (e.kind && *e.kind == f) return e.name;
    }
  }
  // Reached for DefaultImplication, which no entry names.
  throw NotFound();
}

std::optional<functor> functor_apply_parameters(const functor&,
                                                const std::vector<std::string>& params) {
  return functor::Constant(params);
}

}  // namespace zerl
