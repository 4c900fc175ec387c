/*
 * Turns functor-expression text into a sort table. FunctorExpLexer splits the text into tokens.
 * FunctorExpParser runs a table-driven LR automaton over them through a series of checkpoints and
 * builds a shared functorTree. sortTable_of_functorExp then gives each sort of the tree one
 * numbered line. A driver offers a token whenever the parser is in InputNeeded and resumes it in
 * Shifting or AboutToReduce, until it accepts or meets an error; functorExp and functor_of_lexbuf
 * are two such loops that differ in what they raise. Destroying and comparing trees uses heap
 * lists instead of recursion.
 */
#include "FunctorParser.hpp"

#include <algorithm>
#include <string_view>

#include "CoAlgFormula.hpp"
#include "runtime/conv.hpp"

namespace zerl {

// ---------------------------------------------------------------------------
// Lexer

namespace {

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

FunctorExpLexer::FunctorExpLexer(std::string text) : text_(std::move(text)) {}

// The line is always 1. The text before the current token and the token's own text come from
// start_ and end_, which lex sets for every token; at the end of input the token text is empty.
LexingPosition FunctorExpLexer::get_LexingPosition() const {
  return LexingPosition{1, text_.substr(0, start_), text_.substr(start_, end_ - start_)};
}

functor_token FunctorExpLexer::lex() {
  const std::size_t n = text_.size();
  while (pos_ < n && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) ++pos_;
  start_ = pos_;
  functor_token t;
  t.start = pos_;
  if (pos_ == n) {
    end_ = pos_;
    t.end = pos_;
    t.kind = FunctorToken::EOF_;
    return t;
  }
  const unsigned char c = static_cast<unsigned char>(text_[pos_]);
  std::size_t e = pos_ + 1;
  // A NAME starts with a letter and continues with letters, digits and underscores, so "F_2x" is
  // one NAME while "2x" is an INT followed by a NAME.
  if (is_letter(c)) {
    while (e < n) {
      const unsigned char d = static_cast<unsigned char>(text_[e]);
      if (!is_letter(d) && !is_digit(d) && d != '_') break;
      ++e;
    }
    t.kind = FunctorToken::NAME;
    t.name = text_.substr(pos_, e - pos_);
  } else if (is_digit(c)) {
    while (e < n && is_digit(static_cast<unsigned char>(text_[e]))) ++e;
    t.kind = FunctorToken::INT;
  } else {
    switch (c) {
      case '+': t.kind = FunctorToken::PLUS; break;
      case '*': t.kind = FunctorToken::STAR; break;
      case '.': t.kind = FunctorToken::DOT; break;
      case '(': t.kind = FunctorToken::LNBRACE; break;
      case ')': t.kind = FunctorToken::RNBRACE; break;
      default:
        // The offending byte becomes the current token, so the error's position shows it, and
        // reading would resume after it.
        end_ = e;
        pos_ = e;
        throw Lexer_error(get_LexingPosition());
    }
  }
  end_ = e;
  pos_ = e;
  t.end = e;
  if (t.kind == FunctorToken::INT) {
    t.value = int_of_string(std::string_view(text_).substr(start_, e - start_));
  }
  return t;
}

// ---------------------------------------------------------------------------
// Trees

struct functorTree::Node {
  Kind kind;
  functorTree left{nullptr};
  functorTree right{nullptr};
  std::vector<std::string> words;
  // The number of sort-table lines the subtree yields: 1 for a named functor, 1 plus both operands
  // for a choice or fusion, and just the operands' sum for a composition.
  std::size_t sorts = 0;

  Node(Kind k, functorTree l, functorTree r, std::vector<std::string> w, std::size_t s)
      : kind(k), left(std::move(l)), right(std::move(r)), words(std::move(w)), sorts(s) {}

  // Frees deep trees without recursion: children owned only here are
  // detached and freed from a list.
  ~Node() {
    // A child is detached only when this node holds its last reference; shared children just lose
    // one reference. Each detached node is released at the end of its loop turn, after its own
    // children were moved out, so its destructor finds nothing left to walk.
    std::vector<std::shared_ptr<Node>> pending;
    auto take = [&pending](functorTree& t) {
      if (t.node_ && t.node_.use_count() == 1) pending.push_back(std::move(t.node_));
    };
    take(left);
    take(right);
    while (!pending.empty()) {
      std::shared_ptr<Node> n = std::move(pending.back());
      pending.pop_back();
      take(n->left);
      take(n->right);
    }
  }
};

namespace {

functorTree::Node& checked(const std::shared_ptr<functorTree::Node>& n, const char* what) {
  if (!n) throw InvalidArgument(what);
  return *n;
}

}  // namespace

functorTree functorTree::ChoiceExp(functorTree a, functorTree b) {
  const std::size_t s = 1 + a.sorts() + b.sorts();
  return functorTree(
      std::make_shared<Node>(Kind::ChoiceExp, std::move(a), std::move(b), std::vector<std::string>{}, s));
}

functorTree functorTree::FusionExp(functorTree a, functorTree b) {
  const std::size_t s = 1 + a.sorts() + b.sorts();
  return functorTree(
      std::make_shared<Node>(Kind::FusionExp, std::move(a), std::move(b), std::vector<std::string>{}, s));
}

// A composition adds no line of its own: A . B has 2 sorts, while A + B has 3.
functorTree functorTree::CompositionExp(functorTree a, functorTree b) {
  const std::size_t s = a.sorts() + b.sorts();
  return functorTree(std::make_shared<Node>(Kind::CompositionExp, std::move(a), std::move(b),
                                            std::vector<std::string>{}, s));
}

functorTree functorTree::NamedFunctorExp(std::vector<std::string> words) {
  // The first word is the functor's name and the rest are its parameters, so at least one word is
  // needed.
  if (words.empty()) throw InvalidArgument("functorTree::NamedFunctorExp");
  return functorTree(std::make_shared<Node>(Kind::NamedFunctorExp, functorTree(nullptr),
                                            functorTree(nullptr), std::move(words), 1));
}

functorTree::Kind functorTree::kind() const { return checked(node_, "functorTree::kind").kind; }

const functorTree& functorTree::left() const {
  const Node& n = checked(node_, "functorTree::left");
  // A named functor has no operands, so asking for them raises InvalidArgument, as any accessor
  // does on an empty tree.
  if (n.kind == Kind::NamedFunctorExp) throw InvalidArgument("functorTree::left");
  return n.left;
}

const functorTree& functorTree::right() const {
  const Node& n = checked(node_, "functorTree::right");
  if (n.kind == Kind::NamedFunctorExp) throw InvalidArgument("functorTree::right");
  return n.right;
}

const std::vector<std::string>& functorTree::words() const {
  return checked(node_, "functorTree::words").words;
}

std::size_t functorTree::sorts() const { return checked(node_, "functorTree::sorts").sorts; }

// Compares structure using a list of node pairs instead of recursion. A pair of the same node
// counts as equal without a look inside, and an empty tree equals only an empty tree.
bool operator==(const functorTree& a, const functorTree& b) {
  std::vector<std::pair<const functorTree::Node*, const functorTree::Node*>> todo{
      {a.node_.get(), b.node_.get()}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x == y) continue;
    if (!x || !y) return false;
    if (x->kind != y->kind || x->sorts != y->sorts || x->words != y->words) return false;
    // Words are compared for every kind, but only named functors have operands-free leaves, so
    // only the other kinds push their children.
    if (x->kind != functorTree::Kind::NamedFunctorExp) {
      todo.emplace_back(x->left.node_.get(), y->left.node_.get());
      todo.emplace_back(x->right.node_.get(), y->right.node_.get());
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The automaton

namespace {

// State 0 is the bottom of the stack and is never stored. By the table, * binds tightest, then +,
// then ., and each groups to the right: a . b + c * d reads as a . (b + (c * d)). No state shifts
// an INT, so an INT anywhere is a syntax error.
constexpr int kStates = 16;
constexpr int kAccept = 13;

// Actions per state and token (PLUS, STAR, DOT, LNBRACE, RNBRACE, NAME,
// INT, EOF_): k > 0 shifts to state k, -r reduces by rule r, 0 is an error.
constexpr int kAction[kStates][8] = {
    /*  0 */ {0, 0, 0, 1, 0, 2, 0, 0},
    /*  1 */ {0, 0, 0, 1, 0, 2, 0, 0},
    /*  2 */ {-7, -7, -7, 0, -7, 2, 0, -7},
    /*  3 */ {},
    /*  4 */ {},
    /*  5 */ {9, 6, 11, 0, 8, 0, 0, 0},
    /*  6 */ {0, 0, 0, 1, 0, 2, 0, 0},
    /*  7 */ {-6, 6, -6, 0, -6, 0, 0, -6},
    /*  8 */ {},
    /*  9 */ {0, 0, 0, 1, 0, 2, 0, 0},
    /* 10 */ {9, 6, -5, 0, -5, 0, 0, -5},
    /* 11 */ {0, 0, 0, 1, 0, 2, 0, 0},
    /* 12 */ {9, 6, 11, 0, -4, 0, 0, -4},
    /* 13 */ {},
    /* 14 */ {9, 6, 11, 0, 0, 0, 0, 15},
    /* 15 */ {},
};

// The rule a state reduces by without looking at the next token (0: none).
constexpr int kDefaultReduction[kStates] = {0, 0, 0, 8, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1};

// The state after an expression, and after a word list, on top of a state.
int goto_expression(int s) {
  // States 0, 1, 6, 9 and 11 are the ones that come before an expression: the start and the states
  // after "(", "*", "+" and ".".
  switch (s) {
    case 0: return 14;
    case 1: return 5;
    case 6: return 7;
    case 9: return 10;
    case 11: return 12;
  }
  throw InvalidArgument("FunctorExpParser: no goto on an expression");
}

int goto_words(int s) {
  // A word list on top of state 2 (a NAME) is a tail that rule 8 joins to that NAME. On top of any
  // other state it is a whole list, which rule 2 turns into an expression.
  switch (s) {
    case 2: return 3;
    case 0: case 1: case 6: case 9: case 11: return 4;
  }
  throw InvalidArgument("FunctorExpParser: no goto on a word list");
}

}  // namespace

namespace FunctorExpParserMessages {
// No state has a text of its own, so a refused token after the first always gets the numbered
// fallback of fct_get_parse_error.
std::optional<std::string> message(int) { return std::nullopt; }
}  // namespace FunctorExpParserMessages

FunctorExpParser::FunctorExpParser() = default;

int FunctorExpParser::current_state() const { return stack_.empty() ? 0 : stack_.back().state; }

const functorTree& FunctorExpParser::value() const {
  // Acceptance leaves the tree as the only element, in state kAccept.
  if (checkpoint_ != Checkpoint::Accepted) throw InvalidArgument("FunctorExpParser::value");
  return std::get<functorTree>(stack_.back().value);
}

void FunctorExpParser::offer(functor_token t) {
  // A token may be offered only when the parser asks for one. act then chooses the shift, the
  // reduction or the error for it without performing it yet.
  if (checkpoint_ != Checkpoint::InputNeeded) throw InvalidArgument("FunctorExpParser::offer");
  lookahead_ = std::move(t);
  act();
}

void FunctorExpParser::act() {
  // The token's kind indexes the columns, so its numeric value must follow the column order given
  // with kAction.
  const int a = kAction[current_state()][static_cast<int>(lookahead_->kind)];
  if (a > 0) {
    target_ = a;
    checkpoint_ = Checkpoint::Shifting;
  } else if (a < 0) {
    production_ = -a;
    checkpoint_ = Checkpoint::AboutToReduce;
  } else {
    checkpoint_ = Checkpoint::HandlingError;
  }
}

void FunctorExpParser::next() {
  // After each shift or reduction, acceptance is checked first and a default reduction that needs
  // no token second. Next comes the held lookahead, which a reduction keeps, and only when none is
  // held does the parser ask for input.
  const int s = current_state();
  if (s == kAccept) {
    checkpoint_ = Checkpoint::Accepted;
  } else if (kDefaultReduction[s] != 0) {
    production_ = kDefaultReduction[s];
    checkpoint_ = Checkpoint::AboutToReduce;
  } else if (lookahead_) {
    act();
  } else {
    checkpoint_ = Checkpoint::InputNeeded;
  }
}

void FunctorExpParser::resume() {
  switch (checkpoint_) {
    case Checkpoint::Shifting: {
      Value v;
      // Only a NAME carries a value onto the stack; other tokens, EOF_ included, are pushed with
      // an empty value.
      if (lookahead_->kind == FunctorToken::NAME) v = std::move(lookahead_->name);
      lookahead_.reset();
      stack_.push_back(Element{target_, std::move(v)});
      next();
      return;
    }
    case Checkpoint::AboutToReduce:
      reduce();
      next();
      return;
    case Checkpoint::HandlingError:
      // There is no recovery: resuming after an error only marks the parse as rejected.
      checkpoint_ = Checkpoint::Rejected;
      return;
    default:
      throw InvalidArgument("FunctorExpParser::resume");
  }
}

void FunctorExpParser::reduce() {
  auto pop = [this]() {
    Value v = std::move(stack_.back().value);
    stack_.pop_back();
    return v;
  };
  auto pop_tree = [&pop]() { return std::get<functorTree>(pop()); };
  switch (production_) {
    case 1: {  // functorExp: expression EOF
      pop();
      functorTree e = pop_tree();
      stack_.push_back(Element{kAccept, std::move(e)});
      return;
    }
    case 2: {  // expression: word list (kept last word first)
      std::vector<std::string> w = std::get<std::vector<std::string>>(pop());
      std::reverse(w.begin(), w.end());
      const int s = goto_expression(current_state());
      stack_.push_back(Element{s, functorTree::NamedFunctorExp(std::move(w))});
      return;
    }
    case 3: {  // expression: ( expression )
      pop();
      functorTree e = pop_tree();
      pop();
      const int s = goto_expression(current_state());
      stack_.push_back(Element{s, std::move(e)});
      return;
    }
    case 4:
    case 5:
    case 6: {  // expression: expression (. + *) expression
      // The operator's element between the operands is dropped, and the rule number alone decides
      // the kind.
      functorTree b = pop_tree();
      pop();
      functorTree a = pop_tree();
      functorTree e = production_ == 4   ? functorTree::CompositionExp(std::move(a), std::move(b))
                      : production_ == 5 ? functorTree::ChoiceExp(std::move(a), std::move(b))
                                         : functorTree::FusionExp(std::move(a), std::move(b));
      const int s = goto_expression(current_state());
      stack_.push_back(Element{s, std::move(e)});
      return;
    }
    case 7: {  // word list: NAME
      std::vector<std::string> w{std::get<std::string>(pop())};
      const int s = goto_words(current_state());
      stack_.push_back(Element{s, std::move(w)});
      return;
    }
    case 8: {  // word list: NAME word list
      std::vector<std::string> w = std::get<std::vector<std::string>>(pop());
      // Words are collected from the right. For A B C, the three NAMEs are shifted into state 2;
      // rule 7 then makes [C], and rule 8 twice makes [C, B] and then [C, B, A]. Rule 2 finally
      // reverses this to A B C.
      w.push_back(std::get<std::string>(pop()));
      const int s = goto_words(current_state());
      stack_.push_back(Element{s, std::move(w)});
      return;
    }
  }
  throw InvalidArgument("FunctorExpParser: no such rule");
}

functorTree FunctorExpParser::functorExp(FunctorExpLexer& lexer) {
  // Drives a fresh parser; any error raises FunctorExpParserError with no position or text.
  FunctorExpParser p;
  for (;;) {
    switch (p.checkpoint()) {
      case Checkpoint::InputNeeded: p.offer(lexer.lex()); break;
      case Checkpoint::Shifting:
      case Checkpoint::AboutToReduce: p.resume(); break;
      case Checkpoint::Accepted: return p.value();
      case Checkpoint::HandlingError:
      case Checkpoint::Rejected: throw FunctorExpParserError();
    }
  }
}

std::string fct_get_parse_error(const FunctorExpParser& p) {
  // An empty stack means the first token was refused; otherwise the state on top chooses the text.
  if (p.stack_empty()) return "Invalid syntax";
  const int s = p.current_state();
  if (std::optional<std::string> m = FunctorExpParserMessages::message(s)) return *m;
  return "invalid syntax (no specific message for error " + std::to_string(s) + ")";
}

functorTree functor_of_lexbuf(FunctorExpLexer& lexer, FunctorExpParser parser) {
  using Checkpoint = FunctorExpParser::Checkpoint;
  for (;;) {
    switch (parser.checkpoint()) {
      case Checkpoint::InputNeeded: parser.offer(lexer.lex()); break;
      case Checkpoint::Shifting:
      case Checkpoint::AboutToReduce: parser.resume(); break;
      case Checkpoint::HandlingError:
        // The lexer's current token is the refused lookahead, so it serves as the error's
        // position.
        throw Parse_error(lexer.get_LexingPosition(), fct_get_parse_error(parser));
      case Checkpoint::Accepted: return parser.value();
      case Checkpoint::Rejected:
        throw Parse_error(std::nullopt, "invalid syntax (parser rejected the input)");
    }
  }
}

// ---------------------------------------------------------------------------
// Entries

sortTable sortTable_of_functorExp(const functorTree& tree) {
  // A node's number is the first of the numbers of its subtree (a
  // composition stands for its left operand), so the numbering follows from
  // the subtrees' sizes. Right operands go first.
  std::vector<std::optional<std::pair<functor, std::vector<int>>>> lines(tree.sorts());
  struct Work {
    const functorTree* node;
    int number;
    int arg;  // the argument sort handed down
  };
  // The root is numbered 0 and takes sort 0 as its argument.
  std::vector<Work> todo{{&tree, 0, 0}};
  while (!todo.empty()) {
    const Work w = todo.back();
    todo.pop_back();
    const functorTree& t = *w.node;
    switch (t.kind()) {
      case functorTree::Kind::NamedFunctorExp: {
        const std::vector<std::string>& words = t.words();
        std::optional<functor> k = unaryfunctor_of_string(
            words.front(), std::vector<std::string>(words.begin() + 1, words.end()));
        if (!k) {
          throw Parse_error(std::nullopt,
                           "Unknown Functor name or invalid number of parameters passed" +
                               words.front());
        }
        // A named functor takes one line whose only argument is the sort handed down to it.
        lines[w.number].emplace(std::move(*k), std::vector<int>{w.arg});
        break;
      }
      case functorTree::Kind::ChoiceExp:
      case functorTree::Kind::FusionExp: {
        const int l = w.number + 1;
        const int r = l + static_cast<int>(t.left().sorts());
        lines[w.number].emplace(
            t.kind() == functorTree::Kind::ChoiceExp ? functor::Choice() : functor::Fusion(),
            std::vector<int>{l, r});
        todo.push_back({&t.left(), l, w.arg});
        todo.push_back({&t.right(), r, w.arg});
        break;
      }
      case functorTree::Kind::CompositionExp: {
        const int r = w.number + static_cast<int>(t.left().sorts());
        todo.push_back({&t.left(), w.number, r});
        todo.push_back({&t.right(), r, w.arg});
        break;
      }
    }
  }
  sortTable table;
  table.reserve(lines.size());
  // Every line is filled exactly once. A subtree of s sorts numbered n fills lines n to n+s-1, and
  // each case above splits that range between its operands with no gap.
  for (auto& l : lines) table.push_back(std::move(*l));
  return table;
}

// Writes one line per sort: the functor's text followed by its argument sorts, as in " [1;2];".
// Lines are joined by newlines, with none after the last.
std::string string_of_sortTable(const sortTable& table) {
  std::string s;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) s += '\n';
    s += string_of_functor(table[i].first);
    s += " [";
    const std::vector<int>& args = table[i].second;
    for (std::size_t j = 0; j < args.size(); ++j) {
      if (j > 0) s += ';';
      s += std::to_string(args[j]);
    }
    s += "];";
  }
  return s;
}

}  // namespace zerl
