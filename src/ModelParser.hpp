// Reader of the model text form: the lexer (ModelLexer.re) and a reader
// with one token of lookahead that builds model values left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Model.hpp"
#include "runtime/error.hpp"
#include "runtime/input.hpp"

namespace zerl {

namespace ModelLexer {

// Raised inside quoted strings only.
struct Error : MessageError {
  explicit Error(std::string m) : MessageError("Zerl.ModelLexer.Error", std::move(m)) {}
};

// Tokens without payload first, in their order; EOF_ is the end of the text.
enum class Token_kind : std::uint8_t {
  SLASH,
  RNBRACE,
  RCBRACE,
  RBRACK,
  LNBRACE,
  LCBRACE,
  LBRACK,
  EOF_,
  COMMA,
  COLON,
  INT,
  IDENT,
  FLOAT,
};

// The token's name, for diagnostics.
std::string_view token_name(Token_kind k);

struct Token {
  Token_kind kind = Token_kind::EOF_;
  std::int64_t i = 0;  // INT
  double f = 0.0;      // FLOAT
  // IDENT: the matched text, or for a quoted string its decoded content
  // between two double quotes. Points into the text or the buffer's string
  // buffer; valid until the next token is read.
  std::string_view s;
};

// A lexing buffer over a whole text held in memory. The text must outlive
// the buffer and stay unchanged.
struct Lexbuf {
  explicit Lexbuf(const std::string& text)
      : base(text.data()), cursor(text.data()), limit(text.data() + text.size()) {}
  explicit Lexbuf(std::string&&) = delete;
  explicit Lexbuf(const InputText& text)
      : base(text.data()), cursor(text.data()), limit(text.data() + text.size()) {}

  const char* base;
  const char* cursor;
  const char* limit;  // *limit is the string's terminating NUL
  // Byte offsets of the start and the end of the last token; for a quoted
  // string the start is that of its closing quote.
  std::size_t start_pos = 0;
  std::size_t end_pos = 0;
  int line = 1;
  std::string strbuf;  // content of the last quoted string
};

// Skips blanks, line feeds and comments and returns the next token; EOF_ at
// the end of the text, again at every further call. Failures:
// "lexing: empty token" for a byte that starts no token, int_of_string's
// for an integer out of range, Error inside quoted strings.
Token lex(Lexbuf& lb);

// Reads the rest of a quoted string after its opening double quote,
// decoding its escapes into buf, and returns the IDENT token; buf then holds
// the token's text, the content between two double quotes.
Token read_string(std::string& buf, Lexbuf& lb);

}  // namespace ModelLexer

namespace ModelParser {

// The syntax error: raised at the first token that cannot continue a text.
struct Error : Exception {
  Error() : Exception("Zerl.ModelParser.Error") {}
};

using lexer_fn = ModelLexer::Token (*)(ModelLexer::Lexbuf&);

// A whole model: a bracketed map (nothing after its closing bracket is
// read) or a pair list up to the end of the text. A repeated key of a
// bracketed map with another value fails with "double definition ...";
// one of the pair list raises ModelError "double definition".
functor_element model(lexer_fn lexer, ModelLexer::Lexbuf& lb);
inline functor_element model(ModelLexer::Lexbuf& lb) { return model(ModelLexer::lex, lb); }

// One element followed by the end of the text.
functor_element mfe_parse(lexer_fn lexer, ModelLexer::Lexbuf& lb);
inline functor_element mfe_parse(ModelLexer::Lexbuf& lb) { return mfe_parse(ModelLexer::lex, lb); }

// model over the buffer, with the errors turned into failures that name
// the start offset N of the last token read: a lexer Error's message
// unchanged, a syntax error as "Parser error at offset N: syntax error.",
// ModelError m as "m at offset N:". Other errors pass unchanged.
functor_element model_of_lexbuf(ModelLexer::Lexbuf& lb);

// model_of_lexbuf over a whole text.
functor_element model_of_text(const std::string& text);

// mfe_parse over a whole text; errors are not converted.
functor_element point_of_text(const std::string& text);

}  // namespace ModelParser

}  // namespace zerl
