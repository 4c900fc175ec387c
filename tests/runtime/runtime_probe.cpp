// Ends in the way its one argument names, through the job runner, so the
// tests can check what the runtime reports.
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/job.hpp"
#include "runtime/writer.hpp"

namespace {

using zerl::ErrorArg;

// Holds the pointer from the oom case. Writes to a volatile object must be performed, so that
// allocation is not dropped as unused.
void* volatile kept = nullptr;

// Recurses n levels deep, each level keeping an 8-byte local. The result is the count of odd
// values among n down to 1: nest(10'000'000) adds 1 for each of the 5'000'000 odd values.
__attribute__((noinline)) std::int64_t nest(std::int64_t n) {
  volatile char pad[8];
  pad[0] = static_cast<char>(n & 1);
  if (n <= 0) return 0;
  return nest(n - 1) + pad[0];
}

// Starts at 1 and only counts up, so counting never reaches the n < 0 base case. Each level of
// recursion keeps a 64-byte local.
__attribute__((noinline)) std::int64_t runaway(std::int64_t n) {
  volatile char pad[64];
  pad[0] = static_cast<char>(n & 1);
  if (n < 0) return 0;
  return runaway(n + 1) + pad[0];
}

// Maps the command-line argument to the action run by run_job. The actions end in different ways:
// a normal return, exit_program, a thrown runtime error, a failed allocation or deep recursion.
const std::map<std::string, void (*)()> kCases = {
    {"ok", [] { zerl::out().put("done"); }},
    {"exit3", [] {
       // Writes output before the exit, so the tests can see whether it survives exit_program.
       zerl::out().put("before exit");
       zerl::exit_program(3);
     }},
    {"failure", [] {
       zerl::out().put("partial output");
       // The message holds quotes, a backslash, control characters and two high bytes, to show how
       // the report escapes them.
       throw zerl::Failure("say \"hi\" \\ 'q'\n\t\r\b\x01 \xce\xbc");
     }},
    {"system", [] { throw zerl::MessageError("Zerl.CoAlgFormula.CoAlgException", "bad formula"); }},
    {"arguments", [] {
       throw zerl::Exception("Zerl.Test.Args", {ErrorArg::integer(-3), ErrorArg::real(1.0),
                                                ErrorArg::constant(0), ErrorArg::constant(1),
                                                ErrorArg::structured(), ErrorArg::text("x")});
     }},
    {"noargs", [] { throw zerl::Exception("Zerl.ZerlUtils.No_value"); }},
    {"invalid", [] { throw zerl::InvalidArgument("List.init"); }},
    {"notfound", [] { throw zerl::NotFound(); }},
    {"syserror", [] { throw zerl::SysError("x.zerl: No such file or directory"); }},
    {"division", [] { throw zerl::DivisionByZero(); }},
    {"eof", [] { throw zerl::EndOfFile(); }},
    {"assert", [] { throw zerl::AssertFailure("src/MiscSolver", 120, 4); }},
    {"match", [] { throw zerl::MatchFailure("src/ZerlUtils", 7, 2); }},
    {"oom", [] {
       // Asks for 1 << 62 bytes. When operator new cannot satisfy a request, it throws
       // std::bad_alloc.
       volatile std::size_t huge = std::size_t{1} << 62;
       kept = ::operator new(huge);
     }},
    {"toolong", [] {
       std::vector<char> v;
       // Asking reserve for more than max_size makes it throw std::length_error.
       v.reserve(v.max_size() + std::size_t{1});
     }},
    {"hook", [] {
       // The hook is registered before the Failure is thrown, so a test can see whether hooks run
       // when the job fails.
       zerl::at_exit([] { zerl::out().put("from hook"); });
       throw zerl::Failure("after hook");
     }},
    {"deep", [] { zerl::out().put_int(nest(10'000'000)); }},
    {"runaway", [] {
       // This text is written before the runaway recursion starts.
       zerl::out().put("unflushed");
       zerl::out().put_int(runaway(1));
     }},
};

}  // namespace

int main(int argc, char** argv) {
  // A missing argument becomes the empty string, which matches no key.
  std::string which = argc > 1 ? argv[1] : "";
  auto it = kCases.find(which);
  // An unknown or missing case name returns 99 without running anything.
  if (it == kCases.end()) return 99;
  return zerl::run_job(it->second);
}
