// Logic kinds: the kinds of structure a modal logic is read over, their
// names and the lookups between names and kinds.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace zerl {

enum class pml_variant { Generative, Reactive };

// A logic kind. Kinds compare structurally: the PML variant and the
// parameter list count, nothing else is stored.
class functor {
 public:
  enum class Kind {
    MultiModalK,
    MultiModalKD,
    Monotone,
    CoalitionLogic,
    CoalitionLogicNamed,
    CoalitionLogicEF,
    GML,
    Identity,
    DefaultImplication,
    Choice,  // combines two kinds
    Fusion,  // combines two kinds
    PML,
    Constant,
  };

  static functor MultiModalK() { return functor(Kind::MultiModalK); }
  static functor MultiModalKD() { return functor(Kind::MultiModalKD); }
  static functor Monotone() { return functor(Kind::Monotone); }
  static functor CoalitionLogic() { return functor(Kind::CoalitionLogic); }
  static functor CoalitionLogicNamed() { return functor(Kind::CoalitionLogicNamed); }
  static functor CoalitionLogicEF() { return functor(Kind::CoalitionLogicEF); }
  static functor GML() { return functor(Kind::GML); }
  static functor Identity() { return functor(Kind::Identity); }
  static functor DefaultImplication() { return functor(Kind::DefaultImplication); }
  static functor Choice() { return functor(Kind::Choice); }
  static functor Fusion() { return functor(Kind::Fusion); }
  static functor PML(pml_variant v) {
    functor f(Kind::PML);
    f.variant_ = v;
    return f;
  }
  static functor Constant(std::vector<std::string> params) {
    functor f(Kind::Constant);
    f.params_ = std::move(params);
    return f;
  }

  Kind kind() const { return kind_; }
  // The variant of a PML kind (Generative for every other kind).
  pml_variant variant() const { return variant_; }
  // The parameters of a Constant kind (empty for every other kind).
  const std::vector<std::string>& params() const { return params_; }

  friend bool operator==(const functor&, const functor&) = default;

 private:
  explicit functor(Kind k) : kind_(k) {}
  Kind kind_;
  pml_variant variant_ = pml_variant::Generative;
  std::vector<std::string> params_;
};

// Line i: the logic kind of sort i and the sorts of its arguments.
using sortTable = std::vector<std::pair<functor, std::vector<int>>>;

// One name of functor2name: a fixed kind, or (absent) the Constant kind
// with the caller's parameters.
struct functor_entry {
  std::string name;
  std::optional<functor> kind;
};

// The names of the kinds, searched front to back; the first name of a kind
// is the one printed. A constant table.
const std::vector<functor_entry>& functor2name();

// The kind of the first entry named exactly `name`; a fixed kind ignores
// the parameters, "Const" and "Constant" take them.
std::optional<functor> functor_of_string(const std::string& name,
                                         const std::vector<std::string>& params);
// functor_of_string, failing with Failure("Functor parsing failed").
functor functor_of_string_(const std::string& name, const std::vector<std::string>& params);
// functor_of_string, with Choice and Fusion read as unknown names.
std::optional<functor> unaryfunctor_of_string(const std::string& name,
                                              const std::vector<std::string>& params);
// unaryfunctor_of_string, failing with Failure("Unary functor parsing failed").
functor unaryfunctor_of_string_(const std::string& name, const std::vector<std::string>& params);

// The first name of the kind; for Constant "Const", a blank and the
// parameters joined by blanks. DefaultImplication has no name: NotFound.
std::string string_of_functor(const functor& f);

// Constant with the parameters, whatever x is.
std::optional<functor> functor_apply_parameters(const functor& x,
                                                const std::vector<std::string>& params);

}  // namespace zerl
