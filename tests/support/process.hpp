// Runs a program as a user would: command line, standard input, and what
// comes back on standard output, standard error and as exit status.
#pragma once

#include <string>
#include <vector>

namespace zerl::test {

struct ProcessResult {
  std::string out;
  std::string err;
  int status;  // exit status, or 128 + signal number
};

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = "");

}  // namespace zerl::test
