#include "runtime/input.hpp"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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

// Resizes text to n bytes; fresh memory of a large text is asked for as
// huge pages before it is touched: far fewer page faults than 4 KiB pages.
void resize_on_huge_pages(std::string& text, std::size_t n) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  if (n >= 2 * kHuge && n > text.capacity()) {
    text.reserve(n);
    constexpr std::uintptr_t kPage = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t start = (at + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t end = (at + n) & ~(kPage - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  }
  text.resize(n);
}

}  // namespace

std::string read_lines(int fd) {
  std::string text;
  resize_on_huge_pages(text, first_room(fd) + 1);
  // One byte for the newline.
  text.resize(read_all(fd, text, 1, resize_on_huge_pages));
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
