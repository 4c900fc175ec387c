// The generators' command-line option parser. Words beginning with "-" are
// options; a value is the next word or follows "=" in the same word; other
// words go to the anonymous handler. Handlers run left to right as their
// options are met; errors they throw are not caught.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace zerl {

// Option kinds and their handlers.
struct OptUnit {  // no value
  std::function<void()> set;
};
struct OptInt {  // read with int_of_string
  std::function<void(std::int64_t)> set;
};
struct OptString {
  std::function<void(const std::string&)> set;
};
struct OptSymbol {  // one of names
  std::vector<std::string> names;
  std::function<void(const std::string&)> set;
};
struct OptRest {  // every remaining word; ends parsing
  std::function<void(const std::vector<std::string>&)> set;
};
using OptionAction = std::variant<OptUnit, OptInt, OptString, OptSymbol, OptRest>;

struct OptionSpec {
  std::string key;  // "-depth"
  OptionAction action;
  std::string doc;  // help text; an option with an empty doc is not listed
};

struct ParseOutcome {
  enum class Kind { Done, Help, Error };
  Kind kind;
  std::string text;  // Help: the listing; Error: the message line and the listing
  int status;        // 0 for Done and Help, 2 for Error
};

// The help listing: usage, "\n", one line per listed option, then -help and
// --help unless the table has them.
std::string usage_text(const std::vector<OptionSpec>& specs, const std::string& usage);

// Parses words[1..]; words[0] is the program's name ("(?)" when words is
// empty). Runs the handlers; reports errors and help as an outcome.
ParseOutcome parse_options(const std::vector<std::string>& words,
                           const std::vector<OptionSpec>& specs,
                           const std::function<void(const std::string&)>& anon,
                           const std::string& usage);

// parse_options over argv; help goes to out() and ends with status 0, an
// error to err() and ends with status 2 (through exit_program).
void parse_command_line(int argc, const char* const* argv, const std::vector<OptionSpec>& specs,
                        const std::function<void(const std::string&)>& anon,
                        const std::string& usage);

}  // namespace zerl
