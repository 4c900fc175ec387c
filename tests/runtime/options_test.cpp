/*
 * Tests the command-line parser. parse_options walks an argument vector against a table of option
 * specs, running handlers in order as it goes, and returns an outcome of Done, Help or Error with
 * a text and a status; usage_text builds the listing that help and error texts end with.
 * parse_command_line writes that outcome out and raises ExitRequest for help and errors. The Table
 * fixture logs each handler call so a case can check which handlers ran before the outcome, and
 * run_command_line points descriptors 1 and 2 at temporary files to capture what is written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/options.hpp"
#include "runtime/writer.hpp"

namespace {

using zerl::OptInt;
using zerl::OptionSpec;
using zerl::OptRest;
using zerl::OptString;
using zerl::OptSymbol;
using zerl::OptUnit;
using zerl::ParseOutcome;

// A table whose handlers write what they are given into a log.
struct Table {
  // Each handler appends an entry ended by ';', so the log shows both which handlers ran and in
  // what order.
  std::string log;
  // The handlers capture this, so they write into the log of the Table that built them; -hidden
  // and -a=b have empty help and so are missing from kListing, and -a=b is matched as a whole
  // name, leaving a bare -a unknown.
  std::vector<OptionSpec> specs{
      {"-flag", OptUnit{[this] { log += "flag;"; }}, "Set a flag"},
      {"-n", OptInt{[this](std::int64_t n) { log += "n=" + std::to_string(n) + ";"; }}, "A number"},
      {"-s", OptString{[this](const std::string& s) { log += "s=" + s + ";"; }}, "A text"},
      {"-sym", OptSymbol{{"A", "B", "C"}, [this](const std::string& s) { log += "sym=" + s + ";"; }},
       " Pick one"},
      {"-hidden", OptUnit{[this] { log += "hidden;"; }}, ""},
      {"-a=b", OptUnit{[this] { log += "a=b;"; }}, ""},
      {"-rest",
       OptRest{[this](const std::vector<std::string>& ws) {
         log += "rest[";
         for (const auto& w : ws) log += w + ",";
         log += "];";
       }},
       "The rest of the line"},
  };
  // Gets each word not taken as an option or option argument, the empty word included.
  std::function<void(const std::string&)> anon = [this](const std::string& w) { log += "anon:" + w + ";"; };

  ParseOutcome parse(std::vector<std::string> args) {
    // parse_options treats the first element as the program name used in messages such as "prog:
    // unknown option".
    args.insert(args.begin(), "prog");
    return zerl::parse_options(args, specs, anon, "Usage: prog [options]");
  }
};

// The two built-in help options follow the table's own entries.
const std::string kListing =
    "Usage: prog [options]\n"
    "  -flag Set a flag\n"
    "  -n A number\n"
    "  -s A text\n"
    "  -sym {A|B|C} Pick one\n"
    "  -rest The rest of the line\n"
    "  -help  Display this list of options\n"
    "  --help  Display this list of options\n";

struct Case {
  std::vector<std::string> args;
  ParseOutcome::Kind kind;
  std::string message;  // the error line; the listing follows it
  std::string log;      // handlers run before the outcome
};

using K = ParseOutcome::Kind;

// Cases show that -n accepts a signed hex form and underscores, that an option expecting a value
// takes the next word even when it looks like an option, that "-s=a=b" splits at the first '=',
// that -rest swallows every later word, that -help stops parsing, and that on an error the
// handlers already run stay in the log while later ones never run.
TEST(Options, CommandLines) {
  const Case cases[] = {
      {{}, K::Done, "", ""},
      {{"x", "-flag", "", "y"}, K::Done, "", "anon:x;flag;anon:;anon:y;"},
      {{"-n", "5", "-n", "-0x10", "-n=1_000"}, K::Done, "", "n=5;n=-16;n=1000;"},
      {{"-s", "-flag", "-s=a=b", "-s="}, K::Done, "", "s=-flag;s=a=b;s=;"},
      {{"-sym", "B", "-sym=C"}, K::Done, "", "sym=B;sym=C;"},
      {{"-hidden", "-a=b"}, K::Done, "", "hidden;a=b;"},
      {{"-flag", "-rest", "a", "-n", "-bogus", "-rest=x"}, K::Done, "", "flag;rest[a,-n,-bogus,-rest=x,];"},
      {{"-rest"}, K::Done, "", "rest[];"},
      {{"-flag", "-help", "-n", "3"}, K::Help, "", "flag;"},
      {{"--help"}, K::Help, "", ""},
      {{"-flag", "-bogus", "-n", "3"}, K::Error, "prog: unknown option '-bogus'.\n", "flag;"},
      {{"-"}, K::Error, "prog: unknown option '-'.\n", ""},
      {{"-bogus=1"}, K::Error, "prog: unknown option '-bogus=1'.\n", ""},
      {{"-a"}, K::Error, "prog: unknown option '-a'.\n", ""},
      {{"-flag", "-n"}, K::Error, "prog: option '-n' needs an argument.\n", "flag;"},
      {{"-sym"}, K::Error, "prog: option '-sym' needs an argument.\n", ""},
      {{"-n", "abc"}, K::Error, "prog: wrong argument 'abc'; option '-n' expects an integer.\n", ""},
      {{"-n=12x"}, K::Error, "prog: wrong argument '12x'; option '-n=12x' expects an integer.\n", ""},
      {{"-n="}, K::Error, "prog: wrong argument ''; option '-n=' expects an integer.\n", ""},
      {{"-n", "4611686018427387904"}, K::Error,
       "prog: wrong argument '4611686018427387904'; option '-n' expects an integer.\n", ""},
      {{"-sym", "b"}, K::Error, "prog: wrong argument 'b'; option '-sym' expects one of: A B C.\n", ""},
      {{"-sym=D"}, K::Error, "prog: wrong argument 'D'; option '-sym=D' expects one of: A B C.\n", ""},
      {{"-flag=1"}, K::Error, "prog: wrong argument '1'; option '-flag=1' expects no argument.\n", ""},
      {{"-rest=x", "y"}, K::Error, "prog: wrong argument 'x'; option '-rest=x' expects no argument.\n", ""},
      {{"-help=x"}, K::Error, "prog: wrong argument 'x'; option '-help=x' expects no argument.\n", ""},
  };
  for (const Case& c : cases) {
    std::string line;
    // Each word is bracketed so empty words still show in the trace, as [].
    for (const auto& a : c.args) line += " [" + a + "]";
    SCOPED_TRACE(line);
    // A fresh Table per case keeps the logs apart.
    Table t;
    const ParseOutcome r = t.parse(c.args);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(t.log, c.log);
    // Done carries no text and status 0; Help is the listing alone with status 0; Error is the
    // error line plus the listing with status 2.
    switch (c.kind) {
      case K::Done:
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(r.status, 0);
        break;
      case K::Help:
        EXPECT_EQ(r.text, kListing);
        EXPECT_EQ(r.status, 0);
        break;
      case K::Error:
        EXPECT_EQ(r.text, c.message + kListing);
        EXPECT_EQ(r.status, 2);
        break;
    }
  }
}

TEST(Options, ListingKeepsATableHelpOption) {
  std::string log;
  // A table's own -help replaces the built-in one in both the listing and parsing, while --help is
  // still added; the -series help starts with no space, so it runs straight into the choice list.
  const std::vector<OptionSpec> specs{
      {"-series", OptSymbol{{"Castles", "Modulo"}, [](const std::string&) {}}, "Named model generation"},
      {"-help", OptUnit{[&log] { log += "own help;"; }}, "Own help"},
  };
  EXPECT_EQ(zerl::usage_text(specs, "Usage: x"),
            "Usage: x\n"
            "  -series {Castles|Modulo}Named model generation\n"
            "  -help Own help\n"
            "  --help  Display this list of options\n");
  // With no anonymous handler, nullptr is passed in place of anon.
  const ParseOutcome r = zerl::parse_options({"x", "-help"}, specs, nullptr, "Usage: x");
  EXPECT_EQ(r.kind, K::Done);
  EXPECT_EQ(log, "own help;");
  // Without an anonymous handler stray words are dropped.
  EXPECT_EQ(zerl::parse_options({"x", "stray"}, specs, nullptr, "Usage: x").kind, K::Done);
}

// An exception from a handler leaves parse_options at once, so -flag, which comes after it, never
// runs.
TEST(Options, HandlerErrorsPropagateAndStopParsing) {
  std::string log;
  const std::vector<OptionSpec> specs{
      {"-series", OptString{[](const std::string&) { throw zerl::Failure("unsupported series"); }}, "S"},
      {"-flag", OptUnit{[&log] { log += "flag;"; }}, "F"},
  };
  try {
    zerl::parse_options({"p", "-series", "nope", "-flag"}, specs, nullptr, "U");
    ADD_FAILURE() << "no error";
  } catch (const zerl::Failure& e) {
    EXPECT_EQ(e.message, "unsupported series");
  }
  EXPECT_EQ(log, "");
}

// Runs parse_command_line with standard output and error sent to files.
struct Captured {
  // Everything written to descriptors 1 and 2 during the call.
  std::string out, err;
  int status = -1;  // -1: returned normally
};

std::string slurp(std::FILE* f) {
  // Reads the file from its start and closes it, so each FILE can be read this way only once.
  std::string s;
  std::rewind(f);
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

Captured run_command_line(std::vector<const char*> argv, const std::vector<OptionSpec>& specs) {
  Captured r;
  // Flushing both the C streams and the zerl writers before redirecting keeps earlier buffered
  // output out of the capture.
  std::fflush(stdout);
  std::fflush(stderr);
  zerl::out().flush();
  zerl::err().flush();
  std::FILE* fo = std::tmpfile();
  std::FILE* fe = std::tmpfile();
  // Copies of descriptors 1 and 2 let them be put back after the call.
  const int saved_out = dup(1), saved_err = dup(2);
  dup2(fileno(fo), 1);
  dup2(fileno(fe), 2);
  try {
    zerl::parse_command_line(static_cast<int>(argv.size()), argv.data(), specs, nullptr, "Usage: p");
  } catch (const zerl::ExitRequest& e) {
    r.status = e.status;
  }
  // Flushed again before restoring, so everything parse_command_line wrote lands in the files.
  zerl::out().flush();
  zerl::err().flush();
  dup2(saved_out, 1);
  dup2(saved_err, 2);
  close(saved_out);
  close(saved_err);
  r.out = slurp(fo);
  r.err = slurp(fe);
  return r;
}

// Help goes to standard output with status 0; an error goes to standard error with status 2, named
// by argv[0] exactly as given; a successful parse returns normally and writes nothing.
TEST(Options, CommandLineWritesAndExits) {
  int n = 0;
  const std::vector<OptionSpec> specs{{"-n", OptInt{[&n](std::int64_t v) { n = static_cast<int>(v); }}, "N"}};
  const std::string listing =
      "Usage: p\n  -n N\n  -help  Display this list of options\n  --help  Display this list of options\n";

  Captured done = run_command_line({"./p", "-n=3"}, specs);
  EXPECT_EQ(done.status, -1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(done.out + done.err, "");

  Captured help = run_command_line({"./p", "--help"}, specs);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, listing);
  EXPECT_EQ(help.err, "");

  Captured bad = run_command_line({"./p", "-m"}, specs);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "./p: unknown option '-m'.\n" + listing);

  // An argv with not even a program name returns normally.
  Captured none = run_command_line({}, specs);
  EXPECT_EQ(none.status, -1);
}

}  // namespace
