/*
 * Starts the data library by setting up basic data before maths.
 */
#include "data/data.hpp"

#include "data/dsbasedata.hpp"
#include "data/dsmaths_big.hpp"

namespace zerl {

void pg_data_init() {
  Dsbasedata::init();
  Dsmaths::init();
}

}  // namespace zerl
