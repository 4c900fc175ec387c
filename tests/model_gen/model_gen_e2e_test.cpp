// zerl-model-gen run as a process: help and option errors, the errors of
// the jobs, random models of every kind of frame read back and checked for
// their shape, and the named systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Model.hpp"
#include "ModelParser.hpp"
#include "support/process.hpp"

namespace zerl {
namespace {

using test::ProcessResult;
using Elems = std::vector<functor_element>;
using Bindings = std::vector<std::pair<functor_element, functor_element>>;

// Path of the program under test, from the MODEL_GEN macro.
const std::string kProgram = MODEL_GEN;

// Runs the program with args and captures standard output, standard error and the exit status.
ProcessResult run(const std::vector<std::string>& args) { return test::run_process(kProgram, args); }

// Command text used only in failure messages; arguments are joined with blanks and not quoted.
std::string command(const std::vector<std::string>& args) {
  std::string c = "zerl-model-gen";
  for (const auto& a : args) c += " " + a;
  return c;
}

// Exact help text: it goes to standard output for -help, and follows the error line on standard
// error for option errors.
const std::string kHelp =
    "Usage: zerl-model-gen\n"
    "  -atoms Amount of atoms in the models\n"
    "  -mono Set to monomodal\n"
    "  -agents Number of agents for model\n"
    "  -states Number of states\n"
    "  -actions Maximum number of actions per agent\n"
    "  -game Whether to generate parity game style models\n"
    "  -frame Frame on which the model is based\n"
    "  -series {Castles|CGFCastles|Modulo|CGFModulo}Named model generation\n"
    "  -pggame Build game from a vozerezu named game generator by inventing the missing coalgebra "
    "structure. Has to be used as the last option as the rest of the arguments form the arguments for "
    "the generator.\n"
    "  -short Generate a game with a short solution to enable on the fly speedup\n"
    "  -help  Display this list of options\n"
    "  --help  Display this list of options\n";

// Shape of an uncaught error: a fixed prefix, the report, then a newline.
std::string fatal(const std::string& report) { return "Fatal error: exception " + report + "\n"; }

// A model read back with the project's reader.
functor_element read(const std::string& text) {
  // Model_init runs before every parse, so read works whatever order the tests run in.
  Model_init();
  return ModelParser::model_of_text(text);
}

// A successful run's model.
functor_element model_of(const std::vector<std::string>& args) {
  // A run must succeed with nothing on standard error.
  const ProcessResult r = run(args);
  EXPECT_EQ(r.status, 0) << command(args) << "\n" << r.err;
  EXPECT_EQ(r.err, "") << command(args);
  // The model is printed without a final newline, so output ending in '\n' is a failure.
  EXPECT_FALSE(!r.out.empty() && r.out.back() == '\n') << command(args) << ": no newline after the model";
  // The output is parsed even after a failed check, so later expectations still report something.
  return read(r.out);
}

// Key-value pairs in table order. Any kind other than Func records a failure and yields no
// bindings, so callers loop over nothing.
Bindings bindings(const functor_element& f) {
  EXPECT_EQ(f.kind(), FeKind::Func);
  Bindings b;
  if (f.kind() == FeKind::Func)
    f.table().iter([&](const functor_element& k, const functor_element& v) { b.emplace_back(k, v); });
  return b;
}

// Elements of a tuple or set in stored order. On the wrong kind, records a failure and returns an
// empty list.
Elems elems(const functor_element& v, FeKind kind) {
  EXPECT_EQ(v.kind(), kind) << string_of_fe(v);
  if (v.kind() != kind) return {};
  return Elems(v.elements().begin(), v.elements().end());
}

// prefix and i in decimal.
std::string name(const std::string& prefix, std::int64_t i) {
  std::string r = prefix;
  r += std::to_string(i);
  return r;
}

// prefix0 .. prefix(n-1) in order; names("s", 3) is s0, s1, s2, and n <= 0 gives none.
std::vector<std::string> names(const std::string& prefix, std::int64_t n) {
  std::vector<std::string> r;
  for (std::int64_t i = 0; i < n; ++i) r.push_back(name(prefix, i));
  return r;
}

std::set<std::string> name_set(const std::string& prefix, std::int64_t n) {
  const std::vector<std::string> l = names(prefix, n);
  return {l.begin(), l.end()};
}

// Non-id elements become "?", so they fail a later membership check instead of stopping the test.
std::set<std::string> ids(const Elems& es) {
  std::set<std::string> r;
  for (const auto& e : es) r.insert(e.kind() == FeKind::Id ? e.id() : "?");
  return r;
}

bool subset_of(const std::set<std::string>& a, const std::set<std::string>& b) {
  for (const auto& x : a)
    if (!b.count(x)) return false;
  return true;
}

// Exact sum of rationals.
struct Sum {
  __int128 num = 0, den = 1;
  void add(std::int64_t n, std::int64_t d) {
    num = num * d + n * den;
    den *= d;
    // Euclid's algorithm on |num| and den: each step moves b into a and a mod b into b, until b is
    // 0 and a holds the gcd.
    __int128 a = num < 0 ? -num : num, b = den;
    while (b != 0) a = std::exchange(b, a % b);
    // With num = 0 the gcd is den, so the result is 0/1.
    if (a > 1) num /= a, den /= a;
  }
  // True for num equal to den, whether or not the fraction was reduced.
  bool is_one() const { return num == den; }
};

// What every random model shares: worlds s0 .. s(n-1) in order, each
// mapped to ( atoms, structure ), with plain or game atoms; the structures
// go to check in world order.
struct ModelShape {
  std::int64_t worlds;
  std::int64_t atoms;
  bool game;
};

template <class Check>
void check_model(const functor_element& m, const ModelShape& shape, Check&& check) {
  const Bindings ws = bindings(m);
  std::vector<std::string> keys;
  for (const auto& [w, v] : ws) keys.push_back(w.kind() == FeKind::Id ? w.id() : "?");
  // Keys must be exactly s0..s(n-1) in table order. A failed ASSERT returns only from check_model,
  // not from the calling test.
  ASSERT_EQ(keys, names("s", shape.worlds));
  // Game models also use priority p(atoms), one name beyond the plain atoms p0 .. p(atoms-1).
  const std::set<std::string> props = name_set("p", shape.game ? shape.atoms + 1 : shape.atoms);
  for (const auto& [w, v] : ws) {
    const Elems& pair = elems(v, FeKind::Tuple);
    ASSERT_EQ(pair.size(), 2u) << w.id();
    const std::set<std::string> at = ids(elems(pair[0], FeKind::Set));
    if (shape.game) {
      // A game world holds exactly one owner, eloise or abelard, and one priority; the priority is
      // checked after the owners are removed.
      ASSERT_EQ(at.size(), 2u) << w.id();
      EXPECT_TRUE(at.count("eloise") + at.count("abelard") == 1) << w.id();
      std::set<std::string> prio = at;
      prio.erase("eloise");
      prio.erase("abelard");
      EXPECT_TRUE(subset_of(prio, props)) << w.id() << ": priority above " << shape.atoms;
    } else {
      EXPECT_TRUE(subset_of(at, props)) << w.id();
    }
    // The structure part of each world goes to the caller's check, one call per world in world
    // order.
    check(pair[1]);
  }
}

// The labels of one world's map: a0 .. aj with j in 0 .. 8, the same in
// every world of a model.
struct Labels {
  std::vector<std::string> seen;
  void check(const Bindings& b) {
    std::vector<std::string> ls;
    for (const auto& [l, v] : b) ls.push_back(l.id());
    // An empty first map fails the size check and leaves seen empty, so the next world sets it
    // again.
    if (seen.empty()) {
      seen = ls;
      EXPECT_GE(ls.size(), 1u);
      EXPECT_LE(ls.size(), 9u);
      // The labels must be a0, a1, ... with no gap.
      EXPECT_EQ(ls, names("a", static_cast<std::int64_t>(ls.size())));
    }
    EXPECT_EQ(ls, seen);
  }
};

// A distribution: distinct keys, fractions in [0, 1] summing to 1, the last
// key of the listed order always present and earlier ones only with a
// positive numerator.
void check_distribution(const Bindings& d, const functor_element& last) {
  ASSERT_FALSE(d.empty());
  Sum s;
  bool has_last = false;
  for (const auto& [k, r] : d) {
    ASSERT_EQ(r.kind(), FeKind::Rat);
    // Only the key equal to last may carry mass 0; every other key needs a numerator of at least
    // 1.
    EXPECT_GE(r.num(), k.same(last) ? 0 : 1) << string_of_fe(r);
    EXPECT_GE(r.den(), 1);
    s.add(r.num(), r.den());
    has_last = has_last || k.same(last);
  }
  // The masses must add up to exactly 1 after exact rational addition.
  EXPECT_TRUE(s.is_one());
  EXPECT_TRUE(has_last);
}

// A small value's printed form on one line: standalone, its last break is
// still undecided when the formatter is flushed and ends the line.
std::string printed(const functor_element& v) {
  std::string s = string_of_fe(v);
  // Replaces the break before the closing character with a blank, so text ending in "\n}" ends in
  // " }".
  if (s.size() >= 2 && s[s.size() - 2] == '\n') s[s.size() - 2] = ' ';
  return s;
}

// The id of world i, s<i>.
functor_element world(std::int64_t i) { return Model::id(name("s", i)); }

// A set of world sets: every set a subset of the worlds, no two comparable.
void check_incomparable(const Elems& family, std::int64_t n) {
  const std::set<std::string> all = name_set("s", n);
  std::vector<std::set<std::string>> sets;
  for (const auto& s : family) sets.push_back(ids(elems(s, FeKind::Set)));
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_TRUE(subset_of(sets[i], all));
    for (std::size_t j = 0; j < sets.size(); ++j)
      EXPECT_TRUE(i == j || !subset_of(sets[i], sets[j])) << "neighbourhoods " << i << " and " << j;
  }
}

// The game form of k agents with at most `actions` moves: the move counts,
// then exactly the profiles in order, first agent slowest, each to a world.
void check_game_form(const functor_element& form, std::int64_t k, std::int64_t actions, std::int64_t n) {
  const Elems& parts = elems(form, FeKind::Tuple);
  // k move counts, then the table.
  ASSERT_EQ(parts.size(), static_cast<std::size_t>(k) + 1);
  std::vector<std::int64_t> m;
  for (std::int64_t i = 0; i < k; ++i) {
    ASSERT_EQ(parts[i].kind(), FeKind::Int);
    m.push_back(parts[i].int_value());
    EXPECT_GE(m.back(), 1);
    EXPECT_LE(m.back(), actions);
  }
  // The expected profiles are the ordered product of 1..m_i, with the last agent changing fastest.
  // Counts (2, 3) give (1,1), (1,2), (1,3), (2,1), (2,2), (2,3). With k = 0 the only profile is
  // the empty one.
  std::vector<std::vector<std::int64_t>> expected{{}};
  for (std::int64_t mi : m) {
    std::vector<std::vector<std::int64_t>> next;
    for (const auto& p : expected)
      for (std::int64_t a = 1; a <= mi; ++a) {
        next.push_back(p);
        next.back().push_back(a);
      }
    expected = next;
  }
  std::vector<std::vector<std::int64_t>> profiles;
  const std::set<std::string> all = name_set("s", n);
  for (const auto& [p, w] : bindings(parts.back())) {
    profiles.emplace_back();
    for (const auto& a : elems(p, FeKind::Tuple)) profiles.back().push_back(a.int_value());
    // Every successor must be one of s0..s(n-1).
    EXPECT_TRUE(w.kind() == FeKind::Id && all.count(w.id())) << string_of_fe(w);
  }
  // Comparing the whole list checks that every profile is present, none is extra, and the order is
  // right.
  EXPECT_EQ(profiles, expected);
}

// -------------------------------------------------------------------------

TEST(ModelGenCommandLine, HelpListsTheOptions) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-help"}, {"--help"}, {"-states", "2", "-help", "-bogus"}}) {
    const ProcessResult r = run(args);
    EXPECT_EQ(r.out, kHelp) << command(args);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(ModelGenCommandLine, OptionErrorsGoToStandardErrorWithTheHelp) {
  const std::string p = kProgram;
  // Each case expects one line naming the program path, then the full help, all on standard error
  // with status 2. An attached value is reported with the whole option word (for example
  // '-actions=1.5'), and flags refuse an attached value.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-bogus"}, p + ": unknown option '-bogus'."},
      {{"-states"}, p + ": option '-states' needs an argument."},
      {{"-series"}, p + ": option '-series' needs an argument."},
      {{"-atoms", "many"}, p + ": wrong argument 'many'; option '-atoms' expects an integer."},
      {{"-actions=1.5"}, p + ": wrong argument '1.5'; option '-actions=1.5' expects an integer."},
      {{"-series", "castles"},
       p + ": wrong argument 'castles'; option '-series' expects one of: Castles CGFCastles Modulo "
           "CGFModulo."},
      {{"-mono=1"}, p + ": wrong argument '1'; option '-mono=1' expects no argument."},
      {{"-pggame=x"}, p + ": wrong argument 'x'; option '-pggame=x' expects no argument."},
  };
  for (const auto& [args, line] : cases) {
    const ProcessResult r = run(args);
    EXPECT_EQ(r.out, "") << command(args);
    EXPECT_EQ(r.err, line + "\n" + kHelp) << command(args);
    EXPECT_EQ(r.status, 2) << command(args);
  }
}

TEST(ModelGenCommandLine, ErrorsOfHandlersAndJobsEndTheRunUnhandled) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      // Read at once, although the castles never look at the frame.
      {{"-frame", "Bogus", "-series", "Castles"}, "Failure(\"Functor parsing failed\")"},
      {{"-frame", "Const"}, "Failure(\"unsupported frame: Const \")"},
      {{"-frame", "CLN"}, "Failure(\"unsupported frame: CoalitionLogicNamed\")"},
      {{"-frame", "Identity", "-game"}, "Failure(\"unsupported frame: Id\")"},
      {{"-frame", "Choice"}, "Failure(\"unsupported frame: Choice\")"},
      {{"-frame", "Fusion"}, "Failure(\"unsupported frame: Fusion\")"},
      {{"-agents", "-1", "-states", "2"}, "Invalid_argument(\"Array.init\")"},
      {{"-states", "-1"}, "Invalid_argument(\"List.init\")"},
      {{"-atoms", "-1", "-frame", "GML"}, "Invalid_argument(\"List.init\")"},
      {{"-atoms", "-1", "-game"}, "Invalid_argument(\"Random.int\")"},
      {{"-frame", "CL", "-actions", "0"}, "Invalid_argument(\"Random.int_range\")"},
      {{"-series", "Castles", "-agents", "1"}, "Failure(\"concat_map called on empty list\")"},
      {{"-series", "Castles", "-agents", "0"}, "Failure(\"concat_map called on empty list\")"},
      {{"-series", "Castles", "-states", "-2"}, "Invalid_argument(\"List.init\")"},
      {{"-series", "CGFCastles", "-states", "-2"}, "Invalid_argument(\"List.init\")"},
      {{"-series", "CGFModulo", "-states", "-1"}, "Invalid_argument(\"List.init\")"},
      {{"-series", "Modulo", "-states", "-1"}, "Invalid_argument(\"List.init\")"},
      // The game comes first, whatever follows -pggame.
      {{"-series", "Modulo", "-pggame", "no-such-game", "-help"}, "Not_found"},
      {{"-short", "-pggame", "no-such-game"}, "Not_found"},
  };
  // These errors come after option parsing. Each stops the run with empty standard output, the
  // fatal report on standard error and status 2.
  for (const auto& [args, report] : cases) {
    const ProcessResult r = run(args);
    EXPECT_EQ(r.out, "") << command(args);
    EXPECT_EQ(r.err, fatal(report)) << command(args);
    EXPECT_EQ(r.status, 2) << command(args);
  }
}

TEST(ModelGenCommandLine, HugeRequestsReportOutOfMemory) {
  // A count so large that allocating for it fails; every case expects the out-of-memory report and
  // status 2, not a crash.
  const std::string huge = "4611686018427387903";
  std::vector<std::vector<std::string>> cases = {
      {"-agents", huge},  // the agent set is sized before it is filled
      {"-series", "CGFModulo", "-agents", "1", "-states", huge},
      {"-pggame", "steadygame", huge, "1", "2", "1", "2"},
      {"-pggame", "clusteredrg", huge, "3", "1", "2", "0", "2", "3", "1", "2"},
  };
#ifndef __SANITIZE_ADDRESS__
  // The move table's size is drawn: often a size the library refuses, else
  // one the sanitizer's allocator aborts on rather than failing it.
  cases.push_back({"-frame", "CL", "-agents", "1", "-actions", huge, "-states", "1"});
#endif
  for (const auto& args : cases) {
    const ProcessResult r = run(args);
    EXPECT_EQ(r.out, "") << command(args);
    EXPECT_EQ(r.err, fatal("Out of memory")) << command(args);
    EXPECT_EQ(r.status, 2) << command(args);
  }
}

TEST(ModelGenCommandLine, SettingsThatNeedNothingToBeDrawnAreAccepted) {
  // Without worlds nothing is drawn that could fail; the labels still are.
  EXPECT_TRUE(bindings(model_of({"-frame", "CL", "-actions", "0", "-states", "0"})).empty());
  // KD with zero worlds is the empty map as well.
  EXPECT_TRUE(bindings(model_of({"-frame", "KD", "-states", "0"})).empty());
  // Without agents no move count is drawn.
  check_model(model_of({"-frame", "CL", "-actions", "0", "-agents", "0", "-states", "2"}), {2, 5, false},
              [](const functor_element& form) { check_game_form(form, 0, 0, 2); });
}

// -------------------------------------------------------------------------
// Random models.

TEST(ModelGenRandom, DefaultIsAKModelOfFiveWorlds) {
  // A stray word and a trailing -pggame with nothing after it still give the default model of five
  // worlds and five atoms.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"stray", "-pggame"}}) {
    Labels labels;
    check_model(model_of(args), {5, 5, false}, [&](const functor_element& s) {
      const Bindings b = bindings(s);
      labels.check(b);
      // Each label maps to a set of worlds of the model.
      for (const auto& [l, succ] : b) EXPECT_TRUE(subset_of(ids(elems(succ, FeKind::Set)), name_set("s", 5)));
    });
  }
}

TEST(ModelGenRandom, RelationalFrames) {
  for (bool game : {false, true})
    for (const std::string frame : {"K", "MultiModalKD", "KD"})
      for (std::int64_t n : {1, 4}) {
        // Three atoms, so plain atoms are p0..p2 and game priorities go up to p3.
        std::vector<std::string> args = {"-frame", frame, "-states", std::to_string(n), "-atoms", "3"};
        if (game) args.push_back("-game");
        Labels labels;
        check_model(model_of(args), {n, 3, game}, [&](const functor_element& s) {
          const Bindings b = bindings(s);
          labels.check(b);
          for (const auto& [l, succ] : b) {
            const Elems& ws = elems(succ, FeKind::Set);
            // Only plain K may give an empty successor set; KD and MultiModalKD must not.
            if (frame != "K") {
              EXPECT_FALSE(ws.empty()) << command(args);
            }
            EXPECT_TRUE(subset_of(ids(ws), name_set("s", n)));
          }
        });
      }
}

TEST(ModelGenRandom, MonotoneNeighbourhoodsAreIncomparable) {
  for (bool game : {false, true})
    for (std::int64_t n : {1, 3, 6}) {
      std::vector<std::string> args = {"-frame", "Monotone", "-states", std::to_string(n)};
      if (game) args.push_back("-game");
      Labels labels;
      check_model(model_of(args), {n, 5, game}, [&](const functor_element& s) {
        const Bindings b = bindings(s);
        labels.check(b);
        // Each label's value is a family of world sets, no one of them contained in another.
        for (const auto& [l, family] : b) check_incomparable(elems(family, FeKind::Set), n);
      });
    }
}

TEST(ModelGenRandom, MonoGivesTheBlankLabelToRelationalFramesOnly) {
  for (const std::string frame : {"K", "KD", "Monotone"}) {
    const ProcessResult r = run({"-mono", "-frame", frame, "-states", "3"});
    ASSERT_EQ(r.status, 0);
    // The blank label prints as nothing between the bracket and the colon.
    std::string text = r.out;
    std::size_t count = 0;
    // Each match is replaced where it stands. The search restarts at the same position, which now
    // reads "[ blank: " and no longer matches. One match per world is expected, so three.
    for (std::size_t at = text.find("[  : "); at != std::string::npos; at = text.find("[  : ", at)) {
      text.replace(at, 5, "[ blank: ");
      ++count;
    }
    EXPECT_EQ(count, 3u) << frame << ":\n" << r.out;
    // After renaming, every world has only the label blank.
    check_model(read(text), {3, 5, false}, [](const functor_element& s) {
      const Bindings b = bindings(s);
      ASSERT_EQ(b.size(), 1u);
      EXPECT_EQ(b[0].first.id(), "blank");
    });
  }
  // The other kinds keep their labels: a blank one would not read back.
  for (const std::string frame : {"GML", "PML", "PML_gen"}) {
    const ProcessResult r = run({"-mono", "-frame", frame, "-states", "2"});
    ASSERT_EQ(r.status, 0);
    // Labels are drawn, so look for any of them.
    bool labelled = false;
    // Looks for " a" followed by a digit, such as a0, stopping at the first find.
    for (std::size_t at = r.out.find(" a"); at != std::string::npos && !labelled; at = r.out.find(" a", at + 1)) {
      labelled = at + 2 < r.out.size() && r.out[at + 2] >= '0' && r.out[at + 2] <= '9';
    }
    EXPECT_TRUE(labelled) << frame << ":\n" << r.out;
    // The unchanged output must still parse.
    read(r.out);
  }
}

TEST(ModelGenRandom, GradedFramesGiveEveryWorldAMultiplicity) {
  for (bool game : {false, true}) {
    std::vector<std::string> args = {"-frame", "GML", "-states", "4"};
    if (game) args.push_back("-game");
    Labels labels;
    check_model(model_of(args), {4, 5, game}, [&](const functor_element& s) {
      const Bindings b = bindings(s);
      labels.check(b);
      // Each label maps every world s0..s3, in order, to a count from 0 to 10.
      for (const auto& [l, counts] : b) {
        std::vector<std::string> ws;
        for (const auto& [w, c] : bindings(counts)) {
          ws.push_back(w.id());
          ASSERT_EQ(c.kind(), FeKind::Int);
          EXPECT_GE(c.int_value(), 0);
          EXPECT_LE(c.int_value(), 10);
        }
        EXPECT_EQ(ws, names("s", 4));
      }
    });
  }
}

TEST(ModelGenRandom, ProbabilisticFramesHoldDistributions) {
  for (bool game : {false, true})
    for (std::int64_t n : {1, 3, 8}) {
      for (const std::string frame : {"PML", "PML_react"}) {
        std::vector<std::string> args = {"-frame", frame, "-states", std::to_string(n)};
        if (game) args.push_back("-game");
        Labels labels;
        check_model(model_of(args), {n, 5, game}, [&](const functor_element& s) {
          const Bindings b = bindings(s);
          labels.check(b);
          // The last world s(n-1) is the one key allowed a zero mass.
          for (const auto& [l, d] : b) check_distribution(bindings(d), world(n - 1));
        });
      }
      // PML_gen gives each world one distribution keyed by (label, world) pairs instead of one
      // distribution per label.
      std::vector<std::string> args = {"-frame", "PML_gen", "-states", std::to_string(n)};
      if (game) args.push_back("-game");
      std::vector<std::string> seen;
      check_model(model_of(args), {n, 5, game}, [&](const functor_element& s) {
        const Bindings d = bindings(s);
        // One distribution over (label, world); the labels are a0 .. aj.
        std::int64_t last_label = 0;
        for (const auto& [k, r] : d) {
          const Elems& lw = elems(k, FeKind::Tuple);
          ASSERT_EQ(lw.size(), 2u);
          // The label number is the text after 'a'; the highest one found marks the last label.
          last_label = std::max<std::int64_t>(last_label, std::stoll(lw[0].id().substr(1)));
          EXPECT_EQ(lw[1].id()[0], 's');
        }
        EXPECT_LE(last_label, 8);
        // The last key of the order is the pair of the highest label and the last world.
        check_distribution(d, Model::tuple({Model::id(name("a", last_label)), world(n - 1)}));
      });
    }
}

TEST(ModelGenRandom, ConcurrentGameFramesCoverEveryProfile) {
  // Each setting lists agents, actions and states. The last one leaves out -actions, so a maximum
  // of 3 is assumed for it.
  const std::vector<std::vector<std::string>> settings = {
      {"-agents", "2", "-actions", "3", "-states", "3"},
      {"-agents", "3", "-actions", "2", "-states", "2"},
      {"-agents", "1", "-actions", "1", "-states", "1"},
      {"-agents", "0", "-states", "3"},
  };
  for (bool game : {false, true})
    for (const auto& set : settings) {
      std::vector<std::string> args = set;
      // CL is used with -game and CoalitionLogic without, so both frame names are run.
      args.insert(args.end(), {"-frame", game ? "CL" : "CoalitionLogic"});
      if (game) args.push_back("-game");
      // set[1] is the agent count, set[3] the actions when present, and the last element the
      // number of states.
      const std::int64_t k = std::stoll(set[1]);
      const std::int64_t actions = set.size() > 4 ? std::stoll(set[3]) : 3;
      const std::int64_t n = std::stoll(set.back());
      check_model(model_of(args), {n, 5, game},
                  [&](const functor_element& form) { check_game_form(form, k, actions, n); });
    }
}

TEST(ModelGenRandom, EffectivityFramesMapEveryCoalitionToOutcomeSets) {
  for (bool game : {false, true}) {
    std::vector<std::string> args = {"-frame", "CLEF", "-agents", "2", "-states", "3"};
    if (game) args.push_back("-game");
    // Two agents over three worlds: every coalition maps to a non-empty family of incomparable
    // outcome sets.
    check_model(model_of(args), {3, 5, game}, [&](const functor_element& f) {
      std::set<std::set<std::int64_t>> coalitions;
      for (const auto& [c, outcomes] : bindings(f)) {
        std::set<std::int64_t> members;
        for (const auto& a : elems(c, FeKind::Set)) members.insert(a.int_value());
        coalitions.insert(members);
        const Elems& sets = elems(outcomes, FeKind::Set);
        EXPECT_FALSE(sets.empty());
        check_incomparable(sets, 3);
      }
      // All four subsets of {1, 2}, the empty coalition included, must appear as keys.
      EXPECT_EQ(coalitions, (std::set<std::set<std::int64_t>>{{}, {1}, {2}, {1, 2}}));
    });
  }
}

TEST(ModelGenRandom, EdgeSizes) {
  // No worlds: the empty map for every kind.
  for (const std::string frame : {"K", "KD", "Monotone", "GML", "PML", "PML_gen", "CL", "CLEF"})
    EXPECT_TRUE(bindings(model_of({"-frame", frame, "-states", "0"})).empty()) << frame;
  // No atoms: empty plain atoms; game atoms p0 and an owner.
  check_model(model_of({"-atoms", "0", "-states", "2"}), {2, 0, false}, [](const functor_element&) {});
  // Game atoms with zero atoms: an owner and priority p0.
  check_model(model_of({"-atoms", "0", "-states", "2", "-game"}), {2, 0, true},
              [](const functor_element&) {});
  // One world: every reactive distribution gives it the whole mass.
  check_model(model_of({"-frame", "PML", "-states", "1"}), {1, 5, false}, [](const functor_element& s) {
    for (const auto& [l, d] : bindings(s)) {
      const Bindings b = bindings(d);
      ASSERT_EQ(b.size(), 1u);
      EXPECT_TRUE(b[0].first.same(world(0)));
      EXPECT_EQ(string_of_fe(b[0].second), "1/1");
    }
  });
  // An attached value.
  check_model(model_of({"-states=3", "-frame=GML"}), {3, 5, false}, [](const functor_element&) {});
}

// -------------------------------------------------------------------------
// Named systems.

void expect_output(const std::vector<std::string>& args, const std::string& out) {
  // The run must print exactly out, with empty standard error and status 0.
  const ProcessResult r = run(args);
  EXPECT_EQ(r.out, out) << command(args);
  EXPECT_EQ(r.err, "") << command(args);
  EXPECT_EQ(r.status, 0) << command(args);
}

// Expected -series Castles output for two agents with -states 1. It uses MultiAssignment,
// per-agent hp (0 .. 1) and ready variables, per-agent attack actions, and five fixed formulae.
const std::string kCastles2 =
    "Semantics = MultiAssignment;\n"
    "Agent Environment\n"
    "  \n"
    "  \n"
    "  \n"
    "  Actions = { nop }; \n"
    "  Protocol: Other : { nop };  end Protocol \n"
    "  Evolution:  end Evolution\n"
    "end Agent\n"
    "Agent ag1\n"
    "  Lobsvars = {  };\n"
    "  Vars: ready : boolean; hp : 0 .. 1; end Vars \n"
    "  \n"
    "  Actions = { defend, rest, dead, attack_2 }; \n"
    "  Protocol:\n"
    "    ((hp) >= (1) and ready = true) : { defend, attack_2 };\n"
    "    ((hp) >= (1) and ready = false) : { rest };\n"
    "    Other : { dead };  end Protocol \n"
    "  Evolution:\n"
    "    hp = (hp) - (1) and ready = false if (Action = attack_2 and\n"
    "      ((ag2.Action = attack_1 and (hp) >= (1)) or (hp = 1 and\n"
    "      ag2.Action = attack_1)));\n"
    "    hp = (hp) - (0) and ready = true if (!(Action = attack_2) and\n"
    "      ((ag2.Action = attack_1 and (hp) >= (0)) or (hp = 0 and\n"
    "      ag2.Action = attack_1)));\n"
    "    ready = false if ((hp) >= (1) and (!(ag2.Action = attack_1) and\n"
    "      Action = attack_2));\n"
    "    ready = true if ((hp) >= (1) and (!(ag2.Action = attack_1) and\n"
    "      !(Action = attack_2))); end Evolution\n"
    "end Agent\n"
    "Agent ag2\n"
    "  Lobsvars = {  };\n"
    "  Vars: ready : boolean; hp : 0 .. 1; end Vars \n"
    "  \n"
    "  Actions = { defend, rest, dead, attack_1 }; \n"
    "  Protocol:\n"
    "    ((hp) >= (1) and ready = true) : { defend, attack_1 };\n"
    "    ((hp) >= (1) and ready = false) : { rest };\n"
    "    Other : { dead };  end Protocol \n"
    "  Evolution:\n"
    "    hp = (hp) - (1) and ready = false if (Action = attack_1 and\n"
    "      ((ag1.Action = attack_2 and (hp) >= (1)) or (hp = 1 and\n"
    "      ag1.Action = attack_2)));\n"
    "    hp = (hp) - (0) and ready = true if (!(Action = attack_1) and\n"
    "      ((ag1.Action = attack_2 and (hp) >= (0)) or (hp = 0 and\n"
    "      ag1.Action = attack_2)));\n"
    "    ready = false if ((hp) >= (1) and (!(ag1.Action = attack_2) and\n"
    "      Action = attack_1));\n"
    "    ready = true if ((hp) >= (1) and (!(ag1.Action = attack_2) and\n"
    "      !(Action = attack_1))); end Evolution\n"
    "end Agent\n"
    "Evaluation lost_ag1 if ag1.hp = 0; lost_ag2 if ag2.hp = 0;\n"
    "end Evaluation\n"
    "InitStates\n"
    "  ((ag1.hp = 1 and ag1.ready = true) and (ag2.hp = 1 and ag2.ready = true));\n"
    "end InitStates\n"
    "Groups g_2 = { ag2 }; g_1_2 = { ag1, ag2 }; g_1 = { ag1 }; end Groups\n"
    "Formulae\n"
    "  <g_1>G !lost_ag1;\n"
    "  <g_2>G !lost_ag2;\n"
    "  AF (lost_ag1 and lost_ag2);\n"
    "  <g_1>F (lost_ag2 and !lost_ag1);\n"
    "  <g_1_2>F (!lost_ag1 and !lost_ag2);\n"
    "end Formulae\n";

TEST(ModelGenNamed, CastlesOfTwoAsAnInterpretedSystem) {
  expect_output({"-series", "Castles", "-agents", "2", "-states", "1"}, kCastles2);
}

TEST(ModelGenNamed, CastlesOfThreeCountTheirAttackers) {
  // Without -agents three agents appear, ag1 to ag3.
  const ProcessResult r = run({"-series", "Castles", "-states", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string flat;  // the text on one line, runs of blanks as one
  for (char c : r.out) {
    if (c == '\n') c = ' ';
    // Newlines become blanks and runs of blanks collapse, so matching does not depend on where the
    // printer broke lines.
    if (!(c == ' ' && !flat.empty() && flat.back() == ' ')) flat += c;
  }
  // The groups in powerset order.
  EXPECT_NE(flat.find("Groups g_3 = { ag3 }; g_2_3 = { ag2, ag3 }; g_2 = { ag2 }; g_1_2 = { ag1, ag2 }; "
                      "g_1_2_3 = { ag1, ag2, ag3 }; g_1_3 = { ag1, ag3 }; g_1 = { ag1 }; end Groups"),
            std::string::npos)
      << r.out;
  // ag1 attacking, hit by exactly one ({3} before {2}) or by at least one;
  // not attacking, hit by two.
  const std::string exactly1 =
      "((ag3.Action = attack_1 and !(ag2.Action = attack_1)) or (ag2.Action = attack_1 and "
      "!(ag3.Action = attack_1)))";
  const std::string both = "(ag2.Action = attack_1 and ag3.Action = attack_1)";
  const std::string attacking = "(Action = attack_2 or Action = attack_3)";
  EXPECT_NE(
      flat.find("hp = (hp) - (1) and ready = false if (" + attacking + " and ((" + exactly1 +
                " and (hp) >= (1)) or (hp = 1 and (ag3.Action = attack_1 or ag2.Action = attack_1))));"),
      std::string::npos)
      << r.out;
  // When not attacking, hp drops only if both other agents attack.
  EXPECT_NE(flat.find("hp = (hp) - (1) and ready = true if (!(" + attacking + ") and ((" + both +
                      " and (hp) >= (1)) or (hp = 1 and " + both + ")));"),
            std::string::npos)
      << r.out;
  // The coalition of the first two aims at ag3 losing while both of them stay alive.
  EXPECT_NE(flat.find("<g_1_2>F ((lost_ag3 and !lost_ag1) and !lost_ag2);"), std::string::npos);
}

TEST(ModelGenNamed, CastlesAsAConcurrentGameFrameModel) {
  // Zero agents give one world s whose empty profile loops. -states -1 with three agents gives the
  // empty map.
  expect_output({"-series", "CGFCastles", "-agents", "0"}, "[ s: ( {  }, ( [ (  ): s ] ) )\n]");
  expect_output({"-series", "CGFCastles", "-agents", "3", "-states", "-1"}, "[ \n]");
  // World names join r<i> or <i> per agent. The lost_i atoms mark agents whose hp is 0, and
  // profiles list agent 1's move first.
  expect_output({"-series", "CGFCastles", "-agents", "1", "-states", "1"},
                "[\n"
                "  s_r0: ( { lost_1 }, ( 1, [ ( 1 ): s_r0 ] ) ),\n"
                "  s_0: ( { lost_1 }, ( 1, [ ( 1 ): s_r0 ] ) ),\n"
                "  s_r1: ( {  }, ( 1, [ ( 1 ): s_r1 ] ) ),\n"
                "  s_1: ( {  }, ( 1, [ ( 1 ): s_r1 ] ) )\n"
                "]");
  expect_output({"-series", "CGFCastles", "-agents", "2", "-states", "1"},
                "[\n"
                "  s_r0_r0: ( { lost_2, lost_1 }, ( 1, 1, [ ( 1, 1 ): s_r0_r0 ] ) ),\n"
                "  s_r0_0: ( { lost_2, lost_1 }, ( 1, 1, [ ( 1, 1 ): s_r0_r0 ] ) ),\n"
                "  s_r0_r1: ( { lost_1 }, ( 1, 2, [ ( 1, 1 ): s_r0_1, ( 1, 2 ): s_r0_r1 ] ) ),\n"
                "  s_r0_1: ( { lost_1 }, ( 1, 1, [ ( 1, 1 ): s_r0_r1 ] ) ),\n"
                "  s_0_r0: ( { lost_2, lost_1 }, ( 1, 1, [ ( 1, 1 ): s_r0_r0 ] ) ),\n"
                "  s_0_0: ( { lost_2, lost_1 }, ( 1, 1, [ ( 1, 1 ): s_r0_r0 ] ) ),\n"
                "  s_0_r1: ( { lost_1 }, ( 1, 2, [ ( 1, 1 ): s_r0_1, ( 1, 2 ): s_r0_r1 ] ) ),\n"
                "  s_0_1: ( { lost_1 }, ( 1, 1, [ ( 1, 1 ): s_r0_r1 ] ) ),\n"
                "  s_r1_r0: ( { lost_2 }, ( 2, 1, [ ( 1, 1 ): s_r1_r0, ( 2, 1 ): s_1_r0 ] ) ),\n"
                "  s_r1_0: ( { lost_2 }, ( 2, 1, [ ( 1, 1 ): s_r1_r0, ( 2, 1 ): s_1_r0 ] ) ),\n"
                "  s_r1_r1:\n"
                "    ( {  },\n"
                "      ( 2, 2,\n"
                "        [\n"
                "          ( 1, 1 ): s_r1_1,\n"
                "          ( 1, 2 ): s_r1_r1,\n"
                "          ( 2, 1 ): s_0_0,\n"
                "          ( 2, 2 ): s_1_r1 ] ) ),\n"
                "  s_r1_1: ( {  }, ( 2, 1, [ ( 1, 1 ): s_r1_r1, ( 2, 1 ): s_1_r1 ] ) ),\n"
                "  s_1_r0: ( { lost_2 }, ( 1, 1, [ ( 1, 1 ): s_r1_r0 ] ) ),\n"
                "  s_1_0: ( { lost_2 }, ( 1, 1, [ ( 1, 1 ): s_r1_r0 ] ) ),\n"
                "  s_1_r1: ( {  }, ( 1, 2, [ ( 1, 1 ): s_r1_1, ( 1, 2 ): s_r1_r1 ] ) ),\n"
                "  s_1_1: ( {  }, ( 1, 1, [ ( 1, 1 ): s_r1_r1 ] ) )\n"
                "]");
}

TEST(ModelGenNamed, ModuloAsAConcurrentGameFrameModel) {
  // Two agents with three moves: (w + a1 + a2) mod 10.
  const Bindings ws = bindings(model_of({"-series", "CGFModulo", "-agents", "2", "-states", "3"}));
  // The Modulo series has ten worlds, s0..s9, for these arguments.
  ASSERT_EQ(ws.size(), 10u);
  for (std::size_t w = 0; w < ws.size(); ++w) {
    EXPECT_EQ(ws[w].first.id(), name("s", static_cast<std::int64_t>(w)));
    const Elems& pair = elems(ws[w].second, FeKind::Tuple);
    // World w's atoms are exactly { pw }.
    EXPECT_EQ(printed(pair[0]), "{ " + name("p", static_cast<std::int64_t>(w)) + " }");
    check_game_form(pair[1], 2, 3, 10);
    for (const auto& [p, next] : bindings(pair[1].elements().back())) {
      const std::int64_t sum =
          static_cast<std::int64_t>(w) + p.elements()[0].int_value() + p.elements()[1].int_value();
      // The successor is (w + move1 + move2) mod 10: w = 9 with profile (1, 2) gives 12 mod 10, so
      // s2.
      EXPECT_EQ(next.id(), name("s", sum % 10));
    }
  }
  // No agents: the empty profile loops; no moves: no profile.
  const Bindings loops = bindings(model_of({"-series", "CGFModulo", "-agents", "0"}));
  ASSERT_EQ(loops.size(), 10u);
  const Elems& loop = elems(loops[9].second, FeKind::Tuple);
  EXPECT_EQ(printed(loop[1]), "( [ (  ): s9 ] )");
  const Bindings stuck = bindings(model_of({"-series", "CGFModulo", "-agents", "2", "-states", "0"}));
  // With -states 0 both counts are 0 and the table is empty.
  EXPECT_EQ(printed(elems(stuck[0].second, FeKind::Tuple)[1]), "( 0, 0, [  ] )");
}

TEST(ModelGenNamed, ModuloAsAnInterpretedSystem) {
  // One agent: from s0, move a1 leads to s1 and a2 to s2.
  const ProcessResult r = run({"-series", "Modulo", "-agents", "1", "-states", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string head =
      "Semantics = SingleAssignment;\n"
      "Agent Environment\n"
      "  Obsvars:\n"
      "    world : { s0, s1, s2, s3, s4, s5, s6, s7, s8, s9 };\n";
  EXPECT_EQ(r.out.substr(0, head.size()), head);
  const std::string evolution =
      "  Evolution:\n"
      "    world = s1 if (world = s0 and ag1.Action = a1);\n"
      "    world = s2 if (world = s0 and ag1.Action = a2);\n";
  EXPECT_NE(r.out.find(evolution), std::string::npos) << r.out;
  // s9 with a1 wraps around to s0.
  EXPECT_NE(r.out.find("    world = s0 if (world = s9 and ag1.Action = a1);\n"), std::string::npos);
  // The single formula is the left-nested conjunction of <g_1>F pi for all ten atoms, broken over
  // lines by the printer.
  const std::string tail =
      "InitStates Environment.world = s0;\n"
      "end InitStates\n"
      "Groups g_1 = { ag1 }; end Groups\n"
      "Formulae\n"
      "  (((((((((<g_1>F p0 and <g_1>F p1) and <g_1>F p2) and <g_1>F p3) and <g_1>F\n"
      "    p4) and <g_1>F p5) and <g_1>F p6) and <g_1>F p7) and <g_1>F p8) and\n"
      "    <g_1>F p9);\n"
      "end Formulae\n";
  // Only the end of the output is compared with the tail.
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

// -------------------------------------------------------------------------
// Game models from the parity-game generators.

TEST(ModelGenGames, LadderGameAsAKModel) {
  // Node i: priority and owner i mod 2, successors i+1 and i+2 mod 6.
  expect_output({"-pggame", "laddergame", "3"},
                "[\n"
                "  s0: ( { eloise, p0 }, [ a0: { s2, s1 } ] ),\n"
                "  s1: ( { abelard, p1 }, [ a0: { s3, s2 } ] ),\n"
                "  s2: ( { eloise, p0 }, [ a0: { s4, s3 } ] ),\n"
                "  s3: ( { abelard, p1 }, [ a0: { s5, s4 } ] ),\n"
                "  s4: ( { eloise, p0 }, [ a0: { s5, s0 } ] ),\n"
                "  s5: ( { abelard, p1 }, [ a0: { s1, s0 } ] )\n"
                "]");
  // The game job comes before a named system.
  const ProcessResult k = run({"-pggame", "laddergame", "1"});
  // The same game run alone gives the reference text, so any effect of -series would show as a
  // difference.
  expect_output({"-series", "Modulo", "-pggame", "laddergame", "1"}, k.out);
  // Options after -pggame are the generator's words.
  expect_output({"-short", "-pggame", "cliquegame", "3", "-frame", "GML"},
                "[\n"
                "  s2: ( { eloise, p0 }, [ a0: { s4, s3 } ] ),\n"
                "  s3: ( { abelard, p1 }, [ a0: { s4, s2 } ] ),\n"
                "  s4: ( { eloise, p2 }, [ a0: { s3, s2 } ] ),\n"
                "  s1: ( { eloise, p0 }, [ a0: { s1 } ] ),\n"
                "  s0: ( { eloise, p0 }, [ a0: { s2, s1 } ] )\n"
                "]");
}

// The successors and owners of a game model's worlds, read from its K form.
struct GameGraph {
  std::vector<std::string> worlds;
  std::map<std::string, std::vector<std::string>> succ;  // ascending
  std::map<std::string, std::string> owner;
};

// Reads the default-frame model of a game. The owner comes from the atoms and the successors from
// the first label's set.
GameGraph graph_of(const std::vector<std::string>& game) {
  std::vector<std::string> args = {"-pggame"};
  args.insert(args.end(), game.begin(), game.end());
  GameGraph g;
  for (const auto& [w, v] : bindings(model_of(args))) {
    const Elems& pair = elems(v, FeKind::Tuple);
    g.worlds.push_back(w.id());
    const std::set<std::string> at = ids(elems(pair[0], FeKind::Set));
    g.owner[w.id()] = at.count("eloise") ? "eloise" : "abelard";
    const Bindings rel = bindings(pair[1]);
    std::vector<std::string>& s = g.succ[w.id()];
    for (const auto& x : elems(rel.at(0).second, FeKind::Set)) s.push_back(x.id());
    // Sorts by the number after 's', so s10 comes after s9 and not before s2.
    std::sort(s.begin(), s.end(), [](const std::string& a, const std::string& b) {
      return std::stoll(a.substr(1)) < std::stoll(b.substr(1));
    });
  }
  return g;
}

// The single label's structure of every world of the game in a frame.
std::map<std::string, functor_element> structures(const std::string& frame,
                                                  const std::vector<std::string>& game,
                                                  const std::vector<std::string>& more = {}) {
  // The options go before -pggame, because every word after it goes to the generator.
  std::vector<std::string> args = {"-frame", frame};
  args.insert(args.end(), more.begin(), more.end());
  args.push_back("-pggame");
  args.insert(args.end(), game.begin(), game.end());
  std::map<std::string, functor_element> r;
  // Keeps the second part of each world's pair, keyed by world name.
  for (const auto& [w, v] : bindings(model_of(args))) r.emplace(w.id(), elems(v, FeKind::Tuple).at(1));
  return r;
}

// Expects exactly one label, a0, and returns its value.
functor_element single_label(const functor_element& s) {
  const Bindings b = bindings(s);
  EXPECT_EQ(b.size(), 1u);
  EXPECT_EQ(b.at(0).first.id(), "a0");
  return b.at(0).second;
}

TEST(ModelGenGames, EveryFrameBuildsOnTheSuccessors) {
  for (const std::vector<std::string>& game :
       {std::vector<std::string>{"cliquegame", "4"}, {"recursiveladder", "2"}, {"laddergame", "1"}}) {
    const GameGraph g = graph_of(game);
    const auto kd = structures("KD", game);
    const auto gml = structures("GML", game);
    const auto pml = structures("PML", game);
    const auto mono = structures("Monotone", game);
    const auto cl = structures("CL", game, {"-agents", "2"});
    for (const std::string& w : g.worlds) {
      const std::vector<std::string>& succ = g.succ.at(w);
      // c is w's out-degree, the count every frame's structure is built from.
      const auto c = static_cast<std::int64_t>(succ.size());
      std::vector<std::string> ws;
      for (const auto& x : elems(single_label(kd.at(w)), FeKind::Set)) ws.push_back(x.id());
      EXPECT_EQ(std::set<std::string>(ws.begin(), ws.end()), std::set<std::string>(succ.begin(), succ.end()));
      std::vector<std::string> keys;
      for (const auto& [x, m] : bindings(single_label(gml.at(w)))) {
        keys.push_back(x.id());
        // GML gives each successor ceil(10 / c): c = 3 gives (10 + 2) / 3 = 4.
        EXPECT_EQ(m.int_value(), (10 + c - 1) / c) << w;
      }
      // Keys follow the ascending successor order.
      EXPECT_EQ(keys, succ) << w;
      keys.clear();
      for (const auto& [x, r] : bindings(single_label(pml.at(w)))) {
        keys.push_back(x.id());
        // PML spreads the mass evenly, 1/c per successor.
        EXPECT_EQ(printed(r), "1/" + std::to_string(c));
      }
      EXPECT_EQ(keys, succ) << w;
      // Per successor x: x's successors one by one when x has w's owner,
      // else all of them as one neighbourhood.
      std::set<std::set<std::string>> family;
      for (const std::string& x : succ) {
        const std::vector<std::string>& next = g.succ.at(x);
        if (g.owner.at(x) == g.owner.at(w)) {
          for (const std::string& y : next) family.insert({y});
        } else {
          family.insert(std::set<std::string>(next.begin(), next.end()));
        }
      }
      std::set<std::set<std::string>> got;
      for (const auto& n : elems(single_label(mono.at(w)), FeKind::Set))
        got.insert(ids(elems(n, FeKind::Set)));
      EXPECT_EQ(got, family) << w;
      // Agent position w mod 2 chooses the successor.
      const std::int64_t controller = std::stoll(w.substr(1)) % 2;
      const Elems& form = elems(cl.at(w), FeKind::Tuple);
      ASSERT_EQ(form.size(), 3u);
      // The controller's move count is the out-degree; the other agent has one move.
      EXPECT_EQ(form[static_cast<std::size_t>(controller)].int_value(), c);
      EXPECT_EQ(form[static_cast<std::size_t>(1 - controller)].int_value(), 1);
      std::int64_t j = 0;
      // Profiles run through the controller's moves 1..c in order. Move j leads to the j-th
      // successor in ascending order, and the other agent always plays 1.
      for (const auto& [p, x] : bindings(form[2])) {
        const Elems& moves = elems(p, FeKind::Tuple);
        EXPECT_EQ(moves[static_cast<std::size_t>(controller)].int_value(), ++j);
        EXPECT_EQ(moves[static_cast<std::size_t>(1 - controller)].int_value(), 1);
        EXPECT_EQ(x.id(), succ.at(static_cast<std::size_t>(j - 1)));
      }
      // The table must hold exactly c profiles.
      EXPECT_EQ(j, c);
    }
  }
}

TEST(ModelGenGames, WithoutAgentsTheLargestSuccessorStays) {
  for (const auto& [w, form] : structures("CL", {"laddergame", "2"}, {"-agents", "0"})) {
    const std::int64_t v = std::stoll(w.substr(1));
    // For s3, (3+1) mod 4 = 0 and (3+2) mod 4 = 1, so s1 is expected.
    const std::int64_t largest = std::max((v + 1) % 4, (v + 2) % 4);
    // Without agents the form is only the table, with the empty profile.
    EXPECT_EQ(printed(form), "( [ (  ): s" + std::to_string(largest) + " ] )");
  }
}

TEST(ModelGenGames, ShortExitOfAGameWithoutNodes) {
  // s1 loops, s0 leads to s1 and to s2, which is no world.
  struct Frame {
    std::string name, s1, s0;
  };
  // Expected s1 and s0 structures per frame. GML splits the ten units 5 and 5, PML gives 1/2 each,
  // and in CL the first agent picks the successor.
  const std::vector<Frame> frames = {
      {"K", "[ a0: { s1 } ]", "[ a0: { s2, s1 } ]"},
      {"KD", "[ a0: { s1 } ]", "[ a0: { s2, s1 } ]"},
      {"GML", "[ a0: [ s1: 10 ] ]", "[ a0: [ s1: 5, s2: 5 ] ]"},
      {"PML", "[ a0: [ s1: 1/1 ] ]", "[ a0: [ s1: 1/2, s2: 1/2 ] ]"},
      {"CL", "( 1, 1, 1, [ ( 1, 1, 1 ): s1 ] )", "( 2, 1, 1, [ ( 1, 1, 1 ): s1, ( 2, 1, 1 ): s2 ] )"},
  };
  const std::vector<std::vector<std::string>> games = {
      {"laddergame", "0"},
      {"cliquegame", "0"},
      {"recursiveladder", "0"},
      {"recursivedullgame", "0"},
      {"randomgame", "0", "3", "1", "2"},
      {"steadygame", "0", "1", "1", "1", "1"},
      {"clusteredrg", "0", "3", "1", "2", "2", "2", "3", "1", "2"},
  };
  // Every frame is run with every generator, and all of them must give the same two-world model.
  for (const Frame& f : frames) {
    for (const auto& game : games) {
      std::vector<std::string> args = {"-frame", f.name, "-short", "-pggame"};
      args.insert(args.end(), game.begin(), game.end());
      const functor_element got = model_of(args);
      const functor_element want =
          read("[ s1: ( { eloise, p0 }, " + f.s1 + " ), s0: ( { eloise, p0 }, " + f.s0 + " ) ]");
      // The models are compared as values with same, not as text.
      EXPECT_TRUE(got.same(want)) << command(args) << "\n" << string_of_fe(got);
    }
  }
}

TEST(ModelGenGames, GeneratorsReportTheirOwnErrors) {
  // Help on standard output and exit status 1.
  const ProcessResult help = run({"-pggame", "laddergame"});
  EXPECT_EQ(help.status, 1);
  EXPECT_EQ(help.err, "");
  // The generator's usage text must end standard output; anything before it is not checked.
  const std::string usage = "Usage: laddergame n\n\n       where n = n-th ladder game\n\n";
  ASSERT_GE(help.out.size(), usage.size());
  EXPECT_EQ(help.out.substr(help.out.size() - usage.size()), usage);
  // A range from kMin to kMax is wider than the largest integer, so the generator's random draw
  // refuses it.
  const std::string kMin = "-4611686018427387904", kMax = "4611686018427387903";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-pggame", "laddergame", "x"}, "Failure(\"int_of_string\")"},
      {{"-pggame", "recursivedullgame", "1", "2"}, "Failure(\"specify index of game\")"},
      {{"-frame", "CLEF", "-pggame", "laddergame", "2"},
       "File \"generators/model-gen/VOZerezuGames\", line 90, characters 4-9: Pattern matching failed"},
      {{"-frame", "PML_gen", "-short", "-pggame", "laddergame", "0"},
       "File \"generators/model-gen/VOZerezuGames\", line 90, characters 4-9: Pattern matching failed"},
      // The neighbourhoods of s0 look up the successors of s2.
      {{"-frame", "Monotone", "-short", "-pggame", "laddergame", "0"},
       "Invalid_argument(\"index out of bounds\")"},
      // Ranges of more than the largest integer: out-degrees, breadths and
      // inter-connection edges.
      {{"-pggame", "clusteredrg", "10", "3", kMin, kMax, "2", "2", "3", "1", "2"}, "Invalid_argument(\"Random.int\")"},
      {{"-pggame", "clusteredrg", "10", "3", "1", "2", "2", kMin, kMax, "1", "2"}, "Invalid_argument(\"Random.int\")"},
      {{"-pggame", "clusteredrg", "10", "3", "1", "2", "2", "2", "3", kMin, kMax}, "Invalid_argument(\"Random.int\")"},
      {{"-pggame", "randomgame", "3", "3", kMin, kMax}, "Invalid_argument(\"Random.int\")"},
  };
  for (const auto& [args, report] : cases) {
    const ProcessResult r = run(args);
    EXPECT_EQ(r.out, "") << command(args);
    EXPECT_EQ(r.err, fatal(report)) << command(args);
    EXPECT_EQ(r.status, 2) << command(args);
  }
  // A game without nodes gives the empty map.
  expect_output({"-frame", "PML_gen", "-pggame", "laddergame", "0"}, "[ \n]");
}

}  // namespace
}  // namespace zerl
