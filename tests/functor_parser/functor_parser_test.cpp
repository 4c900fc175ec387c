/*
 * Tests the functor-expression lexer, parser and sort-table builder. Small helpers build tree
 * nodes, capture the message of a failing parse, and lex a whole string. Deterministic tests check
 * token kinds and offsets, the exact texts for refused bytes, integer overflow and each parser
 * error state, operator binding, the step-by-step checkpoint interface, and sort tables with their
 * printed form. Random tests print generated trees with the fewest parentheses and read them back,
 * and feed arbitrary bytes to check that only the expected exception types escape. The last test
 * runs very long chains and deep nesting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "FunctorParser.hpp"
#include "ZerlParser.hpp"
#include "runtime/error.hpp"

namespace {

using zerl::functor;
using zerl::functorTree;
using zerl::FunctorToken;
using Words = std::vector<std::string>;

functorTree N(Words w) { return functorTree::NamedFunctorExp(std::move(w)); }
functorTree Ch(functorTree a, functorTree b) { return functorTree::ChoiceExp(a, b); }
functorTree Fu(functorTree a, functorTree b) { return functorTree::FusionExp(a, b); }
functorTree Co(functorTree a, functorTree b) { return functorTree::CompositionExp(a, b); }

// The CoAlgException text of a failing parse, or "" when it succeeds.
std::string parse_message(const std::string& text) {
  // Only CoAlgException is caught; a Parse_error or Failure thrown by the parse passes through to
  // the calling test.
  try {
    zerl::ZerlParser::functorExp_of_string(text);
  } catch (const zerl::CoAlgException& e) {
    return e.message;
  }
  return "";
}

std::vector<zerl::functor_token> lex_all(const std::string& text) {
  zerl::FunctorExpLexer lx(text);
  std::vector<zerl::functor_token> ts;
  // The EOF_ token is kept as the last element; a Lexer_error from lex() propagates to the caller.
  do ts.push_back(lx.lex());
  while (ts.back().kind != FunctorToken::EOF_);
  return ts;
}

TEST(FunctorLexer, TokensLongestMatchAndOffsets) {
  // "K12" is a single NAME, while "12K" splits into INT 12 and NAME K, so a name may hold digits
  // but not begin with one. Offsets count bytes: K12 spans 1 to 4, and the input is 18 bytes long,
  // so EOF sits at 18.
  const std::vector<zerl::functor_token> ts = lex_all(" K12\t12K\n+*.()a_1 ");
  const std::vector<FunctorToken> kinds{
      FunctorToken::NAME, FunctorToken::INT, FunctorToken::NAME, FunctorToken::PLUS,
      FunctorToken::STAR, FunctorToken::DOT, FunctorToken::LNBRACE, FunctorToken::RNBRACE,
      FunctorToken::NAME, FunctorToken::EOF_};
  ASSERT_EQ(ts.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(ts[i].kind, kinds[i]) << i;
  EXPECT_EQ(ts[0].name, "K12");
  EXPECT_EQ(ts[1].value, 12);
  EXPECT_EQ(ts[2].name, "K");
  EXPECT_EQ(ts[8].name, "a_1");
  EXPECT_EQ(ts[0].start, 1u);
  EXPECT_EQ(ts[0].end, 4u);
  EXPECT_EQ(ts[9].start, 18u);  // end of input, after the trailing blank
  EXPECT_EQ(ts[9].end, 18u);
}

TEST(FunctorLexer, EndOfInputRepeatsWithEmptyTokenText) {
  zerl::FunctorExpLexer lx("K \n");
  EXPECT_EQ(lx.lex().kind, FunctorToken::NAME);
  // The position's before holds the input ahead of the current token, which is empty for the first
  // token K.
  EXPECT_EQ(lx.get_LexingPosition().before, "");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lx.lex().kind, FunctorToken::EOF_);
  const zerl::LexingPosition p = lx.get_LexingPosition();
  EXPECT_EQ(p.line, 1);
  // At end of input, before holds the whole text including the newline, and the token text is
  // empty.
  EXPECT_EQ(p.before, "K \n");
  EXPECT_EQ(p.token, "");
}

TEST(FunctorLexer, RefusedBytes) {
  // Every byte outside the token set, at the start and after other text.
  const std::vector<std::string> bad{"\r", "-", "_", "#", "'", ",", "[", "]", "{", "}",
                                     std::string(1, '\0'), "\x7f", "\xc3", "\xff", "/"};
  for (const std::string& b : bad) {
    // The message is "after " + before + " unexpected " + byte, so an empty before leaves two
    // spaces.
    EXPECT_EQ(parse_message(b), "Lexer error after  unexpected " + b) << zerl::escape_string(b);
    EXPECT_EQ(parse_message("K +\n" + b + "K"), "Lexer error after K +\n unexpected " + b)
        << zerl::escape_string(b);
  }
  // A multi-byte character is refused at its first byte; "_" only starts no word.
  EXPECT_EQ(parse_message("K \xce\xbc"), "Lexer error after K  unexpected \xce");
  // "_" is allowed inside a name (K_1) but cannot start one.
  EXPECT_EQ(parse_message("K_1 _x"), "Lexer error after K_1  unexpected _");
  // The grammar refuses the number before the lexer reaches the bad byte.
  EXPECT_EQ(parse_message("1_"), "Syntax error after  unexpected 1: Invalid syntax");
  EXPECT_THROW(lex_all("1_"), zerl::Lexer_error);

  // The length-2 constructor keeps the NUL, which a plain C string would end at; the first lex
  // reads K and the second meets the NUL.
  zerl::FunctorExpLexer lx(std::string("K\0", 2));
  lx.lex();
  try {
    lx.lex();
    FAIL() << "no lexer error";
  } catch (const zerl::Lexer_error& e) {
    EXPECT_EQ(e.pos.line, 1);
    EXPECT_EQ(e.pos.before, "K");
    EXPECT_EQ(e.pos.token, std::string(1, '\0'));
    // report() gives a fixed text that does not depend on the position.
    EXPECT_EQ(e.report(), "Zerl.Lexer.Lexer_error(_)");
  }
}

TEST(FunctorLexer, IntegerConversionFailurePassesUnchanged) {
  // The number is converted while lexing, before the grammar refuses it.
  for (const char* text :
       {"99999999999999999999", "K 4611686018427387904", "(K) + 12345678901234567890123"}) {
    try {
      zerl::ZerlParser::functorExp_of_string(text);
      FAIL() << text;
    } catch (const zerl::Failure& e) {
      EXPECT_EQ(e.message, "int_of_string") << text;
    }
  }
  // This value still converts and then fails as a syntax error in state 2, so the conversion limit
  // lies between it and the value above.
  EXPECT_EQ(parse_message("K 4611686018427387903"),
            "Syntax error after K  unexpected 4611686018427387903: "
            "invalid syntax (no specific message for error 2)");
}

TEST(FunctorParser, SyntaxErrorInEveryState) {
  struct Case {
    std::string text;
    // State numbers appear in the per-state message; an error with an empty stack instead gets the
    // generic "Invalid syntax".
    int state;  // -1: empty stack
    std::string before;
    std::string token;
  };
  // before is all text ahead of the offending token, whitespace included; token is that token's
  // text, empty at end of input.
  const std::vector<Case> cases{
      {"", -1, "", ""},
      {"  +", -1, "  ", "+"},
      {"2", -1, "", "2"},
      {")", -1, "", ")"},
      {"(", 1, "(", ""},
      {"( *K", 1, "( ", "*"},
      {"K 2", 2, "K ", "2"},
      {"K KD (", 2, "K KD ", "("},
      {"(K", 5, "(K", ""},
      {"((K) K", 5, "((K) ", "K"},
      {"K *", 6, "K *", ""},
      {"K * (K) K", 7, "K * (K) ", "K"},
      {"K * (K) (", 7, "K * (K) ", "("},
      {"K +", 9, "K +", ""},
      {"K + .", 9, "K + ", "."},
      {"K + (K) K", 10, "K + (K) ", "K"},
      {"K .", 11, "K .", ""},
      {"K . (K) (", 12, "K . (K) ", "("},
      {"K)", 14, "K", ")"},
      {"(K) K", 14, "(K) ", "K"},
      {"K * K)", 14, "K * K", ")"},
      {"K + K)", 14, "K + K", ")"},
      {"K . K)", 14, "K . K", ")"},
  };
  for (const Case& c : cases) {
    const std::string m = c.state < 0 ? "Invalid syntax"
                                      : "invalid syntax (no specific message for error " +
                                            std::to_string(c.state) + ")";
    EXPECT_EQ(parse_message(c.text), "Syntax error after " + c.before + " unexpected " + c.token + ": " + m)
        << c.text;
    // The driver's own error, before the front end's conversion.
    zerl::FunctorExpLexer lx(c.text);
    try {
      zerl::functor_of_lexbuf(lx, zerl::FunctorExpParser());
      ADD_FAILURE() << c.text;
    } catch (const zerl::Parse_error& e) {
      ASSERT_TRUE(e.pos.has_value());
      EXPECT_EQ(e.pos->before, c.before);
      EXPECT_EQ(e.pos->token, c.token);
      EXPECT_EQ(e.message, m);
    }
  }
}

TEST(FunctorParser, TreesBindingAndAssociativity) {
  struct Case {
    std::string text;
    functorTree tree;
  };
  const functorTree A = N({"A"}), B = N({"B"}), C = N({"C"}), D = N({"D"});
  // The cases show "." binding loosest, then "+", then "*", and all three nesting to the right;
  // for example "A . B + C * D" gives Co(A, Ch(B, Fu(C, D))). Extra words after a name become
  // further words of the same named node.
  const std::vector<Case> cases{
      {"K", N({"K"})},
      {"K KD", N({"K", "KD"})},
      {"Const a b c", N({"Const", "a", "b", "c"})},
      {"((K))", N({"K"})},
      {"A . B + C * D", Co(A, Ch(B, Fu(C, D)))},
      {"A * B + C . D", Co(Ch(Fu(A, B), C), D)},
      {"A + B + C", Ch(A, Ch(B, C))},
      {"A * B * C", Fu(A, Fu(B, C))},
      {"A . B . C", Co(A, Co(B, C))},
      {"(A . B) . C", Co(Co(A, B), C)},
      {"(A + B) * C", Fu(Ch(A, B), C)},
      {"A + B . C * D + A", Co(Ch(A, B), Ch(Fu(C, D), A))},
      {"\tA x\n.(B)", Co(N({"A", "x"}), B)},
  };
  for (const Case& c : cases) EXPECT_TRUE(zerl::ZerlParser::functorExp_of_string(c.text) == c.tree) << c.text;
  // These check that == tells apart node kinds and word lists, not only shapes.
  EXPECT_FALSE(zerl::ZerlParser::functorExp_of_string("A + B") == Fu(A, B));
  EXPECT_FALSE(zerl::ZerlParser::functorExp_of_string("A B") == N({"A"}));
}

// The automaton reduces without reading in the states that only reduce:
// after ")" and after EOF no token is asked for.
TEST(FunctorParser, CheckpointTrace) {
  using CP = zerl::FunctorExpParser::Checkpoint;
  zerl::FunctorExpLexer lx("(K)");
  zerl::FunctorExpParser p;
  std::string trace;
  // Drives the parser one checkpoint at a time: InputNeeded is offered the next token, and
  // Shifting or AboutToReduce are resumed. Each step appends i, s, or r with the production
  // number, followed by the state afterwards. Any other checkpoint fails with the trace so far.
  while (p.checkpoint() != CP::Accepted) {
    switch (p.checkpoint()) {
      case CP::InputNeeded: trace += "i"; p.offer(lx.lex()); break;
      case CP::Shifting: trace += "s"; p.resume(); break;
      case CP::AboutToReduce: trace += "r" + std::to_string(p.production()); p.resume(); break;
      default: FAIL() << trace;
    }
    trace += std::to_string(p.current_state());
  }
  EXPECT_EQ(trace, "i0s1i1s2i2r74r25s8r314i14s15r113");
  EXPECT_TRUE(p.value() == N({"K"}));
}

TEST(FunctorParser, PlainFormAndRejection) {
  zerl::FunctorExpLexer ok("K + KD");
  EXPECT_TRUE(zerl::FunctorExpParser::functorExp(ok) == Ch(N({"K"}), N({"KD"})));
  zerl::FunctorExpLexer bad("K +");
  EXPECT_THROW(zerl::FunctorExpParser::functorExp(bad), zerl::FunctorExpParserError);
  // State 9 has no specific message, which matches the "no specific message for error 9" text in
  // SyntaxErrorInEveryState.
  EXPECT_FALSE(zerl::FunctorExpParserMessages::message(9).has_value());

  // Resuming after an error rejects the input; the driver reports it as a whole.
  zerl::FunctorExpLexer lx("+");
  zerl::FunctorExpParser p;
  // "+" cannot start an expression, so offering it puts the parser into HandlingError with the
  // empty-stack message.
  p.offer(lx.lex());
  ASSERT_EQ(p.checkpoint(), zerl::FunctorExpParser::Checkpoint::HandlingError);
  EXPECT_EQ(zerl::fct_get_parse_error(p), "Invalid syntax");
  p.resume();
  ASSERT_EQ(p.checkpoint(), zerl::FunctorExpParser::Checkpoint::Rejected);
  try {
    // Handing the driver a parser that is already rejected gives a Parse_error without a position,
    // which is formatted with the "parser rejected the input" text.
    zerl::functor_of_lexbuf(lx, p);
    FAIL();
  } catch (const zerl::Parse_error& e) {
    EXPECT_FALSE(e.pos.has_value());
    EXPECT_EQ(zerl::ZerlParser::message_of_parse_error(e),
              "Syntax error: invalid syntax (parser rejected the input)");
  }
}

TEST(FunctorParser, ErrorTextsOnOtherLines) {
  // With a line number other than 1, the text gains "on line N,", and the message is passed
  // through unchanged, trailing newline included.
  EXPECT_EQ(zerl::ZerlParser::message_of_parse_error(zerl::Parse_error(zerl::LexingPosition{3, "ab", "c"}, "m\n")),
            "Syntax error on line 3, after ab unexpected c: m\n");
  EXPECT_EQ(zerl::ZerlParser::message_of_lexer_error(zerl::Lexer_error(zerl::LexingPosition{2, "x", "#"})),
            "Lexer error on line 2, after x unexpected #");
}

TEST(SortTable, LinesAndPrintedForm) {
  struct Case {
    std::string text;
    zerl::sortTable table;
    std::string printed;
  };
  const functor K = functor::MultiModalK(), KD = functor::MultiModalKD(), G = functor::GML();
  // Rows are in preorder, and each row lists the rows of its successor sorts; in X . Y, X points
  // at Y's first row, and the ends point back to row 0. Example "(K + KD) . GML": Choice points to
  // rows 1 and 2, K and KD both point to 3 (GML), and GML points to 0. K and GML ignore extra
  // words, and "Constant" gives Const with no words.
  const std::vector<Case> cases{
      {"K", {{K, {0}}}, "MultiModalK [0];"},
      {"K . KD", {{K, {1}}, {KD, {0}}}, "MultiModalK [1];\nMultiModalKD [0];"},
      {"K + KD", {{functor::Choice(), {1, 2}}, {K, {0}}, {KD, {0}}},
       "Choice [1;2];\nMultiModalK [0];\nMultiModalKD [0];"},
      {"(K + KD) . GML", {{functor::Choice(), {1, 2}}, {K, {3}}, {KD, {3}}, {G, {0}}},
       "Choice [1;2];\nMultiModalK [3];\nMultiModalKD [3];\nGML [0];"},
      {"(K . KD) * GML", {{functor::Fusion(), {1, 3}}, {K, {2}}, {KD, {0}}, {G, {0}}},
       "Fusion [1;3];\nMultiModalK [2];\nMultiModalKD [0];\nGML [0];"},
      {"K . (KD + GML)", {{K, {1}}, {functor::Choice(), {2, 3}}, {KD, {0}}, {G, {0}}},
       "MultiModalK [1];\nChoice [2;3];\nMultiModalKD [0];\nGML [0];"},
      {"K . KD . Id", {{K, {1}}, {KD, {2}}, {functor::Identity(), {0}}},
       "MultiModalK [1];\nMultiModalKD [2];\nId [0];"},
      {"Const a b", {{functor::Constant({"a", "b"}), {0}}}, "Const a b [0];"},
      {"Constant", {{functor::Constant({}), {0}}}, "Const  [0];"},
      {"K KD", {{K, {0}}}, "MultiModalK [0];"},
      {"GML x y", {{G, {0}}}, "GML [0];"},
      {"PML . PML_gen", {{functor::PML(zerl::pml_variant::Reactive), {1}},
                         {functor::PML(zerl::pml_variant::Generative), {0}}},
       "PML_react [1];\nPML_gen [0];"},
  };
  for (const Case& c : cases) {
    const zerl::sortTable t = zerl::ZerlParser::sortTable_of_string(c.text);
    EXPECT_EQ(t, c.table) << c.text;
    EXPECT_EQ(zerl::string_of_sortTable(t), c.printed) << c.text;
  }
  // Rows are printed as "Name [i;j];" joined by newlines with no trailing newline, so an empty
  // table prints as "".
  EXPECT_EQ(zerl::string_of_sortTable({}), "");
}

TEST(SortTable, UnknownNameIsTheLastInTheText) {
  const std::string prefix = "Unknown Functor name or invalid number of parameters passed";
  // The error names the last unknown name in text order, so "Foo . K" names Foo because K is
  // known. Known names given the wrong parameters ("Choice", "Fusion a b") and the lowercase "k"
  // fail the same way.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Foo", "Foo"},        {"Foo + Bar", "Bar"},       {"Foo . Bar", "Bar"},
      {"Foo . K", "Foo"},    {"(Foo * K) . Bar", "Bar"}, {"Foo K + Bar X", "Bar"},
      {"k", "k"},            {"Choice", "Choice"},       {"K + Fusion a b", "Fusion"},
      {"DefaultImplication", "DefaultImplication"},
  };
  for (const auto& [text, name] : cases) {
    try {
      zerl::ZerlParser::sortTable_of_string(text);
      ADD_FAILURE() << text;
    } catch (const zerl::Parse_error& e) {  // not turned into a CoAlgException
      EXPECT_FALSE(e.pos.has_value()) << text;
      EXPECT_EQ(e.message, prefix + name) << text;
      EXPECT_EQ(e.report(), "Zerl.ZerlParser.Parse_error(_)");
    }
  }
}

// Prints a tree with the fewest parentheses the grammar needs.
std::string print(const functorTree& t, int outer, bool left_side) {
  if (t.kind() == functorTree::Kind::NamedFunctorExp) {
    std::string s;
    for (const std::string& w : t.words()) s += (s.empty() ? "" : " ") + w;
    return s;
  }
  const int prec = t.kind() == functorTree::Kind::CompositionExp ? 0
                   : t.kind() == functorTree::Kind::ChoiceExp    ? 1
                                                                 : 2;
  const char* op = prec == 0 ? " . " : prec == 1 ? " + " : " * ";
  const std::string s = print(t.left(), prec, true) + op + print(t.right(), prec, false);
  return prec < outer || (prec == outer && left_side) ? "(" + s + ")" : s;
}

TEST(FunctorParser, RandomTreesReadBack) {
  std::mt19937 rng(7);
  const Words names{"K", "KD", "GML", "a", "Z9_"};
  std::function<functorTree(int)> gen = [&](int depth) {
    // Depth 0 always gives a named node; deeper calls choose a named node or one of the three
    // operators, each with chance 1/4.
    const int pick = depth == 0 ? 0 : static_cast<int>(rng() % 4);
    if (pick == 0) {
      Words w{names[rng() % names.size()]};
      while (rng() % 3 == 0) w.push_back(names[rng() % names.size()]);
      return N(w);
    }
    functorTree a = gen(depth - 1), b = gen(depth - 1);
    return pick == 1 ? Co(a, b) : pick == 2 ? Ch(a, b) : Fu(a, b);
  };
  for (int i = 0; i < 2000; ++i) {
    // Depth ranges from 0 to 5, and the tree read back must equal the generated one exactly.
    const functorTree t = gen(static_cast<int>(rng() % 6));
    const std::string text = print(t, -1, false);
    EXPECT_TRUE(zerl::ZerlParser::functorExp_of_string(text) == t) << text;
  }
}

TEST(FunctorParser, ArbitraryBytesNeverCrash) {
  std::mt19937 rng(11);
  // The literal gives 19 bytes, and the NUL is appended separately so that it is kept in the
  // alphabet.
  const std::string alphabet = std::string("KD Const+*.()\t\n2_-#", 19) + std::string(1, '\0') + "\xff\r";
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    const int len = static_cast<int>(rng() % 14);
    for (int j = 0; j < len; ++j) {
      // One byte in eight is any of the 256 values, so bytes outside the alphabet are also tried.
      s += rng() % 8 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    // A draw may succeed with a non-empty printed table, or fail with CoAlgException, with
    // Parse_error without a position, or with Failure "int_of_string"; any other exception fails
    // the test.
    try {
      const zerl::sortTable t = zerl::ZerlParser::sortTable_of_string(s);
      EXPECT_FALSE(zerl::string_of_sortTable(t).empty());
    } catch (const zerl::CoAlgException&) {
    } catch (const zerl::Parse_error& e) {
      EXPECT_FALSE(e.pos.has_value());
    } catch (const zerl::Failure& e) {
      EXPECT_EQ(e.message, "int_of_string");
    }
  }
}

// Long inputs: the parser, the sort table, equality and freeing use no
// recursion, so this runs on the ordinary stack.
TEST(FunctorParser, LongInputs) {
  const int n = 100000;
  std::string chain;
  // The chain yields one row per name: each row points to the next, and the last points back to 0.
  for (int i = 0; i < n; ++i) chain += i == 0 ? "K" : " . KD";
  const zerl::sortTable t = zerl::ZerlParser::sortTable_of_string(chain);
  ASSERT_EQ(t.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(t[0], (std::pair<functor, std::vector<int>>{functor::MultiModalK(), {1}}));
  EXPECT_EQ(t[n - 2].second, std::vector<int>{n - 1});
  EXPECT_EQ(t[n - 1].second, std::vector<int>{0});

  const std::string nested = std::string(n, '(') + "K" + std::string(n, ')');
  EXPECT_TRUE(zerl::ZerlParser::functorExp_of_string(nested) == N({"K"}));
  // One closing parenthesis short ends in state 5 at end of input, with before holding the whole
  // input and the token text empty.
  EXPECT_EQ(parse_message(std::string(n, '(') + "K" + std::string(n - 1, ')')),
            "Syntax error after " + std::string(n, '(') + "K" + std::string(n - 1, ')') +
                " unexpected : invalid syntax (no specific message for error 5)");

  std::string words = "Const";
  for (int i = 0; i < n; ++i) words += " p" + std::to_string(i);
  // All 100000 words stay in their original order as parameters of a single Const.
  const zerl::sortTable w = zerl::ZerlParser::sortTable_of_string(words);
  ASSERT_EQ(w.size(), 1u);
  ASSERT_EQ(w[0].first.params().size(), static_cast<std::size_t>(n));
  EXPECT_EQ(w[0].first.params().front(), "p0");
  EXPECT_EQ(w[0].first.params().back(), "p" + std::to_string(n - 1));

  std::string choices;
  for (int i = 0; i < n; ++i) choices += i == 0 ? "(K" : " + (K";
  choices += std::string(n, ')');
  // n K rows plus n - 1 Choice rows gives 2n - 1 rows.
  EXPECT_EQ(zerl::ZerlParser::sortTable_of_string(choices).size(), static_cast<std::size_t>(2 * n - 1));
}

}  // namespace
