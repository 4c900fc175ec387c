// Reader of model texts. A token is requested only when the next decision
// needs it: nothing after the closing bracket of a bracketed whole model is
// lexed. Each element is built as soon as its last token has been read, so
// values are made left to right. The reader recurses once per nesting level
// (programs and deep tests run on the big stack).
#include "ModelParser.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zerl::ModelParser {

namespace {

using ModelLexer::Lexbuf;
using ModelLexer::Token;
using K = ModelLexer::Token_kind;

class Reader {
 public:
  Reader(lexer_fn lexer, Lexbuf& lb) : lexer_(lexer), lb_(lb) {}

  functor_element model() {
    switch (peek().kind) {
      case K::LBRACK:
        consume();
        return map_rest();
      case K::IDENT:
      case K::INT:
      case K::FLOAT:
        return pair_list();
      default:
        syntax_error();
    }
  }

  functor_element mfe_parse() {
    functor_element v = mfe();
    if (peek().kind != K::EOF_) syntax_error();
    return v;
  }

 private:
  // The next token, read now if it has not been read yet.
  const Token& peek() {
    if (!have_) {
      tok_ = lexer_(lb_);
      have_ = true;
    }
    return tok_;
  }
  void consume() { have_ = false; }
  void expect(K k) {
    if (peek().kind != k) syntax_error();
    consume();
  }
  [[noreturn]] static void syntax_error() { throw Error(); }

  // INT, or INT "/" INT; the current token is the INT.
  functor_element sete() {
    const std::int64_t n = tok_.i;
    consume();
    if (peek().kind != K::SLASH) return Model::int_(n);
    consume();
    if (peek().kind != K::INT) syntax_error();
    const std::int64_t d = tok_.i;
    consume();
    return Model::rat(n, d);
  }

  functor_element mfe() {
    const Token& t = peek();
    switch (t.kind) {
      case K::IDENT: {
        functor_element v = Model::id(t.s);
        consume();
        return v;
      }
      case K::FLOAT: {
        functor_element v = Model::float_(t.f);
        consume();
        return v;
      }
      case K::INT:
        return sete();
      case K::LNBRACE: {
        consume();
        Pushed p(stack_);
        elements(K::RNBRACE, p);
        return Model::tuple_from(p.items());
      }
      case K::LCBRACE: {
        consume();
        Pushed p(stack_);
        elements(K::RCBRACE, p);
        return Model::set_from(p.items());
      }
      case K::LBRACK:
        consume();
        return map_rest();
      default:
        syntax_error();
    }
  }

  // The values read and not yet taken by their tuple, set or map sit on
  // one stack, inner ones last: each level pops what it pushed once its
  // value is made.
  class Pushed {
   public:
    explicit Pushed(std::vector<functor_element>& stack) : stack_(stack), base_(stack.size()) {}
    ~Pushed() { stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(base_), stack_.end()); }
    Pushed(const Pushed&) = delete;
    Pushed& operator=(const Pushed&) = delete;
    void push(functor_element v) { stack_.push_back(std::move(v)); }
    std::span<functor_element> items() { return std::span(stack_).subspan(base_); }

   private:
    std::vector<functor_element>& stack_;
    std::size_t base_;
  };

  // Zero or more elements separated by commas, then the closing token.
  void elements(K close, Pushed& p) {
    if (peek().kind == close) {
      consume();
      return;
    }
    for (;;) {
      p.push(mfe());
      const K k = peek().kind;
      consume();
      if (k == close) return;
      if (k != K::COMMA) syntax_error();
    }
  }

  // The bindings of a bracketed map after its "[", up to and with its "]".
  // The table is filled only once the "]" has been read.
  functor_element map_rest() {
    Pushed p(stack_);
    if (peek().kind == K::RBRACK) {
      consume();
    } else {
      for (;;) {
        p.push(mfe());
        expect(K::COLON);
        p.push(mfe());
        const K next = peek().kind;
        consume();
        if (next == K::RBRACK) break;
        if (next != K::COMMA) syntax_error();
      }
    }
    return build_map(p.items());
  }

  // Keys and values alternate in kv. Out of line: keeps the frame of the
  // recursion small.
  [[gnu::noinline]] static functor_element build_map(std::span<functor_element> kv) {
    fe_table table(kv.size() / 2);
    for (std::size_t i = 0; i < kv.size(); i += 2) {
      const functor_element& k = kv[i];
      functor_element& v = kv[i + 1];
      if (auto old = table.find_opt(k)) {
        if (old->same(v)) continue;
        throw Failure("double definition " + string_of_fe(k) + ": " + string_of_fe(*old) + " and -> " +
                      string_of_fe(v));
      }
      table.add(k, std::move(v));
    }
    return Model::func(std::move(table));
  }

  // Pairs with no separator up to the end of the text; keys are
  // identifiers, numbers and rationals. The table is filled from the last
  // pair back to the first, after the end of the text has been read.
  functor_element pair_list() {
    Pushed p(stack_);
    for (;;) {
      p.push(key());
      expect(K::COLON);
      p.push(mfe());
      const K next = peek().kind;
      if (next == K::EOF_) break;
      if (next != K::IDENT && next != K::INT && next != K::FLOAT) syntax_error();
    }
    const std::span<functor_element> kv = p.items();
    fe_table table(1000);
    for (std::size_t i = kv.size(); i > 0; i -= 2) {
      if (table.mem(kv[i - 2])) throw ModelError("double definition");
      table.add(kv[i - 2], std::move(kv[i - 1]));
    }
    return Model::func(std::move(table));
  }

  functor_element key() {
    switch (peek().kind) {
      case K::IDENT:
      case K::INT:
      case K::FLOAT:
        return mfe();
      default:
        syntax_error();
    }
  }

  lexer_fn lexer_;
  Lexbuf& lb_;
  Token tok_;
  bool have_ = false;
  std::vector<functor_element> stack_;
};

}  // namespace

functor_element model(lexer_fn lexer, Lexbuf& lb) { return Reader(lexer, lb).model(); }

functor_element mfe_parse(lexer_fn lexer, Lexbuf& lb) { return Reader(lexer, lb).mfe_parse(); }

functor_element model_of_lexbuf(Lexbuf& lb) {
  try {
    return model(lb);
  } catch (const ModelLexer::Error& e) {
    throw Failure(e.message);
  } catch (const Error&) {
    throw Failure("Parser error at offset " + std::to_string(lb.start_pos) + ": syntax error.");
  } catch (const ModelError& e) {
    throw Failure(e.message + " at offset " + std::to_string(lb.start_pos) + ":");
  }
}

functor_element model_of_text(const std::string& text) {
  Lexbuf lb(text);
  return model_of_lexbuf(lb);
}

functor_element point_of_text(const std::string& text) {
  Lexbuf lb(text);
  return mfe_parse(lb);
}

}  // namespace zerl::ModelParser
