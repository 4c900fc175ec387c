#include "runtime/input.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

namespace zerl {
namespace {

// The text read back from a regular file holding `content`.
std::string via_file(const std::string& content) {
  std::FILE* f = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), f);
  std::fflush(f);
  std::rewind(f);
  std::string r = read_lines(fileno(f));
  std::fclose(f);
  return r;
}

// The text read back from a pipe fed with `content`.
std::string via_pipe(const std::string& content) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  std::thread feed([&] {
    std::size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = write(fds[1], content.data() + done, content.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fds[1]);
  });
  std::string r = read_lines(fds[0]);
  feed.join();
  close(fds[0]);
  return r;
}

TEST(ReadLines, EveryLineEndsInOneNewline) {
  const std::string big(300'000, 'x');  // beyond the first buffer of a pipe
  const struct {
    std::string in, out;
  } cases[] = {{"", ""}, {"p", "p\n"}, {"p\n", "p\n"}, {"a\nb", "a\nb\n"}, {big, big + "\n"}};
  for (const auto& c : cases) {
    EXPECT_EQ(via_file(c.in), c.out);
    EXPECT_EQ(via_pipe(c.in), c.out);
  }
}

}  // namespace
}  // namespace zerl
