// Buffered output to a file descriptor: standard output, standard error or a
// file. Nothing reaches the descriptor before flush() or a full buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace zerl {

class Writer {
 public:
  // Takes over fd; `name` is used in error texts.
  Writer(int fd, std::string name, bool owns_fd);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Creates or truncates the file (or, with append, writes at its end);
  // fails with SysError("PATH: reason").
  static std::unique_ptr<Writer> open_file(const std::string& path, bool append = false);

  void put(std::string_view s) {
    if (s.size() <= kCapacity - len_) {
      std::memcpy(buf_.get() + len_, s.data(), s.size());
      len_ += s.size();
    } else {
      put_slow(s);
    }
  }
  void put(char c) {
    if (len_ == kCapacity) drain();
    buf_[len_++] = c;
  }
  void put_int(std::int64_t n);
  void put_blanks(std::size_t n);

  // Writes out the buffer; fails with SysError on a write error.
  void flush();
  // Flushes and closes a file writer.
  void close();

  // Writes the buffer with write(2) only, ignoring errors: for reports and
  // the stack-overflow handler (async-signal-safe).
  void flush_quietly() noexcept;

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  void put_slow(std::string_view s);
  void drain();

  int fd_;
  std::string name_;
  bool owns_fd_;
  std::unique_ptr<char[]> buf_;
  std::size_t len_ = 0;
};

Writer& out();  // standard output
Writer& err();  // standard error

}  // namespace zerl
