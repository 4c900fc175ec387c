// The registration of the twelve generators, and the generators run as a
// stand-alone program: their help, their errors and their games.
#include <gtest/gtest.h>

#include "paritygame/support.hpp"
#include "support.hpp"
#include "support/process.hpp"
#include "vozerezu/info.hpp"

namespace zerl {
namespace {

// Checks the generator registry and the stand-alone probe program. The first test folds over the
// registry, which hands each generator, its name and its description to the function along with
// the accumulator. It expects twelve entries in name order and shows that registering a name twice
// fails. The other tests run the probe as a child process. Words a generator refuses print its
// title and usage to standard output with status 1. Exceptions that nothing catches print a fatal
// error to standard error with status 2. Valid words print the game with status 0.
TEST(Registration, TwelveGeneratorsInNameOrder) {
  test::start_collection();
  const auto entries = Generators::fold_generators(
      [](const Generatorregistry::game_generator&, const std::string& name, const std::string& description,
         std::vector<std::string> acc) {
        // acc arrives by value, so each call appends to its own copy and returns it to be passed
        // to the next generator.
        acc.push_back(name);
        acc.back() += ": ";
        acc.back() += description;
        return acc;
      },
      std::vector<std::string>{});
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "cliquegame: Clique Game",
                         "clusteredrg: Clustered Random Game",
                         "elevatorvergm: Elevator Verification Game",
                         "jurdzinskigame: Jurdzinski Game",
                         "laddergame: Ladder Game",
                         "langincl: Language Inclusion Problem Game",
                         "modelcheckerladder: Model Checker Ladder",
                         "randomgame: Random Game",
                         "recursivedullgame: Recursive Dull Game",
                         "recursiveladder: Recursive Ladder Game",
                         "steadygame: Steady Game",
                         "towersofhanoi: Towers of Hanoi Reachability Game",
                     }));
  // Lookup uses the exact registered name, so the longer name in the clustered generator's usage
  // is unknown.
  EXPECT_FALSE(Generators::mem_generator("clusteredrandomgame"));
  // An existing name is refused whatever function and description come with it.
  EXPECT_EQ(Paritygame::test::error_of([] {
              Generators::register_generator(Generators::find_generator("cliquegame").first, "laddergame", "x");
            }),
            "Failure(\"generator `laddergame' already registered!\\n\")");
}

// Each usage text must match byte for byte after the title, including trailing spaces and the
// final blank line.
const std::string kLadder = "Usage: laddergame n\n\n       where n = n-th ladder game\n\n";
const std::string kRandom =
    "Usage: randomgame n p l h [x]\n\n"
    "       where n = Number of nodes\n"
    "             p = Highest possibly occurring priority\n"
    "             l = Lowest possible out-degree\n"
    "             h = Highest possible out-degree\n"
    "             x = disable self-cycles\n\n";
// The usage names clusteredrandomgame, though the generator is registered and run as clusteredrg.
const std::string kClustered =
    "Usage: clusteredrandomgame n p l h r a b x y\n\n"
    "       where n = Number of nodes\n"
    "             p = Highest possibly occurring priority\n"
    "             l = Lowest possible out-degree in the lowest layer\n"
    "             h = Highest possible out-degree in the lowest layer\n"
    "             r = Recursion depth\n"
    "             a = Lowest possible recursion breadth\n"
    "             b = Highest possible recursion breadth\n"
    "             x = Lowest possible inter-connection edges\n"
    "             y = Highest possible inter-connection edges\n\n";
// Only self adds the loops. The structured tests show that any other second word just leaves them
// out.
const std::string kClique =
    "Usage: cliquegame n <cycles>\n\n"
    "       where n = Number of nodes\n"
    "             <cycles> is either the string > self < or absent\n\n";
const std::string kModelchecker =
    "Usage: modelcheckerladder n\n\n       where n = n-th model checker ladder game\n\n";
const std::string kRecursiveLadder = "Usage: recursiveladder n\n\n       where n = n-th recursive ladder game\n\n";
const std::string kSteady =
    "Usage: steadygame n l h x y\n\n"
    "       where n = Number of nodes\n"
    "             l = Lowest possible out-degree\n"
    "             h = Highest possible out-degree\n"
    "             x = Lowest possible in-degree\n"
    "             y = Highest possible in-degree\n\n";
const std::string kJurdzinski =
    "Usage: jurdzinskigame h w\n\n"
    "       generates the Jurdzinski game of height h and width w for h,w >= 0\n"
    "       as a max-parity game\n\n";
// The two words in this usage are -u and the storey count. The tests below show that the count
// must be a number, and that 0 gets past the check and fails later.
const std::string kElevator =
    "Usage: elevatorverificationgame [-u] n \n\n"
    "       where n = Number of storeys that the elevator serves (>= 1)\n"
    "             the optional argument -u causes the elevator to be unfair "
    "(and thus not have the desired property\n\n";
const std::string kHanoi =
    "Usage: towersofhanoi n \n\n       where n = number of levels that the tower to be moved has (>= 1)\n\n";
const std::string kLangincl =
    "Usage: langincl n [m]\n\n"
    "       where n = number of alphabet symbols for the language of infinitely many repetitions'\n"
    "             m = length of parts with repeated symbols (>=2), default is 2\n\n";

// One refused command: words holds the generator's name first, title goes to Info::get_title, and
// usage points at one of the shared texts above.
struct HelpCase {
  std::vector<std::string> words;  // the generator's name first
  const char* title;
  const std::string* usage;
};

TEST(Registration, WordsThatAreRefusedShowTheHelp) {
  // Refusals cover too few or too many words, a word that is not a number, and values out of
  // range. Examples are a recursion depth of -1, a lowest out-degree of 0 for steadygame, a height
  // of -1 for jurdzinskigame, and 0 discs for towersofhanoi.
  const HelpCase cases[] = {
      {{"laddergame"}, "Ladder Game Generator", &kLadder},
      {{"laddergame", "1", "2"}, "Ladder Game Generator", &kLadder},
      {{"randomgame", "1", "2", "3"}, "Random Game Generator", &kRandom},
      {{"randomgame", "1", "2", "3", "4", "5", "6"}, "Random Game Generator", &kRandom},
      {{"clusteredrg", "1"}, "Clustered Random Game Generator", &kClustered},
      {{"clusteredrg", "4", "1", "1", "1", "-1", "1", "2", "0", "0"}, "Clustered Random Game Generator", &kClustered},
      {{"cliquegame"}, "Clique Game Generator", &kClique},
      {{"cliquegame", "many"}, "Clique Game Generator", &kClique},
      {{"modelcheckerladder"}, "Modelchecker Ladder Game Generator", &kModelchecker},
      {{"modelcheckerladder", "-1"}, "Modelchecker Ladder Game Generator", &kModelchecker},
      {{"recursiveladder", "1", "1"}, "Recursive Ladder Game Generator", &kRecursiveLadder},
      {{"steadygame", "1", "1", "1", "1"}, "Steady Game Generator", &kSteady},
      {{"steadygame", "3", "0", "0", "1", "1"}, "Steady Game Generator", &kSteady},
      {{"jurdzinskigame", "1"}, "Jurdzinski Game Generator", &kJurdzinski},
      {{"jurdzinskigame", "1", "x"}, "Jurdzinski Game Generator", &kJurdzinski},
      {{"jurdzinskigame", "-1", "0"}, "Jurdzinski Game Generator", &kJurdzinski},
      {{"elevatorvergm"}, "Elevator Verification Game Generator", &kElevator},
      {{"elevatorvergm", "-u"}, "Elevator Verification Game Generator", &kElevator},
      {{"elevatorvergm", "-u", "two"}, "Elevator Verification Game Generator", &kElevator},
      {{"elevatorvergm", "1", "2", "3"}, "Elevator Verification Game Generator", &kElevator},
      {{"towersofhanoi", "0"}, "Towers of Hanoi Reachability Game Generator", &kHanoi},
      {{"towersofhanoi", "x"}, "Towers of Hanoi Reachability Game Generator", &kHanoi},
      {{"towersofhanoi", "1", "2"}, "Towers of Hanoi Reachability Game Generator", &kHanoi},
      {{"langincl"}, "Language Inclusion Problem Game Generator", &kLangincl},
      {{"langincl", "1", "2", "3"}, "Language Inclusion Problem Game Generator", &kLangincl},
  };
  for (const HelpCase& c : cases) {
    // run_process starts the program named by PG_GENERATOR_PROBE with these words and collects its
    // output, its error text and its exit status.
    const auto r = test::run_process(PG_GENERATOR_PROBE, c.words);
    // The word count is added because several cases share a generator name.
    EXPECT_EQ(r.out, Info::get_title(c.title) + *c.usage) << c.words[0] << " " << c.words.size();
    EXPECT_EQ(r.err, "") << c.words[0];
    EXPECT_EQ(r.status, 1) << c.words[0];
  }
}

TEST(Registration, ErrorsThatNothingHandles) {
  // These words pass the generators' own checks and fail deeper. Examples are a negative size
  // reaching Array.make or List.init, a part length of 0 reaching a division, and an unknown
  // generator name reaching the lookup. recursivedullgame reports a wrong word count as a failure,
  // not with its usage.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"laddergame", "x"}, "Failure(\"int_of_string\")"},
      {{"randomgame", "5", "1", "1", "1e3"}, "Failure(\"int_of_string\")"},
      {{"langincl", "1", "two"}, "Failure(\"int_of_string\")"},
      {{"recursivedullgame"}, "Failure(\"specify index of game\")"},
      {{"recursivedullgame", "1", "2"}, "Failure(\"specify index of game\")"},
      {{"recursivedullgame", "-1"}, "Invalid_argument(\"List.init\")"},
      {{"laddergame", "-1"}, "Invalid_argument(\"Array.make\")"},
      {{"cliquegame", "-2"}, "Invalid_argument(\"Array.make\")"},
      {{"randomgame", "3", "1", "4", "4"}, "Dsmaths.RandomUtils.Not_Enough_Choices"},
      {{"langincl", "1", "0"}, "Division_by_zero"},
      {{"elevatorvergm", "0"}, "Invalid_argument(\"String.make\")"},
      {{"nosuchgame"}, "Not_found"},
  };
  for (const auto& [words, report] : cases) {
    const auto r = test::run_process(PG_GENERATOR_PROBE, words);
    EXPECT_EQ(r.out, "") << words[0];
    // The report names the uncaught exception and its argument and ends with a newline.
    EXPECT_EQ(r.err, "Fatal error: exception " + report + "\n") << words[0];
    EXPECT_EQ(r.status, 2) << words[0];
  }
}

TEST(Registration, StandAloneProgramPrintsTheGame) {
  const auto r = test::run_process(PG_GENERATOR_PROBE, {"laddergame", "1"});
  // The probe's header number equals the node count: 2 for this two-node ladder, and 9 for the
  // nine Hanoi positions below.
  EXPECT_EQ(r.out, "parity 2;\n0 0 0 0,1 \"0\";\n1 1 1 0,1 \"1\";\n");
  EXPECT_EQ(r.status, 0);
  // +0x2 is read as 2, since 9 = 3^2 positions result, so a signed hexadecimal word is accepted as
  // a number.
  EXPECT_EQ(test::run_process(PG_GENERATOR_PROBE, {"towersofhanoi", "+0x2"}).out.substr(0, 10), "parity 9;\n");
}

}  // namespace
}  // namespace zerl
