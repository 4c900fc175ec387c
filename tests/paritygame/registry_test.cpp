// The generator registry, the number words and the help convention.
#include <gtest/gtest.h>

#include "paritygame/generatorregistry.hpp"
#include "support.hpp"
#include "support/process.hpp"
#include "vozerezu/info.hpp"

namespace zerl::Generatorregistry {
namespace {

using Paritygame::test::error_of;

// The generator registered under every name: it ignores the words' contents and makes a game with
// one cell per argument word.
Paritygame::paritygame sized(const std::vector<std::string>& words) {
  return Paritygame::pg_create(static_cast<std::int64_t>(words.size()));
}

// The registry is process-wide: one test fills it.
TEST(Registry, RegistersLooksUpAndVisitsInNameOrder) {
  // The registration order differs from name order, so the fold and visit checks show sorting by
  // name.
  for (const char* name : {"laddergame", "clusteredrg", "randomgame", "cliquegame"}) {
    register_generator(sized, name, std::string(name) + " description");
  }
  EXPECT_TRUE(mem_generator("clusteredrg"));
  // Lookup is by exact name: a longer name that begins the same is not found.
  EXPECT_FALSE(mem_generator("clusteredrandomgame"));
  const generator_entry& e = find_generator("randomgame");
  EXPECT_EQ(e.second, "randomgame description");
  // Calling the stored generator with two words yields a game of size 2.
  EXPECT_EQ(Paritygame::pg_size(e.first({"a", "b"})), 2u);
  EXPECT_EQ(error_of([] { find_generator("ladder"); }), "Not_found");

  EXPECT_EQ(error_of([] { register_generator(sized, "laddergame", "again"); }),
            "Failure(\"generator `laddergame' already registered!\\n\")");
  EXPECT_EQ(find_generator("laddergame").second, "laddergame description");

  auto names = fold_generators(
      [](const game_generator&, const std::string& name, const std::string&, std::vector<std::string> acc) {
        acc.push_back(name);
        return acc;
      },
      std::vector<std::string>{});
  // The fold visits names in ascending order, whatever the registration order.
  EXPECT_EQ(names, (std::vector<std::string>{"cliquegame", "clusteredrg", "laddergame", "randomgame"}));
  std::vector<std::string> visited;
  enum_generators([&](const game_generator&, const std::string& name, const std::string& description) {
    visited.push_back(name + ": " + description);
  });
  EXPECT_EQ(visited.front(), "cliquegame: cliquegame description");
  EXPECT_EQ(visited.size(), 4u);
}

TEST(Registry, NumberWords) {
  // Accepted are a sign, the prefixes 0x, 0o and 0b in either case, underscores after the first
  // digit, and values up to 4611686018427387903, which is 2^62 - 1.
  const std::pair<const char*, std::int64_t> good[] = {
      {"12", 12}, {"-7", -7}, {"+7", 7}, {"0x1F", 31}, {"-0X10", -16}, {"0o17", 15}, {"0B101", 5}, {"1_000", 1000},
      {"4611686018427387903", 4611686018427387903},
  };
  for (const auto& [word, value] : good) EXPECT_EQ(read_number(word), value) << word;
  // Rejected are the empty word, letters, a fraction, a leading space, a bare prefix, a leading
  // underscore, 2^62, and trailing letters.
  for (const char* word : {"", "x", "1.5", " 1", "0x", "_1", "4611686018427387904", "12a"}) {
    EXPECT_EQ(error_of([&] { read_number(word); }), "Failure(\"int_of_string\")") << word;
  }
}

TEST(Registry, HelpGoesToStandardOutputWithStatusOne) {
  // The probe's help mode writes the title and the usage lines to standard output and exits with
  // status 1.
  auto r = zerl::test::run_process(PG_PROBE, {"help"});
  EXPECT_EQ(r.out, Info::get_title("Ladder Game Generator") + "Usage: laddergame n\n\nA ladder.\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1);

  // A failure in the job is reported on standard error as an uncaught exception, with status 2 and
  // nothing on standard output.
  auto bad = zerl::test::run_process(PG_PROBE, {"number", "x"});
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "Fatal error: exception Failure(\"int_of_string\")\n");
  EXPECT_EQ(bad.status, 2);
}

}  // namespace
}  // namespace zerl::Generatorregistry
