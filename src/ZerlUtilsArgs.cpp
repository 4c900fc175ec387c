/*
 * Builds the parser's error messages and one option's help text. Each heading and help line goes
 * out through the Writer. escaped_char keeps the option's short character printable in the
 * heading.
 */
#include "ZerlUtilsArgs.hpp"

#include <string_view>

namespace zerl::Args::detail {

std::string unknown_long(const std::string& name) { return "Unknown option " + name; }

std::string unknown_short(char c) { return std::string("Unknown option ") + c; }

std::string unknown_argument(const std::string& w) { return "Unknown argument " + w; }

std::string parameter_missing(const std::string& w) {
  // the guillemets in UTF-8
  return "Parameter missing for flag \xC2\xBB" + w + "\xC2\xAB";
}

// Unprintable bytes become a backslash and three decimal digits: byte 7 gives \007 and byte 200
// gives \200. Bytes 32 to 126 stay as they are.
std::string escaped_char(char c) {
  switch (c) {
    case '\\': return "\\\\";
    case '\'': return "\\'";
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\b': return "\\b";
    default: break;
  }
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 32 && u <= 126) return std::string(1, c);
  return {'\\', static_cast<char>('0' + u / 100), static_cast<char>('0' + u / 10 % 10),
          static_cast<char>('0' + u % 10)};
}

void help_entry(Writer& out, std::size_t indent, const std::string& long_,
                const std::optional<char>& short_, const std::string* placeholder,
                const std::string& help) {
  out.put_blanks(indent);
  out.put("--");
  out.put(long_);
  if (short_) {
    out.put(",-");
    out.put(escaped_char(*short_));
  }
  if (placeholder) {
    out.put(' ');
    out.put(*placeholder);
  }
  out.put('\n');
  // Each newline-separated piece gets its own line at indent + 2. Help "a\nb" yields two lines,
  // empty help yields one blank indented line, and a trailing newline adds one more blank line.
  std::size_t from = 0;
  for (;;) {
    const std::size_t nl = help.find('\n', from);
    out.put_blanks(indent + 2);
    out.put(std::string_view(help).substr(from, nl == std::string::npos ? std::string::npos : nl - from));
    out.put('\n');
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
}

}  // namespace zerl::Args::detail
