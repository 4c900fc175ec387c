// The ZERL formula lexer; re2c makes the matcher.
#include "FormulaLexer.hpp"

namespace zerl {

const char* token_name(Token t) {
  static constexpr const char* kNames[kTokenKinds] = {
      "TRUE", "FALSE", "NOT", "AND", "OR", "IMPLIES", "EQUIV", "NORM", "TURNSTILE", "MU", "NU",
      "AX", "EX", "AF", "AG", "EF", "EG", "A", "E", "X", "F", "G", "U", "R", "B", "O", "PI1", "PI2",
      "NEXT", "EVENTUALLY", "ALWAYS", "LCOAL", "RCOAL",
      "LNBRACE", "RNBRACE", "LBRACK", "RBRACK", "LCBRACE", "RCBRACE", "LANGLE", "RANGLE", "GEQ",
      "DOT", "COMMA", "COLON", "SEMICOLON", "SLASH", "PLUS", "ATSIGN", "INT", "NAME", "EOF"};
  return kNames[static_cast<int>(t)];
}

namespace {

std::int64_t read_int(const unsigned char* p, const unsigned char* end) {
  std::int64_t v = 0;
  for (; p != end; ++p) {
    const int d = *p - '0';
    if (v > (kMaxInt - d) / 10) throw Failure("int_of_string");
    v = v * 10 + d;
  }
  return v;
}

}  // namespace

namespace FormulaLexer {

Token lex(LexBuffer& buf, std::int64_t& int_value) {
  const auto* base = reinterpret_cast<const unsigned char*>(buf.text.data());
  const unsigned char* YYCURSOR = base + buf.cursor;
  const unsigned char* const YYLIMIT = base + buf.text.size();
  const unsigned char* YYMARKER = YYCURSOR;
  const unsigned char* tok;
  Token t;
  for (;;) {
    tok = YYCURSOR;
    /*!re2c
      re2c:define:YYCTYPE = "unsigned char";
      re2c:yyfill:enable = 0;
      re2c:eof = 0;

      letter = [a-zA-Z];
      namechar = [a-zA-Z0-9_];

      [ \t\n]+ { continue; }
      $ { t = Token::EOF_; break; }

      "T" | "TOP" | "Top" | "top" | "TRUE" | "True" | "true" | "VERUM" | "Verum" | "verum"
        | "\xe2\x8a\xa4" { t = Token::TRUE; break; }
      "FALSE" | "False" | "false" | "BOTTOM" | "Bottom" | "bottom" | "FALSUM" | "Falsum"
        | "falsum" | "\xe2\x8a\xa5" { t = Token::FALSE; break; }
      "~" | "\xc2\xac" { t = Token::NOT; break; }
      "&" | "&&" | "/\\" | "\xe2\x88\xa7" { t = Token::AND; break; }
      "|" | "||" | "\\/" | "\xe2\x88\xa8" { t = Token::OR; break; }
      "->" | "-->" | "=>" | "==>" | "\xe2\x86\x92" | "\xe2\x87\x92" { t = Token::IMPLIES; break; }
      "<->" | "<=>" | "\xe2\x86\x94" | "\xe2\x87\x94" { t = Token::EQUIV; break; }
      "-o" | "--o" | "=o" | "==o" { t = Token::NORM; break; }
      "|-" | "|=" | "||-" | "||=" { t = Token::TURNSTILE; break; }
      "MU" | "MY" | "Mu" | "My" | "mu" | "\xc2\xb5" | "\xce\xbc" { t = Token::MU; break; }
      "NU" | "NY" | "Nu" | "Ny" | "nu" | "\xce\xbd" { t = Token::NU; break; }
      "AX" { t = Token::AX; break; }
      "EX" { t = Token::EX; break; }
      "AF" { t = Token::AF; break; }
      "AG" { t = Token::AG; break; }
      "EF" { t = Token::EF; break; }
      "EG" { t = Token::EG; break; }
      "A" { t = Token::A; break; }
      "E" { t = Token::E; break; }
      "X" { t = Token::X; break; }
      "F" { t = Token::F; break; }
      "G" { t = Token::G; break; }
      "U" | "\xd5\x84" { t = Token::U; break; }
      "R" { t = Token::R; break; }
      "B" { t = Token::B; break; }
      "O" { t = Token::O; break; }
      "[pi1]" | "[pi_1]" { t = Token::PI1; break; }
      "[pi2]" | "[pi_2]" { t = Token::PI2; break; }
      "\xe2\x97\xaf" { t = Token::NEXT; break; }
      "\xe2\x97\x8a" { t = Token::EVENTUALLY; break; }
      "\xe2\x98\x90" { t = Token::ALWAYS; break; }
      "\xe3\x80\x8a" { t = Token::LCOAL; break; }
      "\xe3\x80\x8b" { t = Token::RCOAL; break; }
      "(" { t = Token::LNBRACE; break; }
      ")" { t = Token::RNBRACE; break; }
      "[" { t = Token::LBRACK; break; }
      "]" { t = Token::RBRACK; break; }
      "{" { t = Token::LCBRACE; break; }
      "}" { t = Token::RCBRACE; break; }
      "<" { t = Token::LANGLE; break; }
      ">" { t = Token::RANGLE; break; }
      ">=" { t = Token::GEQ; break; }
      "." { t = Token::DOT; break; }
      "," { t = Token::COMMA; break; }
      ":" { t = Token::COLON; break; }
      ";" { t = Token::SEMICOLON; break; }
      "/" { t = Token::SLASH; break; }
      "+" { t = Token::PLUS; break; }
      "@" { t = Token::ATSIGN; break; }
      [0-9]+ { t = Token::INT; break; }
      letter namechar* | "#" letter namechar* "#" { t = Token::NAME; break; }

      * {
        buf.start_p.offset = tok - base;
        buf.curr_p.offset = tok + 1 - base;
        buf.cursor = static_cast<std::size_t>(tok + 1 - base);
        throw Lexer_error(get_lexing_position(buf));
      }
    */
  }
  buf.start_p.offset = tok - base;
  buf.curr_p.offset = YYCURSOR - base;
  buf.cursor = static_cast<std::size_t>(YYCURSOR - base);
  if (t == Token::INT) int_value = read_int(tok, YYCURSOR);
  return t;
}

}  // namespace FormulaLexer
}  // namespace zerl
