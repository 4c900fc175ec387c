// The ZERL formula lexer.
#pragma once

#include <cstdint>

#include "Lexer.hpp"

namespace zerl {

enum class Token : std::uint8_t {
  TRUE, FALSE, NOT, AND, OR, IMPLIES, EQUIV, NORM, TURNSTILE, MU, NU,
  AX, EX, AF, AG, EF, EG, A, E, X, F, G, U, R, B, O, PI1, PI2,
  NEXT, EVENTUALLY, ALWAYS, LCOAL, RCOAL,
  LNBRACE, RNBRACE, LBRACK, RBRACK, LCBRACE, RCBRACE, LANGLE, RANGLE, GEQ,
  DOT, COMMA, COLON, SEMICOLON, SLASH, PLUS, ATSIGN, INT, NAME,
  EOF_,  // end of input
};
inline constexpr int kTokenKinds = static_cast<int>(Token::EOF_) + 1;
static_assert(kTokenKinds == 52);

// The token's name as written in the grammar ("EOF" for the end).
const char* token_name(Token t);

// The largest INT value.
inline constexpr std::int64_t kMaxInt = 4611686018427387903;

namespace FormulaLexer {

// Reads the next token, recording its start and end in the buffer (a NAME's
// value is buf.lexeme()); an INT's value goes to int_value. At the end it
// returns EOF_ on every call. Lexer_error on a byte that begins no token,
// Failure("int_of_string") on an INT beyond kMaxInt.
Token lex(LexBuffer& buf, std::int64_t& int_value);

}  // namespace FormulaLexer
}  // namespace zerl
