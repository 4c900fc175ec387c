/*
 * Integer-list formatters that pass the default integer formatter to the generic
 * ListUtils::custom_format: format brackets with ", " between elements, and format_plain separates
 * with single blanks.
 */
#include "data/dslist.hpp"

#include "data/dsbasedata.hpp"

namespace zerl::Dslist::IntListUtils {

std::string custom_format(const std::string& left, const std::string& right, const std::string& sep,
                          const std::vector<std::int64_t>& xs) {
  return ListUtils::custom_format(Dsbasedata::Formators::def_int, left, right, sep, xs);
}
std::string format(const std::vector<std::int64_t>& xs) { return custom_format("[", "]", ", ", xs); }
std::string format_plain(const std::vector<std::int64_t>& xs) { return custom_format("", "", " ", xs); }

}  // namespace zerl::Dslist::IntListUtils
