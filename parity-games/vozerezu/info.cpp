/*
 * Builds the banner text: the version and the caller's title on one line, then two fixed lines and
 * an empty line.
 */
#include "info.hpp"

namespace zerl::Info {

const char* const version = "4.0";

std::string get_title(const std::string& t) {
  std::string s = "VOZerezu Collection Ver. ";
  s += version;
  s += ": ";
  s += t;
  s += "\n";
  s += "The parity-game collection of zerl, the toolkit for coalgebraic modal logics\n";
  s += "Web site: the zerl source tree, parity-games/\n";
  s += "\n";
  return s;
}

}  // namespace zerl::Info
