/*
 * Derives the current token's position triple and builds the lexer and parse exceptions that carry
 * it.
 */
#include "Lexer.hpp"

#include <utility>

namespace zerl {

LexingPosition get_lexing_position(const LexBuffer& buf) {
  // The token's column within its line; `before` takes that many bytes from the start of the whole
  // text.
  const auto before = static_cast<std::size_t>(buf.start_p.offset - buf.start_p.bol);
  return {buf.start_p.line, std::string(buf.text.substr(0, before)), std::string(buf.lexeme())};
}

Lexer_error::Lexer_error(LexingPosition p)
    : Exception("Zerl.Lexer.Lexer_error", {ErrorArg::structured()}),
      pos(std::move(p)) {}

Parse_error::Parse_error(std::optional<LexingPosition> p, std::string m)
    : Exception("Zerl.ZerlParser.Parse_error", {ErrorArg::structured()}),
      pos(std::move(p)),
      message(std::move(m)) {}

}  // namespace zerl
