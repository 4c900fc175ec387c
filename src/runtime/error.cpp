/*
 * Builds the report texts of runtime errors. Each ErrorArg factory renders its argument once to a
 * printed form, Exception joins a name with those forms, and what() exposes the report through a
 * cached string.
 */
#include "runtime/error.hpp"

#include "runtime/conv.hpp"

namespace zerl {

// The report is kept in what_ so the returned pointer stays valid until the next call; if building
// it throws, a fixed text is returned instead.
const char* Error::what() const noexcept {
  try {
    what_ = report();
  } catch (...) {
    return "error";
  }
  return what_.c_str();
}

ErrorArg ErrorArg::text(const std::string& s) {
  std::string quoted(1, '"');
  quoted += escape_string(s);
  quoted += '"';
  return ErrorArg(std::move(quoted));
}
ErrorArg ErrorArg::integer(std::int64_t n) { return ErrorArg(std::to_string(n)); }
ErrorArg ErrorArg::real(double x) { return ErrorArg(string_of_float(x)); }
ErrorArg ErrorArg::constant(int n) { return ErrorArg(std::to_string(n)); }
ErrorArg ErrorArg::structured() { return ErrorArg("_"); }

Exception::Exception(std::string name, std::vector<ErrorArg> args)
    : name_(std::move(name)), args_(std::move(args)) {}

// With no arguments only the bare name prints, as in Not_found; a message gives
// Failure("int_of_string").
std::string Exception::report() const {
  if (args_.empty()) return name_;
  std::string s = name_ + "(";
  for (std::size_t i = 0; i < args_.size(); ++i) {
    if (i > 0) s += ", ";
    s += args_[i].printed();
  }
  return s + ")";
}

// The span ends width_ columns after column: an assertion at column 4 reports characters 4-10.
std::string SourcePositionError::report() const {
  return "File \"" + file + "\", line " + std::to_string(line) + ", characters " +
         std::to_string(column) + "-" + std::to_string(column + width_) + ": " + what_text_;
}

void exit_program(int status) { throw ExitRequest{status}; }

std::string escape_string(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      case '\r': r += "\\r"; break;
      case '\b': r += "\\b"; break;
      default:
        if (c >= 32 && c <= 126) {
          r += static_cast<char>(c);
        } else {
          r += '\\';
          // Always three digits, zero-padded: byte 7 gives \007 and byte 200 gives \200.
          r += static_cast<char>('0' + c / 100);
          r += static_cast<char>('0' + c / 10 % 10);
          r += static_cast<char>('0' + c % 10);
        }
    }
  }
  return r;
}

}  // namespace zerl
