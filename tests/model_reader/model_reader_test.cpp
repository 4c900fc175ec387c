#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Model.hpp"
#include "ModelParser.hpp"
#include "runtime/job.hpp"

namespace {

using namespace zerl;
using namespace std::string_literals;
using ModelLexer::Token_kind;
using Elems = std::vector<functor_element>;
using Bindings = std::vector<std::pair<functor_element, functor_element>>;

class ModelReader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Model_init(); }
};

functor_element id(const std::string& s) { return Model::id(s); }
functor_element num(std::int64_t n) { return Model::int_(n); }
functor_element map(const Bindings& bs) {
  fe_table t(16);
  for (const auto& [k, v] : bs) t.add(k, v);
  return Model::func(std::move(t));
}

// The message of the Failure that reading text as a whole model raises.
std::string failure_of(const std::string& text) {
  try {
    ModelParser::model_of_text(text);
  } catch (const Failure& e) {
    return e.message;
  }
  return "(no failure)";
}

std::string syntax_error_at(std::size_t n) {
  return "Parser error at offset " + std::to_string(n) + ": syntax error.";
}

struct Lexed {
  Token_kind kind;
  std::size_t start, end;
};

std::vector<Lexed> lex_all(const std::string& text) {
  ModelLexer::Lexbuf lb(text);
  std::vector<Lexed> r;
  for (;;) {
    ModelLexer::Token t = ModelLexer::lex(lb);
    r.push_back({t.kind, lb.start_pos, lb.end_pos});
    if (t.kind == Token_kind::EOF_) return r;
  }
}

TEST_F(ModelReader, TokensAndTheirOffsets) {
  using K = Token_kind;
  const struct {
    std::string text;
    std::vector<Lexed> tokens;
  } cases[] = {
      // Longest match: "1." is a float, "1.." a float and then an error.
      {"1 1. -1.50 -7", {{K::INT, 0, 1}, {K::FLOAT, 2, 4}, {K::FLOAT, 5, 10}, {K::INT, 11, 13}, {K::EOF_, 13, 13}}},
      {"1/-2 1 / 2", {{K::INT, 0, 1}, {K::SLASH, 1, 2}, {K::INT, 2, 4}, {K::INT, 5, 6}, {K::SLASH, 7, 8},
                      {K::INT, 9, 10}, {K::EOF_, 10, 10}}},
      {"()[]{},:", {{K::LNBRACE, 0, 1}, {K::RNBRACE, 1, 2}, {K::LBRACK, 2, 3}, {K::RBRACK, 3, 4},
                    {K::LCBRACE, 4, 5}, {K::RCBRACE, 5, 6}, {K::COMMA, 6, 7}, {K::COLON, 7, 8}, {K::EOF_, 8, 8}}},
      {"aB_9x:", {{K::IDENT, 0, 5}, {K::COLON, 5, 6}, {K::EOF_, 6, 6}}},
      // A quoted string starts at its closing quote.
      {" \"a\\nb\" x", {{K::IDENT, 6, 7}, {K::IDENT, 8, 9}, {K::EOF_, 9, 9}}},
      {"\t\n a \n", {{K::IDENT, 3, 4}, {K::EOF_, 6, 6}}},
      // One comment from the first opening to the last closing mark.
      {"a (* b *) c (* d *) e", {{K::IDENT, 0, 1}, {K::IDENT, 20, 21}, {K::EOF_, 21, 21}}},
      {"(**)(", {{K::LNBRACE, 4, 5}, {K::EOF_, 5, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Lexed> got = lex_all(c.text);
    ASSERT_EQ(got.size(), c.tokens.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(ModelLexer::token_name(got[i].kind), ModelLexer::token_name(c.tokens[i].kind)) << i;
      EXPECT_EQ(got[i].start, c.tokens[i].start) << i;
      EXPECT_EQ(got[i].end, c.tokens[i].end) << i;
    }
  }
}

TEST_F(ModelReader, EofIsReturnedAgain) {
  const std::string text = "a";
  ModelLexer::Lexbuf lb(text);
  EXPECT_EQ(ModelLexer::lex(lb).kind, Token_kind::IDENT);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ModelLexer::lex(lb).kind, Token_kind::EOF_);
}

TEST_F(ModelReader, PayloadsOfTokens) {
  EXPECT_TRUE(ModelParser::point_of_text("-0").same(num(0)));
  EXPECT_TRUE(ModelParser::point_of_text("007").same(num(7)));
  EXPECT_TRUE(ModelParser::point_of_text("4611686018427387903").same(num(4611686018427387903)));
  EXPECT_TRUE(ModelParser::point_of_text("-4611686018427387904").same(num(-4611686018427387903 - 1)));
  EXPECT_TRUE(ModelParser::point_of_text("1.").same(Model::float_(1.0)));
  EXPECT_TRUE(ModelParser::point_of_text("-1.50").same(Model::float_(-1.5)));
  EXPECT_TRUE(ModelParser::point_of_text("0.1").same(Model::float_(0.1)));
  // Digits beyond a double's range: the conversion's overflow.
  const functor_element big = ModelParser::point_of_text(std::string(400, '9') + ".5");
  EXPECT_TRUE(std::isinf(big.float_value()));
  EXPECT_TRUE(ModelParser::point_of_text("1/-2").same(Model::rat(1, -2)));
  EXPECT_TRUE(ModelParser::point_of_text("1 / 2").same(Model::rat(1, 2)));
  const functor_element z = ModelParser::point_of_text("1/0");
  EXPECT_EQ(z.num(), 1);
  EXPECT_EQ(z.den(), 0);
}

TEST_F(ModelReader, IntegersBeyond63BitsFail) {
  for (const char* text : {"[ a: 4611686018427387904 ]", "[ a: -4611686018427387905 ]",
                           "[ a: 99999999999999999999999 ]", "[ a: 1/4611686018427387904 ]", "4611686018427387904: a"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(failure_of(text), "int_of_string");
  }
}

TEST_F(ModelReader, QuotedStrings) {
  const struct {
    std::string text;
    std::string ident;
  } cases[] = {
      {R"("")", R"("")"},
      {R"("a b-C")", R"("a b-C")"},
      {R"("\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t\""},
      {"\"x\ny\"", "\"x\ny\""},
      {"\"\0\r\xff(*\""s, "\"\0\r\xff(*\""s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ModelParser::point_of_text(c.text).id(), c.ident);
  }
  const struct {
    std::string text;
    std::string message;
  } errors[] = {
      {R"("a\q")", "Illegal string character: \\"},
      {R"("a\")", "Illegal string character: \\"},
      {R"("a\)", "Illegal string character: \\"},
      {R"("abc)", "String is not terminated"},
      {R"(")", "String is not terminated"},
  };
  for (const auto& e : errors) {
    SCOPED_TRACE(e.text);
    try {
      ModelParser::point_of_text(e.text);
      ADD_FAILURE() << "no error";
    } catch (const ModelLexer::Error& err) {
      EXPECT_EQ(err.message, e.message);
    }
    // A whole model turns the lexer's error into a failure with its text.
    EXPECT_EQ(failure_of("[ a: " + e.text), e.message);
  }
}

TEST_F(ModelReader, BytesThatStartNoTokenFail) {
  for (const std::string& bad : {"A"s, "\r"s, "-"s, "-a"s, "+1"s, "*"s, "."s, "#"s, "'"s, "\x80"s, "\xc3\xa9"s,
                                "\0"s, "(* no end"s}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(failure_of("[ a: " + bad + " ]"), "lexing: empty token");
    EXPECT_EQ(failure_of("a: " + bad), "lexing: empty token");
  }
}

TEST_F(ModelReader, TheCommentRuleSwallowsUpToTheLastClosingMark) {
  // A comment between pairs and one at the end: the second pair goes.
  const functor_element m = ModelParser::model_of_text("a: 1 (* one *) b: 2 (* two *)\n");
  EXPECT_TRUE(m.same(map({{id("a"), num(1)}})));
  // Also across brackets and strings.
  EXPECT_TRUE(ModelParser::model_of_text("[ a: (* ] \" *) *) 1 ]").same(map({{id("a"), num(1)}})));
  EXPECT_TRUE(ModelParser::point_of_text("( (**) )").same(Model::tuple({})));
  // "(*" inside a quoted string is text.
  EXPECT_EQ(ModelParser::point_of_text(R"x("(* *)")x").id(), R"x("(* *)")x");
  // No closing mark: "(" and then "*".
  EXPECT_EQ(failure_of("[ a: (* 1 ]"), "lexing: empty token");
}

TEST_F(ModelReader, ElementsAndWhatTheyBuild) {
  const functor_element a = id("a");
  const struct {
    std::string text;
    functor_element value;
  } cases[] = {
      {"a", a},
      {"inf", id("inf")},
      {"( a, 1, 1/2, 2., \"q\" )", Model::tuple({a, num(1), Model::rat(1, 2), Model::float_(2.0), id("\"q\"")})},
      {"()", Model::tuple({})},
      {"( \n)", Model::tuple({})},
      {"{}", Model::set({})},
      {"{ \n}", Model::set({})},
      {"[]", map({})},
      {"[ \n]", map({})},
      {"[  ]", map({})},
      {"( ( ( a ) ) )", Model::tuple({Model::tuple({Model::tuple({a})})})},
      {"[ ( 1, 2 ): s0, { a }: [ a: a ] ]",
       map({{Model::tuple({num(1), num(2)}), id("s0")}, {Model::set({a}), map({{a, a}})}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(ModelParser::point_of_text(c.text).same(c.value));
  }
}

TEST_F(ModelReader, SetsAreBuiltInSourceOrder) {
  // Model.set drops repetitions and reverses first occurrences.
  const functor_element s = ModelParser::point_of_text("{ 1, 2, 1 }");
  ASSERT_EQ(s.elements().size(), 2u);
  EXPECT_TRUE(s.elements()[0].same(num(2)));
  EXPECT_TRUE(s.elements()[1].same(num(1)));
  EXPECT_EQ(string_of_fe(Model::tuple({s})), "( { 2, 1 }\n)");
}

TEST_F(ModelReader, PairListAndBracketedMap) {
  const functor_element two = map({{id("a"), num(1)}, {id("b"), num(2)}});
  EXPECT_TRUE(ModelParser::model_of_text("a: 1 b: 2").same(two));
  EXPECT_TRUE(ModelParser::model_of_text("[ a: 1, b: 2 ]").same(two));
  // Keys of the pair list: identifiers, integers, rationals, floats, strings.
  const functor_element keys = ModelParser::model_of_text("x: ( ) 3: { } 1/2: [ ] 2.5: y \"k\": z\n");
  EXPECT_TRUE(keys.same(map({{id("x"), Model::tuple({})},
                             {num(3), Model::set({})},
                             {Model::rat(1, 2), map({})},
                             {Model::float_(2.5), id("y")},
                             {id("\"k\""), id("z")}})));
  // The pair list's table is filled from the last pair back.
  std::vector<std::string> order;
  keys.table().iter([&](const functor_element& k, const functor_element&) { order.push_back(string_of_fe(k)); });
  EXPECT_EQ(order, (std::vector<std::string>{"\"k\"", "2.5", "1/2", "3", "x"}));
  // The bracketed map's in source order.
  order.clear();
  ModelParser::model_of_text("[ b: 1, a: 2, c: 3 ]").table().iter(
      [&](const functor_element& k, const functor_element&) { order.push_back(string_of_fe(k)); });
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(ModelReader, SyntaxErrorsNameTheOffendingToken) {
  const struct {
    std::string text;
    std::size_t offset;
  } cases[] = {
      {"", 0},
      {"  \n ", 4},
      {"(", 0},
      {"{ }", 0},
      {" ( 1, 2 ): s0", 1},  // tuple key of the pair list
      {"]", 0},
      {"[ a: 1", 6},
      {"[ a: 1\n", 7},
      {"[ a: 1, ]", 8},  // no trailing comma
      {"[ a: 1 b: 2 ]", 7},
      {"[ a \"str\" ]", 8},  // the string's closing quote
      {"[ a: ]", 5},
      {"[ a: 1/ ]", 8},
      {"[ a: 1/2.5 ]", 7},
      {"[ a: 1/b ]", 7},
      {"[ a: ( 1 2 ) ]", 9},
      {"[ a: ( 1, ) ]", 10},
      {"[ a: { 1 ] ]", 9},
      {"a: 1, b: 2", 4},
      {"a: 1 b", 6},
      {"a: 1 a: 2 b", 11},  // at the end: before the table is filled
      {"a 1", 2},
      {"a: 1 ]", 5},
      {"a: 1 (", 5},
      {"1/2/3: a", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure_of(c.text), syntax_error_at(c.offset));
  }
  // The raw entries raise the parser's own exception.
  EXPECT_THROW(ModelParser::point_of_text("a b"), ModelParser::Error);
  EXPECT_THROW(ModelParser::point_of_text("[ a: 1 ] x"), ModelParser::Error);
  EXPECT_THROW(ModelParser::point_of_text(""), ModelParser::Error);
  const std::string text = "a: 1 a: 2";
  ModelLexer::Lexbuf lb(text);
  EXPECT_THROW(ModelParser::model(lb), ModelError);
}

TEST_F(ModelReader, NothingAfterABracketedModelIsRead) {
  const functor_element one = map({{id("a"), num(1)}});
  for (const std::string& rest : {" ) )"s, "\r\n"s, " A \"open"s, " 99999999999999999999999"s, "\0\xff"s, "]"s}) {
    SCOPED_TRACE(rest);
    EXPECT_TRUE(ModelParser::model_of_text("[ a: 1 ]" + rest).same(one));
    EXPECT_TRUE(ModelParser::model_of_text("[]" + rest).same(map({})));
  }
  // An element, and the pair list, must end the text.
  EXPECT_EQ(failure_of("a: [ b: 1 ] )"), syntax_error_at(12));
}

TEST_F(ModelReader, RepeatedKeys) {
  // Bracketed: the same value once, another value fails naming both.
  EXPECT_TRUE(ModelParser::model_of_text("[ a: 1, a: 1 ]").same(map({{id("a"), num(1)}})));
  EXPECT_TRUE(ModelParser::model_of_text("[ (1, 2): { x }, ( 1, 2 ): {x,x} ]")
                  .same(map({{Model::tuple({num(1), num(2)}), Model::set({id("x")})}})));
  EXPECT_EQ(failure_of("[ a: 1, a: 2 ]"), "double definition a: 1 and -> 2");
  // Keys and values are printed as whole values, closing bracket on a new line.
  EXPECT_EQ(failure_of("[ b: 0, (1, 2): x, (1,2): [ c: d ] ]"),
            "double definition ( 1, 2\n): x and -> [ c: d\n]");
  // Keys are values: two texts of one rational are one key.
  EXPECT_EQ(failure_of("[ 1/2: a, 1/2: b ]"), "double definition 1/2: a and -> b");
  // An inner map is checked when its bracket closes, before what follows is lexed.
  EXPECT_EQ(failure_of("[ x: [ a: 1, a: 2 ] A"), "double definition a: 1 and -> 2");
  // A map is checked only once its bracket closes.
  EXPECT_EQ(failure_of("[ a: 1, a: 2, A"), "lexing: empty token");
  EXPECT_EQ(failure_of("[ a: 1, a: 2, ]"), syntax_error_at(14));

  // The pair list refuses any repeated key, after the end of the text.
  EXPECT_EQ(failure_of("a: 1 a: 1"), "double definition at offset 9:");
  EXPECT_EQ(failure_of("a: 1 b: 2 a: 3 \n"), "double definition at offset 16:");
  EXPECT_EQ(failure_of("1/2: a 1/2: b"), "double definition at offset 13:");
  EXPECT_EQ(failure_of("\"s\": a \"s\": b"), "double definition at offset 13:");
}

TEST_F(ModelReader, PrintedModelsReadBack) {
  // The layout's breaks are blanks to the reader, and while the printed
  // value lives, reading its text returns that very value.
  const functor_element s0 = id("s0"), s1 = id("s1"), one = num(1);
  Bindings model;
  for (int i = 0; i < 40; ++i) {
    const functor_element w = id(std::string("s") += std::to_string(i));
    const functor_element moves = map({{Model::tuple({one, num(i % 3)}), i % 2 ? s0 : s1},
                                       {Model::tuple({num(2), one}), w},
                                       {Model::tuple({}), map({})}});
    model.push_back({w, Model::tuple({Model::set({id("p0"), id("\"q r\""), Model::set({})}), moves,
                                      Model::rat(-i, 7), Model::float_(i / 4.0), Model::float_(2.0),
                                      Model::float_(-0.1)})});
  }
  const functor_element m = map(model);
  const std::string printed = string_of_functor_element(m);
  ASSERT_NE(printed.find('\n'), printed.rfind('\n'));  // several lines
  EXPECT_TRUE(ModelParser::model_of_text(printed).same(m));
  EXPECT_TRUE(ModelParser::point_of_text(printed).same(m));
  for (const functor_element& v : {map({}), Model::tuple({}), Model::set({}), Model::rat(-1, 2), id("\"\"")}) {
    EXPECT_TRUE(ModelParser::point_of_text(string_of_functor_element(v)).same(v)) << string_of_fe(v);
  }

  // Reading gives the printer's text for the layout example.
  const std::string example = "[ s0: ( { p0 }, ( 1, 1, [ ( 1, 1 ): s0 ] ) ) ]";
  EXPECT_EQ(string_of_functor_element(ModelParser::model_of_text(example)),
            "[ s0: ( { p0 }, ( 1, 1, [ ( 1, 1 ): s0 ] ) )\n]");
  EXPECT_EQ(string_of_functor_element(ModelParser::model_of_text("s0: 1 (* c *)")), "[ s0: 1\n]");
}

TEST_F(ModelReader, PrintedFormsThatDoNotReadBack) {
  // Floats with exponents, -inf, texts that are not identifiers.
  EXPECT_THROW(ModelParser::point_of_text(string_of_fe(Model::float_(1e-05))), ModelParser::Error);
  EXPECT_THROW(ModelParser::point_of_text(string_of_fe(Model::float_(-INFINITY))), Failure);
  EXPECT_TRUE(ModelParser::point_of_text(string_of_fe(Model::float_(NAN))).same(id("nan")));
  EXPECT_TRUE(ModelParser::point_of_text(string_of_fe(Model::float_(0.1234567890123456)))
                  .same(Model::float_(0.123456789012)));
  EXPECT_THROW(ModelParser::point_of_text(string_of_fe(id("S0"))), Failure);
  // One backslash inside a printed string starts an escape when read again.
  const functor_element bs = ModelParser::point_of_text(R"("a\\q")");
  EXPECT_EQ(bs.id(), R"("a\q")");
  EXPECT_THROW(ModelParser::point_of_text(string_of_fe(bs)), ModelLexer::Error);
  const functor_element bn = ModelParser::point_of_text(R"("a\\n")");
  EXPECT_EQ(ModelParser::point_of_text(string_of_fe(bn)).id(), "\"a\n\"");
}

// Sanitizer frames are several times larger: the big stack holds less.
#ifdef __SANITIZE_ADDRESS__
constexpr int kDepth = 100000;
#else
constexpr int kDepth = 1000000;
#endif

TEST_F(ModelReader, DeepNestingReadsOnTheBigStack) {
  with_big_stack([] {
    const int depth = kDepth;
    std::string tuples = std::string(depth, '(') + "a" + std::string(depth, ')');
    functor_element v = ModelParser::point_of_text(tuples);
    for (int i = 0; i < 3; ++i) v = v.elements().at(0);
    EXPECT_EQ(v.kind(), FeKind::Tuple);

    std::string maps;
    maps.reserve(6 * depth);
    for (int i = 0; i < depth; ++i) maps += "[ a: ";
    maps += "b";
    for (int i = 0; i < depth; ++i) maps += " ]";
    const functor_element m = ModelParser::model_of_text(maps);
    EXPECT_EQ(m.kind(), FeKind::Func);

    // Unclosed at depth: the syntax error at the end of the text.
    tuples.pop_back();
    EXPECT_EQ(failure_of(tuples), syntax_error_at(0));
    tuples.insert(0, "[ a: ");
    EXPECT_EQ(failure_of(tuples), syntax_error_at(tuples.size()));
  });
}

TEST_F(ModelReader, AnyBytesEndInAValueOrAFailure) {
  // Fragments that combine into every kind of token and error.
  const std::vector<std::string> pieces = {"[", "]", "(", ")", "{", "}", ",", ":", "/", "a", "Zb", "1", "-",
                                           "2.", "\"", "\\", "(*", "*)", " ", "\n", "\r", "\0"s, "\xff",
                                           "99999999999999999999", "x:", "\"s\\t\""};
  std::uint64_t seed = 7;
  auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 33;
  };
  int read = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const std::uint64_t len = next() % 12;
    for (std::uint64_t i = 0; i < len; ++i) text += pieces[next() % pieces.size()];
    try {
      ModelParser::model_of_text(text);
      ++read;
    } catch (const Failure&) {
    }
    try {
      ModelParser::point_of_text(text);
      ++read;
    } catch (const Failure&) {
    } catch (const ModelLexer::Error&) {
    } catch (const ModelParser::Error&) {
    }
  }
  EXPECT_GT(read, 0);
}

}  // namespace
