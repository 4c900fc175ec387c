// The converters' command-line option parser, over a configuration value
// of the caller's type. Each option carries a setter from the current
// configuration to the next; parse threads the configuration through the
// setters in command-line order and returns it, or the error message. It
// never prints and never ends the process.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/writer.hpp"

namespace zerl::Args {

// Raised for every command-line error and turned into the error result by
// parse; a setter may raise it too.
struct ParseError : MessageError {
  explicit ParseError(std::string m)
      : MessageError("Zerl.ZerlUtils.Args.ParseError", std::move(m)) {}
};

// Takes the next command-line word as its parameter; `name` is the
// placeholder shown in the help.
template <class C>
struct Param {
  std::string name;
  std::function<C(const std::string&, const C&)> set;
};

// Takes no parameter.
template <class C>
struct Flag {
  std::function<C(const C&)> set;
};

template <class C>
using arg_kind = std::variant<Param<C>, Flag<C>>;

template <class C>
struct arg_option {
  std::string long_;            // without dashes: --long_
  std::optional<char> short_;   // -c
  std::string help;             // may hold several lines
  arg_kind<C> kind;
};

// The final configuration, or the error message.
template <class C>
class result {
 public:
  static result Ok(C c) { return result(std::in_place_index<0>, std::move(c)); }
  static result Error(std::string m) { return result(std::in_place_index<1>, std::move(m)); }

  bool ok() const { return v_.index() == 0; }
  const C& value() const { return std::get<0>(v_); }
  const std::string& error() const { return std::get<1>(v_); }

 private:
  template <std::size_t I, class T>
  result(std::in_place_index_t<I> i, T&& x) : v_(i, std::forward<T>(x)) {}
  std::variant<C, std::string> v_;
};

namespace detail {

std::string unknown_long(const std::string& name);  // "Unknown option %s"
std::string unknown_short(char c);                  // "Unknown option %c"
std::string unknown_argument(const std::string& w); // "Unknown argument %s"
std::string parameter_missing(const std::string& w);

// A character in its escaped printable form.
std::string escaped_char(char c);

// One option's help: heading line, then the help text line by line.
void help_entry(Writer& out, std::size_t indent, const std::string& long_,
                const std::optional<char>& short_, const std::string* placeholder,
                const std::string& help);

// The first option with that long name; ParseError when none.
template <class C>
const arg_option<C>& find(const std::string& name, const std::vector<arg_option<C>>& options) {
  for (const arg_option<C>& o : options) {
    if (o.long_ == name) return o;
  }
  throw ParseError(unknown_long(name));
}

// The first option with that short character; ParseError when none.
template <class C>
const arg_option<C>& findShort(char c, const std::vector<arg_option<C>>& options) {
  for (const arg_option<C>& o : options) {
    if (o.short_ && *o.short_ == c) return o;
  }
  throw ParseError(unknown_short(c));
}

}  // namespace detail

// Reads argv[start..] left to right: "--name" selects by long name, "-c..."
// by its second character only, a Param takes the next word whatever it
// is. Stops at the first error. Errors of setters other than ParseError
// pass through.
template <class C>
result<C> parse(const std::vector<std::string>& argv, std::size_t start,
                const std::vector<arg_option<C>>& options, C config) {
  try {
    std::size_t i = start;
    while (i < argv.size()) {
      const std::string& w = argv[i];
      const arg_option<C>* o;
      if (w.size() > 2 && w[0] == '-' && w[1] == '-') {
        o = &detail::find(w.substr(2), options);
      } else if (w.size() >= 2 && w[0] == '-') {
        o = &detail::findShort(w[1], options);
      } else {
        throw ParseError(detail::unknown_argument(w));
      }
      if (const auto* f = std::get_if<Flag<C>>(&o->kind)) {
        config = f->set(config);
        i += 1;
      } else {
        const Param<C>& p = std::get<Param<C>>(o->kind);
        if (i + 1 >= argv.size()) throw ParseError(detail::parameter_missing(w));
        config = p.set(argv[i + 1], config);
        i += 2;
      }
    }
    return result<C>::Ok(std::move(config));
  } catch (const ParseError& e) {
    return result<C>::Error(e.message);
  }
}

// Writes the option list in list order: per option the line
// indent, "--long", ",-c" when it has a short form, " PLACEHOLDER" for a
// Param; then each line of its help indented by indent + 2.
template <class C>
void help(Writer& out, std::size_t indent, const std::vector<arg_option<C>>& options) {
  for (const arg_option<C>& o : options) {
    const auto* p = std::get_if<Param<C>>(&o.kind);
    detail::help_entry(out, indent, o.long_, o.short_, p ? &p->name : nullptr, o.help);
  }
}

}  // namespace zerl::Args
