/*
 * Defines the out-of-line parts of the random engine: the throwing helper, the seeding of the four
 * state words, a seed from std::random_device, and the fixed-seed process-wide state.
 */
#include "runtime/random.hpp"

#include <random>

#include "runtime/error.hpp"

namespace zerl {

namespace random_detail {
void invalid(const char* text) { throw InvalidArgument(text); }
}  // namespace random_detail

RandomState::RandomState(std::uint64_t seed) {
  for (auto& word : s_) {
    seed += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    word = z ^ (z >> 31);
  }
}

RandomState RandomState::from_system() {
  std::random_device rd;
  const std::uint64_t hi = rd();
  // Each rd() yields an unsigned int, so the first draw is shifted into the high half before the
  // two are combined.
  const std::uint64_t lo = rd();
  return RandomState((hi << 32) ^ lo);
}

RandomState& process_random() {
  static RandomState state(0);
  return state;
}

}  // namespace zerl
