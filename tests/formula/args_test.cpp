/*
 * Checks the Args command-line parser and help printer. The configuration is a string that records
 * each setter call, so a parse result shows which options fired and in what order. Each option has
 * a long name, an optional short character and a description, plus either a Param, whose setter
 * receives the next word, or a Flag. parse starts at a given index, applies each matched setter to
 * the configuration in turn, and returns either the final configuration or the first error
 * message. help writes the option table to a Writer, and these tests read that output back from a
 * temporary file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "ZerlUtilsArgs.hpp"
#include "runtime/error.hpp"
#include "runtime/writer.hpp"

namespace {

namespace Args = zerl::Args;
using Words = std::vector<std::string>;

// The configuration is a trace of the setters' calls.
using Trace = std::string;

// Every option built here takes a parameter shown as TYPE in help. Its setter appends "tag=value;"
// to the trace, so "-i a" turns the trace "start;" into "start;i=a;".
Args::Param<Trace> record(const std::string& tag) {
  return {"TYPE", [tag](const std::string& v, const Trace& t) { return t + tag + "=" + v + ";"; }};
}

// verbose has no short character, so it has no one-letter form; the case "-v" below is rejected.
const std::vector<Args::arg_option<Trace>> kOptions{
    {"input_type", 'i', "input type", record("i")},
    {"output_type", 'o', "output type", record("o")},
    {"verbose", std::nullopt, "talk", Args::Flag<Trace>{[](const Trace& t) { return t + "v;"; }}},
};

TEST(Args, CommandLines) {
  struct Case {
    Words words;  // after the program name
    bool ok;
    std::string expected;  // the trace, or the message
  };
  // An option word is matched by its long name after one or two dashes, or by its first character
  // after one dash. A short option with extra letters ("-oX") still takes the next word, and a
  // repeated option applies again in order. Failures report only the first problem, and unknown
  // option names lose their leading dashes: "--help" reports "help" and "---x" reports "-x".
  const std::vector<Case> cases{
      {{}, true, ""},
      {{"--input_type", "CGF"}, true, "i=CGF;"},
      {{"-i", "a", "--output_type", "b"}, true, "i=a;o=b;"},
      {{"-o", "-i"}, true, "o=-i;"},  // a parameter may look like an option
      {{"-oX", "CGF"}, true, "o=CGF;"},
      {{"-input_type", "x"}, true, "i=x;"},
      {{"--verbose", "-i", "a", "--verbose"}, true, "v;i=a;v;"},
      {{"-i", "a", "-i", "b"}, true, "i=a;i=b;"},
      {{"--output_type"}, false, "Parameter missing for flag \xC2\xBB--output_type\xC2\xAB"},
      {{"-i", "a", "-o"}, false, "Parameter missing for flag \xC2\xBB-o\xC2\xAB"},
      {{"-oX"}, false, "Parameter missing for flag \xC2\xBB-oX\xC2\xAB"},
      {{"--"}, false, "Unknown option -"},
      {{"---x"}, false, "Unknown option -x"},
      {{"--input_type=CGF"}, false, "Unknown option input_type=CGF"},
      {{"--help", "-i"}, false, "Unknown option help"},
      {{"--Input_type", "a"}, false, "Unknown option Input_type"},
      {{"-v"}, false, "Unknown option v"},
      {{"CGF"}, false, "Unknown argument CGF"},
      {{"-"}, false, "Unknown argument -"},
      {{""}, false, "Unknown argument "},
      {{"-i", "a", "stray", "-o", "b"}, false, "Unknown argument stray"},  // stops at the first
  };
  // Each case gets a fresh argv whose element 0 is the program name, and parsing starts at index 1
  // so that name is skipped.
  for (const Case& c : cases) {
    Words argv{"prog"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    std::string line;
    // Brackets around every word make empty words visible in the failure trace: the case {""}
    // shows as [].
    for (const std::string& w : c.words) line += "[" + w + "]";
    SCOPED_TRACE(line);
    const Args::result<Trace> r = Args::parse(argv, 1, kOptions, Trace("start;"));
    // ASSERT ends the test on a mismatch, so value() or error() is read only on the side that
    // parse reported.
    ASSERT_EQ(r.ok(), c.ok);
    if (c.ok) {
      // The initial "start;" stays at the front, so setters extend the configuration they are
      // given.
      EXPECT_EQ(r.value(), "start;" + c.expected);
    } else {
      EXPECT_EQ(r.error(), c.expected);
    }
  }
}

TEST(Args, StartIndex) {
  // The start index is the first word parsed. At 3, parsing begins at "-o", so only o=b is
  // recorded. At 5, which equals the word count, the initial empty trace comes back unchanged. At
  // 0, "prog" itself is a stray argument.
  const Words argv{"prog", "-i", "a", "-o", "b"};
  EXPECT_EQ(Args::parse(argv, 3, kOptions, Trace()).value(), "o=b;");
  EXPECT_EQ(Args::parse(argv, 5, kOptions, Trace()).value(), "");
  EXPECT_EQ(Args::parse(argv, 0, kOptions, Trace()).error(), "Unknown argument prog");
}

// When entries share a long name or short character, the earlier entry in the table handles the
// word. Both --x and -a reach "first", while --y reaches the third entry.
TEST(Args, FirstMatchingOptionWins) {
  const std::vector<Args::arg_option<Trace>> options{
      {"x", 'a', "", record("first")},
      {"x", '-', "", Args::Flag<Trace>{[](const Trace& t) { return t + "dash;"; }}},
      {"y", 'a', "", record("second")},
  };
  EXPECT_EQ(Args::parse(Words{"p", "--x", "1", "-a", "2", "--y", "3"}, 1, options, Trace()).value(),
            "first=1;first=2;second=3;");
  // Here a lone "--" matches the short character '-' and runs its flag; the default table reports
  // the same word as an unknown option.
  EXPECT_EQ(Args::parse(Words{"p", "--"}, 1, options, Trace()).value(), "dash;");
}

TEST(Args, SetterErrors) {
  // failing builds a one-option table whose setter throws an exception of the same type as its
  // argument, with the message "bad " followed by the parameter.
  const auto failing = [](auto error) {
    return std::vector<Args::arg_option<Trace>>{
        {"t", 't', "", Args::Param<Trace>{"T", [error](const std::string& v, const Trace&) -> Trace {
                                            throw decltype(error)("bad " + v);
                                          }}}};
  };
  // parse catches a ParseError thrown by a setter and returns it as the error result with the same
  // message.
  const Args::result<Trace> r =
      Args::parse(Words{"p", "-t", "x"}, 1, failing(Args::ParseError("")), Trace());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "bad x");
  // Any other exception type, here InvalidArgument, is not converted and propagates out of parse.
  EXPECT_THROW(Args::parse(Words{"p", "-t", "x"}, 1, failing(zerl::InvalidArgument("")), Trace()),
               zerl::InvalidArgument);
  EXPECT_EQ(Args::ParseError("m").report(), "Zerl.ZerlUtils.Args.ParseError(\"m\")");
}

TEST(Args, ConfigurationOfAnotherType) {
  // A plain struct works as the configuration: each setter receives it by value, changes one field
  // and returns the changed copy.
  struct Config {
    int input = 0;
    int output = 0;
  };
  const std::vector<Args::arg_option<Config>> options{
      {"input_type", 'i', "",
       Args::Param<Config>{"N", [](const std::string& v, Config c) { c.input = std::stoi(v); return c; }}},
      {"output_type", 'o', "",
       Args::Param<Config>{"N", [](const std::string& v, Config c) { c.output = std::stoi(v); return c; }}},
  };
  // Only -o fires, so input keeps the 1 from the initial Config and output becomes the parsed 7.
  const Args::result<Config> r = Args::parse(Words{"p", "-o", "7"}, 1, options, Config{1, 2});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().input, 1);
  EXPECT_EQ(r.value().output, 7);
}

// What help writes, read back from a file.
template <class C>
std::string help_text(std::size_t indent, const std::vector<Args::arg_option<C>>& options) {
  // One file per test process: ctest runs the tests side by side.
  const std::string path = ::testing::TempDir() + "zerl_args_help_" + std::to_string(::getpid()) + ".txt";
  {
    // The writer is closed before the file is read, so everything help wrote is in the file. The
    // inner scopes also close the input stream before the file is removed.
    std::unique_ptr<zerl::Writer> w = zerl::Writer::open_file(path);
    Args::help(*w, indent, options);
    w->close();
  }
  std::string text;
  {
    // Binary mode reads the newlines byte for byte.
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove(path.c_str());
  return text;
}

TEST(Args, HelpOfTheConverters) {
  // The setters return the trace unchanged; help uses only the names, descriptions and parameter
  // names.
  const auto param = [](const std::string& name) {
    return Args::Param<Trace>{name, [](const std::string&, const Trace& t) { return t; }};
  };
  const std::vector<Args::arg_option<Trace>> options{
      {"input_type", 'i', "input model type", param("MODELTYPE")},
      {"output_type", 'o', "output model type", param("MODELTYPE")},
  };
  // With indent 11, each option line starts with 11 spaces and each description line with 13, and
  // a Param adds its name after the short form.
  EXPECT_EQ(help_text(11, options),
            "           --input_type,-i MODELTYPE\n"
            "             input model type\n"
            "           --output_type,-o MODELTYPE\n"
            "             output model type\n");
}

TEST(Args, HelpLayout) {
  const auto flag = Args::Flag<Trace>{[](const Trace& t) { return t; }};
  // The table covers descriptions with several lines, none, and a trailing newline. It also has an
  // option without a short form, a Param with a null setter, and short characters that need
  // escaping.
  const std::vector<Args::arg_option<Trace>> options{
      {"multi", 'm', "one\ntwo", flag},
      {"empty", std::nullopt, "", flag},
      {"trailing", '"', "end\n", Args::Param<Trace>{"P", nullptr}},
      {"quote", '\'', "", flag},
      {"backslash", '\\', "", flag},
      {"newline", '\n', "", flag},
      {"tab", '\t', "", flag},
      {"control", '\x01', "", flag},
      {"high", '\xE9', "", flag},
  };
  // An empty description still gives one indented empty line, and a trailing newline gives one
  // more. Quote, backslash, newline and tab get backslash escapes. The bytes 0x01 and 0xE9 print
  // as a backslash and three decimal digits: \001 and \233.
  EXPECT_EQ(help_text(1, options),
            " --multi,-m\n"
            "   one\n"
            "   two\n"
            " --empty\n"
            "   \n"
            " --trailing,-\" P\n"
            "   end\n"
            "   \n"
            " --quote,-\\'\n"
            "   \n"
            " --backslash,-\\\\\n"
            "   \n"
            " --newline,-\\n\n"
            "   \n"
            " --tab,-\\t\n"
            "   \n"
            " --control,-\\001\n"
            "   \n"
            " --high,-\\233\n"
            "   \n");
  // An empty table writes nothing, not even a newline.
  EXPECT_EQ(help_text(0, std::vector<Args::arg_option<Trace>>{}), "");
}

}  // namespace
