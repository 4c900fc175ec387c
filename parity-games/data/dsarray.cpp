#include "data/dsarray.hpp"

namespace zerl::Dsarray {

namespace detail {

void out_of_bounds() { throw InvalidArgument("index out of bounds"); }
void dyn_error(const char* text) { throw InvalidArgument(text); }

std::shared_ptr<UpdaterCell> default_updater_cell() {
  return std::make_shared<UpdaterCell>(UpdaterCell{CapacityUpdater(&default_capacity), true});
}

}  // namespace detail

namespace IntArrayUtils {

std::string custom_format(const std::string& left, const std::string& right, const std::string& sep,
                          const std::vector<std::int64_t>& a) {
  return ArrayUtils::custom_format(Dsbasedata::Formators::def_int, left, right, sep, a);
}
std::string format(const std::vector<std::int64_t>& a) { return custom_format("[", "]", ", ", a); }
std::string format_plain(const std::vector<std::int64_t>& a) { return custom_format("", "", " ", a); }

}  // namespace IntArrayUtils

}  // namespace zerl::Dsarray
