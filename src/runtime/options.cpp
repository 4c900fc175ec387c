/*
 * Parses command-line words against the caller's option table and returns an outcome instead of
 * printing. The table is first extended with -help and --help where they are missing, and that one
 * extended table is used both for lookup and for the listings in help and error texts. Handlers
 * run in word order as their options are met. parse_command_line turns argv into words, writes the
 * outcome's text to out() or err(), and ends through exit_program unless parsing finished
 * normally.
 */
#include "runtime/options.hpp"

#include <optional>

#include "runtime/conv.hpp"
#include "runtime/error.hpp"
#include "runtime/writer.hpp"

namespace zerl {

namespace {

const char kHelpDoc[] = " Display this list of options";

// The table with -help and --help appended where it lacks them.
std::vector<OptionSpec> with_help(const std::vector<OptionSpec>& specs) {
  std::vector<OptionSpec> all = specs;
  // A caller's own -help or --help entry is kept with its own handler; only the missing ones are
  // appended, after all of the caller's entries.
  for (const char* key : {"-help", "--help"}) {
    bool present = false;
    for (const auto& s : specs) present = present || s.key == key;
    if (!present) all.push_back({key, OptUnit{}, kHelpDoc});
  }
  return all;
}

const OptionSpec* find(const std::vector<OptionSpec>& specs, const std::string& key) {
  for (const auto& s : specs)
    if (s.key == key) return &s;
  return nullptr;
}

std::string joined(const std::vector<std::string>& names, const char* sep) {
  std::string r;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) r += sep;
    r += names[i];
  }
  return r;
}

std::string listing(const std::vector<OptionSpec>& all, const std::string& usage) {
  std::string r = usage + "\n";
  for (const auto& s : all) {
    // An undocumented option is still parsed; it is only left out of the listing.
    if (s.doc.empty()) continue;
    r += "  ";
    r += s.key;
    r += ' ';
    // A symbol option shows its choices before its doc, as in "  -mode {fast|slow} doc".
    if (const auto* sym = std::get_if<OptSymbol>(&s.action)) {
      r += '{';
      r += joined(sym->names, "|");
      r += '}';
    }
    r += s.doc;
    r += '\n';
  }
  return r;
}

}  // namespace

std::string usage_text(const std::vector<OptionSpec>& specs, const std::string& usage) {
  return listing(with_help(specs), usage);
}

ParseOutcome parse_options(const std::vector<std::string>& words,
                           const std::vector<OptionSpec>& specs,
                           const std::function<void(const std::string&)>& anon,
                           const std::string& usage) {
  const std::vector<OptionSpec> all = with_help(specs);
  const std::string prog = words.empty() ? "(?)" : words[0];
  auto error = [&](const std::string& line) {
    return ParseOutcome{ParseOutcome::Kind::Error, line + listing(all, usage), 2};
  };
  auto wrong = [&](const std::string& value, const std::string& word, const std::string& expects) {
    return error(prog + ": wrong argument '" + value + "'; option '" + word + "' expects " + expects +
                 ".\n");
  };

  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" is not anonymous: it is looked up as an option and, unless the table has it,
    // reported as unknown.
    if (word.empty() || word[0] != '-') {
      if (anon) anon(word);
      continue;
    }
    const OptionSpec* spec = find(all, word);
    std::optional<std::string> attached;
    // The exact word is tried first, so a key that itself contains '=' still matches; only then is
    // the word split at its first '=', e.g. "-depth=3" becomes "-depth" with "3" attached.
    if (!spec) {
      const auto eq = word.find('=');
      if (eq != std::string::npos) spec = find(all, word.substr(0, eq));
      if (!spec) return error(prog + ": unknown option '" + word + "'.\n");
      attached = word.substr(eq + 1);
    }
    // The value: attached or the next word.
    auto value = [&]() -> std::optional<std::string> {
      if (attached) return attached;
      if (i + 1 < words.size()) return words[++i];
      return std::nullopt;
    };
    // The appended help entries lie after the caller's specs.size() entries in all, so a pointer
    // at or past that point marks a built-in help entry rather than a caller's one.
    const bool help = spec >= all.data() + specs.size();
    const OptionAction& action = spec->action;
    if (const auto* a = std::get_if<OptUnit>(&action)) {
      if (attached) return wrong(*attached, word, "no argument");
      // Built-in help stops parsing at once, so handlers of later words never run.
      if (help) return ParseOutcome{ParseOutcome::Kind::Help, listing(all, usage), 0};
      a->set();
    } else if (const auto* a = std::get_if<OptRest>(&action)) {
      if (attached) return wrong(*attached, word, "no argument");
      // With words {"p", "-rest", "a", "-b"}, the handler gets {"a", "-b"}, and parsing stops
      // there.
      a->set(std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end()));
      break;
    } else {
      // An attached value wins, even an empty one; otherwise the next word is consumed by
      // advancing i, so the loop does not see it again.
      auto v = value();
      if (!v) return error(prog + ": option '" + word + "' needs an argument.\n");
      if (const auto* a = std::get_if<OptInt>(&action)) {
        std::int64_t n;
        try {
          n = int_of_string(*v);
        } catch (const Failure&) {
          return wrong(*v, word, "an integer");
        }
        a->set(n);
      } else if (const auto* a = std::get_if<OptString>(&action)) {
        a->set(*v);
      } else if (const auto* a = std::get_if<OptSymbol>(&action)) {
        bool known = false;
        for (const auto& name : a->names) known = known || name == *v;
        if (!known) return wrong(*v, word, "one of: " + joined(a->names, " "));
        a->set(*v);
      }
    }
  }
  return ParseOutcome{ParseOutcome::Kind::Done, "", 0};
}

void parse_command_line(int argc, const char* const* argv, const std::vector<OptionSpec>& specs,
                        const std::function<void(const std::string&)>& anon,
                        const std::string& usage) {
  // A negative argc is treated as zero, which leaves the program name as "(?)".
  std::vector<std::string> words(argv, argv + (argc > 0 ? argc : 0));
  ParseOutcome r = parse_options(words, specs, anon, usage);
  switch (r.kind) {
    case ParseOutcome::Kind::Done:
      return;
    case ParseOutcome::Kind::Help:
      out().put(r.text);
      break;
    case ParseOutcome::Kind::Error:
      err().put(r.text);
      err().flush();
      break;
  }
  exit_program(r.status);
}

}  // namespace zerl
