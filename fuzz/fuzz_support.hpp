// What both fuzz targets share: the start-up and the tolerance of the
// system's own errors, which are expected outcomes of bad input.
#pragma once

#include "CoAlgFormula.hpp"
#include "Model.hpp"
#include "ZerlUtils.hpp"
#include "runtime/error.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zerl::ZerlUtils_init();
  zerl::CoAlgFormula_init();
  zerl::Model_init();
  return 0;
}

template <class Fn>
void tolerate(Fn&& fn) {
  try {
    fn();
  } catch (const zerl::Error&) {
  }
}
