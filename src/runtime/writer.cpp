/*
 * Implements the buffered writer. put copies into a fixed 64 KiB buffer, and drain writes the
 * buffer out fully with write(2), retrying on EINTR. flush and close build on drain. The
 * destructor uses flush_quietly instead, which gives up on the first error.
 */
#include "runtime/writer.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/error.hpp"

namespace zerl {

Writer::Writer(int fd, std::string name, bool owns_fd)
    : fd_(fd), name_(std::move(name)), owns_fd_(owns_fd), buf_(new char[kCapacity]) {}

Writer::~Writer() {
  if (fd_ >= 0) {
    flush_quietly();
    if (owns_fd_) ::close(fd_);
  }
}

std::unique_ptr<Writer> Writer::open_file(const std::string& path, bool append) {
  // O_CLOEXEC keeps the descriptor out of executed child programs. The mode 0666 is still narrowed
  // by the umask.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) throw SysError(path + ": " + std::strerror(errno));
  return std::make_unique<Writer>(fd, path, true);
}

void Writer::put_int(std::int64_t n) {
  char tmp[24];
  // 24 bytes always suffice: INT64_MIN takes 20 characters with its sign.
  auto res = std::to_chars(tmp, tmp + sizeof tmp, n);
  put(std::string_view(tmp, static_cast<std::size_t>(res.ptr - tmp)));
}

void Writer::put_blanks(std::size_t n) {
  static constexpr char kBlanks[] = "                                                                ";
  constexpr std::size_t chunk = sizeof kBlanks - 1;
  while (n > 0) {
    std::size_t k = n < chunk ? n : chunk;
    put(std::string_view(kBlanks, k));
    n -= k;
  }
}

void Writer::put_slow(std::string_view s) {
  while (!s.empty()) {
    // A text longer than the buffer passes through in buffer-sized pieces, with a drain whenever
    // the buffer is full.
    if (len_ == kCapacity) drain();
    std::size_t k = std::min(s.size(), kCapacity - len_);
    std::memcpy(buf_.get() + len_, s.data(), k);
    len_ += k;
    s.remove_prefix(k);
  }
}

void Writer::drain() {
  std::size_t done = 0;
  while (done < len_) {
    ssize_t n = ::write(fd_, buf_.get() + done, len_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      // Unwritten bytes are dropped, so that a later flush or the destructor does not retry them.
      len_ = 0;
      throw SysError(std::strerror(e));
    }
    done += static_cast<std::size_t>(n);
  }
  len_ = 0;
}

void Writer::flush() {
  if (fd_ >= 0) drain();
}

void Writer::close() {
  if (fd_ < 0) return;
  flush();
  if (owns_fd_ && ::close(fd_) != 0) {
    // fd_ is cleared before throwing, so that the destructor never closes the descriptor a second
    // time.
    fd_ = -1;
    throw SysError(std::strerror(errno));
  }
  fd_ = -1;
}

void Writer::flush_quietly() noexcept {
  std::size_t done = 0;
  while (done < len_) {
    ssize_t n = ::write(fd_, buf_.get() + done, len_ - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write also stops the loop, so it cannot spin without progress.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  len_ = 0;
}

Writer& out() {
  static Writer w(1, "stdout", false);
  return w;
}

Writer& err() {
  static Writer w(2, "stderr", false);
  return w;
}

}  // namespace zerl
