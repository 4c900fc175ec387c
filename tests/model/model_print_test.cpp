/*
 * Checks the printed text of model values built through Model: identifiers, integers, floats,
 * rationals, tuples, sets and maps. It covers the string, appending and standard-output forms. The
 * expectations pin the layout: a top-level container that fits ends with its bracket on a new line
 * at column 0, a broken map puts each binding on its own line indented by two, and continuation
 * lines follow their bracket. Material must end before column 78 to fit on a line. Model_init runs
 * once per suite, before any value is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Model.hpp"
#include "runtime/job.hpp"

namespace {

using namespace zerl;
using namespace std::string_literals;
using Elems = std::vector<functor_element>;
using Bindings = std::vector<std::pair<functor_element, functor_element>>;

class ModelPrint : public ::testing::Test {
 protected:
  // Runs once, before the suite's first test and so before any value below is made.
  static void SetUpTestSuite() { Model_init(); }
};

functor_element id(const std::string& s) { return Model::id(s); }
functor_element num(std::int64_t n) { return Model::int_(n); }

// Bindings go into the table in the given order; maps print in that insertion order, as
// MapsPrintInInsertionOrderOfTheirTable checks.
functor_element map(const Bindings& bs) {
  fe_table t(16);
  for (const auto& [k, v] : bs) t.add(k, v);
  return Model::func(std::move(t));
}

TEST_F(ModelPrint, AModelThatFitsEndsWithItsBracketOnANewLine) {
  functor_element s0 = id("s0");
  functor_element one = num(1);
  functor_element game = map({{Model::tuple({one, one}), s0}});
  functor_element model = map({{s0, Model::tuple({Model::set({id("p0")}), Model::tuple({one, one, game})})}});
  // Only the outermost map puts its bracket on a new line; the nested tuples and map close inline.
  EXPECT_EQ(string_of_functor_element(model), "[ s0: ( { p0 }, ( 1, 1, [ ( 1, 1 ): s0 ] ) )\n]");
}

TEST_F(ModelPrint, PlainAndEmptyValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    functor_element v;
    const char* text;
  } cases[] = {
      {id("s0"), "s0"},
      {id("\"a b\""), "\"a b\""},
      {num(-42), "-42"},
      {Model::float_(2.0), "2."},
      {Model::float_(0.1), "0.1"},
      {Model::float_(1e-05), "1e-05"},
      {Model::float_(1e20), "1e+20"},
      {Model::float_(-inf), "-inf"},
      {Model::float_(std::nan("")), "nan"},
      {Model::rat(-1, 2), "-1/2"},
      {Model::rat(1, -2), "1/-2"},
      {Model::rat(2, 4), "2/4"},
      {Model::tuple({}), "( \n)"},
      {Model::set({}), "{ \n}"},
      {map({}), "[ \n]"},
      {Model::tuple({Model::tuple({}), Model::set({}), map({})}), "( (  ), {  }, [  ]\n)"},
      {Model::set({Model::float_(2.0), Model::float_(0.1), Model::float_(1e-05), Model::rat(-1, 2)}),
       "{ -1/2, 1e-05, 0.1, 2.\n}"},
      {map({{Model::rat(1, 3), map({})}}), "[ 1/3: [  ]\n]"},
  };
  for (const auto& c : cases) EXPECT_EQ(string_of_functor_element(c.v), c.text);
}

TEST_F(ModelPrint, ABrokenMapPutsEachBindingOnItsOwnLine) {
  Bindings bs;
  std::string expected = "[\n";
  for (int i = 0; i < 10; ++i) {
    std::string n = std::to_string(i);
    bs.emplace_back(id("s"s + n), Model::tuple({id("p"s + n), num(i)}));
    // Ten bindings are too wide for one line. Each line is indented by two and all but the last
    // take a comma; "]" stands alone at column 0.
    expected += "  s"s + n + ": ( p" + n + ", " + n + " )" + (i < 9 ? ",\n" : "\n");
  }
  expected += "]";
  EXPECT_EQ(string_of_functor_element(map(bs)), expected);
}

TEST_F(ModelPrint, MaterialEndingAtTheMarginDoesNotFit) {
  // In a broken map "  s0:" ends at column 5: a blank and 71 columns fit,
  // a blank and 72 would end at the margin. The comma after the binding
  // lies outside its box and may run to the margin.
  const std::string w71(71, 'w'), w72(72, 'w');
  std::string wide;  // 70 columns up to the tuple's closing break
  Elems elems;
  for (int i = 1; i <= 7; ++i) {
    // Each element is 8 characters, so "( " plus seven elements joined by ", " is 2 + 8 + 6 × 10 =
    // 70 columns.
    const std::string e = "a"s + std::to_string(i) + "234567";
    wide += (i == 1 ? "( "s : ", "s) + e;
    elems.push_back(id(e));
  }
  ASSERT_EQ(wide.size(), 70u);
  const struct {
    functor_element value;
    std::string first;
  } cases[] = {
      {id(w71), "  s0: "s + w71 + ","},
      {id(w72), "  s0:\n    "s + w72 + ","},
      // The tuple's content still fits after the colon, its closing
      // parenthesis does not.
      {Model::tuple(elems), "  s0: "s + wide + "\n    ),"},
  };
  // The second binding makes the map break, so the first binding starts at column 2 after "[\n".
  for (const auto& c : cases) {
    EXPECT_EQ(string_of_functor_element(map({{id("s0"), c.value}, {id("s1"), id("x")}})),
              "[\n"s + c.first + "\n  s1: x\n]");
  }
  // A map whose content ends before the margin stays on its line; one that
  // reaches it breaks.
  const std::string w67(67, 'w'), w68(68, 'w');
  EXPECT_EQ(string_of_functor_element(map({{id("s0"), Model::tuple({id(w67)})}})), "[ s0: ( "s + w67 + " )\n]");
  EXPECT_EQ(string_of_functor_element(map({{id("s0"), Model::tuple({id(w68)})}})),
            "[\n  s0: ( "s + w68 + "\n    )\n]");
}

TEST_F(ModelPrint, ALongTupleContinuesTwoColumnsRightOfItsBracket) {
  Elems es;
  std::string line1 = "(", line2 = " ";
  // Elements p10..p39 are 3 characters each, so "(" plus fifteen " pNN," gives 1 + 15 × 5 = 76
  // columns; p25 then starts the second line, two columns right of the bracket.
  for (int i = 10; i < 40; ++i) {
    es.push_back(id("p"s + std::to_string(i)));
    (i < 25 ? line1 : line2) += " p"s + std::to_string(i) + (i < 39 ? "," : "");
  }
  ASSERT_EQ(line1.size(), 76u);
  // The closing parenthesis of the top-level tuple takes its own line at column 0.
  EXPECT_EQ(string_of_functor_element(Model::tuple(es)), line1 + "\n" + line2 + "\n)");

  // Inside a binding the continuation is relative to the tuple's bracket.
  std::string text = string_of_functor_element(map({{id("w"), Model::tuple(es)}}));
  // The tuple no longer fits after "w:", so it moves to column 4 and its continuation lines start
  // at column 6.
  EXPECT_EQ(text.substr(0, 12), "[\n  w:\n    (");
  EXPECT_NE(text.find("\n      p"), std::string::npos);
}

TEST_F(ModelPrint, AnInnerBrokenMapClosesAfterItsLastBinding) {
  Bindings inner;
  // The inner bindings sit at column 6, and the inner "]" follows the last binding on its line,
  // unlike the outer bracket.
  std::string expected = "[\n  s0:\n    [\n";
  for (int i = 0; i < 10; ++i) {
    std::string n = std::to_string(i);
    inner.emplace_back(id("a"s + n), Model::set({id("s"s + n)}));
    expected += "      a"s + n + ": { s" + n + " }" + (i < 9 ? ",\n" : " ]\n");
  }
  expected += "]";
  EXPECT_EQ(string_of_functor_element(map({{id("s0"), map(inner)}})), expected);
}

TEST_F(ModelPrint, MapsPrintInInsertionOrderOfTheirTable) {
  // Keys print in table order z, a, m, not sorted.
  EXPECT_EQ(string_of_functor_element(map({{id("z"), num(1)}, {id("a"), num(2)}, {id("m"), num(3)}})),
            "[ z: 1, a: 2, m: 3\n]");
}

TEST_F(ModelPrint, BufferAndStandardOutputGetTheSameText) {
  functor_element v = map({{id("s0"), Model::set({id("p1"), id("p0")})}});
  const std::string text = "[ s0: { p0, p1 }\n]";
  ASSERT_EQ(string_of_functor_element(v), text);

  std::string buffer = "model: ";
  // Appending keeps the prefix, and consecutive values follow each other with nothing in between.
  add_functor_element(buffer, v);
  add_functor_element(buffer, num(7));
  EXPECT_EQ(buffer, "model: "s + text + "7");

  ::testing::internal::CaptureStdout();
  // Standard output gets the same text, with no newline added between the two calls.
  print_functor_element(v);
  print_functor_element(Model::rat(3, 4));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), text + "3/4");
}

TEST_F(ModelPrint, DeepValuesPrint) {
  with_big_stack([] {
    functor_element v = id("x");
    // 100,000 nested single-element tuples, each level breaking after its bracket.
    for (int i = 0; i < 100'000; ++i) v = Model::tuple({v});
    std::string text = string_of_functor_element(v);
    // Every level breaks after its bracket, down to the deepest indentation.
    EXPECT_EQ(text.substr(0, 8), "(\n  (\n  ");
    // Indentation stops growing at 68 columns: some line starts with 68 blanks and "(", and none
    // starts with 69.
    EXPECT_NE(text.find("\n"s + std::string(68, ' ') + "("), std::string::npos);
    EXPECT_EQ(text.find("\n"s + std::string(69, ' ')), std::string::npos);
    EXPECT_EQ(text.back(), ')');
    EXPECT_EQ(std::count(text.begin(), text.end(), '('), 100'000);
  });
}

}  // namespace
