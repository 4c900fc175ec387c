// Outside solver programs run as child processes: their answer is whether
// an output line matches a pattern; their time is limited and their peak
// resident memory can be watched through the process file system.
#pragma once

#include <cstdint>
#include <optional>
#include <regex.h>
#include <string>
#include <vector>

#include "genAndCompTimed.hpp"

namespace zerl::GenAndComp {

// A compiled POSIX extended regular expression, searched for anywhere in a
// line (which may hold any bytes). A bad pattern fails with
// InvalidArgument carrying the reason.
class Regexp {
 public:
  explicit Regexp(const std::string& pattern);
  ~Regexp();
  Regexp(const Regexp&) = delete;
  Regexp& operator=(const Regexp&) = delete;

  // The line is a string so that it ends in a zero byte, which the
  // matcher may look for although it is told the length.
  bool search(const std::string& line) const;

 private:
  regex_t re_;
};

// Runs `program` (by its path, with argument vector program + args) with
// `input` on its standard input (none: at its end at once), its standard
// output and error both read here line by line.
//  - Finished(whether a line matched answerPattern) when it exits with 0;
//  - Failed "exited: N", "signal: N" or "stopped: N" when it ends otherwise
//    (a program that cannot be started prints
//    "function \"callExt\": external solver not found" and exits with 127);
//  - TimedOut, with the limit as its seconds, when `timeout` (> 0) passes
//    before the solver has ended, whether or not its output has.
// The solver leads a process group of its own. The run lasts until the
// solver itself has ended: the output it wrote by then counts, and
// whatever it started and left behind is killed, at a time-out with the
// solver. The group is killed too when the caller ends, however it ends,
// and when the run fails. Every child is reaped.
// With memWatch > 0 a watcher reads the solver's VmRSS at once and then
// every memWatch seconds until the solver ends, and the memory is the
// largest value seen, in kilobytes; else 0.
// The caller installs alarmHandler for SIGALRM before using a limit.
timedResult<bool> callExt(std::optional<std::int64_t> memWatch, const std::optional<std::string>& input,
                          const std::string& program, const std::vector<std::string>& args,
                          const Regexp& answerPattern, std::int64_t timeout);

}  // namespace zerl::GenAndComp
