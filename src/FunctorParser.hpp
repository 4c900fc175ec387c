// Functor expressions: named logic kinds combined by composition ("."),
// choice ("+") and fusion ("*"); their lexer, their LR(1) automaton (driven
// step by step), the tree they build and the sort table of a tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CoAlgMisc.hpp"
#include "Lexer.hpp"
#include "runtime/error.hpp"

namespace zerl {

// ---------------------------------------------------------------------------
// Lexer

enum class FunctorToken { PLUS, STAR, DOT, LNBRACE, RNBRACE, NAME, INT, EOF_ };

struct functor_token {
  FunctorToken kind = FunctorToken::EOF_;
  std::string name;         // NAME: the word
  std::int64_t value = 0;   // INT: the number
  std::size_t start = 0;    // byte offsets of the token in the text
  std::size_t end = 0;
};

// A lexing buffer over the whole text together with the lexer.
class FunctorExpLexer {
 public:
  explicit FunctorExpLexer(std::string text);

  // The next token; EOF_ at the end, again on every later call. A byte no
  // rule accepts raises Lexer_error; a digit run beyond the integers fails
  // with Failure("int_of_string").
  functor_token lex();

  // The position of the current (last read) token.
  LexingPosition get_LexingPosition() const;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t pos_ = 0;    // where the next token is looked for
  std::size_t start_ = 0;  // the current token
  std::size_t end_ = 0;
};

// ---------------------------------------------------------------------------
// Trees

class functorTree {
 public:
  enum class Kind { ChoiceExp, FusionExp, CompositionExp, NamedFunctorExp };

  static functorTree ChoiceExp(functorTree a, functorTree b);
  static functorTree FusionExp(functorTree a, functorTree b);
  // a applied to b
  static functorTree CompositionExp(functorTree a, functorTree b);
  // The kind's name, then its parameter words; never empty.
  static functorTree NamedFunctorExp(std::vector<std::string> words);

  Kind kind() const;
  // The operands of the two-operand alternatives.
  const functorTree& left() const;
  const functorTree& right() const;
  // The words of NamedFunctorExp (empty for the others).
  const std::vector<std::string>& words() const;
  // The number of sorts the tree gives rise to (lines of its sort table).
  std::size_t sorts() const;

  // Structural equality.
  friend bool operator==(const functorTree& a, const functorTree& b);

  struct Node;

 private:
  explicit functorTree(std::shared_ptr<Node> n) : node_(std::move(n)) {}
  std::shared_ptr<Node> node_;
};

// ---------------------------------------------------------------------------
// The automaton, driven step by step

// No message for any state.
namespace FunctorExpParserMessages {
std::optional<std::string> message(int state);
}

// Raised by the plain parse at the first syntax error.
struct FunctorExpParserError : Exception {
  FunctorExpParserError() : Exception("Zerl.FunctorExpParser.Error") {}
};

class FunctorExpParser {
 public:
  enum class Checkpoint { InputNeeded, Shifting, AboutToReduce, HandlingError, Accepted, Rejected };

  // The start checkpoint of functorExp: state 0, nothing on the stack.
  FunctorExpParser();

  Checkpoint checkpoint() const { return checkpoint_; }
  // InputNeeded: takes the next token.
  void offer(functor_token t);
  // Shifting or AboutToReduce: makes that step. HandlingError: there is no
  // recovery, the input is rejected.
  void resume();

  // The current state: that of the top stack element, 0 on an empty stack.
  int current_state() const;
  bool stack_empty() const { return stack_.empty(); }
  // The production about to be reduced (1 to 8), when AboutToReduce.
  int production() const { return production_; }
  // The tree, when Accepted.
  const functorTree& value() const;

  // The plain form: a whole parse from the lexer, FunctorExpParserError at
  // the first syntax error.
  static functorTree functorExp(FunctorExpLexer& lexer);

 private:
  using Value = std::variant<std::monostate, std::string, std::vector<std::string>, functorTree>;
  struct Element {
    int state;
    Value value;
  };

  void act();   // the action of the current state on the lookahead
  void next();  // the checkpoint after a shift or a reduction
  void reduce();

  std::vector<Element> stack_;
  Checkpoint checkpoint_ = Checkpoint::InputNeeded;
  std::optional<functor_token> lookahead_;
  int target_ = 0;      // Shifting: the state shifted to
  int production_ = 0;  // AboutToReduce
};

// The text of a syntax error in the parser's state: "Invalid syntax" on an
// empty stack, otherwise the message of the state or the generic text with
// the state number.
std::string fct_get_parse_error(const FunctorExpParser& p);

// Runs the parser over the lexer to the end. A syntax error raises
// Parse_error with the position of the offending token and the text of
// fct_get_parse_error.
functorTree functor_of_lexbuf(FunctorExpLexer& lexer, FunctorExpParser parser);

// ---------------------------------------------------------------------------
// Entries

// Sort 0 is the whole expression's. A word list whose first word names no
// unary kind raises Parse_error without position; among several, the one
// that stands last in the text.
sortTable sortTable_of_functorExp(const functorTree& tree);

// One line per sort: "KIND [a;b];", joined with newlines.
std::string string_of_sortTable(const sortTable& table);

}  // namespace zerl
