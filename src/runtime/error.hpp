// Errors of the system and of the runtime. Each knows the text that the
// unhandled-error report prints after "Fatal error: exception ".
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace zerl {

class Error : public std::exception {
 public:
  // The error's text in the unhandled-error report.
  virtual std::string report() const = 0;
  const char* what() const noexcept override;

 private:
  mutable std::string what_;
};

// One argument of an error, in its printed form.
class ErrorArg {
 public:
  static ErrorArg text(const std::string& s);  // quoted and escaped
  static ErrorArg integer(std::int64_t n);
  static ErrorArg real(double x);
  // A constant alternative: absent option, empty list, false (0), true (1).
  static ErrorArg constant(int n);
  // Any other structured value (a formula, a non-empty list, ...).
  static ErrorArg structured();

  const std::string& printed() const { return printed_; }

 private:
  explicit ErrorArg(std::string p) : printed_(std::move(p)) {}
  std::string printed_;
};

// An error with a qualified name and arguments: Name or Name(a1, a2).
class Exception : public Error {
 public:
  explicit Exception(std::string name, std::vector<ErrorArg> args = {});
  std::string report() const override;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<ErrorArg> args_;
};

// An error carrying one message, the common case.
class MessageError : public Exception {
 public:
  MessageError(std::string name, std::string message)
      : Exception(std::move(name), {ErrorArg::text(message)}), message(std::move(message)) {}
  std::string message;
};

// The runtime's own errors.
struct Failure : MessageError {
  explicit Failure(std::string m) : MessageError("Failure", std::move(m)) {}
};
struct InvalidArgument : MessageError {
  explicit InvalidArgument(std::string m) : MessageError("Invalid_argument", std::move(m)) {}
};
struct SysError : MessageError {
  explicit SysError(std::string m) : MessageError("Sys_error", std::move(m)) {}
};
struct NotFound : Exception {
  NotFound() : Exception("Not_found") {}
};
struct DivisionByZero : Exception {
  DivisionByZero() : Exception("Division_by_zero") {}
};
struct EndOfFile : Exception {
  EndOfFile() : Exception("End_of_file") {}
};
struct StackOverflow : Exception {
  StackOverflow() : Exception("Stack_overflow") {}
  std::string report() const override { return "Stack overflow"; }
};
struct OutOfMemory : Exception {
  OutOfMemory() : Exception("Out_of_memory") {}
  std::string report() const override { return "Out of memory"; }
};

// A failed assertion or an unmatched case at a source position; the file is
// written as given (for instance "src/MiscSolver").
class SourcePositionError : public Error {
 public:
  std::string report() const override;
  std::string file;
  int line;
  int column;

 protected:
  SourcePositionError(std::string f, int l, int c, int width, const char* what)
      : file(std::move(f)), line(l), column(c), width_(width), what_text_(what) {}

 private:
  int width_;
  const char* what_text_;
};
struct AssertFailure : SourcePositionError {
  AssertFailure(std::string f, int l, int c)
      : SourcePositionError(std::move(f), l, c, 6, "Assertion failed") {}
};
struct MatchFailure : SourcePositionError {
  MatchFailure(std::string f, int l, int c)
      : SourcePositionError(std::move(f), l, c, 5, "Pattern matching failed") {}
};

// Ends the program with a status: the job runner flushes the outputs and
// returns it. Not an Error, so handlers of errors never catch it.
struct ExitRequest {
  int status;
};
[[noreturn]] void exit_program(int status);

// A text as a quoted literal: \" \\ \n \t \r \b, other bytes outside
// 32..126 as a backslash and three decimal digits.
std::string escape_string(const std::string& s);

}  // namespace zerl
