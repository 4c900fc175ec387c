/*
 * Feeds strings to FormulaLexer::lex through a LexBuffer, one call per token, and checks the kind
 * of each token, the text of names and the value of integers, which lex writes through its
 * out-parameter. The cases cover every accepted spelling, longest-match and keyword rules, integer
 * limits, and the position a Lexer_error reports: the line, the text before the failing match and
 * its first byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaLexer.hpp"

namespace zerl {
namespace {

struct Lexed {
  std::vector<Token> kinds;
  std::vector<std::string> values;  // NAME text, INT digits as read, else ""
};

// The tokens up to and including EOF.
Lexed lex_all(const std::string& text) {
  LexBuffer buf(text);
  Lexed out;
  for (;;) {
    // v is reset before each call, and its value is only read for INT tokens.
    std::int64_t v = 0;
    const Token t = FormulaLexer::lex(buf, v);
    out.kinds.push_back(t);
    out.values.push_back(t == Token::NAME ? std::string(buf.lexeme()) : t == Token::INT ? std::to_string(v) : "");
    // EOF is kept in the result, so a single token lexes to two kinds.
    if (t == Token::EOF_) return out;
  }
}

std::string kinds(const std::string& text) {
  std::string s;
  for (Token t : lex_all(text).kinds) {
    if (!s.empty()) s += ' ';
    s += token_name(t);
  }
  return s;
}

// The tokens before the error, and the error's position.
struct Failed {
  std::string before_error;
  LexingPosition pos;
};
// Collects token names until a Lexer_error and returns its position; if the text reaches EOF
// without error, the test fails and the position stays default.
Failed lex_failing(const std::string& text) {
  LexBuffer buf(text);
  Failed f;
  try {
    for (;;) {
      std::int64_t v = 0;
      const Token t = FormulaLexer::lex(buf, v);
      if (t == Token::EOF_) break;
      if (!f.before_error.empty()) f.before_error += ' ';
      f.before_error += token_name(t);
    }
  } catch (const Lexer_error& e) {
    f.pos = e.pos;
    return f;
  }
  ADD_FAILURE() << "no lexer error in " << text;
  return f;
}

TEST(FormulaLexer, EverySpellingIsOneToken) {
  const std::vector<std::pair<Token, std::vector<std::string>>> spellings = {
      {Token::TRUE, {"T", "TOP", "Top", "top", "TRUE", "True", "true", "VERUM", "Verum", "verum", "\u22a4"}},
      {Token::FALSE, {"FALSE", "False", "false", "BOTTOM", "Bottom", "bottom", "FALSUM", "Falsum", "falsum", "\u22a5"}},
      {Token::NOT, {"~", "\u00ac"}},
      {Token::AND, {"&", "&&", "/\\", "\u2227"}},
      {Token::OR, {"|", "||", "\\/", "\u2228"}},
      {Token::IMPLIES, {"->", "-->", "=>", "==>", "\u2192", "\u21d2"}},
      {Token::EQUIV, {"<->", "<=>", "\u2194", "\u21d4"}},
      {Token::NORM, {"-o", "--o", "=o", "==o"}},
      {Token::TURNSTILE, {"|-", "|=", "||-", "||="}},
      {Token::MU, {"MU", "MY", "Mu", "My", "mu", "\u00b5", "\u03bc"}},
      {Token::NU, {"NU", "NY", "Nu", "Ny", "nu", "\u03bd"}},
      {Token::AX, {"AX"}}, {Token::EX, {"EX"}}, {Token::AF, {"AF"}}, {Token::AG, {"AG"}},
      {Token::EF, {"EF"}}, {Token::EG, {"EG"}}, {Token::A, {"A"}}, {Token::E, {"E"}},
      {Token::X, {"X"}}, {Token::F, {"F"}}, {Token::G, {"G"}}, {Token::U, {"U", "\u0544"}},
      {Token::R, {"R"}}, {Token::B, {"B"}}, {Token::O, {"O"}},
      {Token::PI1, {"[pi1]", "[pi_1]"}}, {Token::PI2, {"[pi2]", "[pi_2]"}},
      {Token::NEXT, {"\u25ef"}}, {Token::EVENTUALLY, {"\u25ca"}}, {Token::ALWAYS, {"\u2610"}},
      {Token::LCOAL, {"\u300a"}}, {Token::RCOAL, {"\u300b"}},
      {Token::LNBRACE, {"("}}, {Token::RNBRACE, {")"}}, {Token::LBRACK, {"["}}, {Token::RBRACK, {"]"}},
      {Token::LCBRACE, {"{"}}, {Token::RCBRACE, {"}"}}, {Token::LANGLE, {"<"}}, {Token::RANGLE, {">"}},
      {Token::GEQ, {">="}}, {Token::DOT, {"."}}, {Token::COMMA, {","}}, {Token::COLON, {":"}},
      {Token::SEMICOLON, {";"}}, {Token::SLASH, {"/"}}, {Token::PLUS, {"+"}}, {Token::ATSIGN, {"@"}},
      {Token::INT, {"0", "0123456789"}},
      {Token::NAME, {"p", "Z9_", "pi1", "#tlfp#", "#gensym1a#", "#a_1#"}},
  };
  for (const auto& [kind, texts] : spellings)
    for (const std::string& text : texts) {
      // The space and tab around each spelling are skipped, so exactly one token and then EOF must
      // come out.
      const Lexed l = lex_all(" " + text + "\t");
      ASSERT_EQ(l.kinds.size(), 2u) << text;
      EXPECT_EQ(l.kinds[0], kind) << text;
      if (kind == Token::NAME) {
        EXPECT_EQ(l.values[0], text);
      }
    }
}

TEST(FormulaLexer, LongestMatchAndKeywords) {
  // Keywords match only as whole words and only in the listed capitalisations, so mY and mU are
  // names. Each match is the longest one: >=> is GEQ then RANGLE, |||- is OR then TURNSTILE, and
  // -->o is IMPLIES then the name o. [pi1] is one token only when written without spaces.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Tx AU mux X1 Botto FALSUm my ny mY tRUE mU", "NAME NAME NAME NAME NAME NAME NAME NAME NAME NAME NAME EOF"},
      {"My NY Ny MY", "MU NU NU MU EOF"},
      {"mu X. p", "MU X DOT NAME EOF"},
      {"E[pRq]", "E LBRACK NAME RBRACK EOF"},
      {"<<>>[[]]", "LANGLE LANGLE RANGLE RANGLE LBRACK LBRACK RBRACK RBRACK EOF"},
      {"<{},{}>", "LANGLE LCBRACE RCBRACE COMMA LCBRACE RCBRACE RANGLE EOF"},
      {">=>", "GEQ RANGLE EOF"},
      {"[ pi1 ] [pi3] [pi1", "LBRACK NAME RBRACK LBRACK NAME RBRACK LBRACK NAME EOF"},
      {"&&& ||| |||-", "AND AND OR OR OR TURNSTILE EOF"},
      {"|-> -->o ==o=o", "TURNSTILE RANGLE IMPLIES NAME NORM NORM EOF"},
      {"1a", "INT NAME EOF"},
      {"p\nq\t\n r", "NAME NAME NAME EOF"},
      {"", "EOF"},
      {" \t\n ", "EOF"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(kinds(text), expected) << text;
}

TEST(FormulaLexer, Values) {
  // Leading zeros are dropped, 4611686018427387903 is the largest value accepted, and EOF's entry
  // is empty.
  const Lexed l = lex_all("007 4611686018427387903 00000000000000000000000000042 #tlfp# a_b1");
  EXPECT_EQ(l.values, (std::vector<std::string>{"7", "4611686018427387903", "42", "#tlfp#", "a_b1", ""}));
}

TEST(FormulaLexer, IntBeyond63BitsFails) {
  // The first text is one past that largest value; all three raise Failure with the int_of_string
  // message.
  for (const std::string text : {"4611686018427387904", "9223372036854775808", "99999999999999999999999"}) {
    try {
      lex_all(text);
      ADD_FAILURE() << text;
    } catch (const Failure& e) {
      EXPECT_EQ(e.message, "int_of_string");
    }
  }
}

// Where lexing stops: the tokens before, the text before the byte, the byte.
TEST(FormulaLexer, ErrorIsTheOneByteWhereMatchingStarted) {
  struct Case {
    std::string text, tokens, before, byte;
  };
  // When a longer match fails part way, as in "<-x", where "<-" starts "<->", the lexer keeps the
  // last complete token and reports the byte right after it. For multi-byte input only the first
  // byte is reported.
  const std::vector<Case> cases = {
      {"> =", "RANGLE", "> ", "="},
      {"<-x", "LANGLE", "<", "-"},
      {"<=x", "LANGLE", "<", "="},
      {"a-b", "NAME", "a", "-"},
      {"-1", "", "", "-"},
      {"p'", "NAME", "p", "'"},
      {"p\r\nq", "NAME", "p", "\r"},
      {std::string("p \0 q", 5), "NAME", "p ", std::string(1, '\0')},
      {"\\ /", "", "", "\\"},
      {"#", "", "", "#"},
      {"#1#", "", "", "#"},
      {"p & #tlfp", "NAME AND", "p & ", "#"},
      {"\xc3\xa9", "", "", "\xc3"},        // é
      {"p \xe2\x89\xa5", "NAME", "p ", "\xe2"},  // ≥
      {"\xe2\x8a", "", "", "\xe2"},        // cut short
      {"\xff\xfe", "", "", "\xff"},
      {"\x80", "", "", "\x80"},
      {"_x", "", "", "_"},
      {"\x7f", "", "", "\x7f"},
      {"p\nq\n!", "NAME NAME", "p\nq\n", "!"},
  };
  for (const Case& c : cases) {
    const Failed f = lex_failing(c.text);
    EXPECT_EQ(f.before_error, c.tokens) << c.text;
    // The line stays 1 even after newlines, as the "p\nq\n!" case shows.
    EXPECT_EQ(f.pos, (LexingPosition{1, c.before, c.byte})) << c.text;
  }
  // Each of these single bytes is an error by itself and is reported as the token.
  for (char c : std::string("!\"$%'*?^_`\x01\x0b\x0c")) EXPECT_EQ(lex_failing(std::string(1, c)).pos.token, std::string(1, c));
}

TEST(FormulaLexer, EndOfInputRepeatsWithEmptyText) {
  const std::string text = "p  ";
  LexBuffer buf(text);
  std::int64_t v = 0;
  EXPECT_EQ(FormulaLexer::lex(buf, v), Token::NAME);
  // Right after a token, the position shows that token with empty text before it.
  EXPECT_EQ(get_lexing_position(buf), (LexingPosition{1, "", "p"}));
  // Past the end, every further call returns EOF again, and the position holds all the text read
  // with an empty token.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(FormulaLexer::lex(buf, v), Token::EOF_);
    EXPECT_EQ(get_lexing_position(buf), (LexingPosition{1, "p  ", ""}));
  }
}

}  // namespace
}  // namespace zerl
