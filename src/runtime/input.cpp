#include "runtime/input.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/error.hpp"

namespace zerl {

namespace {

// The room to read a regular file in one buffer of what is left of it (and
// one byte to see its end); for a pipe a first buffer, which doubles.
std::size_t first_room(int fd) {
  struct stat st {};
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && at >= 0 && st.st_size > at)
    return static_cast<std::size_t>(st.st_size - at) + 1;
  return std::size_t{1} << 16;
}

// Reads all of fd into buf from 0 on, growing it with grow(buf, bytes) as
// needed (keeping `spare` bytes unread at its end), and returns the length
// read, with a newline added where the last line lacks one.
template <class Buffer, class Grow>
std::size_t read_all(int fd, Buffer& buf, std::size_t spare, Grow&& grow) {
  std::size_t len = 0;
  for (;;) {
    if (len + spare >= buf.size()) grow(buf, 2 * buf.size());
    const ssize_t n = ::read(fd, buf.data() + len, buf.size() - spare - len);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SysError(std::strerror(errno));
    if (n == 0) break;
    len += static_cast<std::size_t>(n);
  }
  if (len > 0 && buf.data()[len - 1] != '\n') buf.data()[len++] = '\n';
  return len;
}

// A ZeroedArray<char> with the calls read_all makes.
struct Bytes {
  ZeroedArray<char> a;
  char* data() { return a.begin(); }
  std::size_t size() const { return a.size(); }
};

}  // namespace

std::string read_lines(int fd) {
  std::string text(first_room(fd) + 1, '\0');
  // One byte for the newline.
  text.resize(read_all(fd, text, 1, [](std::string& t, std::size_t n) { t.resize(n); }));
  return text;
}

InputText read_input(int fd) {
  Bytes b{ZeroedArray<char>(first_room(fd) + 2)};
  // One byte for the newline, one for the NUL.
  const std::size_t len = read_all(fd, b, 2, [](Bytes& x, std::size_t n) {
    ZeroedArray<char> bigger(n);
    std::memcpy(bigger.begin(), x.a.begin(), x.a.size());
    x.a = std::move(bigger);
  });
  return InputText(std::move(b.a), len);
}

}  // namespace zerl
