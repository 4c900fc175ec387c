#include "runtime/input.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/error.hpp"

namespace zerl {

std::string read_lines(int fd) {
  // A regular file is read into one buffer of what is left of it (and one
  // byte to see its end); a pipe into one that doubles.
  std::size_t size = std::size_t{1} << 16;
  struct stat st {};
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && at >= 0 && st.st_size > at)
    size = static_cast<std::size_t>(st.st_size - at) + 1;
  std::string text(size, '\0');
  std::size_t len = 0;
  for (;;) {
    if (len == text.size()) text.resize(2 * len);
    const ssize_t n = ::read(fd, text.data() + len, text.size() - len);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SysError(std::strerror(errno));
    if (n == 0) break;
    len += static_cast<std::size_t>(n);
  }
  text.resize(len);
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
  return text;
}

}  // namespace zerl
