// Fuzz target: any bytes as a model; what reads is printed again and, when
// it is a concurrent game frame model, converted and exported.
#include <cstddef>
#include <cstdint>
#include <string>

#include "EffectivityFrames.hpp"
#include "ModelCompat.hpp"
#include "ZerlParser.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tolerate([&] {
    const zerl::functor_element m = zerl::ZerlParser::model_of_string(text);
    (void)zerl::string_of_functor_element(m);
    tolerate([&] {
      (void)zerl::ModelCompat::I.string_of_interpreter_system(
          zerl::ModelCompat::mcmas_model_of_cl_model({}, "s1", m));
    });
    tolerate([&] { (void)zerl::string_of_functor_element(zerl::EffectivityFrames::eFModel_from_CGFModel(m)); });
  });
  return 0;
}
