// Lexer of the model text form; re2c turns this file into C++ at build time.
// The text is read in memory up to its limit: the NUL after the last byte
// marks the end only where the limit check agrees, so a NUL inside the text
// is an ordinary byte.
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

#include "ModelParser.hpp"
#include "runtime/conv.hpp"

namespace zerl::ModelLexer {

namespace {

using uchar = unsigned char;

/*!re2c
  re2c:define:YYCTYPE = uchar;
  re2c:define:YYCURSOR = cur;
  re2c:define:YYMARKER = mar;
  re2c:define:YYLIMIT = lim;
  re2c:yyfill:enable = 0;
  re2c:eof = 0;
*/

const uchar* ucur(const Lexbuf& lb) { return reinterpret_cast<const uchar*>(lb.cursor); }
std::size_t offset(const Lexbuf& lb, const uchar* p) {
  return static_cast<std::size_t>(reinterpret_cast<const char*>(p) - lb.base);
}

double float_of_text(const char* b, const char* e) {
  double x = 0.0;
  auto [p, ec] = std::from_chars(b, e, x);
  if (ec == std::errc::result_out_of_range) {
    // Too many digits for a double: the conversion's own overflow or
    // underflow result.
    const std::string copy(b, e);
    return std::strtod(copy.c_str(), nullptr);
  }
  (void)p;
  return x;
}

}  // namespace

std::string_view token_name(Token_kind k) {
  switch (k) {
    case Token_kind::SLASH: return "SLASH";
    case Token_kind::RNBRACE: return "RNBRACE";
    case Token_kind::RCBRACE: return "RCBRACE";
    case Token_kind::RBRACK: return "RBRACK";
    case Token_kind::LNBRACE: return "LNBRACE";
    case Token_kind::LCBRACE: return "LCBRACE";
    case Token_kind::LBRACK: return "LBRACK";
    case Token_kind::EOF_: return "EOF";
    case Token_kind::COMMA: return "COMMA";
    case Token_kind::COLON: return "COLON";
    case Token_kind::INT: return "INT";
    case Token_kind::IDENT: return "IDENT";
    case Token_kind::FLOAT: return "FLOAT";
  }
  return "";
}

Token read_string(std::string& buf, Lexbuf& lb) {
  const uchar* cur = ucur(lb);
  const uchar* const lim = reinterpret_cast<const uchar*>(lb.limit);
  const uchar* mar = cur;
  (void)mar;
  for (;;) {
    // Every piece of the string is a token of its own: it moves the start.
    const uchar* const tok = cur;
    lb.start_pos = offset(lb, tok);
    /*!re2c
      ["] {
        lb.cursor = reinterpret_cast<const char*>(cur);
        lb.end_pos = offset(lb, cur);
        buf.insert(buf.begin(), '"');
        buf += '"';
        Token t;
        t.kind = Token_kind::IDENT;
        t.s = buf;
        return t;
      }
      "\\/" { buf += '/'; continue; }
      "\\\\" { buf += '\\'; continue; }
      "\\b" { buf += '\b'; continue; }
      "\\f" { buf += '\f'; continue; }
      "\\n" { buf += '\n'; continue; }
      "\\r" { buf += '\r'; continue; }
      "\\t" { buf += '\t'; continue; }
      "\\" { throw Error("Illegal string character: \\"); }
      [^"\\]+ {
        buf.append(reinterpret_cast<const char*>(tok), static_cast<std::size_t>(cur - tok));
        continue;
      }
      $ { throw Error("String is not terminated"); }
    */
  }
}

Token lex(Lexbuf& lb) {
  const uchar* cur = ucur(lb);
  const uchar* const lim = reinterpret_cast<const uchar*>(lb.limit);
  const uchar* mar = cur;
  Token t;
  for (;;) {
    const uchar* const tok = cur;
    lb.start_pos = offset(lb, tok);
    /*!re2c
      [ \t]+ { continue; }
      "\n" { ++lb.line; continue; }
      "(*" [^]* "*)" { continue; }

      "/" { t.kind = Token_kind::SLASH; break; }
      ")" { t.kind = Token_kind::RNBRACE; break; }
      "}" { t.kind = Token_kind::RCBRACE; break; }
      "]" { t.kind = Token_kind::RBRACK; break; }
      "(" { t.kind = Token_kind::LNBRACE; break; }
      "{" { t.kind = Token_kind::LCBRACE; break; }
      "[" { t.kind = Token_kind::LBRACK; break; }
      "," { t.kind = Token_kind::COMMA; break; }
      ":" { t.kind = Token_kind::COLON; break; }

      [a-z] [a-zA-Z0-9_]* {
        t.kind = Token_kind::IDENT;
        t.s = std::string_view(reinterpret_cast<const char*>(tok), static_cast<std::size_t>(cur - tok));
        break;
      }

      ["] {
        lb.cursor = reinterpret_cast<const char*>(cur);
        lb.strbuf.clear();
        return read_string(lb.strbuf, lb);
      }

      "-"? [0-9]+ {
        t.kind = Token_kind::INT;
        t.i = int_of_string(std::string_view(reinterpret_cast<const char*>(tok), static_cast<std::size_t>(cur - tok)));
        break;
      }

      "-"? [0-9]+ "." [0-9]* {
        t.kind = Token_kind::FLOAT;
        t.f = float_of_text(reinterpret_cast<const char*>(tok), reinterpret_cast<const char*>(cur));
        break;
      }

      $ { t.kind = Token_kind::EOF_; break; }

      * { throw Failure("lexing: empty token"); }
    */
  }
  lb.cursor = reinterpret_cast<const char*>(cur);
  lb.end_pos = offset(lb, cur);
  return t;
}

}  // namespace zerl::ModelLexer
