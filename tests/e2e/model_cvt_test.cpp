// zerl-model-cvt run as a process: the conversions, the usage text, option
// errors, refused conversions, bad models and odd input bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/process.hpp"

namespace zerl {
namespace {

// The path of the converter run by every case.
const std::string kProgram = MODEL_CVT;

// Printed to standard output, not standard error, after a parser message and an empty line; such
// runs exit with 1.
const std::string kUsage =
    "zerl-model-cvt OPTIONS\n"
    "Reads the input model from STDIN and outputs the resulting model to STDOUT\n"
    "\n"
    "Options:\n"
    "           --input_type,-i MODELTYPE\n"
    "             input model type\n"
    "           --output_type,-o MODELTYPE\n"
    "             output model type\n";

// The standard error text of a run that ends with an uncaught exception and status 2.
std::string fatal(const std::string& report) { return "Fatal error: exception " + report + "\n"; }

// The message of the option parser, an empty line and the usage text.
std::string usage_after(const std::string& message) { return message + "\n\n" + kUsage; }

// Two players at s0, one at s1.
const std::string kCgf =
    "[ s0: ( { p }, ( 2, 2, [ ( 1, 1 ): s0, ( 1, 2 ): s0, ( 2, 1 ): s0, ( 2, 2 ): s1 ] ) ),\n"
    "  s1: ( { }, ( 1, [ ( 1 ): s0 ] ) ) ]\n";

// kCgf read and printed again as CGF: an empty set prints as "{  }" and the text has no final
// newline.
const std::string kCgfPrinted =
    "[\n"
    "  s0:\n"
    "    ( { p },\n"
    "      ( 2, 2, [ ( 1, 1 ): s0, ( 1, 2 ): s0, ( 2, 1 ): s0, ( 2, 2 ): s1 ] ) ),\n"
    "  s1: ( {  }, ( 1, [ ( 1 ): s0 ] ) )\n"
    "]";

// The EF form of kCgf, the default output; e.g. { 1 } is effective for { s0 } because both results
// of player 1's move 1 are s0, and the empty coalition only for { s0, s1 }.
const std::string kEf =
    "[\n"
    "  s0:\n"
    "    ( { p },\n"
    "      [\n"
    "        {  }: { { s0, s1 } },\n"
    "        { 2 }: { { s0 } },\n"
    "        { 1 }: { { s0 } },\n"
    "        { 2, 1 }: { { s0 }, { s1 } } ] ),\n"
    "  s1: ( {  }, [ {  }: { { s0 } }, { 1 }: { { s0 } } ] )\n"
    "]";

// kEf read back: every set literal is built again, in reverse order.
const std::string kEfReprinted =
    "[\n"
    "  s0:\n"
    "    ( { p },\n"
    "      [\n"
    "        {  }: { { s1, s0 } },\n"
    "        { 2 }: { { s0 } },\n"
    "        { 1 }: { { s0 } },\n"
    "        { 1, 2 }: { { s1 }, { s0 } } ] ),\n"
    "  s1: ( {  }, [ {  }: { { s0 } }, { 1 }: { { s0 } } ] )\n"
    "]";

// Two players in both worlds, for the export.
const std::string kCgf2 =
    "[ s1: ( { p }, ( 2, 1, [ ( 1, 1 ): s2, ( 2, 1 ): s1 ] ) ),\n"
    "  s2: ( { q, p }, ( 1, 1, [ ( 1, 1 ): s1 ] ) ) ]\n";

// The ISPL text for kCgf2: one world value per state, agents ag1 and ag2 with actions a1, a2 for
// their moves, one Evolution line per move, propositions as Evaluation rules and a group per
// coalition.
const std::string kIspl =
    "Semantics = SingleAssignment;\n"
    "Agent Environment\n"
    "  Obsvars: world : { s1, s2 }; q : boolean; p : boolean; end Obsvars \n"
    "  \n"
    "  \n"
    "  Actions = { nop }; \n"
    "  Protocol: Other : { nop };  end Protocol \n"
    "  Evolution:\n"
    "    world = s2 if (world = s1 and (ag2.Action = a1 and ag1.Action = a1));\n"
    "    world = s1 if (world = s1 and (ag2.Action = a1 and ag1.Action = a2));\n"
    "    world = s1 if (world = s2 and (ag2.Action = a1 and ag1.Action = a1));\n"
    "    end Evolution\n"
    "end Agent\n"
    "Agent ag1\n"
    "  Lobsvars = {  };\n"
    "  Vars: novar : { noval }; end Vars \n"
    "  \n"
    "  Actions = { a1, a2 }; \n"
    "  Protocol:\n"
    "    Environment.world = s1 : { a1, a2 };\n"
    "    Environment.world = s2 : { a1 };\n"
    "     end Protocol \n"
    "  Evolution: novar = noval if novar = noval; end Evolution\n"
    "end Agent\n"
    "Agent ag2\n"
    "  Lobsvars = {  };\n"
    "  Vars: novar : { noval }; end Vars \n"
    "  \n"
    "  Actions = { a1 }; \n"
    "  Protocol: Environment.world = s1 : { a1 }; Environment.world = s2 : { a1 }; \n"
    "    end Protocol \n"
    "  Evolution: novar = noval if novar = noval; end Evolution\n"
    "end Agent\n"
    "Evaluation\n"
    "  q if Environment.world = s2;\n"
    "  p if (Environment.world = s1 or Environment.world = s2);\n"
    "end Evaluation\n"
    "InitStates Environment.world = s1;\n"
    "end InitStates\n"
    "Groups g_2 = { ag2 }; g_1_2 = { ag1, ag2 }; g_1 = { ag1 }; end Groups\n";

// One run: a label for failures, the arguments, the text fed to standard input and the three
// expected results.
struct Case {
  const char* what;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

// Feeds c.input to the process as its standard input and compares output, error text and status.
void check(const Case& c) {
  const test::ProcessResult r = test::run_process(kProgram, c.args, c.input);
  EXPECT_EQ(r.out, c.out) << c.what;
  EXPECT_EQ(r.err, c.err) << c.what;
  EXPECT_EQ(r.status, c.status) << c.what;
}

// Without options the input is read as CGF and written as EF; an unbracketed pair list is printed
// from its last pair first, and anything after the closing bracket, even a CR or a non-ASCII byte,
// is ignored.
TEST(ModelCvt, Conversions) {
  const Case cases[] = {
      {"default is CGF to EF", {}, kCgf, kEf, "", 0},
      {"explicit CGF to EF", {"--input_type", "CGF", "--output_type", "EF"}, kCgf, kEf, "", 0},
      {"CGF to CGF", {"-o", "CGF"}, kCgf, kCgfPrinted, "", 0},
      {"CGF to MCMAS", {"-o", "MCMAS"}, kCgf2, kIspl, "", 0},
      {"EF to EF", {"-i", "EF"}, kEf, kEfReprinted, "", 0},
      {"MCMAS to MCMAS reads and prints a model", {"-i", "MCMAS", "-o", "MCMAS"}, "[ a: (* c *) 1 ]", "[ a: 1\n]", "", 0},
      {"the last occurrence wins", {"-o", "EF", "-o", "CGF"}, kCgf, kCgfPrinted, "", 0},
      {"-oX selects -o", {"-oX", "CGF"}, kCgf, kCgfPrinted, "", 0},
      {"the pair list is built from its last pair", {"-o", "CGF"}, "a: 1\nb: 2", "[ b: 2, a: 1\n]", "", 0},
      {"the empty model", {}, "[]", "[ \n]", "", 0},
      {"text after the bracketed model is not read", {"-i", "EF"}, "[ a: 1 ] ) x \377\r\n", "[ a: 1\n]", "", 0},
      {"CR after the bracket", {"-o", "CGF"}, "[ a: 1 ]\r\n", "[ a: 1\n]", "", 0},
  };
  for (const Case& c : cases) check(c);
}

// Option errors print the parser's message with leading dashes stripped, then the usage, on
// standard output with status 1 before the model is read; an unknown type name is instead a fatal
// error with status 2, checked before the model is read and case-sensitive.
TEST(ModelCvt, CommandLineErrors) {
  const Case cases[] = {
      {"help is no option", {"--help"}, kCgf, usage_after("Unknown option help"), "", 1},
      {"unknown short option", {"-x"}, kCgf, usage_after("Unknown option x"), "", 1},
      {"two dashes", {"--"}, kCgf, usage_after("Unknown option -"), "", 1},
      {"no equals form", {"--input_type=CGF"}, kCgf, usage_after("Unknown option input_type=CGF"), "", 1},
      {"a bare word", {"CGF"}, kCgf, usage_after("Unknown argument CGF"), "", 1},
      {"missing parameter", {"-i"}, kCgf, usage_after("Parameter missing for flag \xC2\xBB-i\xC2\xAB"), "", 1},
      {"missing long parameter", {"-o", "EF", "--output_type"}, kCgf,
       usage_after("Parameter missing for flag \xC2\xBB--output_type\xC2\xAB"), "", 1},
      {"options come before the model", {"-x"}, "(", usage_after("Unknown option x"), "", 1},
      {"type names are case-sensitive", {"-i", "cgf"}, kCgf, "",
       fatal("Invalid_argument(\"Unsupported model type: cgf\")"), 2},
      {"an option word as parameter", {"-o", "-i"}, kCgf, "", fatal("Invalid_argument(\"Unsupported model type: -i\")"),
       2},
      {"type names before the model", {"-o", "ISPL"}, "", "",
       fatal("Invalid_argument(\"Unsupported model type: ISPL\")"), 2},
  };
  for (const Case& c : cases) check(c);
}

// The model is parsed before the conversion is checked, so bad input reports the parser error
// rather than the refused pair.
TEST(ModelCvt, RefusedConversions) {
  const Case cases[] = {
      {"EF to CGF", {"-i", "EF", "-o", "CGF"}, kEf, "", fatal("Failure(\"Unsupported conversion from EF to CGF\")"), 2},
      {"MCMAS to EF", {"-i", "MCMAS"}, kCgf, "", fatal("Failure(\"Unsupported conversion from MCMAS to EF\")"), 2},
      {"EF to MCMAS", {"-i", "EF", "-o", "MCMAS"}, kEf, "",
       fatal("Failure(\"Unsupported conversion from EF to MCMAS\")"), 2},
      {"the model is read first", {"-i", "EF", "-o", "CGF"}, "{", "",
       fatal("Failure(\"Parser error at offset 0: syntax error.\")"), 2},
  };
  for (const Case& c : cases) check(c);
}

// Parse offsets count from the start of the input: "  { 1 }" fails at offset 2, after the two
// spaces.
TEST(ModelCvt, BadModels) {
  // The report for a CGF world whose shape the EF conversion cannot match.
  const std::string ef_match = "File \"src/EffectivityFrames\", line 211, characters 6-11: Pattern matching failed";
  const Case cases[] = {
      {"empty input", {}, "", "", fatal("Failure(\"Parser error at offset 0: syntax error.\")"), 2},
      {"a set is no model", {}, "  { 1 }", "", fatal("Failure(\"Parser error at offset 2: syntax error.\")"), 2},
      {"unclosed map", {"-i", "EF"}, "[ a: 1", "", fatal("Failure(\"Parser error at offset 7: syntax error.\")"), 2},
      {"a key repeated in the pair list, final newline added", {"-i", "EF"}, "a: 1 a: 1", "",
       fatal("Failure(\"double definition at offset 10:\")"), 2},
      {"a key bound twice in brackets", {"-i", "EF"}, "[ a: 1, a: 2 ]", "",
       fatal("Failure(\"double definition a: 1 and -> 2\")"), 2},
      {"bad escape", {"-i", "EF"}, "[ a: \"x\\q\" ]", "", fatal("Failure(\"Illegal string character: \\\\\")"), 2},
      {"unterminated string", {"-i", "EF"}, "[ a: \"x", "", fatal("Failure(\"String is not terminated\")"), 2},
      {"integer out of range", {"-i", "EF"}, "[ a: 99999999999999999999 ]", "", fatal("Failure(\"int_of_string\")"),
       2},
      {"CR LF inside the model", {"-i", "EF"}, "[ a: 1,\r\n  b: 2 ]\r\n", "", fatal("Failure(\"lexing: empty token\")"),
       2},
      {"CR LF pair list", {"-i", "EF"}, "a: 1\r\nb: 2\r\n", "", fatal("Failure(\"lexing: empty token\")"), 2},
      // CGF to EF on other shapes.
      {"world is no pair", {}, "[ s0: s1 ]", "", fatal(ef_match), 2},
      {"game form is no tuple", {}, "[ s0: ( { }, s1 ) ]", "", fatal("Invalid_argument(\"Tuple expected\")"), 2},
      {"a move without result", {}, "[ s0: ( { }, ( 2, [ ( 1 ): s0 ] ) ) ]", "",
       fatal("Failure(\"Invalid concurrent game frame: No result for move: ( 2\\n)\")"), 2},
      // CGF to MCMAS on other shapes.
      {"no worlds", {"-o", "MCMAS"}, "[ ]", "", fatal("Failure(\"hd\")"), 2},
      {"fewer players in a later world", {"-o", "MCMAS"}, kCgf, "",
       fatal("File \"src/ModelCompat\", line 63, characters 6-11: Pattern matching failed"), 2},
      {"world is no pair for the export", {"-o", "MCMAS"}, "[ s1: s1 ]", "",
       fatal("File \"src/ModelCompat\", line 44, characters 4-9: Pattern matching failed"), 2},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace zerl
