#pragma once
// The message of the CoAlgException a piece of test code throws.
#include <string>

#include "CoAlgFormula.hpp"

namespace zerl::test {

// The message of the CoAlgException that f throws, or an empty text when it
// returns.
template <class F>
std::string coalg_message(F&& f) {
  try {
    f();
  } catch (const CoAlgException& e) {
    return e.message;
  }
  return "";
}

}  // namespace zerl::test
