// Reading a whole input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/zeroed.hpp"

namespace zerl {

// The whole of the descriptor's input, every line followed by one newline
// (a last line without one gets it too). SysError on a read error.
std::string read_lines(int fd);

// The same text, followed by a NUL byte, in memory of its own: a large
// input lies on huge pages and is never cleared before it is read.
class InputText {
 public:
  InputText(ZeroedArray<char> bytes, std::size_t size) : bytes_(std::move(bytes)), size_(size) {}
  const char* data() const { return bytes_.begin(); }
  std::size_t size() const { return size_; }

 private:
  ZeroedArray<char> bytes_;
  std::size_t size_;
};
InputText read_input(int fd);

}  // namespace zerl
