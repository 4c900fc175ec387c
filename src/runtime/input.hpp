// Reading a whole input.
#pragma once

#include <string>

namespace zerl {

// The whole of the descriptor's input, every line followed by one newline
// (a last line without one gets it too). SysError on a read error.
std::string read_lines(int fd);

}  // namespace zerl
