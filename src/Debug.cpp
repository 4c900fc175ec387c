#include "Debug.hpp"

namespace zerl::SetWithString::detail {

// Each text goes in front of those before it, with ",\n" between once
// something non-empty has been collected.
std::string layout(const std::vector<std::string>& increasing) {
  std::vector<bool> sep(increasing.size());
  bool collected = false;
  for (std::size_t i = 0; i < increasing.size(); ++i) {
    sep[i] = collected;
    collected = collected || !increasing[i].empty();
  }
  std::string body;
  for (std::size_t i = increasing.size(); i-- > 0;) {
    body += increasing[i];
    if (sep[i]) body += ",\n";
  }
  return "\n{\n" + body + "\n}\n";
}

}  // namespace zerl::SetWithString::detail
