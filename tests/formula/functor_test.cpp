/*
 * Checks the functor name table and the conversions between names and functor values.
 * functor_of_string returns an empty optional for an unknown name, while functor_of_string_ throws
 * a Failure instead; the unary forms also reject Choice and Fusion. string_of_functor prints one
 * canonical name per kind, so aliases such as K and CL print as MultiModalK and CoalitionLogic,
 * and reading a printed name back gives an equal value for every nullary kind tested. Functor
 * values compare by kind and payload.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CoAlgMisc.hpp"
#include "runtime/error.hpp"

namespace {

using zerl::functor;
using zerl::pml_variant;
using Params = std::vector<std::string>;

// Long names and their short aliases appear in a fixed order. In each case shown, the printed name
// is the entry listed first for its kind, for example Id rather than Identity.
TEST(Functor, TableNamesInOrder) {
  std::vector<std::string> names;
  for (const zerl::functor_entry& e : zerl::functor2name()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "MultiModalK", "MultiModalKD", "Monotone", "GML", "PML_gen", "PML_react",
                       "PML", "CoalitionLogic", "CoalitionLogicEF", "CoalitionLogicNamed", "K",
                       "KD", "CL", "CLEF", "CLN", "Const", "Constant", "Id", "Identity", "Choice",
                       "Fusion"}));
}

// Parameters matter only for Constant, which keeps them and prints each after Const with a blank,
// so no parameters still leave a trailing blank. The other kinds drop them. Both lookup forms must
// agree on every name.
TEST(Functor, LookupAndPrintedName) {
  struct Case {
    std::string name;
    Params params;
    functor kind;
    std::string printed;
  };
  const std::vector<Case> cases{
      {"MultiModalK", {}, functor::MultiModalK(), "MultiModalK"},
      {"K", {}, functor::MultiModalK(), "MultiModalK"},
      {"KD", {}, functor::MultiModalKD(), "MultiModalKD"},
      {"Monotone", {}, functor::Monotone(), "Monotone"},
      {"CL", {}, functor::CoalitionLogic(), "CoalitionLogic"},
      {"CLN", {}, functor::CoalitionLogicNamed(), "CoalitionLogicNamed"},
      {"CLEF", {}, functor::CoalitionLogicEF(), "CoalitionLogicEF"},
      {"GML", {"x", "y"}, functor::GML(), "GML"},  // parameters dropped
      {"Identity", {}, functor::Identity(), "Id"},
      {"PML_gen", {}, functor::PML(pml_variant::Generative), "PML_gen"},
      {"PML", {}, functor::PML(pml_variant::Reactive), "PML_react"},
      {"Constant", {"a", "b"}, functor::Constant({"a", "b"}), "Const a b"},
      {"Const", {}, functor::Constant({}), "Const "},
      {"Choice", {"a"}, functor::Choice(), "Choice"},
      {"Fusion", {}, functor::Fusion(), "Fusion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<functor> f = zerl::functor_of_string(c.name, c.params);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(*f == c.kind);
    EXPECT_TRUE(zerl::functor_of_string_(c.name, c.params) == c.kind);
    EXPECT_EQ(zerl::string_of_functor(*f), c.printed);
  }
}

// Equality looks at the PML variant and the Constant parameter list, and a parameterless Constant
// still differs from Identity.
TEST(Functor, KindsCompareStructurally) {
  EXPECT_FALSE(functor::PML(pml_variant::Generative) == functor::PML(pml_variant::Reactive));
  EXPECT_FALSE(functor::Constant({"a"}) == functor::Constant({"a", "b"}));
  EXPECT_TRUE(functor::Constant({"a"}) == functor::Constant({"a"}));
  EXPECT_FALSE(functor::Constant({}) == functor::Identity());
}

// Reading back each canonical printed name with no parameters must give an equal functor.
TEST(Functor, PrintedNamesReadBack) {
  const std::vector<functor> fixed{
      functor::MultiModalK(),      functor::MultiModalKD(),     functor::Monotone(),
      functor::CoalitionLogic(),   functor::CoalitionLogicNamed(), functor::CoalitionLogicEF(),
      functor::GML(),              functor::Identity(),         functor::Choice(),
      functor::Fusion(),           functor::PML(pml_variant::Generative),
      functor::PML(pml_variant::Reactive)};
  for (const functor& f : fixed) {
    const std::string s = zerl::string_of_functor(f);
    SCOPED_TRACE(s);
    const std::optional<functor> back = zerl::functor_of_string(s, {});
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == f);
  }
}

TEST(Functor, UnknownNamesAndTwoArgumentKinds) {
  // Lookup is exact: case, leading blanks and the empty name all fail, and DefaultImplication has
  // no table name at all. The throwing form reports a fixed Failure text.
  for (const std::string name : {"k", "", "MultiModalk", "PML_Gen", " K", "DefaultImplication"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(zerl::functor_of_string(name, {}).has_value());
    EXPECT_FALSE(zerl::unaryfunctor_of_string(name, {}).has_value());
    try {
      zerl::functor_of_string_(name, {});
      ADD_FAILURE() << "no failure";
    } catch (const zerl::Failure& e) {
      EXPECT_EQ(e.report(), "Failure(\"Functor parsing failed\")");
    }
  }
  // The unary lookups refuse Choice and Fusion as well as unknown names, and still accept Constant
  // and the CL alias.
  for (const std::string name : {"Choice", "Fusion", "k"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(zerl::unaryfunctor_of_string(name, {"a"}).has_value());
    try {
      zerl::unaryfunctor_of_string_(name, {});
      ADD_FAILURE() << "no failure";
    } catch (const zerl::Failure& e) {
      EXPECT_EQ(e.report(), "Failure(\"Unary functor parsing failed\")");
    }
  }
  EXPECT_TRUE(*zerl::unaryfunctor_of_string("Constant", {"c"}) == functor::Constant({"c"}));
  EXPECT_TRUE(zerl::unaryfunctor_of_string_("CL", {}) == functor::CoalitionLogic());
}

TEST(Functor, DefaultImplicationHasNoName) {
  // A kind with no table entry makes string_of_functor throw NotFound.
  EXPECT_THROW(zerl::string_of_functor(functor::DefaultImplication()), zerl::NotFound);
}

TEST(Functor, ApplyParametersGivesConstant) {
  // Applying parameters to GML gives a Constant holding those parameters.
  EXPECT_TRUE(*zerl::functor_apply_parameters(functor::GML(), {"p"}) == functor::Constant({"p"}));
}

}  // namespace
