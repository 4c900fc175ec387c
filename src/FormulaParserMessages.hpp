// The table of syntax-error texts by parser state, generated at build time
// from one example input per text (FormulaParserMessageExamples.inc).
#pragma once

#include <cstddef>

namespace zerl::parser_detail {

struct StateText {
  int state;
  const char* text;
};
extern const StateText kStateTexts[];
extern const std::size_t kStateTextCount;

}  // namespace zerl::parser_detail
