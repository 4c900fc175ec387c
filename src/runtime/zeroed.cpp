/*
 * Hands out zeroed memory. Below 2 MiB it uses calloc. Larger sizes are anonymous mappings rounded
 * up to whole 2 MiB units and placed on a 2 MiB boundary. release must get the allocation's byte
 * count, so it takes the same path and unmaps the same length.
 */
#include "runtime/zeroed.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace zerl::zeroed_memory {

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

std::size_t mapped_bytes(std::size_t bytes) { return (bytes + kHuge - 1) / kHuge * kHuge; }

}  // namespace

void* allocate(std::size_t bytes) {
  if (bytes < kHuge) {
    // Asking for at least one byte keeps a null result meaning failure only.
    void* p = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  // One huge page more than needed, to cut an aligned run out of it.
  const std::size_t len = mapped_bytes(bytes);
  void* m = ::mmap(nullptr, len + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto at = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t aligned = (at + kHuge - 1) / kHuge * kHuge;
  // Example: with the mapping at 1 MiB, aligned is 2 MiB. One MiB is cut before it, and one MiB
  // after aligned + len.
  if (aligned > at) ::munmap(m, aligned - at);
  if (at + kHuge > aligned) ::munmap(reinterpret_cast<void*>(aligned + len), at + kHuge - aligned);
  void* p = reinterpret_cast<void*>(aligned);
  ::madvise(p, len, MADV_HUGEPAGE);
  return p;
}

void release(void* p, std::size_t bytes) noexcept {
  if (bytes < kHuge) {
    std::free(p);
  } else {
    ::munmap(p, mapped_bytes(bytes));
  }
}

}  // namespace zerl::zeroed_memory
