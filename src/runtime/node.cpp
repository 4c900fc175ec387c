#include "runtime/node.hpp"

#include <sys/mman.h>

#include <cstdlib>

namespace zerl::node_pool {

namespace {

// Blocks grow from 64 KiB to 2 MiB, so that small runs stay small. The
// large ones are aligned huge pages where the system offers them: one page
// fault then brings in a whole block.
std::size_t g_block_bytes = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{2} << 20;
std::size_t g_reserved = 0;

char* new_block(std::size_t bytes) {
  if (bytes < kLargestBlock) return static_cast<char*>(std::malloc(bytes));
  void* p = std::aligned_alloc(kLargestBlock, bytes);
  if (p != nullptr) ::madvise(p, bytes, MADV_HUGEPAGE);
  return static_cast<char*>(p);
}

}  // namespace

void* from_new_block(std::size_t bytes) {
  // What is left of the old block is smaller than any request that
  // reaches here: it goes to the free list of its size, if it has one.
  const std::size_t rest = static_cast<std::size_t>(state.end - state.next);
  if (rest >= kGrain) deallocate(state.next, rest);
  char* block = new_block(g_block_bytes);
  if (block == nullptr) throw std::bad_alloc();
  g_reserved += g_block_bytes;
  state.next = block + bytes;
  state.end = block + g_block_bytes;
  if (g_block_bytes < kLargestBlock) g_block_bytes *= 2;
  return block;
}

std::size_t reserved_bytes() { return g_reserved; }

}  // namespace zerl::node_pool
