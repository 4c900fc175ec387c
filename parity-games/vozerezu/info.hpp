// The title banner that every game generator prints before its usage text.
#pragma once

#include <string>

namespace zerl::Info {

// The collection's version text.
extern const char* const version;

// Four lines, each ended by a newline: the title line with the version and
// t, a credit line, a web-site line and an empty line.
std::string get_title(const std::string& t);

}  // namespace zerl::Info
