// Shared support of the formula and functor-expression lexers: the lexing
// buffer with token positions, the error raised on a byte no rule accepts,
// the position triple that describes the current token, and the parse
// error that the readers report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/error.hpp"

namespace zerl {

// A place in the text: line number, offset of the line's start, byte offset
// from 0 at the start of the text.
struct LexPosition {
  std::int64_t line = 1;
  std::int64_t bol = 0;
  std::int64_t offset = 0;
};

// The whole input text with the positions of the current token. The text
// must outlive the buffer; std::string keeps the terminating NUL the
// lexers read as a sentinel (an embedded NUL is still an ordinary byte).
struct LexBuffer {
  explicit LexBuffer(const std::string& t) : text(t.data(), t.size()) {}

  std::string_view text;
  std::size_t cursor = 0;    // where the next token is looked for
  LexPosition start_p;       // start of the current token
  LexPosition curr_p;        // end of the current token

  std::string_view lexeme() const {
    return text.substr(static_cast<std::size_t>(start_p.offset),
                       static_cast<std::size_t>(curr_p.offset - start_p.offset));
  }
};

// Line number, the text before the token, the token's text.
struct LexingPosition {
  std::int64_t line;
  std::string before;
  std::string token;
  bool operator==(const LexingPosition&) const = default;
};

// The position triple of the buffer's current token.
LexingPosition get_lexing_position(const LexBuffer& buf);

// A byte that begins no token; the token text is that byte.
struct Lexer_error : Exception {
  explicit Lexer_error(LexingPosition p);
  LexingPosition pos;
};

// A syntax error: the place (absent when the input was rejected as a whole)
// and its explanation.
struct Parse_error : Exception {
  Parse_error(std::optional<LexingPosition> p, std::string m);
  std::optional<LexingPosition> pos;
  std::string message;
};

}  // namespace zerl
