#include "data/data.hpp"

#include "data/dsbasedata.hpp"

namespace zerl {

void pg_data_init() { Dsbasedata::init(); }

}  // namespace zerl
