/*
 * Turns text into formulas, sorted formulas, queries, functor trees, sort tables and model values
 * by calling the matching reader. Formula and functor-expression reads run inside parse, which
 * rewrites their Parse_error and Lexer_error as CoAlgException using message_of_parse_error and
 * message_of_lexer_error. Every parsed formula except the raw one then goes through postprocess.
 * Model reads go to ModelParser, which does its own error conversion; model_of_file first reads
 * the whole file into memory.
 */
#include "ZerlParser.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zerl::ZerlParser {

namespace {

// Runs one parse; its syntax and lexer errors become CoAlgException, every
// other error passes unchanged.
template <class Parse>
auto parse(Parse&& run) {
  try {
    return run();
  } catch (const Parse_error& e) {
    throw CoAlgException(message_of_parse_error(e));
  } catch (const Lexer_error& e) {
    throw CoAlgException(message_of_lexer_error(e));
  }
}

std::string read_file(const std::string& path) {
  // O_CLOEXEC keeps the descriptor out of programs started by exec.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw SysError(path + ": " + std::strerror(errno));
  std::string text;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // errno is saved before close, because close may change it.
      const int e = errno;
      ::close(fd);
      throw SysError(path + ": " + std::strerror(e));
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

std::string message_of_parse_error(const Parse_error& e) {
  if (!e.pos) return "Syntax error: " + e.message;
  const LexingPosition& p = *e.pos;
  if (p.line == 1) return "Syntax error after " + p.before + " unexpected " + p.token + ": " + e.message;
  return "Syntax error on line " + std::to_string(p.line) + ", after " + p.before + " unexpected " +
         p.token + ": " + e.message;
}

std::string message_of_lexer_error(const Lexer_error& e) {
  const LexingPosition& p = e.pos;
  if (p.line == 1) return "Lexer error after " + p.before + " unexpected " + p.token;
  return "Lexer error on line " + std::to_string(p.line) + ", after " + p.before + " unexpected " +
         p.token;
}

formula postprocess(const formula& f) { return uniqueVars(convertToMu(f)); }

formula formula_of_string(const std::string& text) { return postprocess(raw_formula_of_string(text)); }

formula raw_formula_of_string(const std::string& text) {
  return parse([&] { return FormulaParser::formula_of_text(text); });
}

sortedFormula sorted_formula_of_string(const std::string& text) {
  sortedFormula sf = parse([&] { return FormulaParser::sorted_formula_of_text(text); });
  // Only the formula is postprocessed; the rest of the sorted formula is kept as read.
  sf.f = postprocess(sf.f);
  return sf;
}

query query_of_string(const std::string& text) {
  query q = parse([&] { return FormulaParser::query_of_text(text); });
  q.second.f = postprocess(q.second.f);
  for (sortedFormula& sf : q.first) sf.f = postprocess(sf.f);
  return q;
}

functorTree functorExp_of_string(const std::string& text) {
  return parse([&] {
    FunctorExpLexer lexer(text);
    return functor_of_lexbuf(lexer, FunctorExpParser());
  });
}

sortTable sortTable_of_string(const std::string& text) {
  // The sort-table conversion runs outside parse, so its errors are not rewritten.
  return sortTable_of_functorExp(functorExp_of_string(text));
}

functor_element model_of_buffer(ModelLexer::Lexbuf& buf) { return ModelParser::model_of_lexbuf(buf); }

functor_element model_of_string(const std::string& text) { return ModelParser::model_of_text(text); }

// A SysError from reading the file passes unchanged.
functor_element model_of_file(const std::string& path) { return model_of_string(read_file(path)); }

functor_element point_of_string(const std::string& text) { return ModelParser::point_of_text(text); }

}  // namespace zerl::ZerlParser
