/*
 * Builds a name from a prefix and an index, appending the list of indices when it is non-empty.
 */
#include "series/Series.hpp"

namespace zerl::series {

std::string namescheme(const std::string& s, std::int64_t i, const std::vector<std::int64_t>& l) {
  std::string r = s;
  r += std::to_string(i);
  if (l.empty()) return r;
  r += "__";
  for (std::size_t k = 0; k < l.size(); ++k) {
    if (k > 0) r += '_';
    r += std::to_string(l[k]);
  }
  return r;
}

}  // namespace zerl::series
